// The Modeler viewport: loading from the draw access and tool events, the perspective
// calibration and event ray, the drawing overrides through the recording wire draw, the handle
// test and the corner labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/foundation/DynamicString.h"
#include "core/options/Options.h"
#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwToolHost.h"

namespace {
using V3 = Vec3<double>;

// The two overrides make BEvent concrete for these tests. The snap point is the ray's origin, so a
// test places the cursor by setting ray, and SnapPlatfLenght leaves the caller's length as it was.
struct HandleEvent : BEvent {
    void SnapPlatfLenght(double&) const override {}
    V3 SnapPlatfPnt() const override { return ray.origin; }
};

// Expected frame of an orthographic view. It comes from the core's own AllocPAxisLeft rather than
// from literals, so a change there moves the expectation along with it.
CSys<double> Principal(int axis)
{
    CSys<double> cs = CSys<double>::World();
    cs.AllocPAxisLeft(axis);
    return cs;
}

// Compares with exact equality, without tolerance, so it suits only frames that are copied or
// built from exactly representable axes. Computed perspective frames are checked elsewhere with
// EXPECT_NEAR.
void ExpectFrame(const CSys<double>& got, const CSys<double>& want, const char* what)
{
    EXPECT_EQ(got.I, want.I) << what;
    EXPECT_EQ(got.J, want.J) << what;
    EXPECT_EQ(got.K, want.K) << what;
    EXPECT_EQ(got.origin, want.origin) << what;
}

CSys<double> ConstructorFrame()
{
    CSys<double> cs;
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 0, 1);
    cs.K = V3(0, 1, 0);
    cs.origin = V3(0, 0, 0);
    return cs;
}

// The calibration camera: eye (1, 2, 10) looking along -Z, pixel 0.01, true factor 500; the
// cursor's ray leaves the eye at angle theta about Y.
const LwVec3 kEye = {1, 2, 10};
// The direction (sin theta, 0, -cos theta) has unit length. The raw position lies factor * pixel
// in front of the eye, measured along the view axis: 500 * 0.01 = 5, so z = 10 - 5 = 5 whatever a
// moderate theta is.
LwToolEvent CalibrationEvent(double theta, double factor = 500.0)
{
    return LwEventBuilder::Perspective(kEye, {0, 0, -1}, {0, 1, 0}, 0.01, factor,
                                       {std::sin(theta), 0, -std::cos(theta)});
}

// A mouse-down of a classic tool: the tool's call, then the event's.
void MouseDown(LwViewport& v, LwToolEvent ev)
{
    // ev is a copy because RefreshDown takes a non-const pointer. Two calls with one event leave
    // both history slots equal, so the next single call pairs a new position with this one.
    v.RefreshDown(&ev);
    v.RefreshDown(&ev);
}

// Returns a reference into the shared options, so a test can both read and reset the factor. The
// value outlives the viewport that estimated it.
double& Factor() { return options.Obj()->viewportScale; }

// Each test gets its own rec, which starts without calls. A test that draws several times must
// clear rec.calls itself or count on from the earlier indices.
class LwViewportTest : public LwModuleTest {
protected:
    void TearDown() override
    {
        EXPECT_FALSE(rec.AnyNaN());
        LwModuleTest::TearDown();
    }
    // A viewport drawing into rec in the view of axis with pixel scale scale.
    void Draw(LwViewport& v, int axis, double scale)
    {
        // The fields must be set before RefreshDraw, which reads the axis and scale through the
        // access. The null second argument means no snap engine, so nothing but the view is taken
        // over.
        rec.access.axis = axis;
        rec.access.pxScale = scale;
        v.RefreshDraw(rec.Access(), nullptr);
    }
    // Positions are compared as float because the wire draw records single precision. The ASSERT
    // leaves only this helper, not the calling test, but it keeps the index below from running
    // past the recorded calls. The meaning of value depends on the primitive: for MoveTo it is the
    // line style.
    void ExpectCall(size_t i, LwRecWireDraw::Primitive p, const V3& pos, int value, const char* what)
    {
        ASSERT_LT(i, rec.calls.size()) << what;
        const LwRecWireDraw::Call& c = rec.calls[i];
        EXPECT_EQ(c.primitive, p) << what;
        EXPECT_EQ(c.pos[0], float(pos.x)) << what;
        EXPECT_EQ(c.pos[1], float(pos.y)) << what;
        EXPECT_EQ(c.pos[2], float(pos.z)) << what;
        EXPECT_EQ(c.value, value) << what;
    }

    LwRecWireDraw rec;
};
}  // namespace

TEST_F(LwViewportTest, ConstructorAndCapabilities)
{
    LwViewport v;
    EXPECT_EQ(v.m_viewType, -1);
    EXPECT_EQ(v.m_pixelSize, 1.0 / 6300.0);
    ExpectFrame(v.m_view, ConstructorFrame(), "constructor");
    EXPECT_EQ(v.m_access, nullptr);
    EXPECT_EQ(v.m_nextSlot, 0);
    EXPECT_FALSE(v.HasPixelLines());
    EXPECT_EQ(v.GripPixels(), 15);
    // The grip size is the pixel count times the pixel size: 15 / 6300, about 0.00238.
    EXPECT_EQ(v.GripSize(), 15.0 / 6300.0);
    // The call reports success yet leaves scale alone, so the caller's 0.25 must come back
    // unchanged.
    double scale = 0.25;
    EXPECT_TRUE(v.CalcObjPixScale(scale, V3(1, 2, 3)));
    EXPECT_EQ(scale, 0.25);

    // An access is attached first, so the empty recording shows that pixel-positioned text is
    // dropped even when there is something to draw into.
    Draw(v, 1, 0.02);
    v.DRAW_TEXT_PIX(Vec2<int>(3, 4), "pix", BRUSH_GREEN, CAGE9_C);
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(LwViewportTest, RefreshDrawTakesTheAccessView)
{
    // axis and scale go in; mode, pixel and frame are expected out. Axes 0 to 2 keep their number
    // as the mode and take a principal frame. Others, negative or too large, become mode 6 and
    // keep the constructor's frame. A scale of 0 is ignored and the pixel size stays 1/6300.
    struct Case {
        int axis;
        double scale;
        int mode;
        double pixel;
        CSys<double> frame;
    };
    const Case cases[] = {
        {-1, 0.0, 6, 1.0 / 6300.0, ConstructorFrame()},
        {1, 0.02, 1, 0.02, Principal(1)},
        {0, 0.5, 0, 0.5, Principal(0)},
        {2, 0.01, 2, 0.01, Principal(2)},
        {7, 0.01, 6, 0.01, ConstructorFrame()},
        {-5, 0.0, 6, 1.0 / 6300.0, ConstructorFrame()},
    };
    for (const Case& c : cases) {
        // A fresh viewport per case, since a perspective draw keeps the frame it finds and would
        // otherwise show the previous case's.
        LwViewport v;
        Draw(v, c.axis, c.scale);
        const std::string what = "axis " + std::to_string(c.axis);
        EXPECT_EQ(v.m_access, rec.Access()) << what;
        EXPECT_EQ(v.m_viewType, c.mode) << what;
        EXPECT_EQ(v.m_pixelSize, c.pixel) << what;
        ExpectFrame(v.m_view, c.frame, what.c_str());
    }
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(LwViewportTest, RefreshDrawInPerspectiveWithAnEngine)
{
    // The last mouse-down's viewport, tilted, as the scene's event holds it.
    LwViewport down;
    LwToolEvent ev = CalibrationEvent(0.2);
    ev.pixelX[1] = 0.005;
    down.RefreshDown(&ev);
    HandleEvent sceneEvent;
    sceneEvent.viewport = down.m_self;
    // From here a perspective RefreshDraw with an engine can reach down's frame through the scene.
    // Both registered objects are locals, so they must stay alive until the registration is
    // cleared.
    lw_scene->SetHostIO(&sceneEvent, &down);

    // Without an engine the constructor's frame stays.
    LwViewport plain;
    Draw(plain, -1, 0.01);
    ExpectFrame(plain.m_view, ConstructorFrame(), "no engine");

    LwElements elements;
    CSnap snap(elements, options.Obj()->snapOptions);
    // A constraint ray is the one result set on the engine here. It runs from the origin along +X,
    // so the recorded line must start at 0 and end at a positive x.
    snap.SnapResultM().constrRay.SetObj(new BRay<double>(V3(0, 0, 0), V3(1, 0, 0)));
    rec.access.axis = -1;
    rec.access.pxScale = 0.01;
    LwViewport v;
    // rec was not cleared after the plain viewport's draw, so the count of two below also shows
    // that drawing without an engine recorded nothing.
    v.RefreshDraw(rec.Access(), &snap);
    ExpectFrame(v.m_view, down.m_view, "engine");
    EXPECT_EQ(v.m_viewType, 6);
    // The engine's constraint half axis: one line from its origin.
    ASSERT_EQ(rec.calls.size(), 2u);
    ExpectCall(0, LwRecWireDraw::MoveTo, V3(0, 0, 0), 0, "axis start");
    EXPECT_EQ(rec.calls[1].primitive, LwRecWireDraw::LineTo);
    EXPECT_GT(rec.calls[1].pos[0], 1.0f);

    // An orthographic view keeps its own frame and still draws the results.
    rec.calls.clear();
    // v is reused on purpose: it still holds the perspective frame, which the top view has to
    // replace.
    rec.access.axis = 1;
    v.RefreshDraw(rec.Access(), &snap);
    ExpectFrame(v.m_view, Principal(1), "top with engine");
    EXPECT_EQ(rec.calls.size(), 2u);
    // Clears the scene's pointers to sceneEvent and down before both go out of scope; without it
    // the scene would be left with dangling pointers.
    lw_scene->SetHostIO(nullptr, nullptr);
}

TEST_F(LwViewportTest, RefreshDownFrames)
{
    struct Case {
        const char* what;
        LwToolEvent ev;
        int mode;
        double pixel;
        CSys<double> frame;
    };
    // The two pixel vectors get different lengths, 0.02 and 0.03. The expected pixel size 0.02
    // shows that it comes from pixelX, and J = (0, 0, -1) shows that J is the normalised pixelY
    // reversed.
    LwToolEvent tilted = LwEventBuilder::Top({0, 0, 0}, 0.01);
    tilted.pixelX[0] = 0.02;
    tilted.pixelY[0] = 0.0;
    tilted.pixelY[1] = 0.0;
    tilted.pixelY[2] = 0.03;
    CSys<double> tiltedFrame;
    tiltedFrame.I = V3(1, 0, 0);
    tiltedFrame.J = V3(0, 0, -1);
    tiltedFrame.K = V3(0, -1, 0);
    tiltedFrame.origin = V3(0, 0, 0);
    // A top event whose axis lies outside the table. The mode becomes 6, while the axes still
    // equal Principal(1) because they come from the event's vectors. Unlike in the orthographic
    // cases, the origin follows the event's position.
    LwToolEvent odd = LwEventBuilder::Top({1, 1, 1}, 0.01);
    odd.axis = 7;
    CSys<double> oddFrame = Principal(1);
    const Case cases[] = {
        {"side", LwEventBuilder::Side({1, 2, 3}, 0.01), 0, 0.01, Principal(0)},
        {"top", LwEventBuilder::Top({1, 2, 3}, 0.02), 1, 0.02, Principal(1)},
        {"front", LwEventBuilder::Front({1, 2, 3}, 0.04), 2, 0.04, Principal(2)},
        {"scaled pixel vectors", tilted, 1, 0.02, tiltedFrame},
    };
    for (const Case& c : cases) {
        LwViewport v;
        // Taken before the event so that the comparison below can show the ray was left untouched.
        const BRay<double> eye = v.m_eye;
        LwToolEvent ev = c.ev;
        v.RefreshDown(&ev);
        EXPECT_EQ(v.m_viewType, c.mode) << c.what;
        EXPECT_EQ(v.m_pixelSize, c.pixel) << c.what;
        ExpectFrame(v.m_view, c.frame, c.what);
        // Orthographic views stop there: no ray, no history.
        EXPECT_TRUE(v.m_eye.IsEqual(eye)) << c.what;
        EXPECT_EQ(v.m_nextSlot, 0) << c.what;
    }
    // An axis beyond the table is perspective.
    LwViewport v;
    v.RefreshDown(&odd);
    EXPECT_EQ(v.m_viewType, 6);
    oddFrame.origin = V3(1, 1, 1);
    ExpectFrame(v.m_view, oddFrame, "axis 7");
    // The first perspective mouse-down filled slot 0, so the next one goes to slot 1.
    EXPECT_EQ(v.m_nextSlot, 1);
}

TEST_F(LwViewportTest, CalibrationFromTwoMouseDowns)
{
    // Only the first pair may change the factor. The others each break one condition: too small an
    // angle between the rays, a different camera, no distance between the raw positions, or a true
    // factor (0.5 or 2e7) outside the accepted range.
    struct Case {
        const char* what;
        LwToolEvent first, second;
        bool estimates;
    };
    LwToolEvent moved = CalibrationEvent(0.2);
    moved.pixelX[1] = 2e-4;
    LwToolEvent sameRaw = CalibrationEvent(0.2);
    const LwToolEvent first = CalibrationEvent(0.0);
    // The ray still turns by 0.2, but without a distance between the two raw positions there is no
    // baseline to estimate from.
    for (int k = 0; k < 3; ++k) sameRaw.rawPos[k] = first.rawPos[k];
    const Case cases[] = {
        {"0.2 radian apart", first, CalibrationEvent(0.2), true},
        {"0.05 radian apart", first, CalibrationEvent(0.05), false},
        {"camera moved by 2e-4", first, moved, false},
        {"equal raw positions", first, sameRaw, false},
        {"an eye closer than one factor", CalibrationEvent(0.0, 0.5), CalibrationEvent(0.2, 0.5), false},
        {"an eye beyond 1e7", CalibrationEvent(0.0, 2e7), CalibrationEvent(0.2, 2e7), false},
    };
    for (const Case& c : cases) {
        // The factor lives in the shared options, so the 500 estimated by the first case would
        // otherwise carry over into the following ones.
        Factor() = OPTIONS::kViewportScaleDefault;
        LwViewport v;
        MouseDown(v, c.first);
        // Both slots hold the same position after the pair, so the default must still be in place.
        EXPECT_EQ(Factor(), 997.6312) << c.what;
        LwToolEvent ev = c.second;
        v.RefreshDown(&ev);
        // The tolerance is relative, 1e-9 of 500, which is 5e-7. A rejected pair must leave the
        // default bit for bit.
        if (c.estimates) EXPECT_NEAR(Factor(), 500.0, 500.0 * 1e-9) << c.what;
        else EXPECT_EQ(Factor(), 997.6312) << c.what;
        // The event's own second call finds both slots equal: no new estimate.
        const double after = Factor();
        v.RefreshDown(&ev);
        EXPECT_EQ(Factor(), after) << c.what;
        EXPECT_TRUE(std::isfinite(Factor())) << c.what;
    }
}

TEST_F(LwViewportTest, TheEventRayAfterCalibration)
{
    LwViewport v;
    MouseDown(v, CalibrationEvent(0.0));
    LwToolEvent ev = CalibrationEvent(0.2);
    v.RefreshDown(&ev);
    // An ASSERT, because the ray values below are placed with the calibrated factor and would all
    // be off without it.
    ASSERT_NEAR(Factor(), 500.0, 5e-7);
    // With theta = 0.2 the raw position is 5 in front of the eye: x = 1 + 5 * tan(0.2) = 2.01355,
    // y = 2, z = 5. Its distance from the eye is L = 5 / cos(0.2) = 5.10169.
    const V3 raw(ev.rawPos[0], ev.rawPos[1], ev.rawPos[2]);
    EXPECT_NEAR(raw.x, 2.0135501775, 1e-9);
    EXPECT_EQ(raw.y, 2.0);
    EXPECT_NEAR(raw.z, 5.0, 1e-12);
    // The ray point is the eye mirrored through the raw position, L beyond it.
    EXPECT_NEAR((v.m_eye.origin - raw).Length(), 5.1016942247, 1e-9);
    // Despite its name, m_eye does not start at the eye (1, 2, 10). Its origin is 2 * raw - eye: x
    // = 4.0271 - 1 = 3.0271, y = 2, z = 10 - 10 = 0. The direction still points away from the eye,
    // (sin 0.2, 0, -cos 0.2).
    EXPECT_NEAR(v.m_eye.origin.x, 3.0271003551, 1e-9);
    EXPECT_NEAR(v.m_eye.origin.y, 2.0, 1e-12);
    EXPECT_NEAR(v.m_eye.origin.z, 0.0, 1e-9);
    EXPECT_NEAR(v.m_eye.direction.x, 0.19866933, 1e-8);
    EXPECT_EQ(v.m_eye.direction.y, 0.0);
    EXPECT_NEAR(v.m_eye.direction.z, -0.98006658, 1e-8);
    EXPECT_LT(v.m_eye.Dist3D(v.m_view.origin), 1e-12);
    EXPECT_EQ(v.m_viewType, 6);
    EXPECT_EQ(v.m_pixelSize, 0.01);
    EXPECT_NEAR((v.m_view.origin - raw).Length(), 0.0, 1e-12);
}

TEST_F(LwViewportTest, DegenerateEventsKeepTheView)
{
    LwViewport v;
    MouseDown(v, CalibrationEvent(0.0));
    LwToolEvent good = CalibrationEvent(0.2);
    v.RefreshDown(&good);
    const double factor = Factor();
    const BRay<double> ray = v.m_eye;
    const CSys<double> frame = v.m_view;
    // Copies of the history, so that the check covers the slots' contents as well as the index of
    // the next one.
    const LwViewport::DownSlot slot0 = v.m_slots[0], slot1 = v.m_slots[1];
    const int next = v.m_nextSlot;

    // A zero first pixel vector changes nothing.
    LwToolEvent zero = CalibrationEvent(0.4);
    zero.pixelX[0] = zero.pixelX[1] = zero.pixelX[2] = 0.0;
    // The axis is changed too. If any part of the event were taken, the mode would become 1, so a
    // mode still at 6 shows that the event is rejected as a whole.
    zero.axis = 1;
    v.RefreshDown(&zero);
    EXPECT_EQ(v.m_viewType, 6);
    EXPECT_EQ(v.m_pixelSize, 0.01);
    ExpectFrame(v.m_view, frame, "zero pixel vector");
    EXPECT_TRUE(v.m_eye.IsEqual(ray));
    EXPECT_EQ(v.m_nextSlot, next);
    EXPECT_EQ(v.m_slots[0].raw, slot0.raw);
    EXPECT_EQ(v.m_slots[1].axis, slot1.axis);
    EXPECT_EQ(Factor(), factor);

    // A cursor ray along the view plane keeps the previous ray; the origin stays on it.
    LwToolEvent edge = CalibrationEvent(0.0);
    // The view axis becomes (1, 0, 0) while the cursor's ray runs along -Z. Their dot product is
    // 0, so the ray never cuts the view plane and gives no new point.
    edge.viewAxis[0] = 1.0;
    edge.viewAxis[2] = 0.0;
    v.RefreshDown(&edge);
    EXPECT_TRUE(v.m_eye.IsEqual(ray));
    EXPECT_LT(v.m_eye.Dist3D(v.m_view.origin), 1e-12);
    EXPECT_EQ(Factor(), factor);
}

TEST_F(LwViewportTest, PointsLinesAndTexts)
{
    LwViewport v;
    Draw(v, 1, 0.02);
    const V3 p(0.1, 0.2, 0.3);
    // The radii in world units at pixel size 0.02: 2.5, 5, 10 and 20 pixels, doubling with each
    // brush size.
    const double radius[] = {0.05, 0.1, 0.2, 0.4};
    for (int size = 0; size < 4; ++size) {
        rec.calls.clear();
        v.DRAW_PNT(p, e_BrushSize(size), BRUSH_GREEN);
        ASSERT_EQ(rec.calls.size(), 2u) << size;
        ExpectCall(0, LwRecWireDraw::MoveTo, p, 0, "point");
        ExpectCall(1, LwRecWireDraw::Circle, p, 101, "point circle");
        EXPECT_EQ(rec.calls[1].radius, radius[size]) << size;
    }
    rec.calls.clear();
    // Sizes on either side of 0 to 3 draw nothing at all, not even the MoveTo.
    v.DRAW_PNT(p, e_BrushSize(4), BRUSH_GREEN);
    v.DRAW_PNT(p, e_BrushSize(-1), BRUSH_GREEN);
    EXPECT_TRUE(rec.calls.empty());

    // The line style by brush: 1 for the brushes 0 and 6, 0 for the others.
    for (int brush = 0; brush <= 7; ++brush) {
        rec.calls.clear();
        const int style = brush == 0 || brush == 6 ? 1 : 0;
        // The three drawings add two calls each, so the indices run on: 0 and 1 for the point, 2
        // and 3 for the text, 4 and 5 for the line. The style travels with the MoveTo alone; the
        // LineTo carries 0.
        v.DRAW_PNT(p, BRUSHSIZE_1, e_Brush(brush));
        ExpectCall(0, LwRecWireDraw::MoveTo, p, style, "point style");
        v.DRAW_TEXT(p, "abc", e_Brush(brush));
        ExpectCall(2, LwRecWireDraw::MoveTo, p, style, "text style");
        ExpectCall(3, LwRecWireDraw::Text, p, 1, "text");
        EXPECT_EQ(rec.calls[3].text, "abc");
        v.DRAW_LINE(V3(1, 2, 3), V3(-4, 5.5, 6), e_Brush(brush));
        ExpectCall(4, LwRecWireDraw::MoveTo, V3(1, 2, 3), style, "line start");
        ExpectCall(5, LwRecWireDraw::LineTo, V3(-4, 5.5, 6), 0, "line end");
        EXPECT_EQ(rec.calls.size(), 6u);
    }
    // A point converts to single precision.
    rec.calls.clear();
    v.DRAW_TEXT(V3(1.0 / 3.0, 0, 0), "t", BRUSH_GREEN);
    // One third has no exact binary form, so its float and double values differ and the conversion
    // becomes visible.
    EXPECT_EQ(rec.calls[0].pos[0], float(1.0 / 3.0));
}

TEST_F(LwViewportTest, TextsAboveAndRight)
{
    // A perspective frame that no table gives.
    LwViewport persp;
    LwToolEvent tilted = CalibrationEvent(0.0);
    // Both vectors keep the length 0.01 but are turned in the screen plane: I = (0.6, 0.8, 0), and
    // J, the reversed pixelY, is (-0.8, 0.6, 0).
    tilted.pixelX[0] = 0.006;
    tilted.pixelX[1] = 0.008;
    tilted.pixelY[0] = 0.008;
    tilted.pixelY[1] = -0.006;
    persp.RefreshDown(&tilted);
    const V3 perspUp = persp.m_view.J, perspRight = persp.m_view.I;
    ASSERT_NEAR(perspUp.x, -0.8, 1e-15);
    ASSERT_NEAR(perspRight.y, 0.8, 1e-15);

    struct Case {
        int axis;
        V3 up, right;
    };
    // Up and right on the screen for each view. Ten pixels at scale 0.02 make an offset of 0.2, so
    // the top view moves "up" from (1, 2, 3) to (1, 2, 3.2).
    const Case cases[] = {
        {0, V3(0, 1, 0), V3(0, 0, 1)},
        {1, V3(0, 0, 1), V3(1, 0, 0)},
        {2, V3(0, 1, 0), V3(1, 0, 0)},
        {-1, perspUp, perspRight},
    };
    const V3 p(1, 2, 3);
    for (const Case& c : cases) {
        LwViewport v;
        rec.calls.clear();
        rec.access.axis = c.axis;
        rec.access.pxScale = 0.02;
        v.RefreshDraw(rec.Access(), nullptr);
        // Only perspective reads the frame; the orthographic views take the tables.
        v.m_view = persp.m_view;
        v.DRAW_TEXT_UP(p, 10, "up", BRUSH_GREY);
        v.DRAW_TEXT_RIGHT(p, 10, "right", BRUSH_RED);
        const std::string what = "axis " + std::to_string(c.axis);
        ASSERT_EQ(rec.calls.size(), 4u) << what;
        ExpectCall(0, LwRecWireDraw::MoveTo, p + c.up * 0.2, 1, what.c_str());
        ExpectCall(1, LwRecWireDraw::Text, p + c.up * 0.2, 1, what.c_str());
        EXPECT_EQ(rec.calls[1].text, "up");
        ExpectCall(2, LwRecWireDraw::MoveTo, p + c.right * 0.2, 0, what.c_str());
        ExpectCall(3, LwRecWireDraw::Text, p + c.right * 0.2, 1, what.c_str());
        EXPECT_EQ(rec.calls[3].text, "right");
    }
}

TEST_F(LwViewportTest, CoreDrawingsLandInTheWireDraw)
{
    LwViewport v;
    Draw(v, 1, 0.01);
    // The segment's middle is (0.5, 0, 0), and 20 pixels at 0.01 make the 0.2 along Z that the
    // label is expected to move.
    EXPECT_TRUE(v.DRAW_DISTANCE(V3(0, 0, 0), V3(1, 0, 0), nullptr));
    v.DRAW_CROSS_SCR(V3(1, 1, 1), 4, BRUSH_WHITE);
    v.DRAW_AXIS_SCR(V3(0, 0, 0), V3(0, 0, 1), BRUSH_GREEN);
    ASSERT_GE(rec.calls.size(), 4u);
    // The distance label 20 pixels off the segment's middle, away from the view's down side.
    ExpectCall(0, LwRecWireDraw::MoveTo, V3(0.5, 0, -0.2), 0, "distance");
    EXPECT_EQ(rec.calls[1].primitive, LwRecWireDraw::Text);
    // A line is one MoveTo and one LineTo, while the distance label has a MoveTo followed by Text.
    // That single label accounts for the one extra MoveTo.
    EXPECT_EQ(rec.Count(LwRecWireDraw::MoveTo), rec.Count(LwRecWireDraw::LineTo) + 1);
}

TEST_F(LwViewportTest, HandleUnderTheCursor)
{
    // Top view, pixel 0.01: reach 15 pixels, 0.15.
    LwViewport top;
    LwToolEvent ev = LwEventBuilder::Top({1, 0, 2}, 0.01);
    top.RefreshDown(&ev);
    HandleEvent event;
    event.viewport = top.m_self;
    event.ray = BRay<double>(V3(1, 0, 2), V3(0, 1, 0));
    struct Case {
        const char* what;
        std::vector<V3> points;
        int index;
    };
    // The cursor is at x = 1, z = 2, and Y is ignored. The reach holds for each coordinate
    // separately: offsets of 0.14 and 0.14 hit although they are 0.198 apart diagonally, and 0.16
    // in one coordinate is enough to miss. With several hits the lowest index wins, even if a
    // later point lies exactly under the cursor.
    const Case cases[] = {
        {"14 pixels off, any height", {V3(1.14, 7, 1.86)}, 0},
        {"16 pixels off", {V3(1.16, 0, 2.16)}, -1},
        {"16 pixels off in one coordinate", {V3(1, 0, 2.16)}, -1},
        {"the first hit", {V3(3, 0, 3), V3(0.9, -5, 2.1), V3(1, 0, 2)}, 1},
        {"none", {V3(3, 0, 3), V3(-3, 0, 2)}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(top.viewportSnapHandle(c.points.data(), int(c.points.size()), &event), c.index) << c.what;
    // An empty list gives -1, and a null pointer is accepted along with the count 0.
    EXPECT_EQ(top.viewportSnapHandle(nullptr, 0, &event), -1);

    // Side and Front: the other screen coordinates.
    LwViewport side;
    ev = LwEventBuilder::Side({0, 0, 0}, 0.01);
    side.RefreshDown(&ev);
    event.viewport = side.m_self;
    event.ray = BRay<double>(V3(0, 0, 0), V3(1, 0, 0));
    // In the side view X is ignored and Y and Z count. The first point is 5 away in X and still
    // hits; the second misses by its 0.16 in Y.
    const V3 offX(5, 0.14, 0.14), offY(0, 0.16, 0);
    EXPECT_EQ(side.viewportSnapHandle(&offX, 1, &event), 0);
    EXPECT_EQ(side.viewportSnapHandle(&offY, 1, &event), -1);

    // Perspective: the ray's cut with the point's view plane, 0.15 around the point.
    LwViewport persp;
    MouseDown(persp, CalibrationEvent(0.0));
    event.viewport = persp.m_self;
    event.ray = BRay<double>(V3(1, 2, 5), V3(0, 0, 1));
    // The ray stays at x = 1, y = 2, so at z = -20 near is off by (0.1, 0.1), about 0.141, and far
    // by 0.16. The reach stays 0.15 at that depth; it does not grow with the distance.
    const V3 near(1.1, 2.1, -20), far(1.16, 2, -20), onRay(1, 2, 3);
    EXPECT_EQ(persp.viewportSnapHandle(&near, 1, &event), 0);
    EXPECT_EQ(persp.viewportSnapHandle(&far, 1, &event), -1);
    // A miss on the first point must not end the search, so the result is the index of the second.
    const V3 both[2] = {far, onRay};
    EXPECT_EQ(persp.viewportSnapHandle(both, 2, &event), 1);
}

TEST_F(LwViewportTest, CornerLabels)
{
    rec.access.axis = 1;
    rec.access.pxScale = 0.01;
    const V3 a(1, 0, 0), corner(0, 0, 0), b(0, 1, 0);
    // A zero distance gets no label: the function returns false before anything is recorded.
    EXPECT_FALSE(drawDistanceToCorner(rec.Access(), a, corner, b, 0.0));
    EXPECT_TRUE(rec.calls.empty());

    EXPECT_TRUE(drawDistanceToCorner(rec.Access(), a, corner, b, 1.5));
    ASSERT_EQ(rec.calls.size(), 2u);
    // The label moves 20 pixels, 0.2 at this scale, against the sum of the two sides. Here that
    // sum is (1, 1, 0) with length sqrt(2), so x and y are both -0.1414, outside the corner.
    const float off = float(-0.2 / std::sqrt(2.0));
    EXPECT_NEAR(rec.calls[0].pos[0], -0.1414214f, 1e-7f);
    ExpectCall(0, LwRecWireDraw::MoveTo, V3(off, off, 0), 0, "distance");
    ExpectCall(1, LwRecWireDraw::Text, V3(off, off, 0), 1, "distance text");
    DynamicString<char> text;
    ViewportPrintfDist(text, 1.5);
    // Checked twice: against the shared formatter, so that both print alike, and against the
    // literal, so that a change in the formatter itself is noticed.
    EXPECT_EQ(rec.calls[1].text, text.Text());
    EXPECT_EQ(rec.calls[1].text, "1.50[m]");

    rec.calls.clear();
    EXPECT_TRUE(drawTextToCorner(rec.Access(), V3(3, 3, 0), V3(2, 2, 0), V3(2, 4, 0), "R"));
    // (a - corner) + (b - corner) = (1, 3, 0).
    ASSERT_EQ(rec.calls.size(), 2u);
    // The direction (1, 3, 0) is divided by its length sqrt(10), so the label lands at x = 2 -
    // 0.0632 = 1.9368 and y = 2 - 0.1897 = 1.8103.
    EXPECT_NEAR(rec.calls[0].pos[0], 2 - 0.2 / std::sqrt(10.0), 1e-6);
    EXPECT_NEAR(rec.calls[0].pos[1], 2 - 0.6 / std::sqrt(10.0), 1e-6);
    EXPECT_EQ(rec.calls[0].pos[2], 0.0f);
    EXPECT_EQ(rec.calls[0].value, 0);
    EXPECT_EQ(rec.calls[1].text, "R");
    EXPECT_EQ(rec.calls[1].value, 1);
}
