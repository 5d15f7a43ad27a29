#include "core/cell/model/Tag.h"
#include "core/edit/ExplodeUtil.h"
#include "core/edit/JoinUtil.h"
#include "core/edit/MoveUtil.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/edit/tests/UtilChecks.h"
#include "core/edit/tests/UtilMeshFixtures.h"
#include "core/mesh/QuadElem.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/CsArea.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

static_assert(MoveUtil::kShortKey == 0xb49342ffdde0766eull);
static_assert(Util::kShortKey == 0xd1edf351e03028f6ull);
static_assert(MoveUtil::kBaseShortKey == Util::kShortKey);
static_assert(JoinUtil::kBaseShortKey == Util::kShortKey && ExplodeUtil::kBaseShortKey == Util::kShortKey);

namespace {

using V3 = Vec3<double>;

// A unit square of one quad at the origin of its node, in the node's XY plane.
void AddSquare(FakeElements& mesh)
{
    const int a = mesh.AddPnt(V3(0, 0, 0)), b = mesh.AddPnt(V3(1, 0, 0));
    const int c = mesh.AddPnt(V3(1, 1, 0)), d = mesh.AddPnt(V3(0, 1, 0));
    mesh.AddElem({a, b, c, d}, FakeElements::Face);
}

// The points of the node's mesh, by element, corner by corner.
std::vector<V3> ElemPnts(const FakeElements& mesh, int e)
{
    std::vector<V3> out;
    for (int k = 0; k < mesh.elemPnts.Count(e); ++k) out.push_back(mesh.inPnts.m_array[mesh.elemPnts.Row(e)[k]]);
    return out;
}

// Per element of the node's mesh its corner count and its smallest corner (by x, then y, then z),
// sorted: the host writes new polygons as triangles and keeps its own faces as they were.
std::vector<std::pair<V3, int>> Faces(const FakeElements& mesh)
{
    std::vector<std::pair<V3, int>> out;
    for (int e = 0; e < mesh.PolCount(); ++e) {
        const std::vector<V3> p = ElemPnts(mesh, e);
        V3 low = p.empty() ? V3(0, 0, 0) : p[0];
        for (const V3& v : p)
            if (v.x < low.x || (v.x == low.x && (v.y < low.y || (v.y == low.y && v.z < low.z)))) low = v;
        out.emplace_back(low, int(p.size()));
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        if (a.first.x != b.first.x) return a.first.x < b.first.x;
        if (a.first.y != b.first.y) return a.first.y < b.first.y;
        return a.second > b.second;
    });
    return out;
}

using FaceList = std::vector<std::pair<V3, int>>;

class MoveUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheTestSysIO().messages.Reset();
        TheTestSysIO().ClearMessageLatch();
    }
    void TearDown() override
    {
        TheTestSysIO().messages.Reset();
        TheTestSysIO().ClearMessageLatch();
    }
    static void SetOpt(int position, int v) { *g_opt.Obj()->TagValueAt(position)->IntM() = v; }
    static void SetClone(MoveUtil& u, int cloned, int count)
    {
        ToolUtil::SetIntDirt(u.CloneTag(CsCloned::kCloned), cloned);
        ToolUtil::SetIntDirt(u.CloneTag(CsCloned::kCount), count);
    }
    OptionsReset m_opts;
};

}  // namespace

// The shape: three tags in order, the tool in mode 1 with its clone area enabled, the five
// buttons in order at their cells, "Clone" or the pair "-"/"+" shown.
TEST_F(MoveUtilTest, TagsToolSettingsAndButtons)
{
    MoveUtil u;
    ASSERT_EQ(u.TagCount(), 3);
    const char* names[] = {"SetSuggest", "VecT", "Pan"};
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(u.TagValueAt(i)->Name().Text(), names[i]);
    ASSERT_NE(u.VecP(), nullptr);
    EXPECT_EQ(u.VecP()->ModeValue(), VectorTool::kModeVector);
    EXPECT_EQ(u.CloneTag(CsCloned::kEnabled)->Int(), 1);
    EXPECT_TRUE(u.IsTool());
    EXPECT_EQ(u.Tool(), u.VecP());
    EXPECT_STREQ(u.StartNote(), "Move Snap");

    struct Row {
        const char* text;
        int x, y;
    };
    const Row rows[] = {{"Node", 1, 1}, {"Mesh", 2, 1}, {"Clone", 2, 2}, {"-", 1, 2}, {"+", 2, 2}};
    const ButGroup& group = *u.VecP()->m_buttons.m_cornGroup.Obj();
    ASSERT_EQ(group.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_STREQ(group[i]->m_text.Text(), rows[i].text);
        EXPECT_EQ(group[i]->m_cells.min, Vec2<int>(rows[i].x, rows[i].y));
    }
    EXPECT_EQ(u.m_cloneBut.Obj(), group[2]);
    EXPECT_EQ(u.m_minusBut.Obj(), group[3]);
    EXPECT_EQ(u.m_plusBut.Obj(), group[4]);
    for (int cloned : {0, 1, 0}) {
        SetClone(u, cloned, 1);
        u.Refresh();
        EXPECT_EQ(u.m_cloneBut.Obj()->m_shown, cloned == 0) << cloned;
        EXPECT_EQ(u.m_minusBut.Obj()->m_shown, cloned == 1) << cloned;
        EXPECT_EQ(u.m_plusBut.Obj()->m_shown, cloned == 1) << cloned;
    }
}

// AllocTags completes a prefix of the three tags and leaves three or more alone.
TEST_F(MoveUtilTest, AllocTagsCompletesAPrefix)
{
    MoveUtil u;
    u.AllocTags();
    EXPECT_EQ(u.TagCount(), 3);
    JoinUtil j;
    EXPECT_EQ(j.TagCount(), 3);
    EXPECT_STREQ(j.TagValueAt(ToolUtil::kTool)->Name().Text(), "VecT");
    EXPECT_EQ(j.VecP()->ModeValue(), VectorTool::kModeVector);
    EXPECT_EQ(j.VecP()->m_buttons.m_cornGroup.Obj()->Count(), 0);
}

// Node mode: "Count" 3 clones at whole vectors (Segment) or at thirds of it (Full); the source
// stays; cloning off afterwards deletes the clones and moves the node.
TEST_F(MoveUtilTest, NodeModeClonesBySpacingAndMovesWithoutCloning)
{
    struct Case {
        int segFull;
        std::vector<V3> origins;
    };
    const Case cases[] = {
        {0, {V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)}},
        {1, {V3(1.0 / 3, 0, 0), V3(2.0 / 3, 0, 0), V3(1, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segFull);
        UtilSceneDrive d;
        SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
        SetOpt(Opt::kModifySegFull, c.segFull);
        MoveUtil& u = d.Begin<MoveUtil>();
        RecWrap* n = d.Selected(d.scene.AddObjNode("n", new TestToolObj()));
        SetClone(u, 1, 3);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        EXPECT_EQ(n->m_cs.origin, V3(0, 0, 0));
        EXPECT_EQ(d.CloneOrigins(u, 0), c.origins);

        // A click on the vector's end applies it again, unchanged.
        SetClone(u, 0, 3);
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 0)));
        EXPECT_TRUE(d.CloneOrigins(u, 0).empty());
        EXPECT_EQ(n->m_cs.origin, V3(1, 0, 0));
    }
}

// Mesh mode with cloning: "Count" 2 copies at one and two offsets, the originals kept, the node in
// place and node clones deleted. Without cloning the points move by the offset in the node's axes:
// a node turned 90 degrees about Z moved by world (1, 0, 0) shifts them by (0, -1, 0).
TEST_F(MoveUtilTest, MeshModeCopiesAndMovesInTheNodesAxes)
{
    {
        UtilSceneDrive d;
        SetOpt(Opt::kModifySegFull, 0);
        MoveUtil& u = d.Begin<MoveUtil>();
        RecWrap* m = d.Selected(d.scene.AddMeshNode("m"));
        AddSquare(m->m_mesh);
        SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
        SetClone(u, 1, 2);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        ASSERT_EQ(d.CloneOrigins(u, 0).size(), 2u);
        EXPECT_EQ(Faces(m->m_mesh), FaceList({{V3(0, 0, 0), 4}}));  // Node mode leaves the mesh

        SetOpt(Opt::kUtilMode, ToolUtil::kModeMesh);
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 0)));
        EXPECT_TRUE(d.CloneOrigins(u, 0).empty());
        EXPECT_EQ(m->m_cs.origin, V3(0, 0, 0));
        // Each copy's two triangles (split along the diagonal from (1, 0) to (0, 1)).
        const FaceList copies = {
            {V3(0, 0, 0), 4}, {V3(1, 0, 0), 3}, {V3(1, 1, 0), 3}, {V3(2, 0, 0), 3}, {V3(2, 1, 0), 3}};
        EXPECT_EQ(Faces(m->m_mesh), copies);
    }
    UtilSceneDrive d;
    SetOpt(Opt::kModifySegFull, 0);
    MoveUtil& u = d.Begin<MoveUtil>();
    RecWrap* m = d.Selected(d.scene.AddMeshNode("m"));
    AddSquare(m->m_mesh);
    m->m_cs.I = V3(0, 1, 0);
    m->m_cs.J = V3(-1, 0, 0);
    SetOpt(Opt::kUtilMode, ToolUtil::kModeMesh);
    SetClone(u, 0, 1);
    d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
    // The square's two triangles in place of it, shifted by (0, -1, 0).
    const FaceList moved = {{V3(0, -1, 0), 3}, {V3(0, 0, 0), 3}};
    EXPECT_EQ(Faces(m->m_mesh), moved);
    EXPECT_EQ(m->m_cs.origin, V3(0, 0, 0));
}

// One press acts once: a press on the drawn vector's end, 10 drags and the release leave exactly
// "Count" mesh copies, or the node moved once by the final vector. The vector is drawn in Node mode
// (its clicks leave the mesh as it was; Mesh mode deletes the node clones they made).
TEST_F(MoveUtilTest, ADragAppliesOnceFromThePressState)
{
    for (int mode : {ToolUtil::kModeNode, ToolUtil::kModeMesh}) {
        SCOPED_TRACE(mode);
        UtilSceneDrive d;
        SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
        SetOpt(Opt::kModifySegFull, 0);
        MoveUtil& u = d.Begin<MoveUtil>();
        RecWrap* m = d.Selected(d.scene.AddMeshNode("m"));
        AddSquare(m->m_mesh);
        SetClone(u, mode == ToolUtil::kModeMesh ? 1 : 0, 2);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        SetOpt(Opt::kUtilMode, mode);
        const V3 before = m->m_cs.origin;
        EventScript drag;
        drag.Down(VIEW_TOP, V3(1, 0, 0));
        for (int i = 1; i <= 10; ++i) drag.Drag(VIEW_TOP, V3(1 + 0.1 * i, 0, 0));
        drag.Up(VIEW_TOP, V3(2, 0, 0));
        d.Play(drag);
        EXPECT_NEAR(u.VecP()->DistValue(), 2, 1e-12);
        if (mode == ToolUtil::kModeNode) {
            EXPECT_EQ(before, V3(1, 0, 0));
            EXPECT_EQ(m->m_cs.origin, V3(3, 0, 0));
            EXPECT_EQ(Faces(m->m_mesh), FaceList({{V3(0, 0, 0), 4}}));
        } else {
            EXPECT_EQ(m->m_cs.origin, V3(0, 0, 0));
            EXPECT_TRUE(d.CloneOrigins(u, 0).empty());
            const FaceList copies = {
                {V3(0, 0, 0), 4}, {V3(2, 0, 0), 3}, {V3(2, 1, 0), 3}, {V3(4, 0, 0), 3}, {V3(4, 1, 0), 3}};
            EXPECT_EQ(Faces(m->m_mesh), copies);
        }
    }
}

// A parametric object in Mesh mode: one error per use however many wraps and events, again after
// a new BeginChoice; its node and its clones are handled as in Node mode.
TEST_F(MoveUtilTest, OneMeshErrorPerUse)
{
    UtilSceneDrive d;
    SetOpt(Opt::kUtilMode, ToolUtil::kModeMesh);
    MoveUtil& u = d.Begin<MoveUtil>();
    d.Selected(d.scene.AddObjNode("a", new TestToolObj()));
    d.Selected(d.scene.AddObjNode("b", new TestToolObj()));
    d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
    const Container<TestSysIO::Message>& msgs = TheTestSysIO().messages;
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs[0]->kind, TestSysIO::Error);
    EXPECT_STREQ(msgs[0]->text.Text(), "Mesh is not editable!");
    EXPECT_STREQ(msgs[0]->text2.Text(), "Mesh mode works only with Editable Mesh or KALDO Objects!");
    d.scene.EndChoice();
    ASSERT_TRUE(d.scene.BeginChoice(FOCUS_UTIL, ChoiceSL(&u)));
    d.Play(EventScript().Click(VIEW_TOP, V3(3, 0, 0)));
    EXPECT_EQ(msgs.Count(), 2);
}

// The object under the work UCS (index -1) and clone entries the host left empty get no clone
// steps; the LightWave build changes nothing.
TEST_F(MoveUtilTest, NoCloneStepsWithoutAListAndNothingInLightWave)
{
    {
        UtilSceneDrive d;
        SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
        SetOpt(Opt::kModifySegFull, 0);
        MoveUtil& u = d.Begin<MoveUtil>();
        RecWrap* n = d.scene.AddObjNode("n", new TestToolObj());
        SetClone(u, 1, 2);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        u.Modify(*n, -1, d.scene);
        EXPECT_TRUE(d.CloneOrigins(u, -1).empty());
        EXPECT_EQ(u.ClonesC()[0]->Count(), 0);
        EXPECT_EQ(n->m_cs.origin, V3(0, 0, 0));
    }
    {
        UtilSceneDrive d;
        SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
        SetOpt(Opt::kModifySegFull, 0);
        d.scene.factory = RecScene::Factory::Fail;
        MoveUtil& u = d.Begin<MoveUtil>();
        RecWrap* n = d.Selected(d.scene.AddObjNode("n", new TestToolObj()));
        SetClone(u, 1, 2);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        EXPECT_EQ(u.ClonesC()[0]->Count(), 2);
        EXPECT_TRUE(d.CloneOrigins(u, 0).empty());
        EXPECT_EQ(n->m_cs.origin, V3(0, 0, 0));
    }
    UtilSceneDrive d(ToolBranch::LightWave);
    SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
    SetOpt(Opt::kModifySegFull, 0);
    MoveUtil& u = d.Begin<MoveUtil>();
    RecWrap* n = d.Selected(d.scene.AddMeshNode("n"));
    AddSquare(n->m_mesh);
    PlayScript(d.scene, *u.VecP(), EventScript().Click(VIEW_TOP, V3(0, 0, 0)).Click(VIEW_TOP, V3(1, 0, 0)));
    for (int mode : {ToolUtil::kModeNode, ToolUtil::kModeMesh}) {
        SetOpt(Opt::kUtilMode, mode);
        d.scene.Modify();
    }
    EXPECT_EQ(n->m_cs.origin, V3(0, 0, 0));
    EXPECT_EQ(ElemPnts(n->m_mesh, 0)[0], V3(0, 0, 0));
    EXPECT_TRUE(d.scene.calls.empty() || d.scene.calls.back() != "clone n");
}

// Join and explode change nothing, whatever is drawn.
TEST_F(MoveUtilTest, JoinAndExplodeChangeNothing)
{
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        for (int mode : {ToolUtil::kModeNode, ToolUtil::kModeMesh}) {
            UtilSceneDrive d;
            SetOpt(Opt::kUtilMode, mode);
            if (which == 0) d.Begin<JoinUtil>();
            else d.Begin<ExplodeUtil>();
            RecWrap* m = d.Selected(d.scene.AddMeshNode("m"));
            AddSquare(m->m_mesh);
            d.scene.undo.log.clear();
            d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
            EXPECT_EQ(m->m_cs.origin, V3(0, 0, 0));
            EXPECT_EQ(ElemPnts(m->m_mesh, 0)[0], V3(0, 0, 0));
            for (const std::string& line : d.scene.undo.log) EXPECT_EQ(line.find(" m"), std::string::npos) << line;
            EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
        }
    }
}

namespace {
std::string Signature(const std::vector<RecCall>& calls, size_t from)
{
    std::string out;
    for (size_t i = from; i < calls.size(); ++i) {
        const RecCall& c = calls[i];
        out += std::to_string(int(c.kind)) + ":" + std::to_string(c.brush) + ":" + c.text + ";";
    }
    return out;
}
}  // namespace

// Drawing: the base utility (its tool, the selected nodes' crosses), then the vector tool's guides
// without distance labels, last.
TEST_F(MoveUtilTest, DrawsTheBaseThenTheGuidesWithoutLabels)
{
    UtilSceneDrive d;
    MoveUtil& u = d.Begin<MoveUtil>();
    d.Selected(d.scene.AddObjNode("n", new TestToolObj()));
    d.Draw(VIEW_TOP, V3(0, 0, 0), V3(2, 0, 0));
    ASSERT_TRUE(u.VecP()->ChangeMode(VectorTool::kModeDistance));
    u.VecP()->Refresh();
    RecViewport& v = d.scene.viewport;
    v.m_calls.clear();
    u.VecP()->DrawHelpers(v, false);
    const std::string guides = Signature(v.m_calls, 0);
    ASSERT_FALSE(guides.empty());
    v.m_calls.clear();
    u.Draw(v, d.scene);
    const size_t n = v.m_calls.size();
    const size_t guideCount = std::count(guides.begin(), guides.end(), ';');
    ASSERT_GT(n, guideCount);
    EXPECT_EQ(Signature(v.m_calls, n - guideCount), guides);
}

// DefaultTags resets the panel's and the tool's tags, then "SetSuggest"; the parent suggestion is
// never asked for.
TEST_F(MoveUtilTest, DefaultTagsAndSuggestions)
{
    MoveUtil u;
    *u.VecP()->TagValueAt(VectorTool::kMode)->IntM() = VectorTool::kModeScale;
    *u.TagValueAt(Choice::kSetSuggest)->IntM() = 2;
    u.DefaultTags();
    EXPECT_EQ(u.VecP()->ModeValue(), VectorTool().ModeValue());
    EXPECT_EQ(u.TagValueAt(Choice::kSetSuggest)->Int(), 0);
    EXPECT_FALSE(u.IsSuggestNecessary());
}

// 3ds Max drives the utility as Cinema 4D does; a product mesh object (kind 4) is edited in Mesh
// mode without an error, a parametric object (kind 3) is not.
TEST_F(MoveUtilTest, MaxActsAsCinema4DAndProductMeshObjectsAreEditable)
{
    for (ToolBranch b : {ToolBranch::Cinema4D, ToolBranch::Max}) {
        SCOPED_TRACE(int(b));
        TheTestSysIO().messages.Reset();
        {
            UtilSceneDrive d(b);
            SetOpt(Opt::kModifySegFull, 0);
            SetOpt(Opt::kUtilMode, ToolUtil::kModeNode);
            MoveUtil& u = d.Begin<MoveUtil>();
            RecWrap* n = d.Selected(d.scene.AddObjNode("n", new TestToolObj()));
            SetClone(u, 1, 2);
            d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
            EXPECT_EQ(d.CloneOrigins(u, 0), std::vector<V3>({V3(1, 0, 0), V3(2, 0, 0)}));
            EXPECT_EQ(n->m_cs.origin, V3(0, 0, 0));
        }
        UtilSceneDrive d(b);
        SetOpt(Opt::kUtilMode, ToolUtil::kModeMesh);
        SetOpt(Opt::kModifySegFull, 0);
        d.Begin<MoveUtil>();
        RecWrap* k = d.Selected(d.scene.AddObjNode("k", new TestKaldoObj()));
        ASSERT_EQ(k->m_kind, Wrap::kKindKaldoObj);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
        EXPECT_EQ(k->m_cs.origin, V3(0, 0, 0));
        d.Selected(d.scene.AddObjNode("p", new TestToolObj()));
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 0)));
        EXPECT_EQ(TheTestSysIO().messages.Count(), 1);
    }
}

// Mesh mode on a product mesh object (kind 4): its own faces move by the offset in its node's
// axes and are rebuilt once per event; the node stays.
TEST_F(MoveUtilTest, MeshModeMovesAProductMeshObjectsFaces)
{
    UtilSceneDrive d;
    SetOpt(Opt::kUtilMode, ToolUtil::kModeMesh);
    MoveUtil& u = d.Begin<MoveUtil>();
    const SquareObj square = AddSelectedSquare(d);
    TestKaldoObj* obj = square.obj;
    RecWrap* k = square.wrap;
    QuadElem& q = *square.elem;
    SetClone(u, 0, 1);
    d.Draw(VIEW_TOP, V3(0, 0, 0), V3(0, 0, 2));
    EXPECT_EQ(TheTestSysIO().messages.Count(), 0);
    EXPECT_EQ(k->m_cs.origin, V3(0, 0, 0));
    // The square's four points, 2 up along Z, as two written triangles.
    ASSERT_EQ(q.inPnts.m_count, 4);
    EXPECT_EQ(q.inQuads.m_count, 2);
    V3 low = q.inPnts.m_array[0], high = low;
    for (int i = 1; i < q.inPnts.m_count; ++i) {
        const V3& p = q.inPnts.m_array[i];
        low = V3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = V3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    EXPECT_EQ(low, V3(0, 0, 2));
    EXPECT_EQ(high, V3(1, 1, 2));
    EXPECT_EQ(obj->m_tagRefreshes, 4);  // two clicks: four events
}

// Two presses within one choice compose in Mesh mode as in Node mode: the second starts from the
// mesh the first wrote, while the drags within one press start from the press state.
TEST_F(MoveUtilTest, TwoPressesInOneChoiceCompose)
{
    for (int mode : {ToolUtil::kModeNode, ToolUtil::kModeMesh}) {
        SCOPED_TRACE(mode);
        UtilSceneDrive d;
        SetOpt(Opt::kUtilMode, mode);
        SetOpt(Opt::kModifySegFull, 0);
        MoveUtil& u = d.Begin<MoveUtil>();
        RecWrap* m = d.Selected(d.scene.AddMeshNode("m"));
        AddSquare(m->m_mesh);
        SetClone(u, 0, 1);
        d.Draw(VIEW_TOP, V3(0, 0, 0), V3(1, 0, 0));
        EventScript drag;
        drag.Down(VIEW_TOP, V3(1, 0, 0));
        for (int i = 1; i <= 4; ++i) drag.Drag(VIEW_TOP, V3(1 + 0.25 * i, 0, 0));
        drag.Up(VIEW_TOP, V3(2, 0, 0));
        d.Play(drag);
        ASSERT_NEAR(u.VecP()->DistValue(), 2, 1e-12);
        if (mode == ToolUtil::kModeNode) {
            EXPECT_EQ(m->m_cs.origin, V3(3, 0, 0));
            EXPECT_EQ(Faces(m->m_mesh), FaceList({{V3(0, 0, 0), 4}}));
        } else {
            EXPECT_EQ(m->m_cs.origin, V3(0, 0, 0));
            EXPECT_EQ(Faces(m->m_mesh), FaceList({{V3(3, 0, 0), 3}, {V3(3, 1, 0), 3}}));
        }
    }
    // A product mesh object's faces the same way: 1 and then 2 up along Z.
    UtilSceneDrive d;
    SetOpt(Opt::kUtilMode, ToolUtil::kModeMesh);
    SetOpt(Opt::kModifySegFull, 0);
    MoveUtil& u = d.Begin<MoveUtil>();
    const SquareObj square = AddSelectedSquare(d);
    QuadElem& q = *square.elem;
    SetClone(u, 0, 1);
    d.Draw(VIEW_TOP, V3(0, 0, 0), V3(0, 0, 1));
    d.Play(EventScript()
               .Down(VIEW_TOP, V3(0, 0, 1))
               .Drag(VIEW_TOP, V3(0, 0, 1.5))
               .Drag(VIEW_TOP, V3(0, 0, 2))
               .Up(VIEW_TOP, V3(0, 0, 2)));
    ASSERT_NEAR(u.VecP()->DistValue(), 2, 1e-12);
    ASSERT_EQ(q.inPnts.m_count, 4);
    for (int i = 0; i < q.inPnts.m_count; ++i) EXPECT_EQ(q.inPnts.m_array[i].z, 3) << i;
}
