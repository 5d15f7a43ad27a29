// A wall's rows through the stand-in host as a user and the host use them: the hidden rows in the
// object's container (read back into the wall, copied with the host object), and a utility
// dialog's commands as one closed "C4dPan" step that runs the utility on the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/edit/MoveUtil.h"
#include "core/edit/VectorTool.h"
#include "core/foundation/Language.h"
#include "core/scene/BUndo.h"
#include "hosts/c4d/C4dDblControl.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "hosts/c4d/tests/C4dPluginFixture.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dToolScript.h"

namespace {

class C4dObjectRowsRoad : public C4dPluginFixture {
protected:
    static C4dObject* Bridge(BaseObject* op) { return C4dWrap::BridgeOf(op); }
    static C4dNumPanel* PanelOf(BaseObject* op) { return dynamic_cast<C4dNumPanel*>(Bridge(op)->PanelM()); }
    static double Volume(BaseObject* cache)
    {
        auto* poly = dynamic_cast<PolygonObject*>(cache);
        double v = 0;
        if (!poly || !ClosedWithVolume(*poly, v)) return -1;
        return std::fabs(v);
    }
    static double Width(WallObj& wall)
    {
        return static_cast<DblCell*>(wall.ToolP()->TagValueAt(NetTool::kWidth)->Value())->Value();
    }
    static double Height(WallObj& wall)
    {
        return static_cast<DblCell*>(wall.TagValueAt(WallObj::kHeight)->Value())->Value();
    }
    // The top-level row labelled label.
    template <class T>
    static const T* Row(const C4dNumPanel& panel, const char* label)
    {
        for (int i = 0; i < panel.ChildCount(); ++i)
            if (const auto* r = dynamic_cast<const T*>(panel.ChildAt(i)))
                if (!std::strcmp(r->Label().Text(), label)) return r;
        return nullptr;
    }
    // The hidden row on the path ending in step.
    static const C4dHiddenDataControl* Hidden(const C4dNumPanel& panel, const char* step)
    {
        const std::size_t n = std::strlen(step);
        for (int i = 0; i < panel.ChildCount(); ++i)
            if (const auto* r = dynamic_cast<const C4dHiddenDataControl*>(panel.ChildAt(i))) {
                const std::string path = r->Path().m_text.Text();
                if (path.size() >= n && path.compare(path.size() - n, n, step) == 0) return r;
            }
        return nullptr;
    }
    static std::vector<const C4dHiddenDataControl*> Hidden(const C4dNumPanel& panel)
    {
        std::vector<const C4dHiddenDataControl*> out;
        for (int i = 0; i < panel.ChildCount(); ++i)
            if (const auto* r = dynamic_cast<const C4dHiddenDataControl*>(panel.ChildAt(i))) out.push_back(r);
        return out;
    }
};

// The keys looked up as labels while installed, each answered by the hook in force before.
class LabelKeys {
public:
    LabelKeys() : m_previous(SetLabelLookupHook(&Look)) { s_on = this; }
    ~LabelKeys()
    {
        SetLabelLookupHook(m_previous);
        s_on = nullptr;
    }
    std::vector<std::string> keys;

private:
    static const char* Look(const char* key)
    {
        s_on->keys.emplace_back(key ? key : "");
        return s_on->m_previous ? s_on->m_previous(key) : key;
    }
    static inline LabelKeys* s_on = nullptr;
    LabelLookupFn m_previous;
};

constexpr Int32 kMoveId = 1038825;

}  // namespace

// The host copies a wall's container and nothing of its core: the copy's first build reads every
// row, the hidden chain among them, back from it.
TEST_F(C4dObjectRowsRoad, ACopiedWallComesBackFromItsContainer)
{
    BaseObject* op = Add(kWallObjId, "wall");
    // Straight: the helper's work plane faces +Z, a host-made one -Z, which turns a corner's side.
    WallObj* wall = SetWall(op, {Vec3<double>(0, 0, 0), Vec3<double>(2, 0, 0), Vec3<double>(4, 0, 0)});
    ASSERT_NE(wall, nullptr);
    ASSERT_GT(Volume(m_host.BuildCache(op)), 0);
    const auto* widthRow = Row<C4dDblControl>(*PanelOf(op), "Width");
    ASSERT_NE(widthRow, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(op, widthRow->ItemId(), GeData(Float(0.5))));
    const double volume = Volume(m_host.BuildCache(op));
    EXPECT_NEAR(volume, 4 * 0.5 * 2.5, 1e-9);

    BaseObject* copy = op->GetClone(0);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(Bridge(copy), Bridge(op));
    EXPECT_FALSE(Bridge(copy)->GObjC().IsIni()) << "nothing of the core copied";
    doc->InsertObject(copy, nullptr, op);
    auto* copied = dynamic_cast<WallObj*>(&Bridge(copy)->GObjM());
    ASSERT_NE(copied, nullptr);
    EXPECT_NEAR(Volume(m_host.BuildCache(copy)), volume, 1e-9);
    EXPECT_EQ(Width(*copied), 0.5);
    EXPECT_EQ(Height(*copied), 2.5);
    ASSERT_EQ(copied->ToolP()->PointCount(), 3);
    // Each keeps its own cells from then on.
    ASSERT_TRUE(m_host.SetParameterByUser(copy, widthRow->ItemId(), GeData(Float(0.25))));
    EXPECT_EQ(Width(*copied), 0.25);
    EXPECT_EQ(Width(*wall), 0.5);
}

// The hidden rows travel in the object's container: set there by the host (as a script would,
// through the attribute manager's messages), the wall takes them as one "Pan" step.
TEST_F(C4dObjectRowsRoad, HiddenRowsSetThroughTheHostReachTheWall)
{
    BaseObject* from = Add(kWallObjId, "from");
    ASSERT_NE(SetWall(from, {Vec3<double>(0, 0, 0), Vec3<double>(4, 0, 0), Vec3<double>(4, 3, 0)}), nullptr);
    const double volume = Volume(m_host.BuildCache(from));
    BaseObject* to = Add(kWallObjId, "to");
    WallObj* wall = SetWall(to);
    ASSERT_NE(wall, nullptr);
    EXPECT_NEAR(Volume(m_host.BuildCache(to)), 4 * 0.3 * 2.5, 1e-9);

    // Every hidden row that carries something holds an entry at its id.
    const C4dNumPanel& panel = *PanelOf(to);
    int held = 0;
    for (const C4dHiddenDataControl* r : Hidden(panel)) {
        if (r->ItemId() < 0) continue;
        EXPECT_NE(to->GetDataInstance()->GetDataPointer(r->ItemId()), nullptr) << r->Path().m_text.Text();
        ++held;
    }
    EXPECT_GT(held, 20);

    // The chain's points: the other wall's entry handed over.
    const C4dHiddenDataControl* points = Hidden(panel, "->Points(46b34cdc95fb0ba1)");
    ASSERT_NE(points, nullptr);
    const GeData* chain = from->GetDataInstance()->GetDataPointer(points->ItemId());
    ASSERT_NE(chain, nullptr);
    BUndo* undo = scene->UndoM();
    const int begun = undo->BegunCount();
    ASSERT_TRUE(m_host.SetParameterByUser(to, points->ItemId(), *chain));
    EXPECT_EQ(undo->BegunCount(), begun + 1);
    EXPECT_STREQ(undo->StepName(undo->StepCount() - 1), "Pan");
    EXPECT_FALSE(undo->m_open);
    ASSERT_EQ(wall->ToolP()->PointCount(), 3);
    EXPECT_NEAR(Volume(m_host.BuildCache(to)), volume, 1e-9);

    // A scalar one: the texture ratio.
    const C4dHiddenDataControl* ratio = Hidden(panel, "->Ratio(8a5ac86916b5e1e4)");
    ASSERT_NE(ratio, nullptr);
    ASSERT_TRUE(m_host.SetParameterByUser(to, ratio->ItemId(), GeData(Float(2.5))));
    EXPECT_EQ(static_cast<const DblCell*>(ratio->TagP()->Value())->Value(), 2.5);
    EXPECT_EQ(to->GetDataInstance()->GetFloat(ratio->ItemId()), 2.5);
}

// A utility dialog's command: the row reads its field, the utility works on the scene in one
// closed "C4dPan" step ended with "Tool adjusted", and the host's views are redrawn; with the
// scene gone only the refreshes.
TEST_F(C4dObjectRowsRoad, AUtilityDialogsCommandIsOneClosedStep)
{
    auto* tool = dynamic_cast<C4dUtilObj*>(m_host.ToolOf(kMoveId));
    ASSERT_NE(tool, nullptr);
    BaseDraw bd;
    SetScriptTopView(bd);
    BaseObject* a = Add(Ocube, "a");
    a->SetMg(Matrix{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    doc->SetActiveObject(a, SELECTION_NEW);
    doc->SetAction(kMoveId);
    // A drag of 1 m along X first: the utility's vector.
    ToolInputScript s(bd);
    s.Click({0, 0, 0}).Down({0, 0, 0});
    for (double x : {0.25, 0.5, 0.75, 1.0}) s.Drag({x, 0, 0});
    s.Up(false);
    PlayToolInput(*tool, doc, &bd, s.steps);
    ASSERT_EQ(a->GetMg().off.x, 1);

    SubDialog* dialog = tool->AllocSubDialog(nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->CreateLayout());
    const auto* dist = Row<C4dDblControl>(*dynamic_cast<C4dNumPanel*>(tool->PanelM()), "Distance");
    ASSERT_NE(dist, nullptr);
    BUndo* undo = scene->UndoM();
    const int begun = undo->BegunCount();
    const std::size_t draws = m_host.drawViews.size();
    ASSERT_TRUE(dialog->SetFloat(dist->ItemId(), 2.0, -1e9, 1e9, 1, 0, -1e9, 1e9, false, false));
    {
        LabelKeys labels;
        EXPECT_TRUE(dialog->Command(dist->ItemId(), BaseContainer()));
        EXPECT_NE(std::find(labels.keys.begin(), labels.keys.end(), "Tool adjusted"), labels.keys.end());
    }
    EXPECT_EQ(undo->BegunCount(), begun + 1);
    const StatUndoOp* step = undo->Step(undo->StepCount() - 1);
    ASSERT_NE(step, nullptr);
    EXPECT_STREQ(step->name.Text(), "C4dPan");
    EXPECT_STREQ(step->description.Text(), "FEATURE DISABLED IN RELEASE!");
    EXPECT_STREQ(step->state.Text(), "E");
    EXPECT_FALSE(undo->m_open);
    EXPECT_EQ(
        static_cast<DblCell*>(dynamic_cast<MoveUtil*>(tool->UtilM())->VecP()->TagValueAt(VectorTool::kDist)->Value())
            ->Value(),
        2.0);
    EXPECT_EQ(a->GetMg().off.x, 3) << "the utility applied to the selection by its new distance";
    ASSERT_EQ(m_host.drawViews.size(), draws + 1);
    EXPECT_EQ(m_host.drawViews.back(), 258);

    // A command no row owns: no step, nothing moved.
    EXPECT_TRUE(dialog->Command(7, BaseContainer()));
    EXPECT_EQ(undo->BegunCount(), begun + 1);
    EXPECT_EQ(a->GetMg().off.x, 3);

    // The document's scene gone: the row still reads its field and the host still refreshes, but
    // no step is opened and nothing is modified.
    C4dScene::DeleteScenes();
    scene = nullptr;
    ASSERT_EQ(tool->UtilM()->SceneP(), nullptr);
    const int events = m_host.eventAdds, updates = m_host.uiUpdates;
    ASSERT_TRUE(dialog->SetFloat(dist->ItemId(), 3.0, -1e9, 1e9, 1, 0, -1e9, 1e9, false, false));
    EXPECT_TRUE(dialog->Command(dist->ItemId(), BaseContainer()));
    EXPECT_EQ(
        static_cast<DblCell*>(dynamic_cast<MoveUtil*>(tool->UtilM())->VecP()->TagValueAt(VectorTool::kDist)->Value())
            ->Value(),
        3.0);
    EXPECT_EQ(a->GetMg().off.x, 3);
    EXPECT_EQ(m_host.drawViews.size(), draws + 2);
    EXPECT_EQ(m_host.eventAdds, events + 1);
    EXPECT_EQ(m_host.uiUpdates, updates + 1);
    DeleteHostObj(dialog);
    doc->SetAction(0);
}
