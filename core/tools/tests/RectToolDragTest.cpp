// The rectangle tool's clicks and drags, played in both host branches through its owners, and the
// drag rules on a tool alone.
#include "core/cell/model/Tag.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/tools/RectTool.h"
#include "core/tools/tests/RectToolBuild.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolDrive.h"
#include "testing/tools/ToolFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using V3 = Vec3<double>;

// One branch's scene with an owner of a rectangle tool on a node of it, bound to the options. In
// the top view the tool frame is x (1, 0, 0), y (0, 0, 1) and z (0, 1, 0).
template <class Owner>
using Drive = OwnerDrive<Owner, true>;

class RectToolDrag : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

const Hnd* Corner(const RectTool& t, int i) { return t.m_cornerHnd[i].Obj(); }
const Hnd* Edge(const RectTool& t, int i) { return t.m_edgeHnd[i].Obj(); }
V3 C(const RectTool& t, int i) { return t.m_cornerHnd[i].Obj()->m_pos; }
V3 P(const RectTool& t) { return t.m_pivotHnd.Obj()->m_pos; }

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The handle moved to p and dragged there, as the base leaves it before the tool's rules.
void DragTo(RectTool& tool, const Hnd* h, const V3& p)
{
    Hnd* m = const_cast<Hnd*>(h);
    m->m_pos = p;
    tool.m_activeHnd = static_cast<const Hnd*>(m);
    tool.ChangeActiveHnd();
}

}  // namespace

TEST_F(RectToolDrag, ToStepTakesTheNearestMultipleAndLeavesAStepOfNothing)
{
    struct Case {
        double step, v, out;
    };
    const Case cases[] = {
        {0.05, 0.025, 0.05}, {0.05, -0.025, -0.05}, {0.05, 0.07, 0.05}, {0.05, -0.08, -0.1}, {0.05, 0, 0},
        {1, 2.3, 2},         {1, 2.5, 3},           {1, 0.3, 0},        {0.25, 1.1, 1.0},    {0.25, 1.125, 1.25},
        {0.5, 1.3, 1.5},     {0.5, 1.2, 1.0},       {0, 1.3, 1.3},      {-0.5, 1.3, 1.3},    {1e-10, 0.7, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " v " << c.v);
        StepTags tags(1, c.step, 0);
        RectTool tool;
        tags.Link(tool);
        EXPECT_DOUBLE_EQ(tool.toStep(c.v), c.out);
    }
    // Unlinked, the step is 0: the value stays.
    RectTool plain;
    EXPECT_EQ(plain.toStep(0.7), 0.7);
}

TEST_F(RectToolDrag, FirstClickStartsFromNothingOrPlacesTheFixedSize)
{
    struct Case {
        int fix;
        double x, y;
        int fixAfter;
        double xAfter, yAfter;
        bool pivotActive;
    };
    const Case cases[] = {
        {1, 2, 0, 0, 0, 0, false},      // an empty fixed size fixes nothing
        {1, 1e-10, 3, 0, 0, 0, false},  // nor one of 1e-10
        {1, 2, 3, 1, 2, 3, true},       // the stored size placed as a whole
        {0, 2, 3, 0, 0, 0, false},      // without "Fix" every rectangle starts from nothing
    };
    const V3 a(1, 0, 2);
    const V3 b(4, 0, -1);
    for (ToolBranch br : kToolBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ToolBranchName(br) << " fix " << c.fix << " " << c.x << " x " << c.y);
            Drive<RectClassicOwnerObj> d(br);
            RectTool& tool = d.Tool();
            SetTagInt(tool, CsTool::kFix, c.fix);
            tool.SetSizeXDirt(c.x);
            tool.SetSizeYDirt(c.y);
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, a)), (std::vector<int>{7}));
            EXPECT_EQ(tool.FixValue(), c.fixAfter);
            EXPECT_EQ(tool.SizeXValue(), c.xAfter);
            EXPECT_EQ(tool.SizeYValue(), c.yAfter);
            ASSERT_TRUE(tool.IsPivot());
            EXPECT_EQ(P(tool), a);
            EXPECT_EQ(tool.m_activeHnd.Obj(), c.pivotActive ? tool.PivotHnd() : Corner(tool, RectTool::kC1));
            // The handles spread by the size about the click (frame x along X, y along Z).
            EXPECT_EQ(C(tool, RectTool::kC0), a - V3(c.xAfter / 2, 0, c.yAfter / 2));
            EXPECT_EQ(C(tool, RectTool::kC2), a + V3(c.xAfter / 2, 0, c.yAfter / 2));
            V3 before[4];
            for (int k = 0; k < 4; ++k) before[k] = C(tool, k);

            EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, b)), (std::vector<int>{9}));
            if (c.pivotActive) {
                // A move carries every handle and keeps the size.
                for (int k = 0; k < 4; ++k) ExpectNear(C(tool, k), before[k] + (b - a));
                ExpectNear(P(tool), b);
                EXPECT_EQ(tool.SizeXValue(), 2);
                EXPECT_EQ(tool.SizeYValue(), 3);
            } else {
                // c1 follows; in the Corner mode c3 stays.
                ExpectNear(C(tool, RectTool::kC1), b);
                ExpectNear(C(tool, RectTool::kC3), a);
                EXPECT_EQ(tool.SizeXValue(), 3);
                EXPECT_EQ(tool.SizeYValue(), 3);
                EXPECT_EQ(tool.m_fixCorner, 3);
            }
        }
    }
}

TEST_F(RectToolDrag, RotateClicksWalkFromTheBaseEdgeToTheHeight)
{
    const V3 a(1, 0, 2);
    struct Case {
        V3 b;      // the end of the base edge
        V3 click;  // the third click
        V3 x;      // the frame's X axis after the base edge
        double height;
    };
    const Case cases[] = {
        {V3(4, 0, 2), V3(2, 0, 4), V3(1, 0, 0), 2},
        {V3(1, 0, 5), V3(-1, 0, 3), V3(0, 0, 1), 2},
    };
    for (ToolBranch br : kToolBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ToolBranchName(br) << " to " << c.b.x << " " << c.b.z);
            Drive<RectClassicOwnerObj> d(br);
            RectTool& tool = d.Tool();
            SetTagInt(tool, RectTool::kMode, RectTool::kModeRotate);
            EXPECT_EQ(d.Play(EventScript().Click(VIEW_TOP, a)), (std::vector<int>{7, 0}));
            EXPECT_EQ(tool.m_activeHnd.Obj(), Corner(tool, RectTool::kC1));
            // A second click without a move: the base edge has no length, c1 stays active.
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, a)), (std::vector<int>{8}));
            EXPECT_EQ(tool.m_activeHnd.Obj(), Corner(tool, RectTool::kC1));
            EXPECT_EQ(tool.SizeXValue(), 0);

            // c1 follows the move and the frame turns with the base edge; c0 stays.
            EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, c.b).Up(VIEW_TOP, c.b)), (std::vector<int>{9, 0}));
            EXPECT_EQ(C(tool, RectTool::kC0), a);
            ExpectNear(C(tool, RectTool::kC1), c.b);
            EXPECT_NEAR(tool.SizeXValue(), 3, 1e-12);
            EXPECT_EQ(tool.m_fixCorner, 0);
            CSys<double> f;
            ASSERT_TRUE(tool.CalcToolCSys(f));
            ExpectNear(f.I, c.x);

            // Once the edge has length a click with Y 0 takes the height: e2 follows it.
            EXPECT_EQ(d.Play(EventScript().Down(VIEW_TOP, c.click)), (std::vector<int>{8}));
            EXPECT_EQ(tool.m_activeHnd.Obj(), Edge(tool, RectTool::kE2));
            EXPECT_NEAR(tool.SizeYValue(), c.height, 1e-12);
            EXPECT_EQ(tool.SignYValue(), 1);
            ExpectNear(P(tool), (a + c.b) * 0.5 + f.J * (c.height / 2));
            d.Play(EventScript().Up(VIEW_TOP, c.click));
            VectorArray<V3, double> points;
            ASSERT_TRUE(tool.CalcRectangle(points));
            ExpectNear(points[2], c.b + f.J * c.height);
            ExpectNear(points[3], a + f.J * c.height);
        }
    }
}

TEST_F(RectToolDrag, CornerDragPastTheLeftEdgeTurnsSignXAndKeepsTheOppositeCorner)
{
    const V3 a(1, 0, 2);
    // Quadrants of the first drag of c1 from the click (x along X, y along Z).
    struct Case {
        V3 to;
        double signX, signY;
    };
    const Case cases[] = {
        {V3(3, 0, 3), 1, -1},
        {V3(-2, 0, 3), -1, -1},
        {V3(-2, 0, 0), -1, 1},
        {V3(3, 0, 0), 1, 1},
    };
    for (ToolBranch br : kToolBranches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ToolBranchName(br) << " to " << c.to.x << " " << c.to.z);
            Drive<RectClassicOwnerObj> d(br);
            RectTool& tool = d.Tool();
            d.Play(EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, c.to));
            EXPECT_EQ(tool.SignXValue(), c.signX);
            EXPECT_EQ(tool.SignYValue(), c.signY);
            EXPECT_EQ(tool.SizeXValue(), std::fabs(c.to.x - a.x));
            EXPECT_EQ(tool.SizeYValue(), std::fabs(c.to.z - a.z));
            EXPECT_EQ(tool.m_fixCorner, 3);
            EXPECT_EQ(C(tool, RectTool::kC3), a);
            ExpectNear(P(tool), (a + c.to) * 0.5);
        }
        // Right of the click, then on past the left edge in one drag.
        SCOPED_TRACE(ToolBranchName(br));
        Drive<RectClassicOwnerObj> d(br);
        RectTool& tool = d.Tool();
        d.Play(EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, V3(3, 0, 3)));
        ASSERT_EQ(tool.SignXValue(), 1);
        d.Play(EventScript().Drag(VIEW_TOP, V3(0, 0, 3)));
        EXPECT_EQ(tool.SignXValue(), -1);
        EXPECT_EQ(tool.SizeXValue(), 1);
        EXPECT_EQ(tool.m_fixCorner, 3);
        EXPECT_EQ(C(tool, RectTool::kC3), a);
        ExpectNear(C(tool, RectTool::kC1), V3(0, 0, 3));
        // The classic owner builds its polygon from the corners.
        d.Play(EventScript().Up(VIEW_TOP, V3(0, 0, 3)));
        d.scene.SetFocus(d.owner, nullptr);
        ASSERT_TRUE(d.scene.Build());
        const TestQuadElements& e = d.owner->Elem();
        ASSERT_EQ(e.outPnts.m_count, 4);
        ExpectNear(e.outPnts[1], V3(0, 0, 3));
        ExpectNear(e.outPnts[3], a);
    }
}

TEST_F(RectToolDrag, CornerModeFixesTheCornerOppositeTheDraggedHandle)
{
    // X 4, Y 2 about the origin: c0 (-2, -1), c1 (2, -1), c2 (2, 1), c3 (-2, 1); each handle is
    // dragged outwards by 1 along its normal.
    enum Kind { kCorner, kEdge, kPivot };
    struct Case {
        Kind kind;
        int index;
        int before;
        int after;
        V3 by;
    };
    const Case cases[] = {
        {kCorner, RectTool::kC0, -1, 2, V3(-1, -1, 0)},
        {kCorner, RectTool::kC1, -1, 3, V3(1, -1, 0)},
        {kCorner, RectTool::kC2, -1, 0, V3(1, 1, 0)},
        {kCorner, RectTool::kC3, -1, 1, V3(-1, 1, 0)},
        {kEdge, RectTool::kE0, 1, 2, V3(0, -1, 0)},
        {kEdge, RectTool::kE0, 0, 3, V3(0, -1, 0)},
        {kEdge, RectTool::kE1, 2, 3, V3(1, 0, 0)},
        {kEdge, RectTool::kE1, 1, 0, V3(1, 0, 0)},
        {kEdge, RectTool::kE2, 2, 1, V3(0, 1, 0)},
        {kEdge, RectTool::kE2, -1, 0, V3(0, 1, 0)},
        {kEdge, RectTool::kE3, 3, 2, V3(-1, 0, 0)},
        {kEdge, RectTool::kE3, 0, 1, V3(-1, 0, 0)},
        {kPivot, 0, 2, 2, V3(1, 1, 0)},
        {kPivot, 0, -1, -1, V3(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.index << " from " << c.before);
        RectTool tool;
        BuildRect(tool, RectTool::kModeCorner, 4, 2);
        tool.m_fixCorner = c.before;
        const Hnd* h = c.kind == kCorner ? Corner(tool, c.index)
                       : c.kind == kEdge ? Edge(tool, c.index)
                                         : tool.PivotHnd();
        V3 corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = C(tool, k);
        const V3 to = h->m_pos + c.by;
        DragTo(tool, h, to);
        EXPECT_EQ(tool.m_fixCorner, c.after);
        // The dragged handle stays where it was put; the fixed corner stays in place.
        EXPECT_EQ(h->m_pos, to);
        if (c.after >= 0 && c.kind != kPivot) ExpectNear(C(tool, c.after), corners[c.after]);
        // Signs stay: every handle went outwards.
        EXPECT_EQ(tool.SignXValue(), 1);
        EXPECT_EQ(tool.SignYValue(), 1);
        // An edge grows its size by 1, a corner both.
        const double gx = c.kind == kPivot ? 0 : std::fabs(c.by.x);
        const double gy = c.kind == kPivot ? 0 : std::fabs(c.by.y);
        EXPECT_NEAR(tool.SizeXValue(), 4 + gx, 1e-12);
        EXPECT_NEAR(tool.SizeYValue(), 2 + gy, 1e-12);
    }
}

TEST_F(RectToolDrag, CenterModeGrowsAboutThePivot)
{
    // A corner: twice its distances from the pivot; the pivot stays.
    RectTool tool;
    BuildRect(tool, RectTool::kModeCenter, 4, 2);
    DragTo(tool, Corner(tool, RectTool::kC2), V3(3, 2, 0));
    EXPECT_EQ(tool.SizeXValue(), 6);
    EXPECT_EQ(tool.SizeYValue(), 4);
    EXPECT_EQ(P(tool), V3(0, 0, 0));
    EXPECT_EQ(tool.m_fixCorner, -1);
    ExpectNear(C(tool, RectTool::kC0), V3(-3, -2, 0));
    // Dragged on across the pivot the signs turn once the corner passes the opposite edges (as a
    // drag goes, in steps), and the size stays positive.
    DragTo(tool, Corner(tool, RectTool::kC2), V3(-0.5, -0.5, 0));
    EXPECT_EQ(tool.SignXValue(), 1);
    EXPECT_EQ(tool.SizeXValue(), 1);
    DragTo(tool, Corner(tool, RectTool::kC2), V3(-1, -3, 0));
    EXPECT_EQ(tool.SignXValue(), -1);
    EXPECT_EQ(tool.SignYValue(), -1);
    EXPECT_EQ(tool.SizeXValue(), 2);
    EXPECT_EQ(tool.SizeYValue(), 6);
    ExpectNear(C(tool, RectTool::kC0), V3(1, 3, 0));
}

TEST_F(RectToolDrag, SteppedEdgeDragsStoreWholeSteps)
{
    // Center mode, step 0.25: e2 (o 1) and e1 (o 0) dragged to give 1.1 and 1.125.
    struct Case {
        int mode;
        int o;
        int on;
        double step;
        int edge;
        double raw;
        double stored;
    };
    const Case cases[] = {
        {0, 1, 1, 0.25, RectTool::kE2, 1.1, 1.0}, {0, 1, 1, 0.25, RectTool::kE2, 1.125, 1.25},
        {0, 1, 1, 0.25, RectTool::kE0, 1.1, 1.0}, {0, 0, 1, 0.25, RectTool::kE1, 1.125, 1.25},
        {0, 0, 1, 0.25, RectTool::kE2, 1.1, 1.1},  // the step applies to Y only when vertical
        {0, 1, 0, 0.25, RectTool::kE2, 1.1, 1.1},  // step switch off
        {0, 1, 1, 0.0, RectTool::kE2, 1.1, 1.1},   // no step: the value stays
        {1, 1, 1, 0.25, RectTool::kE2, 1.1, 1.0}, {1, 0, 1, 0.5, RectTool::kE1, 1.3, 1.5},
        {2, 1, 1, 0.25, RectTool::kE2, 1.1, 1.0}, {2, 0, 1, 0.5, RectTool::kE1, 1.3, 1.5},
        {2, 0, 1, 0.5, RectTool::kE3, 1.2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " o " << c.o << " edge " << c.edge << " " << c.raw);
        StepTags tags(c.on, c.step, c.o);
        RectTool tool;
        tags.Link(tool);
        BuildRect(tool, c.mode, 2, 2);
        const bool alongY = c.edge == RectTool::kE0 || c.edge == RectTool::kE2;
        const double side = (c.edge == RectTool::kE0 || c.edge == RectTool::kE3) ? -1 : 1;
        // Centre: the handle at half the size from the pivot; else the size from the other side.
        const double reach = c.mode == 0 ? c.raw / 2 : c.raw - 1;
        const Hnd* h = Edge(tool, c.edge);
        const V3 to = alongY ? V3(0, side * reach, 0) : V3(side * reach, 0, 0);
        DragTo(tool, h, to);
        EXPECT_NEAR(alongY ? tool.SizeYValue() : tool.SizeXValue(), c.stored, 1e-12);
        if (c.mode == 0) {
            // Put back at the stepped size about the pivot (P + y·0.5·SignY for e2 at 1.0).
            const double half = side * c.stored / 2;
            ExpectNear(h->m_pos, alongY ? V3(0, half, 0) : V3(half, 0, 0));
            EXPECT_EQ(P(tool), V3(0, 0, 0));
        }
        if (c.mode == 2 && !alongY) {
            // Rotate: both side edges on one line along x, the stepped width apart, e3 on c0's side.
            const V3 e1 = Edge(tool, RectTool::kE1)->m_pos;
            const V3 e3 = Edge(tool, RectTool::kE3)->m_pos;
            EXPECT_NEAR(e1.y, e3.y, 1e-12);
            EXPECT_NEAR(e1.x - e3.x, c.stored, 1e-12);
            EXPECT_NEAR(e3.x, C(tool, RectTool::kC0).x, 1e-12);
        }
        // The rectangle stands on whole steps whatever handle moved.
        VectorArray<V3, double> points;
        ASSERT_TRUE(tool.CalcRectangle(points));
        const V3 d = alongY ? points[3] - points[0] : points[1] - points[0];
        EXPECT_NEAR(d.Length(), c.stored, 1e-12);
    }
}

TEST_F(RectToolDrag, AMoveTakenByAButtonChangesNothing)
{
    for (ToolBranch br : kToolBranches) {
        SCOPED_TRACE(ToolBranchName(br));
        Drive<RectBoxOwnerObj> d(br);
        RectTool& tool = d.Tool();
        d.Play(EventScript().Down(VIEW_TOP, V3(1, 0, 2)).Drag(VIEW_TOP, V3(3, 0, 3)).Up(VIEW_TOP, V3(3, 0, 3)));
        V3 before[4];
        for (int k = 0; k < 4; ++k) before[k] = C(tool, k);
        const double x = tool.SizeXValue();
        // A move and a further click's move that the strip takes answer 9 and move nothing.
        tool.m_buttons.m_pressed = true;
        tool.m_activeHnd = static_cast<const Hnd*>(Corner(tool, RectTool::kC1));
        EXPECT_EQ(d.Play(EventScript().Drag(VIEW_TOP, V3(7, 0, 7))), (std::vector<int>{9}));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(C(tool, k), before[k]);
        EXPECT_EQ(tool.SizeXValue(), x);
        tool.m_buttons.m_pressed = false;
    }
}

TEST_F(RectToolDrag, WithoutAnActiveHandleOrAFrameAMoveChangesNothing)
{
    RectTool tool;
    BuildRect(tool, RectTool::kModeCorner, 4, 2);
    const V3 c0 = C(tool, RectTool::kC0);
    tool.m_activeHnd = static_cast<const Hnd*>(nullptr);
    tool.ChangeActiveHnd();
    EXPECT_EQ(C(tool, RectTool::kC0), c0);
    // No frame: the dragged corner is where it was put, nothing else follows.
    tool.WorkUcsM()->m_defined = false;
    DragTo(tool, Corner(tool, RectTool::kC1), V3(9, 9, 0));
    EXPECT_EQ(tool.SizeXValue(), 4);
    EXPECT_EQ(tool.m_fixCorner, -1);
    EXPECT_EQ(C(tool, RectTool::kC0), c0);
}

TEST_F(RectToolDrag, RotateSteppedEdgesStayOnTheirSideWithNegativeSigns)
{
    // The stepped edge is put back at the stepped size on its own side of the opposite edge,
    // whatever the sign: the base edge and c1 stay under the cursor.
    StepTags vertical(1, 0.25, 1);
    RectTool a;
    vertical.Link(a);
    // SignY -1: c0 (-1, 1), c1 (1, 1), e0 (0, 1), e2 (0, -1).
    BuildRect(a, RectTool::kModeRotate, 2, 2, 1, -1);
    DragTo(a, Edge(a, RectTool::kE0), V3(0, 1.1, 0));
    EXPECT_EQ(a.SizeYValue(), 2.0);
    EXPECT_EQ(a.SignYValue(), -1);
    ExpectNear(C(a, RectTool::kC0), V3(-1, 1, 0));
    ExpectNear(C(a, RectTool::kC1), V3(1, 1, 0));
    ExpectNear(P(a), V3(0, 0, 0));

    StepTags horizontal(1, 0.5, 0);
    RectTool b;
    horizontal.Link(b);
    // SignX -1: c0 (1, -1), c1 (-1, -1), e1 (-1, 0), e3 (1, 0).
    BuildRect(b, RectTool::kModeRotate, 2, 2, -1, 1);
    DragTo(b, Edge(b, RectTool::kE1), V3(-1.3, 0, 0));
    EXPECT_EQ(b.SizeXValue(), 2.5);
    EXPECT_EQ(b.SignXValue(), -1);
    EXPECT_EQ(b.m_fixCorner, 0);
    ExpectNear(C(b, RectTool::kC0), V3(1, -1, 0));
    ExpectNear(C(b, RectTool::kC1), V3(-1.5, -1, 0));
}
