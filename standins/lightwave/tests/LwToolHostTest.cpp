// The tool side of the headless Modeler: the recording wire draw and the tool events of the
// Side, Top, Front and perspective views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "standins/lightwave/LwToolHost.h"

namespace {
LwVec3 Of(const double* v) { return {v[0], v[1], v[2]}; }

// Component formula of the cross product, so the order of the arguments sets the sign: {0, 1, 0}
// with {0, 0, 1} gives {1, 0, 0}, and swapped it gives {-1, 0, 0}.
LwVec3 Cross(const LwVec3& a, const LwVec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
}  // namespace

TEST(LwRecWireDraw, RecordsEachPrimitiveWithThePen)
{
    LwRecWireDraw rec;
    LwWireDrawAccess* a = rec.Access();
    EXPECT_EQ(a->data, &rec);
    EXPECT_EQ(a->axis, -1);
    EXPECT_EQ(a->pxScale, 0.0);

    const float p[3] = {1.5f, -2.0f, 3.25f}, q[3] = {4.0f, 5.0f, 6.0f};
    a->moveTo(a->data, p, 1);
    a->circle(a->data, 0.4, 101);
    a->lineTo(a->data, q, 0);
    a->text(a->data, "12 m", 1);
    // A null text still has to leave a call of its own, with an empty string and the pen position,
    // so it counts as the second Text below.
    a->text(a->data, nullptr, 1);

    // ASSERT rather than EXPECT, because the loop indexes up to calls[4] and must not run on a
    // shorter record.
    ASSERT_EQ(rec.calls.size(), 5u);
    const LwRecWireDraw::Primitive kinds[] = {LwRecWireDraw::MoveTo, LwRecWireDraw::Circle, LwRecWireDraw::LineTo,
                                              LwRecWireDraw::Text, LwRecWireDraw::Text};
    const int values[] = {1, 101, 0, 1, 1};
    // A move or line is recorded at its end point, while a circle or text takes the pen left by
    // the call before: the circle sits at p, both texts at q.
    const float* pens[] = {p, p, q, q, q};
    for (int i = 0; i < 5; ++i) {
        const LwRecWireDraw::Call& c = rec.calls[i];
        EXPECT_EQ(c.primitive, kinds[i]) << i;
        EXPECT_EQ(c.value, values[i]) << i;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(c.pos[k], pens[i][k]) << i;
    }
    // Exact comparison with the double 0.4; a radius that had passed through float would fail
    // here.
    EXPECT_EQ(rec.calls[1].radius, 0.4);
    EXPECT_EQ(rec.calls[3].text, "12 m");
    EXPECT_EQ(rec.calls[4].text, "");
    EXPECT_EQ(rec.Count(LwRecWireDraw::Text), 2);
    EXPECT_FALSE(rec.AnyNaN());

    // One NaN coordinate is enough. This comes last because the recording stays tainted until it
    // is cleared.
    const float bad[3] = {0.0f, std::nanf(""), 0.0f};
    a->moveTo(a->data, bad, 0);
    EXPECT_TRUE(rec.AnyNaN());
}

TEST(LwRecWireDraw, ReadsOnAfterNewCallsAndAfterAClear)
{
    LwRecWireDraw rec;
    LwWireDrawAccess* a = rec.Access();
    const float p[3] = {1.0f, 2.0f, 3.0f}, q[3] = {-4.0f, 0.5f, 8.0f};
    a->moveTo(a->data, p, 0);
    a->circle(a->data, 0.1, 101);
    a->text(a->data, "ab", 1);
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[2].text, "ab");
    // Calls after a read: the radii and texts go on where the read stopped.
    a->lineTo(a->data, q, 7);
    a->circle(a->data, 0.2, 5);
    // The empty text between "ab" and "cde" must keep its own place, or calls[5] would read back
    // "cde".
    a->text(a->data, "", 2);
    a->text(a->data, "cde", 3);
    ASSERT_EQ(rec.calls.size(), 7u);
    EXPECT_EQ(rec.calls[1].radius, 0.1);
    EXPECT_EQ(rec.calls[4].radius, 0.2);
    EXPECT_EQ(rec.calls[5].text, "");
    EXPECT_EQ(rec.calls[6].text, "cde");
    EXPECT_EQ(rec.calls[6].value, 3);
    EXPECT_EQ(rec.Count(LwRecWireDraw::Circle), 2);
    EXPECT_EQ(rec.Count(LwRecWireDraw::Text), 3);

    // A clear starts from the first radius and text again; the pen stays where it was.
    rec.calls.clear();
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(rec.Count(LwRecWireDraw::Circle), 0);
    // Text before circle this time, the reverse of the first round, so a radius or text matched by
    // call position instead of by its own kind would show.
    a->text(a->data, "f", 1);
    a->circle(a->data, 0.3, 101);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].text, "f");
    EXPECT_EQ(rec.calls[1].radius, 0.3);
    EXPECT_EQ(rec.calls[1].primitive, LwRecWireDraw::Circle);
    // q is the end of the lineTo made before the clear; the circles and texts since then have not
    // moved the pen.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rec.calls[1].pos[k], q[k]) << k;
    int texts = 0;
    for (const LwRecWireDraw::Call& c : rec.calls) texts += c.primitive == LwRecWireDraw::Text;
    EXPECT_EQ(texts, 1);
    EXPECT_FALSE(rec.AnyNaN());
    // The pen is finite here, so only the radius can make AnyNaN true.
    a->circle(a->data, std::nan(""), 101);
    EXPECT_TRUE(rec.AnyNaN());

    // Radii repeated, signed zeros and a return to an earlier one, read back bit for bit.
    rec.calls.clear();
    const double radii[] = {0.3, 0.3, -0.0, 0.0, 0.0, 0.3, 0.1};
    for (double r : radii) a->circle(a->data, r, 101);
    ASSERT_EQ(rec.calls.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(rec.calls[k].radius, radii[k]) << k;
        // -0.0 == 0.0 holds, so the comparison above cannot tell the two zeros apart; the sign bit
        // does.
        EXPECT_EQ(std::signbit(rec.calls[k].radius), std::signbit(radii[k])) << k;
    }
    EXPECT_EQ(rec.Count(LwRecWireDraw::Circle), 7);
    EXPECT_FALSE(rec.AnyNaN());
}

TEST(LwEventBuilder, OrthographicViewsInTheConvention)
{
    struct Case {
        LwToolEvent ev;
        int axis;
        LwVec3 viewAxis, right, up;
    };
    const LwVec3 pos = {1, 2, 3};
    const Case cases[] = {
        {LwEventBuilder::Side(pos, 0.01), 0, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {LwEventBuilder::Top(pos, 0.01), 1, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {LwEventBuilder::Front(pos, 0.01), 2, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ev.axis, c.axis);
        EXPECT_EQ(c.ev.flags, 0);
        EXPECT_EQ(Of(c.ev.rawPos), pos);
        EXPECT_EQ(Of(c.ev.snapPos), pos);
        EXPECT_EQ(Of(c.ev.viewAxis), c.viewAxis) << c.axis;
        const LwVec3 px = Of(c.ev.pixelX), py = Of(c.ev.pixelY), vp = Of(c.ev.viewPlane);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(px[k], 0.01 * c.right[k]) << c.axis;
            // The minus means pixelY points down the screen: in the Top view, up {0, 0, 1} gives
            // {0, 0, -0.01}.
            EXPECT_EQ(py[k], -0.01 * c.up[k]) << c.axis;
            EXPECT_EQ(vp[k], -c.viewAxis[k]) << c.axis;
        }
        // Left-handed: up x right is the view axis.
        EXPECT_EQ(Cross(c.up, c.right), c.viewAxis) << c.axis;
    }
}

TEST(LwEventBuilder, PerspectiveRawPositionOnTheViewPlane)
{
    const double theta = 0.2;
    const LwVec3 eye = {1, 2, 10}, forward = {0, 0, -1}, up = {0, 1, 0};
    const LwVec3 dir = {std::sin(theta), 0, -std::cos(theta)};
    const LwToolEvent ev = LwEventBuilder::Perspective(eye, forward, up, 0.01, 500.0, dir);
    EXPECT_EQ(ev.axis, -1);
    // The expected point lies at depth 0.01 * 500 = 5 along forward, not 5 along the slanted ray:
    // x = 1 + 5 * tan(0.2) = 2.01355 and z = 10 - 5 = 5. Five units along dir would give x =
    // 1.99335 and z = 5.09967.
    EXPECT_NEAR(ev.rawPos[0], 2.0135501775, 1e-10);
    EXPECT_EQ(ev.rawPos[1], 2.0);
    EXPECT_NEAR(ev.rawPos[2], 5.0, 1e-12);
    EXPECT_EQ(Of(ev.snapPos), Of(ev.rawPos));
    // In perspective the view axis follows the ray through the point, reversed, while viewPlane
    // keeps the direction of the view itself.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ev.viewAxis[k], -dir[k]);
    EXPECT_EQ(Of(ev.viewPlane), forward);
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Of(ev.pixelX), (LwVec3{-0.01, 0, 0}));
    EXPECT_EQ(Of(ev.pixelY), (LwVec3{0, -0.01, 0}));
}

TEST(LwEventBuilder, MovementOnADragZeroOnADown)
{
    // Pins the byte layout: a field added or resized ahead of movement stops the build.
    static_assert(offsetof(LwToolEvent, movement) == 200);
    const LwToolEvent down = LwEventBuilder::Top({1, 0, 2}, 0.01);
    EXPECT_EQ(Of(down.movement), (LwVec3{0, 0, 0}));
    // Movement is the new position minus the start passed second: 1.5 - 1 = 0.5 and -1 - 2 = -3.
    // These values are exact in binary, so plain equality works.
    const LwToolEvent drag = LwEventBuilder::Dragged(LwEventBuilder::Top({1.5, 0, -1}, 0.01), {1, 0, 2});
    EXPECT_EQ(Of(drag.movement), (LwVec3{0.5, 0, -3}));
    EXPECT_EQ(Of(drag.rawPos), (LwVec3{1.5, 0, -1}));
}
