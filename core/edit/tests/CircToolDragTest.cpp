// The circle tool's presses and drags, played in every host branch through its owner, the "Fix"
// press, and its viewport guides.
#include "core/cell/model/Tag.h"
#include "core/edit/CircTool.h"
#include "core/edit/tests/EditFixtures.h"
#include "core/edit/tests/ToolDrives.h"
#include "core/options/Options.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"
#include "testing/viewport/RecViewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using V3 = Vec3<double>;

// One branch's scene with a circle owner on a node of it, bound to its options. Points lie in the
// top view's plane (y = 0).
struct Drive : OwnerDrive<CircToolOwnerObj, CircTool> {
    Drive(ToolBranch b, int mode) : OwnerDrive(b, mode)
    {
        // The owner's mode option is the one the tool follows.
        *owner->TagValueAt(owner->m_modeTag)->IntM() = mode;
        owner->BindOptions();
    }
    // A press at a, dragged to b and released there, then a refresh as the host gives one.
    std::vector<int> Press(const V3& a, const V3& b)
    {
        std::vector<int> r = Play(EventScript().Down(VIEW_TOP, a).Drag(VIEW_TOP, b).Up(VIEW_TOP, b));
        Tool().Refresh();
        return r;
    }
};

class CircToolDrag : public ::testing::Test {
protected:
    OptionsReset m_opts;
};

V3 Pos(const SObject<CsHnd>& h) { return h.Obj()->m_pos; }

const Hnd* AsHnd(const SObject<CsHnd>& h) { return static_cast<const Hnd*>(h.Obj()); }

}  // namespace

TEST_F(CircToolDrag, RadiusAndDiameterDrags)
{
    const V3 c(1, 0, 1);
    for (ToolBranch br : kBranches) {
        SCOPED_TRACE(NameOf(br));
        {
            Drive d(br, CircTool::kModeRadius);
            CircTool& tool = d.Tool();
            const std::vector<int> r = d.Press(c, V3(4, 0, 1));
            EXPECT_EQ(r.front(), 7);
            EXPECT_EQ(r[1], 9);  // a move answers 9
            EXPECT_EQ(tool.PhaseValue(), 1);
            EXPECT_NEAR(tool.RadiusAValue(), 3.0, 1e-9);
            ExpectNear(Pos(tool.m_centreHnd), c);
            ExpectNear(Pos(tool.m_radiusHnd), V3(4, 0, 1));
            CSys<double> f;
            ASSERT_TRUE(tool.CalcToolCSys(f));
            ExpectNear(f.origin, c);
            ExpectNear(f.I, V3(1, 0, 0));
        }
        {
            Drive d(br, CircTool::kModeDiameter);
            CircTool& tool = d.Tool();
            d.Press(c, V3(5, 0, 4));
            EXPECT_NEAR(tool.RadiusAValue(), 2.5, 1e-9);
            ExpectNear(Pos(tool.m_centreHnd), V3(3, 0, 2.5));
            ExpectNear(Pos(tool.m_secondHnd), V3(5, 0, 4));
            CSys<double> f;
            ASSERT_TRUE(tool.CalcToolCSys(f));
            ExpectNear(f.origin, V3(3, 0, 2.5));
            ExpectNear(f.I, V3(-0.8, 0, -0.6));
            ExpectNear(Pos(tool.m_firstHnd), c);
        }
    }
}

TEST_F(CircToolDrag, AnUndraggedPressLeavesTheRadiusOnTheCentre)
{
    const V3 c(1, 0, 1);
    for (ToolBranch br : kBranches) {
        SCOPED_TRACE(NameOf(br));
        Drive d(br, CircTool::kModeRadius);
        CircTool& tool = d.Tool();
        d.Press(c, c);
        ExpectNear(Pos(tool.m_radiusHnd), Pos(tool.m_centreHnd));
        // The next press, even on the centre, takes up the radius handle.
        d.Play(EventScript().Down(VIEW_TOP, c));
        EXPECT_EQ(tool.PhaseValue(), 2);
        EXPECT_EQ(tool.m_activeHnd.Obj(), AsHnd(tool.m_radiusHnd));
        d.Play(EventScript().Drag(VIEW_TOP, V3(1, 0, 3)).Up(VIEW_TOP, V3(1, 0, 3)));
        EXPECT_NEAR(tool.RadiusAValue(), 2.0, 1e-9);
        ExpectNear(Pos(tool.m_centreHnd), c);
    }
}

TEST_F(CircToolDrag, EllipseStartsAsACircleThenEachRadiusMovesAlone)
{
    const V3 c(0, 0, 0);
    for (ToolBranch br : kBranches) {
        SCOPED_TRACE(NameOf(br));
        Drive d(br, CircTool::kModeElliptic);
        CircTool& tool = d.Tool();
        d.Press(c, V3(3, 0, 0));
        EXPECT_NEAR(tool.RadiusAValue(), 3.0, 1e-9);
        EXPECT_NEAR(tool.RadiusBValue(), 3.0, 1e-9);
        CSys<double> f;
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(Pos(tool.m_bHnd), f.origin + f.J * 3.0);
        // A later drag of the radius handle changes A only.
        d.Press(V3(3, 0, 0), V3(5, 0, 0));
        EXPECT_EQ(tool.PhaseValue(), 2);
        EXPECT_NEAR(tool.RadiusAValue(), 5.0, 1e-9);
        EXPECT_NEAR(tool.RadiusBValue(), 3.0, 1e-9);
        // The B handle's drag sets B from its distance to the X axis.
        ASSERT_TRUE(tool.CalcToolCSys(f));
        const V3 b = Pos(tool.m_bHnd);
        const V3 to = f.origin + f.J * 1.5 + f.I * 0.5;
        d.Press(b, to);
        EXPECT_EQ(tool.m_activeHnd.Obj(), AsHnd(tool.m_bHnd));
        EXPECT_NEAR(tool.RadiusBValue(), 1.5, 1e-9);
        EXPECT_NEAR(tool.RadiusAValue(), 5.0, 1e-9);
    }
}

TEST_F(CircToolDrag, ThreePointsMakeTheCircumcircle)
{
    const V3 p1(3, 0, 1), p2(1, 0, 3), p3(-1, 0, 1);
    for (ToolBranch br : kBranches) {
        SCOPED_TRACE(NameOf(br));
        Drive d(br, CircTool::kMode3Pnt);
        CircTool& tool = d.Tool();
        // The first press-and-drag places the first point; the press point stays the centre.
        d.Press(V3(1, 0, 1), p1);
        ExpectNear(Pos(tool.m_firstHnd), p1);
        ExpectNear(Pos(tool.m_centreHnd), V3(1, 0, 1));
        EXPECT_NEAR(tool.RadiusAValue(), 2.0, 1e-9);
        EXPECT_EQ(tool.m_secondHnd.Obj(), nullptr);
        // The second: the two points as a diameter.
        d.Press(p2, p2);
        ASSERT_NE(tool.m_secondHnd.Obj(), nullptr);
        EXPECT_EQ(tool.m_secondHnd.Obj()->m_priority, 2);
        ExpectNear(Pos(tool.m_secondHnd), p2);
        ExpectNear(Pos(tool.m_centreHnd), V3(2, 0, 2));
        // The third: the circumcircle.
        d.Press(p3, p3);
        ASSERT_NE(tool.m_thirdHnd.Obj(), nullptr);
        ExpectNear(Pos(tool.m_thirdHnd), p3);
        ExpectNear(Pos(tool.m_centreHnd), V3(1, 0, 1));
        EXPECT_NEAR(tool.RadiusAValue(), 2.0, 1e-9);
        CSys<double> f;
        ASSERT_TRUE(tool.CalcToolCSys(f));
        ExpectNear(f.origin, V3(1, 0, 1));
        EXPECT_TRUE(tool.IsValidHnds());
    }
}

TEST_F(CircToolDrag, TheFirstPressWithFix)
{
    struct Case {
        int fix;
        double A;
        int fixAfter;
        double AAfter;
        bool centreActive;
    };
    const Case cases[] = {
        {0, 2.0, 0, 0.0, false},    // without "Fix" every circle starts from nothing
        {1, 5e-11, 0, 0.0, false},  // an empty fixed radius turns "Fix" off
        {1, 2.0, 1, 2.0, true},     // a usable one is kept and the drag carries the circle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fix * 10 + c.A);
        Drive d(ToolBranch::Cinema4D, CircTool::kModeElliptic);
        CircTool& tool = d.Tool();
        *tool.TagValueAt(CsTool::kFix)->IntDirt() = c.fix;
        tool.SetRadiusADirt(c.A);
        tool.SetRadiusBDirt(c.A);
        d.Play(EventScript().Down(VIEW_TOP, V3(1, 0, 1)));
        EXPECT_EQ(tool.FixValue(), c.fixAfter);
        EXPECT_EQ(tool.RadiusAValue(), c.AAfter);
        EXPECT_EQ(tool.RadiusBValue(), c.AAfter);
        EXPECT_EQ(tool.m_activeHnd.Obj(), c.centreActive ? AsHnd(tool.m_centreHnd) : AsHnd(tool.m_radiusHnd));
    }
}

TEST_F(CircToolDrag, GuidesAndCurve)
{
    BBox2D<double, false> box;
    box.set = true;
    box.min = Vec2<double>(-10, -10);
    box.max = Vec2<double>(10, 10);
    // An unpressed tool draws nothing.
    CircTool fresh;
    RecViewport none(RecHost::LightWave);
    none.SetOrtho(VIEW_TOP, 0.01, box);
    fresh.DrawHelpers(none, true, true);
    EXPECT_TRUE(none.m_calls.empty());
    // Per mode and B: the guide lines (brush 1), the distance labels (none for a guide of no
    // length) and whether a curve is drawn (brush 6).
    struct Case {
        int mode;
        double B;
        int guides;
        int labels;
        bool curve;
    };
    for (const Case& c :
         {Case{0, 0.0, 1, 1, true}, Case{1, 0.0, 1, 1, true}, Case{3, 0.0, 2, 1, false}, Case{3, 1.0, 2, 2, true}}) {
        SCOPED_TRACE(c.mode * 10 + c.B);
        Drive d(ToolBranch::Cinema4D, c.mode);
        CircTool& tool = d.Tool();
        d.Press(V3(0, 0, 0), V3(2, 0, 0));
        if (c.mode == 3) {
            tool.ChangeRadiusB(c.B);
            tool.Refresh();
        }
        RecViewport v(RecHost::LightWave);
        v.SetOrtho(VIEW_TOP, 0.01, box);
        tool.DrawHelpers(v, true, false);
        int green = 0, grey = 0;
        for (const RecCall& call : v.Of(RecCall::Line)) {
            green += call.brush == BRUSH_GREEN;
            grey += call.brush == BRUSH_GREY;
        }
        EXPECT_EQ(green, c.guides);
        EXPECT_EQ(grey > 0, c.curve);
        // Without the curve flag only the guides.
        RecViewport off(RecHost::LightWave);
        off.SetOrtho(VIEW_TOP, 0.01, box);
        tool.DrawHelpers(off, false, false);
        int offGrey = 0;
        for (const RecCall& call : off.Of(RecCall::Line)) offGrey += call.brush == BRUSH_GREY;
        EXPECT_EQ(offGrey, 0);
        // With the distances their labels; edge-on no guide and no label, the curve still.
        RecViewport labels(RecHost::LightWave);
        labels.SetOrtho(VIEW_TOP, 0.01, box);
        tool.DrawHelpers(labels, false, true);
        EXPECT_EQ(labels.Count(RecCall::Text), c.labels);
        RecViewport side(RecHost::LightWave);
        side.SetOrtho(VIEW_FRONT, 0.01, box);
        tool.DrawHelpers(side, true, true);
        int sideGreen = 0, sideGrey = 0;
        for (const RecCall& call : side.Of(RecCall::Line)) {
            sideGreen += call.brush == BRUSH_GREEN;
            sideGrey += call.brush == BRUSH_GREY;
        }
        EXPECT_EQ(sideGreen, 0);
        EXPECT_EQ(sideGrey > 0, c.curve);
        EXPECT_EQ(side.Count(RecCall::Text), 0);
    }
}
