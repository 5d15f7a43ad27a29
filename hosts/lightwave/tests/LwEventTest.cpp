// The scene event from Modeler's tool events: rays, plane points and view axes of the views, the
// position by grid mode, the modifier bits, the guarded drags, and the typed-length snap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/SysIO.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/SnapOpt.h"
#include "hosts/lightwave/LwEvent.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwToolHost.h"

namespace {
using V3 = Vec3<double>;

// Compares each component with an absolute tolerance; a failure is non-fatal, so the other
// components are still reported, labelled with what.
void ExpectNear(const V3& got, const V3& want, double tol, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// The Shift state that Keys reports. It outlives a test, so a test that sets it must put it back
// to false.
bool g_shift = false;
bool Keys(e_Key key) { return key == Key_Shift && g_shift; }

// The result is null when the snap item is not an HCell, which SetLengthSnap checks before use.
HCell* SnapItems() { return dynamic_cast<HCell*>(g_opt->Item(Opt::kSnapData)); }

// Writes the settings straight into the options tree, where SnapPlatfLenght finds them; they stay
// set until the next call or the end of the tree.
void SetLengthSnap(int mode, bool on, double step)
{
    HCell* s = SnapItems();
    // A fatal assertion needs a void function and leaves only this helper: the calling test
    // carries on.
    ASSERT_NE(s, nullptr);
    *s->TagValueAt(SnapOpt::kMode)->IntM() = mode;
    dynamic_cast<BoolCell*>(s->TagValueAt(SnapOpt::kGrid)->Value())->ValueM() = on;
    dynamic_cast<DblCell*>(s->TagValueAt(SnapOpt::kGridUnit)->Value())->ValueM() = step;
}
}  // namespace

// Adds nothing to the fixture but the suite name; Startup before and Shutdown after each test give
// it the scene and the options tree.
class LwEventTest : public LwModuleTest {};

TEST_F(LwEventTest, TheSceneHoldsTheEventAndHandsItToItsBase)
{
    ASSERT_NE(lw_scene.Obj(), nullptr);
    EXPECT_EQ(lw_scene->EventM(), &lw_scene->m_lwEvent);
}

TEST_F(LwEventTest, TopDownThenDragIntoTheFrontViewStaysOnTheTopPlane)
{
    LwViewport vp;
    LwEvent ev;
    LwToolEvent top = LwEventBuilder::Top({1, 2, 3}, 0.01);
    EXPECT_EQ(ev.Down(&top, &vp), PAXIS_Y);
    EXPECT_EQ(ev.type, MOUSE_DOWN);
    EXPECT_EQ(ev.viewport.Obj(), &vp);
    EXPECT_EQ(ev.ray.origin, V3(1, 2, 3));
    EXPECT_EQ(ev.ray.direction, V3(0, 1, 0));
    EXPECT_EQ(ev.NewPAxis(), PAXIS_Y);
    // The Top plane drops Y, so (1, 2, 3) becomes (1, 3): the plane point's y is the world Z.
    EXPECT_EQ(ev.vptPnt.x, 1.0);
    EXPECT_EQ(ev.vptPnt.y, 3.0);
    EXPECT_EQ(ev.vptDownPnt.x, 1.0);

    // The drag's ray follows the Front view while the plane stays the one chosen at the down, so
    // (4, 5, 6) reads as (4, 6).
    LwToolEvent front = LwEventBuilder::Front({4, 5, 6}, 0.01);
    ev.Adjust(&front);
    EXPECT_EQ(ev.type, MOUSE_DRAG);
    EXPECT_EQ(ev.ray.direction, V3(0, 0, 1));
    // The Top plane's coordinates of the cursor (x, z), finite; the down copy unchanged.
    EXPECT_EQ(ev.vptPnt.x, 4.0);
    EXPECT_EQ(ev.vptPnt.y, 6.0);
    EXPECT_EQ(ev.vptDownPnt.y, 3.0);
    EXPECT_EQ(ev.NewPAxis(), PAXIS_Y);
}

TEST_F(LwEventTest, ThePerspectiveRayIsTheUnitVectorFromTheEye)
{
    LwViewport vp;
    LwEvent ev;
    V3 dir(0.3, -0.2, -1.0);
    dir.Normalize();
    LwToolEvent persp =
        LwEventBuilder::Perspective({0, 1, 10}, {0, 0, -1}, {0, 1, 0}, 0.01, 1000.0, {dir.x, dir.y, dir.z});
    // The event is built with the axis-parallel vector {0, 0, -1}, yet a perspective down reports
    // no axis.
    EXPECT_EQ(ev.Down(&persp, &vp), PAXIS_NONE);
    V3 want = V3(persp.rawPos[0], persp.rawPos[1], persp.rawPos[2]) - vp.m_eye.origin;
    want.Normalize();
    ExpectNear(ev.ray.direction, want, 1e-12, "from the eye");
    EXPECT_NEAR(ev.ray.direction.Length(), 1.0, 1e-12);

    // A cursor at the eye keeps the previous ray; a ray along the work plane keeps the plane point.
    const V3 before = ev.ray.direction;
    const Vec2<double> plane = ev.vptPnt;
    // Cursor minus eye is now the zero vector, which has no direction to normalise; the old ray
    // must survive bit for bit, hence the exact comparison.
    vp.m_eye.origin = V3(persp.rawPos[0], persp.rawPos[1], persp.rawPos[2]);
    ev.Adjust(&persp);
    EXPECT_EQ(ev.ray.direction, before);
    // With the eye one m_view.I behind the cursor, the ray is m_view.I itself. It runs parallel to
    // the plane and has no single crossing point, so computing one would divide by zero.
    vp.m_eye.origin = V3(persp.rawPos[0], persp.rawPos[1], persp.rawPos[2]) - vp.m_view.I;
    ev.Adjust(&persp);
    ExpectNear(ev.ray.direction, vp.m_view.I, 1e-12, "along the plane");
    EXPECT_EQ(ev.vptPnt.x, plane.x);
    EXPECT_EQ(ev.vptPnt.y, plane.y);
    EXPECT_TRUE(std::isfinite(ev.vptPnt.x) && std::isfinite(ev.vptPnt.y));
}

TEST_F(LwEventTest, ViewAxesOfTheViewsAndAZeroDirection)
{
    struct Case {
        LwToolEvent event;
        e_PAxis axis;
    } cases[] = {
        {LwEventBuilder::Side({0, 0, 0}, 0.01), PAXIS_X},
        {LwEventBuilder::Top({0, 0, 0}, 0.01), PAXIS_Y},
        {LwEventBuilder::Front({0, 0, 0}, 0.01), PAXIS_Z},
    };
    for (Case& c : cases) {
        LwViewport vp;
        LwEvent ev;
        EXPECT_EQ(ev.Down(&c.event, &vp), c.axis);
        for (double& v : c.event.viewAxis) v = -v;
        // Relies on e_PAxis listing each reversed axis three after its forward one, in the same
        // order.
        EXPECT_EQ(ev.Down(&c.event, &vp), e_PAxis(c.axis + 3));
        for (double& v : c.event.viewAxis) v = 0.0;
        EXPECT_EQ(ev.Down(&c.event, &vp), PAXIS_NONE);
        // The same event held a reversed axis from the down before, so a zero direction has to
        // clear it, not just return PAXIS_NONE.
        EXPECT_EQ(ev.NewPAxis(), PAXIS_NONE);
    }
}

TEST_F(LwEventTest, ThePositionIsTheSnappedVectorOnlyInTheHostGridMode)
{
    LwToolEvent top = LwEventBuilder::Top({1, 2, 3}, 0.01);
    // Only X and Z differ from the raw position, so the expected Y is 2 in every mode.
    top.snapPos[0] = 1.5;
    top.snapPos[2] = 3.5;
    for (int mode : {0, 1, 2}) {
        options->snapOptions.snapGridMode = mode;
        LwViewport vp;
        LwEvent ev;
        ev.Down(&top, &vp);
        const V3 want = mode == 1 ? V3(1.5, 2, 3.5) : V3(1, 2, 3);
        EXPECT_EQ(ev.SnapPlatfPnt(), want) << mode;
        // The ray starts at the raw position even in mode 1, where the reported point is the
        // snapped one.
        EXPECT_EQ(ev.ray.origin, V3(1, 2, 3)) << mode;
        ev.Adjust(&top);
        EXPECT_EQ(ev.SnapPlatfPnt(), want) << mode;
    }
}

TEST_F(LwEventTest, ModifierBitsComeFromTheDownAndADragKeepsThem)
{
    // The provider is shared by the whole process; the previous one is kept so that it can be
    // reinstalled at the end.
    SysIO::KeyStateProvider before = SysIO::SetKeyStateProvider(&Keys);
    // Ctrl comes from the event's constrain flag and Shift from the key provider; the axis and
    // alt-button flags add no bit.
    struct Case {
        int flags;
        bool shift;
        std::uint32_t keys;
    } cases[] = {
        {0, false, 0},
        {kLwToolFlagConstrain, false, BEvent::kKeyCtrl},
        {kLwToolFlagConstrainAxis1, false, 0},
        {kLwToolFlagConstrainAxis2, false, 0},
        {kLwToolFlagAltButton, false, 0},
        {0, true, BEvent::kKeyShift},
        {kLwToolFlagConstrain, true, BEvent::kKeyShift | BEvent::kKeyCtrl},
    };
    for (const Case& c : cases) {
        LwViewport vp;
        LwEvent ev;
        ev.keys = 0x10;  // other bits are kept
        LwToolEvent top = LwEventBuilder::Top({0, 0, 0}, 0.01);
        top.flags = c.flags;
        g_shift = c.shift;
        ev.Down(&top, &vp);
        EXPECT_EQ(ev.keys, c.keys | 0x10u) << c.flags << " " << c.shift;
        // Both sources change before the drag, so reading either again would show: in the last row
        // Shift is up and the flag cleared, yet both bits must remain.
        g_shift = !c.shift;
        top.flags = 0;
        ev.Adjust(&top);
        EXPECT_EQ(ev.keys, c.keys | 0x10u) << "the drag keeps them";
    }
    g_shift = false;
    SysIO::SetKeyStateProvider(before);
}

TEST_F(LwEventTest, TypedLengthsSnapToTheStepOfTheTree)
{
    // NaN compares false with everything, so a guard written as step <= 0 would let it through;
    // the length must come back unchanged.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves round away from zero: 1.125 / 0.25 = 4.5 goes to 5 steps, 1.25, and -1.125 to -1.25,
    // while 1.1 / 0.25 = 4.4 gives 4 steps, 1.0. Modes 1 and 2 both snap; mode 0, a cleared switch
    // or a step that is not positive leaves the length alone.
    struct Case {
        int mode;
        bool on;
        double step, in, out;
    } cases[] = {
        {1, true, 0.25, 1.1, 1.0}, {1, true, 0.25, 1.125, 1.25}, {1, true, 0.25, -1.125, -1.25},
        {1, true, 0.25, 0.0, 0.0}, {2, true, 0.25, 1.1, 1.0},    {1, false, 0.25, 1.1, 1.1},
        {0, true, 0.25, 1.1, 1.1}, {1, true, 0.0, 1.1, 1.1},     {1, true, -1.0, 1.1, 1.1},
        {1, true, nan, 1.1, 1.1},  {1, true, 0.25, -0.1, -0.0},
    };
    // One event serves all rows without a down: the result depends on the tree and the length
    // passed in.
    LwEvent ev;
    for (const Case& c : cases) {
        SetLengthSnap(c.mode, c.on, c.step);
        double v = c.in;
        ev.SnapPlatfLenght(v);
        // Exact equality works because multiples of 0.25 are exact in binary. It also treats -0.0
        // and +0.0 as equal, so the sign needs its own check.
        EXPECT_EQ(v, c.out) << c.mode << " " << c.on << " " << c.step << " " << c.in;
        // A snapped zero is +0.0.
        if (c.out == 0.0 && c.on && c.mode) {
            EXPECT_FALSE(std::signbit(v)) << c.in;
        }
    }
}
