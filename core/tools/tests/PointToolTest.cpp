#include "core/cell/model/Tag.h"
#include "core/options/Options.h"
#include "core/scene/Ucs.h"
#include "core/tools/PointCsTool.h"
#include "core/tools/PointTool.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

static_assert(PointCsTool::kBaseShortKey == CsTool::kShortKey);
static_assert(PointTool::kBaseShortKey == BTool::kShortKey);

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner of the tool on a node of it.
template <class Owner>
using Drive = OwnerDrive<Owner>;

class PointToolsTest : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

void ExpectNear(const V3& a, const V3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

const Hnd* HndAt(const BTool& tool, int i) { return tool.m_hnds[i] ? tool.m_hnds[i]->Obj() : nullptr; }

}  // namespace

TEST_F(PointToolsTest, KeysTagsAndFactories)
{
    struct Case {
        unsigned long long key;
        const char* name;
        unsigned long long base;
        int tags;
    };
    const Case cases[] = {{PointCsTool::kShortKey, "PointCsTool", CsTool::kShortKey, 15},
                          {PointTool::kShortKey, "PointTool", BTool::kShortKey, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Cell> cell(Cell::CreateByKey(c.key));
        ASSERT_NE(cell, nullptr);
        EXPECT_STREQ(cell->FullKey(), c.name);
        EXPECT_EQ(cell->BaseShortKey(), c.base);
        const BTool* tool = dynamic_cast<const BTool*>(cell.get());
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->TagCount(), c.tags);
        EXPECT_FALSE(tool->IsPhased());
        EXPECT_EQ(tool->m_hnds.Count(), 0);
    }
}

// ---- PointCsTool ----

TEST_F(PointToolsTest, PointCsToolFirstClickPlacesBothHandlesAndRefreshSetsTheAxis)
{
    for (ToolBranch b : kToolBranches) {
        // "Fix" keeps no direction here: the tool's first click always starts the ray along X.
        for (int fix : {0, 1}) {
            SCOPED_TRACE(testing::Message() << ToolBranchName(b) << " fix " << fix);
            Drive<PointCsToolOwnerObj> d(b);
            PointCsTool& tool = d.Tool();
            EXPECT_FALSE(tool.IsPivot());
            EXPECT_EQ(tool.PivotHnd(), nullptr);
            // Before the first click a move has nothing to follow.
            EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, V3(1, 0, 2))), (std::vector<int>{9}));
            EXPECT_EQ(tool.m_hnds.Count(), 0);
            *tool.TagValueAt(CsTool::kFix)->IntDirt() = fix;
            tool.SetToolRayDirt(BRay<double>(V3(0, 0, 0), V3(0, 1, 0)));

            EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2))), (std::vector<int>{7, 0}));
            EXPECT_TRUE(tool.IsPhased());
            EXPECT_EQ(tool.PhaseValue(), 1);
            // The ray starts at the click even where the work UCS's origin lies elsewhere (here
            // the world origin of the top view).
            const Ucs& u = *tool.WorkUcsC();
            ASSERT_TRUE(u.m_defined);
            ASSERT_EQ(u.m_csys.origin, V3(0, 0, 0));
            V3 inPlane;
            u.m_csys.CalcPntWorldToCs(inPlane, V3(1, 0, 2));
            EXPECT_EQ(tool.ToolRay().origin, inPlane);
            EXPECT_EQ(tool.ToolRay().direction, V3(1, 0, 0));
            EXPECT_TRUE(tool.TagValueAt(CsTool::kToolRayCs)->IsDirty());
            CsHnd* origin = tool.m_csOriginHnd.Obj();
            CsHnd* axis = tool.m_axisHnd.Obj();
            ASSERT_NE(origin, nullptr);
            ASSERT_NE(axis, nullptr);
            EXPECT_EQ(origin->m_pos, V3(1, 0, 2));
            EXPECT_EQ(axis->m_pos, V3(1, 0, 2));
            EXPECT_EQ(origin->m_type, uint32_t(CsHnd::kCross));
            EXPECT_EQ(axis->m_type, 0u);
            // Appended origin first; the origin active and the pivot.
            ASSERT_EQ(tool.m_hnds.Count(), 2);
            EXPECT_EQ(HndAt(tool, 0), origin);
            EXPECT_EQ(HndAt(tool, 1), axis);
            EXPECT_EQ(tool.m_activeHnd.Obj(), origin);
            EXPECT_TRUE(tool.IsPivot());
            EXPECT_EQ(tool.PivotHnd(), origin);

            // The refresh puts the axis handle one unit along the frame's I.
            tool.Refresh();
            CSys<double> f;
            ASSERT_TRUE(tool.CalcToolCSys(f));
            EXPECT_EQ(f.origin, V3(1, 0, 2));
            EXPECT_EQ(f.I, tool.WorkUcsC()->m_csys.I);
            EXPECT_EQ(axis->m_pos, f.origin + f.I);
            EXPECT_EQ(origin->m_pos, V3(1, 0, 2));
            // A clean tool is not refreshed again: the axis handle stays where it is put.
            axis->m_pos = V3(9, 0, 9);
            tool.Refresh();
            EXPECT_EQ(axis->m_pos, V3(9, 0, 9));

            // Reset drops both handles.
            tool.Reset();
            EXPECT_EQ(tool.m_csOriginHnd.Obj(), nullptr);
            EXPECT_EQ(tool.m_axisHnd.Obj(), nullptr);
            EXPECT_FALSE(tool.IsPivot());
            EXPECT_FALSE(tool.IsPhased());
            EXPECT_EQ(tool.m_hnds.Count(), 0);
        }
    }
}

TEST_F(PointToolsTest, PointCsToolDraggingTheAxisTurnsTheFrameTheOriginMovesIt)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive<PointCsToolOwnerObj> d(b);
        PointCsTool& tool = d.Tool();
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
        tool.Refresh();
        CsHnd* origin = tool.m_csOriginHnd.Obj();
        CsHnd* axis = tool.m_axisHnd.Obj();
        ASSERT_NE(origin, nullptr);
        ASSERT_NE(axis, nullptr);
        CSys<double> f;
        ASSERT_TRUE(tool.CalcToolCSys(f));
        const CSys<double> start = f;

        // The axis handle, grabbed and dragged a quarter turn about the origin in the plane.
        const V3 turned = f.origin + f.J * 2.0;
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, axis->m_pos).Drag(VIEW_TOP, turned)), (std::vector<int>{8, 9}));
        EXPECT_EQ(tool.m_activeHnd.Obj(), axis);
        EXPECT_EQ(axis->m_pos, turned);
        EXPECT_EQ(origin->m_pos, V3(1, 0, 2));
        ASSERT_TRUE(tool.CalcToolCSys(f));
        EXPECT_EQ(f.origin, V3(1, 0, 2));
        ExpectNear(f.I, start.J);
        ExpectNear(tool.ToolRay().direction, V3(0, 1, 0));
        d.Play(EventScript().Up(VIEW_TOP, turned));
        // The refresh brings the axis handle back to one unit along the turned I.
        tool.Refresh();
        ExpectNear(axis->m_pos, f.origin + start.J);

        // The origin handle moves the frame and keeps its direction.
        const V3 moved(3, 0, 5);
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, origin->m_pos).Drag(VIEW_TOP, moved)), (std::vector<int>{8, 9}));
        EXPECT_EQ(tool.m_activeHnd.Obj(), origin);
        EXPECT_EQ(origin->m_pos, moved);
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, moved);
        ExpectNear(f.I, start.J);
        d.Play(EventScript().Up(VIEW_TOP, moved));
        tool.Refresh();
        ExpectNear(axis->m_pos, moved + start.J);

        // A further click that the base leaves without an active handle (both handles disabled,
        // so none is under the cursor or nearest) makes the origin active: the drag moves the
        // frame.
        origin->SetEnabled(false);
        axis->SetEnabled(false);
        const V3 far(30, 0, 30);
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, far).Drag(VIEW_TOP, far)), (std::vector<int>{8, 9}));
        EXPECT_EQ(tool.m_activeHnd.Obj(), origin);
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, far);
        d.Play(EventScript().Up(VIEW_TOP, far));

        // A drag the strip takes moves nothing and still answers 9.
        tool.m_buttons.m_pressed = true;
        const V3 before = origin->m_pos;
        EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, V3(7, 0, 7))), (std::vector<int>{9}));
        EXPECT_EQ(origin->m_pos, before);
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, before);
        tool.m_buttons.m_pressed = false;
    }
}

TEST_F(PointToolsTest, PointCsToolDrawsTheAxisLineWhileBothHandlesExist)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive<PointCsToolOwnerObj> d(b);
        PointCsTool& tool = d.Tool();
        auto axisLines = [&d](const V3& from, const V3& to) {
            int n = 0;
            for (const RecCall& c : d.scene.viewport.m_calls)
                if (c.kind == RecCall::Line && c.brush == BRUSH_DARK_GREEN && c.a == from && c.b == to) ++n;
            return n;
        };
        tool.Draw(d.scene.viewport);
        EXPECT_TRUE(d.scene.viewport.m_calls.empty());
        d.Play(EventScript().Click(VIEW_TOP, V3(1, 0, 2)));
        tool.Refresh();
        const V3 o = tool.m_csOriginHnd->m_pos;
        const V3 a = tool.m_axisHnd->m_pos;
        d.scene.viewport.m_calls.clear();
        tool.Draw(d.scene.viewport);
        ASSERT_FALSE(d.scene.viewport.m_calls.empty());
        // First, before the base's drawing.
        const RecCall& first = d.scene.viewport.m_calls.front();
        EXPECT_EQ(first.kind, RecCall::Line);
        EXPECT_EQ(first.brush, BRUSH_DARK_GREEN);
        EXPECT_EQ(first.a, o);
        EXPECT_EQ(first.b, a);
        EXPECT_EQ(axisLines(o, a), 1);
        // As the branch draws the tool (through the scene in Cinema 4D and 3ds Max): once.
        d.scene.viewport.m_calls.clear();
        DrawTool(d.scene, tool);
        EXPECT_EQ(axisLines(o, a), 1);
    }
}

// ---- PointTool ----

TEST_F(PointToolsTest, PointToolDownCreatesThenMovesTheOneHandle)
{
    for (ToolBranch b : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(b));
        Drive<PointToolOwnerObj> d(b);
        PointTool& tool = d.Tool();
        EXPECT_FALSE(tool.IsPhased());

        EXPECT_EQ(d.Play(EventScript().Hover(VIEW_TOP, V3(1, 0, 2))), (std::vector<int>{1}));
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(1, 0, 2))), (std::vector<int>{7}));
        Hnd* h = tool.m_pointHnd.Obj();
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(tool.IsPhased());
        EXPECT_EQ(h->m_pos, V3(1, 0, 2));
        ASSERT_EQ(tool.m_hnds.Count(), 1);
        EXPECT_EQ(HndAt(tool, 0), h);
        EXPECT_EQ(tool.m_activeHnd.Obj(), h);
        EXPECT_EQ(d.Play(EventScript().Up(VIEW_TOP, V3(1, 0, 2))), (std::vector<int>{10}));

        // A second press moves the same handle; no second one.
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(4, 0, 5)).Up(VIEW_TOP, V3(4, 0, 5))),
                  (std::vector<int>{8, 10}));
        EXPECT_EQ(tool.m_pointHnd.Obj(), h);
        EXPECT_EQ(h->m_pos, V3(4, 0, 5));
        EXPECT_EQ(tool.m_hnds.Count(), 1);

        // A drag moves it to the cursor.
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(4, 0, 5)).Drag(VIEW_TOP, V3(6, 0, 1))),
                  (std::vector<int>{8, 0}));
        EXPECT_EQ(h->m_pos, V3(6, 0, 1));

        // A drag the strip takes answers the strip's code; the handle stays.
        tool.m_buttons.m_pressed = true;
        EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, V3(8, 0, 8))), (std::vector<int>{BUT_ANSWER_MOVE}));
        EXPECT_EQ(h->m_pos, V3(6, 0, 1));
        tool.m_buttons.m_pressed = false;

        // The ground frame, never available.
        CSys<double> cs;
        cs.origin = V3(5, 5, 5);
        EXPECT_FALSE(tool.CalcToolCSys(cs));
        EXPECT_EQ(cs.I, V3(1, 0, 0));
        EXPECT_EQ(cs.J, V3(0, 0, 1));
        EXPECT_EQ(cs.K, V3(0, 1, 0));
        EXPECT_EQ(cs.origin, V3(0, 0, 0));

        // Reset removes the handle; the next press makes a new one.
        tool.Reset();
        EXPECT_FALSE(tool.IsPhased());
        EXPECT_EQ(tool.m_hnds.Count(), 0);
        EXPECT_EQ(tool.m_activeHnd.Obj(), nullptr);
        EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, V3(2, 0, 3))), (std::vector<int>{7}));
        ASSERT_NE(tool.m_pointHnd.Obj(), nullptr);
        EXPECT_EQ(tool.m_pointHnd->m_pos, V3(2, 0, 3));
    }
}
