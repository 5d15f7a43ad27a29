// The core operations whose bodies this build runs, through real Cinema 4D wraps and views: the
// tool system's synchronisation with the host node (every mode with the UCS set or not), the
// parent link of an edited object, the suggestion request, the boolean mode's refresh of a
// parent, and the utilities' common drawing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/VectorTool.h"
#include "core/gx/viewport/Viewport.h"
#include "core/library/AddToLibUtil.h"
#include "core/objects/host/BoolObj.h"
#include "core/options/Opt.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/C4dViewport.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

using V3 = Vec3<double>;

CSys<double> Frame(double x)
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = V3(x, 1, 2);
    return cs;
}

// A utility with a vector tool that records each per-object call (object, index).
class RecordingUtil final : public Util {
public:
    RecordingUtil() : m_tool(new VectorTool()) {}
    void IniPanel() override {}
    using Util::Modify;
    void Modify(Wrap& wrap, int index, Scene&) override { calls.emplace_back(&wrap, index); }
    const SceneTool* Tool() const override { return m_tool.Obj(); }
    SceneTool* ToolM() override { return m_tool.Obj(); }
    std::vector<std::pair<const Wrap*, int>> calls;

private:
    SObject<VectorTool> m_tool;
};

class C4dCoreBodies : public C4dPluginFixture {
protected:
    // A wall of the plug-in in the document, set up, with its wrap.
    WallObj* NewWall(const char* name, BaseObject*& op, BaseObject* parent = nullptr)
    {
        op = Add(kWallObjId, name, parent);
        return SetWall(op);
    }
};

// Mode x UCS set or not: the answer, the tool system afterwards (the frame's when copied or
// reconstructed from it), whether the system was left alone (its axis code kept), whether it is
// set afterwards, and for mode 4 whether the scene's UCS took it.
TEST_F(C4dCoreBodies, ToolSystemSyncModesAsTheTableSays)
{
    BaseObject* op = nullptr;
    WallObj* wall = NewWall("w", op);
    ASSERT_NE(wall, nullptr);
    CsTool& tool = *wall->ToolP();
    Ucs& u = *tool.WorkUcsM();
    ASSERT_EQ(tool.ParentChoiceC(), wall);
    struct Case {
        int mode;
        bool set;
        bool answer, fromFrame, untouched, setAfter, scene;
    };
    const Case cases[] = {
        {0, true, true, true, false, true, false},    {0, false, true, true, false, true, false},
        {1, true, true, true, false, true, false},    {1, false, true, true, false, true, false},
        {2, true, false, false, true, true, false},   {2, false, true, true, false, true, false},
        {3, true, true, true, false, true, false},    {3, false, false, false, true, false, false},
        {4, false, false, false, true, false, false}, {4, true, true, false, true, true, true},
        {5, true, false, false, true, true, false},   {-1, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.set ? " set" : " unset"));
        u.m_csys = Frame(7);
        u.m_axis = PAXIS_X;
        u.m_defined = c.set;
        const bool hadScene = scene->PrevUcsP() != nullptr;
        EXPECT_EQ(tool.SyncPlatfCSys(Frame(3), c.mode), c.answer);
        EXPECT_EQ(u.m_csys.origin, c.fromFrame ? V3(3, 1, 2) : V3(7, 1, 2));
        // Left alone the axis code stays; a copy without reconstructing makes it 6.
        if (c.untouched || (c.mode == 2 && !c.set)) {
            EXPECT_EQ(u.m_axis, c.untouched ? PAXIS_X : PAXIS_NONE);
        }
        EXPECT_EQ(u.m_defined, c.setAfter);
        if (c.scene) {
            // The scene's UCS, made with its tags when missing: the tool's as it was.
            const Ucs* kept = scene->PrevUcsP();
            ASSERT_NE(kept, nullptr);
            EXPECT_FALSE(hadScene);
            EXPECT_EQ(kept->TagCount(), u.TagCount());
            EXPECT_EQ(kept->m_csys.origin, V3(7, 1, 2));
            EXPECT_EQ(kept->m_axis, PAXIS_X);
            EXPECT_TRUE(kept->m_defined);
        } else {
            EXPECT_EQ(scene->PrevUcsP() != nullptr, hadScene);
        }
    }
}

// The parent link needs an open step; a suggestion that is already the parent changes nothing;
// the suggestion request stays 0 while a suggestion is in place.
TEST_F(C4dCoreBodies, ParentLinkAndSuggestion)
{
    BaseObject *parentOp = nullptr, *childOp = nullptr;
    ASSERT_NE(NewWall("p", parentOp), nullptr);
    WallObj* child = NewWall("c", childOp, parentOp);
    ASSERT_NE(child, nullptr);
    // The boolean mode on: the wall asks to be linked.
    *child->BoolModeTag()->IntM() = 1;
    C4dObject* bridge = C4dWrap::BridgeOf(childOp);
    SSlave<C4dObject> held;
    held = bridge;
    ASSERT_TRUE(C4dChoiceTool::BeginEditObj(doc, *scene, held, FOCUS_EDIT, childOp));
    ASSERT_EQ(scene->FocusChoice(), child);
    Wrap* parentWrap = C4dWrap::BridgeOf(parentOp)->GObjM().m_wrap.Obj();
    ASSERT_NE(parentWrap, nullptr);
    scene->FocusP()->m_suggest = static_cast<const Wrap*>(parentWrap);

    child->Dirty();
    ASSERT_FALSE(scene->UndoC()->m_open);
    const std::size_t records = doc->undoLog.size();
    EXPECT_FALSE(child->RefreshLinkToParent());
    EXPECT_EQ(childOp->GetUp(), parentOp);
    scene->UndoM()->Begin("Mouse", "");
    child->Dirty();
    EXPECT_TRUE(child->RefreshLinkToParent());
    EXPECT_EQ(childOp->GetUp(), parentOp);
    EXPECT_EQ(doc->undoLog.size(), records);
    scene->UndoM()->End("done");

    child->SetSuggestCell()->IntM() = 0;
    child->RefreshSetSuggest(true);
    EXPECT_EQ(child->SetSuggestCell()->Int(), 0);
    scene->FocusP()->m_suggest = static_cast<const Wrap*>(nullptr);
    child->RefreshSetSuggest(true);
    EXPECT_EQ(child->SetSuggestCell()->Int(), 1);
    bridge->EndEdit(doc);
}

// A clean wall refreshes nothing; a changed boolean mode dirties a parent of the plug-in (its
// host object and its core object), not a plain host parent.
TEST_F(C4dCoreBodies, BooleanModeDirtiesAPluginParentOnly)
{
    for (bool pluginParent : {true, false}) {
        SCOPED_TRACE(pluginParent);
        BaseObject* parentOp = nullptr;
        if (pluginParent) ASSERT_NE(NewWall("p", parentOp), nullptr);
        else parentOp = Add(Onull, "null");
        BaseObject* childOp = nullptr;
        WallObj* child = NewWall("c", childOp, parentOp);
        ASSERT_NE(child, nullptr);
        scene->SyncAll();
        GObj* parentObj = pluginParent ? &C4dWrap::BridgeOf(parentOp)->GObjM() : nullptr;
        // Clean: nothing.
        child->Refresh();
        if (parentObj) parentObj->Refresh();
        m_host.BuildCache(parentOp);
        child->Refresh();
        EXPECT_FALSE(parentOp->IsDirty(4));
        // The mode changed.
        *child->BoolModeTag()->IntDirt() = 1;
        child->Dirty();
        child->Refresh();
        EXPECT_EQ(parentOp->IsDirty(4), pluginParent);
        if (parentObj) {
            EXPECT_TRUE(parentObj->IsDirty());
        }
    }
}

// Util::Draw: one grey cross of 6 pixels per valid selected wrap, in the view's screen plane.
TEST_F(C4dCoreBodies, TheUtilitiesDrawACrossPerSelectedObject)
{
    BaseObject* cubes[] = {Add(Ocube, "a"), Add(Ocube, "b")};
    cubes[1]->SetMg(Matrix{{2, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    MoveUtil util;
    SSlave<Scene> handle;
    handle = static_cast<Scene*>(scene);
    util.IniScene(handle);
    BaseDraw bd;
    SetScriptTopView(bd);
    std::vector<std::size_t> lines;
    for (int selected = 0; selected <= 2; ++selected) {
        doc->SetActiveObject(nullptr, SELECTION_NEW);
        for (int i = 0; i < selected; ++i) doc->SetActiveObject(cubes[i], SELECTION_ADD);
        scene->SyncAll();
        scene->SyncSel();
        bd.calls.clear();
        C4dViewport vp;
        {
            C4dViewBinding binding(vp, &bd, V3(0, 0, 0));
            util.Draw(vp, *scene);
        }
        std::size_t n = 0;
        for (const DrawCall& call : bd.calls) n += call.kind == DrawCall::kLine || call.kind == DrawCall::kLine2D;
        lines.push_back(n);
    }
    EXPECT_GT(lines[1], lines[0]);
    EXPECT_EQ(lines[2] - lines[1], lines[1] - lines[0]);
    util.IniScene(SSlave<Scene>());
}

// Util::Modify once the document's scene is gone: the utility only refreshes, the cubes stay and
// its clone table is as it was.
TEST_F(C4dCoreBodies, AUtilityWhoseSceneIsGoneModifiesNothing)
{
    BaseObject* cube = Add(Ocube, "a");
    doc->SetActiveObject(cube, SELECTION_NEW);
    MoveUtil util;
    SSlave<Scene> handle;
    handle = static_cast<Scene*>(scene);
    util.IniScene(handle);
    scene->SyncAll();
    scene->SyncSel();
    util.Modify();
    const int entries = util.ClonesC().Count();
    EXPECT_EQ(entries, 1);
    C4dScene::DeleteScenes();
    scene = nullptr;
    EXPECT_EQ(util.SceneP(), nullptr);
    util.Dirty();
    util.Modify();
    EXPECT_FALSE(util.IsDirty());
    EXPECT_EQ(util.ClonesC().Count(), entries);
    EXPECT_EQ(cube->GetMg().off.x, 0);
}

// The add-to-library utility gathers the selected meshes once: an object hidden in the editor
// adds nothing (the scene leaves it out of the selection).
TEST_F(C4dCoreBodies, TheLibraryGatheringSkipsAHiddenObject)
{
    BaseObject* meshes[2] = {NewCubeMesh(doc, "shown"), NewCubeMesh(doc, "hidden")};
    meshes[1]->SetEditorMode(MODE_OFF);
    doc->SetActiveObject(meshes[0], SELECTION_NEW);
    doc->SetActiveObject(meshes[1], SELECTION_ADD);
    auto* tool = dynamic_cast<C4dUtilObj*>(m_host.ToolOf(1038200));
    ASSERT_NE(tool, nullptr);
    doc->SetAction(1038200);
    auto* util = dynamic_cast<AddToLibUtil*>(tool->UtilM());
    ASSERT_NE(util, nullptr);
    scene->SyncAll();
    scene->SyncSel();
    EXPECT_EQ(scene->SelWrapsC().Count(), 1);
    util->Dirty();
    util->Refresh();
    ASSERT_NE(util->GeometryP(), nullptr);
    EXPECT_EQ(util->GeometryP()->m_polys.pnts.Count(), 8);
    // Gathered once: a later refresh keeps the gathered object.
    const GObj* gathered = util->GeometryP();
    util->Dirty();
    util->Refresh();
    EXPECT_EQ(util->GeometryP(), gathered);
    EXPECT_EQ(util->GeometryP()->m_polys.pnts.Count(), 8);
    doc->SetAction(0);
}

// Util::Modify with nothing selected and the work UCS on a polygon of a host mesh: that object
// alone with index -1; with a selection, every selected object by its position.
TEST_F(C4dCoreBodies, AUtilityWorksOnTheObjectUnderTheWorkUcsAlone)
{
    PolygonObject* under = NewCubeMesh(doc, "under");
    PolygonObject* other = NewCubeMesh(doc, "other");
    *g_opt.Obj()->OptionTag("SnapData", "Mode")->IntDirt() = 1;
    scene->SyncAll();
    scene->SyncSel();
    Wrap* underWrap = nullptr;
    Wrap* otherWrap = nullptr;
    for (int i = 0; i < scene->AllWrapsC().Count(); ++i) {
        Wrap* w = scene->AllWrapsC()[i]->Obj();
        auto* c = dynamic_cast<C4dWrap*>(w);
        if (c && c->HostObject() == under) underWrap = w;
        if (c && c->HostObject() == other) otherWrap = w;
    }
    ASSERT_TRUE(underWrap && otherWrap);
    RecordingUtil util;
    SSlave<Scene> handle;
    handle = static_cast<Scene*>(scene);
    util.IniScene(handle);
    Ucs& ucs = *util.ToolM()->WorkUcsM();
    ucs.m_defined = true;
    ucs.m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), underWrap->Handle()));
    ASSERT_TRUE(util.IsUcsPol());
    util.Modify();
    EXPECT_EQ(util.calls, (std::vector<std::pair<const Wrap*, int>>{{underWrap, -1}}));
    EXPECT_EQ(util.ClonesC().Count(), 1);

    util.calls.clear();
    doc->SetActiveObject(other, SELECTION_NEW);
    scene->SyncSel();
    util.Modify();
    ASSERT_EQ(util.calls.size(), 1u);
    EXPECT_EQ(util.calls[0].second, 0);
    EXPECT_EQ(static_cast<const C4dWrap*>(util.calls[0].first)->HostObject(), other);
    util.IniScene(SSlave<Scene>());
}

}  // namespace
