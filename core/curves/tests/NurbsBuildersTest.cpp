// Segments built from geometry: arcs, circles, ellipses, lines, weighted and fitted curves, pipes,
// rail frames, extruded clones, conversion and the arc test.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using V3 = Vec3<double>;
using Seg = NurbsSegment<double>;
using Segs = Container<BaseSegment<double>>;

// The cast is unchecked, so use it only on pieces known to be NurbsSegment. Where a piece may be
// another kind, such as the straight legs of a pipe, the tests go through the BaseSegment
// interface instead.
const Seg& N(const Segs& c, int i) { return *static_cast<const Seg*>(c[i]); }
V3 At(const BaseSegment<double>& s, double t)
{
    V3 p;
    s.CalcPnt(p, t);
    return p;
}
V3 Start(const BaseSegment<double>& s) { return At(s, s.StartT()); }
V3 End(const BaseSegment<double>& s) { return At(s, s.EndT()); }

// Every piece lies on the circle of radius r about the origin (z = 0), pieces join, and every
// point index is -1.
void ExpectOnCircle(const Segs& c, double r, double tol)
{
    // With an empty list this loop checks nothing, so the number of pieces needs an assertion of
    // its own.
    for (int i = 0; i < c.Count(); ++i) {
        const Seg& s = N(c, i);
        ASSERT_EQ(s.Count(), 3);
        EXPECT_TRUE(s.IsArc(1e-9)) << i;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(s.pnt[j], -1);
        for (int k = 0; k <= 64; ++k) {
            // Arc pieces run over the parameter range 0 to 1, so k / 64 covers each piece with
            // both ends included.
            const V3 p = At(s, k / 64.0);
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), r, tol) << i << " " << k;
            EXPECT_EQ(p.z, 0);
        }
        if (i > 0) ExpectNear3(Start(s), End(N(c, i - 1)), tol);
    }
}

TEST(ArcBuilders, ArcByRadiusAndAngle)
{
    Segs q;
    Seg::ArcCS(q, 1.0, VEC_PI / 2);
    ASSERT_EQ(q.Count(), 1);
    const Seg& s = N(q, 0);
    ExpectNear3(s.pw[0].Cartesian(), V3(1, 0, 0), 1e-15);
    // The middle control point is where the end tangents meet, at distance r / cos(half the sweep)
    // from the centre: 1 / cos(45°) = 1.414, which is (1, 1, 0).
    ExpectNear3(s.pw[1].Cartesian(), V3(1, 1, 0), 1e-15);
    ExpectNear3(s.pw[2].Cartesian(), V3(0, 1, 0), 1e-15);
    // The middle weight is the cosine of half the sweep; with it the quadratic piece is an exact
    // circular arc, not an approximation.
    EXPECT_NEAR(s.pw[1].w, std::cos(VEC_PI / 4), 1e-15);
    ExpectValues<double>(s.knot, {0, 0, 0, 1, 1, 1}, 0);

    Segs half, cw, none, full;
    Seg::ArcCS(half, 1.0, VEC_PI);
    // A piece must stay below a half turn, since at pi its end tangents are parallel and the
    // corner would be at infinity. The count is floor(|angle| / pi) + 1, so exactly pi already
    // gives two pieces.
    EXPECT_EQ(half.Count(), 2);
    Seg::ArcCS(cw, 1.0, -VEC_PI / 2);
    ASSERT_EQ(cw.Count(), 1);
    ExpectNear3(End(N(cw, 0)), V3(0, -1, 0), 1e-15);
    // A negative angle runs clockwise, so the middle of the quarter turn lies at -45°, below the x
    // axis.
    ExpectNear3(At(N(cw, 0), 0.5), V3(std::sqrt(0.5), -std::sqrt(0.5), 0), 1e-15);
    // A zero angle and a zero radius each append nothing; both calls use the same list, so one
    // count covers them.
    Seg::ArcCS(none, 1.0, 0.0);
    Seg::ArcCS(none, 0.0, 1.0);
    EXPECT_EQ(none.Count(), 0);
    // A negative radius starts on the other side.
    Segs neg;
    Seg::ArcCS(neg, -2.0, 1.0);
    ASSERT_EQ(neg.Count(), 1);
    ExpectNear3(Start(N(neg, 0)), V3(-2, 0, 0), 0);
    ExpectOnCircle(neg, 2.0, 1e-12);
    // Just below a full turn: two pieces just under pi, their corners far out but defined.
    Seg::ArcCS(full, 1.0, 2 * VEC_PI - 1e-3);
    ASSERT_EQ(full.Count(), 2);
    ExpectOnCircle(full, 1.0, 1e-12);
}

TEST(ArcBuilders, ArcByStartAndEnd)
{
    Segs circle, three, quarter, refused;
    // The first point sets the radius, here 2, and the second only a direction, so its length 5
    // does not matter. Equal directions mean a full circle rather than an empty arc, cut into four
    // quarters.
    Seg::ArcCS(circle, V3(0, 2, 0), V3(0, 5, 0));
    ASSERT_EQ(circle.Count(), 4);
    ExpectNear3(Start(N(circle, 0)), V3(0, 2, 0), 1e-15);
    ExpectNear3(End(N(circle, 3)), V3(0, 2, 0), 1e-14);
    ExpectOnCircle(circle, 2.0, 1e-12);

    // A quarter turn clockwise is three quarters counter-clockwise.
    Seg::ArcCS(three, V3(1, 0, 0), V3(0, -1, 0));
    ASSERT_EQ(three.Count(), 3);
    ExpectNear3(End(N(three, 2)), V3(0, -1, 0), 1e-15);
    ExpectNear3(End(N(three, 0)), V3(0, 1, 0), 1e-15);

    // The radius counts all three coordinates; the points lie in the plane.
    Seg::ArcCS(quarter, V3(3, 0, 4), V3(0, 1, 0));
    ASSERT_EQ(quarter.Count(), 1);
    ExpectOnCircle(quarter, 5.0, 1e-12);

    // A start at the origin gives neither radius nor direction, and a radius of 3e8 is refused as
    // well; neither call appends a piece.
    Seg::ArcCS(refused, V3(0, 0, 0), V3(1, 0, 0));
    Seg::ArcCS(refused, V3(3e8, 0, 0), V3(0, 1, 0));
    EXPECT_EQ(refused.Count(), 0);
}

// Every sample at the radius, for tiny radii and sweeps too (the corner in closed form).
TEST(ArcBuilders, SamplesLieOnTheRadius)
{
    for (double r : {1e-5, 1.0, 1e3})
        for (double a : {1e-6, -1e-6, 0.3, VEC_PI / 2, 3.0, VEC_PI, -2.0, 2 * VEC_PI, 7.0}) {
            SCOPED_TRACE(testing::Message() << r << " " << a);
            Segs c;
            Seg::ArcCS(c, r, a);
            // Sweeps beyond a full turn are not wrapped: 7.0 / pi is 2.23, so 7.0 gives three
            // pieces, as 2 * pi does, while 3.0 still fits in one.
            ASSERT_EQ(c.Count(), int(std::floor(std::fabs(a) / VEC_PI)) + 1);
            ExpectOnCircle(c, r, 1e-12);
            ExpectNear3(End(N(c, c.Count() - 1)), V3(r * std::cos(a), r * std::sin(a), 0), 1e-12);

            Segs d;
            // This form sees only the end direction and goes counter-clockwise, so a = -2.0
            // becomes a sweep of 2 * pi - 2 and a = 7.0 one of about 0.717. The pieces can thus
            // differ from those in c, and only the radius is compared.
            Seg::ArcCS(d, V3(r, 0, 0), V3(std::cos(a), std::sin(a), 0));
            ExpectOnCircle(d, r, 1e-12);
        }
}

TEST(ArcBuilders, CircleAndEllipse)
{
    Segs c, e, bad;
    Seg::CircleCS(c, 2.0);
    ASSERT_EQ(c.Count(), 4);
    // The circle starts and ends at the bottom, (0, -r, 0), not on the x axis as the arcs by angle
    // do; the tolerance 0 demands the same exact point at both ends.
    ExpectNear3(Start(N(c, 0)), V3(0, -2, 0), 0);
    ExpectNear3(End(N(c, 3)), V3(0, -2, 0), 0);
    ExpectOnCircle(c, 2.0, 1e-12);

    Seg::EllipseCS(e, 2.0, 1.0);
    ASSERT_EQ(e.Count(), 4);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k <= 8; ++k) {
            const V3 p = At(N(c, i), k / 8.0), q = At(N(e, i), k / 8.0);
            // The ellipse with half axes 2 and 1 is the circle of radius 2 with y halved, at the
            // same parameter. This holds only while both builders use the same pieces, weights and
            // start.
            ExpectNear3(q, V3(p.x, p.y / 2, 0), 1e-15);
        }
    Seg::EllipseCS(bad, 0.0, 1.0);
    Seg::EllipseCS(bad, 1.0, -1.0);
    Seg::CircleCS(bad, 0.0);
    EXPECT_EQ(bad.Count(), 0);
}

TEST(ArcBuilders, ArcFromControlPointsAndTheArcTest)
{
    Seg s;
    // The indices are set before AllocArc, which must not overwrite them with -1.
    s.pnt.Add(7, 3);
    s.pnt.Add(8, 3);
    s.pnt.Add(9, 3);
    s.AllocArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0));
    EXPECT_EQ(s.pnt[0], 7);  // indices present are kept
    EXPECT_EQ(s.pnt[2], 9);
    EXPECT_TRUE(s.IsArc(1e-12));

    VectorArray<Vec3<double>, double> pool = Points3<double>({{2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    Seg t;
    // The indices are taken in the order given, so 2, 1, 0 runs the arc backwards and starts it at
    // pool point 2, (0, 2, 0).
    t.AllocArc(pool, 2, 1, 0);
    EXPECT_EQ(t.pnt[0], 2);
    EXPECT_EQ(t.pnt[1], 1);
    EXPECT_EQ(t.pnt[2], 0);
    ExpectNear3(Start(t), V3(0, 2, 0), 0);
    EXPECT_TRUE(t.IsArc(1e-12));

    // Not arcs: unequal legs, four control points, a straight three-point segment of degree 1.
    Seg u;
    // The corner (1, 2, 0) is 2 away from the first point but sqrt(2) from the last, so no circle
    // touches both legs at these ends.
    u.AllocArc(V3(1, 0, 0), V3(1, 2, 0), V3(0, 1, 0));
    EXPECT_FALSE(u.IsArc(1e-9));
    Seg cubic(Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}}), Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}),
              nullptr);
    EXPECT_FALSE(cubic.IsArc(1e-9));
    Seg poly(Net<double>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), Knots<double>(1, {0, 0, 1, 2, 2}), nullptr);
    // Even a tolerance of 1e9 does not let this one through: the refusal comes from the kind of
    // segment, not from a measured distance.
    EXPECT_FALSE(poly.IsArc(1e9));
}

TEST(SegmentBuilders, WeightedCurves)
{
    const auto pts = Points3<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    Seg open;
    // The requested degree 3 is cut to the number of points minus one, here 1. Two points cannot
    // form a loop, so the closed flag is dropped too and a plain line results.
    open.AllocSeg(Points3<double>({{0, 0, 0}, {1, 1, 0}}), Values<double>({1, 1}), 3, true);
    EXPECT_FALSE(open.closed);
    EXPECT_EQ(open.knot.degree, 1);
    ExpectValues<double>(open.knot, {0, 0, 1, 1}, 0);

    Seg closed;
    closed.AllocSeg(pts, Values<double>({1, 2, 1}), 3, true);
    EXPECT_TRUE(closed.closed);
    EXPECT_EQ(closed.knot.degree, 2);
    // Closing repeats the first degree points at the end: 3 + 2 = 5 control points, and 5 + 2 + 1
    // = 8 knots. The knots are uniform and unclamped, and the curve runs from knot 2 to knot 5,
    // that is from 0 to 3.
    ASSERT_EQ(closed.Count(), 5);
    ExpectValues<double>(closed.knot, {-2, -1, 0, 1, 2, 3, 4, 5}, 0);
    EXPECT_EQ(closed.StartT(), 0);
    EXPECT_EQ(closed.EndT(), 3);
    EXPECT_EQ(closed.pw[3].x, closed.pw[0].x);
    // Control point 4 is the wrapped copy of point 1, so it carries that point's weight 2.
    EXPECT_EQ(closed.pw[4].w, 2);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(closed.pnt[j], -1);
    ExpectNear3(Start(closed), End(closed), 1e-15);

    Segs out;
    Seg::Curve(out, pts, Values<double>({1, 1, 1}), 2, false);
    ASSERT_EQ(out.Count(), 1);
    ExpectValues<double>(N(out, 0).knot, {0, 0, 0, 1, 1, 1}, 0);

    // Missing or non-positive weights make nothing.
    Seg none;
    none.AllocSeg(pts, Values<double>({1, 1}), 2, false);
    EXPECT_EQ(none.Count(), 0);
    none.AllocSeg(pts, Values<double>({1, 0, 1}), 2, false);
    EXPECT_EQ(none.Count(), 0);
    // The list already holds one segment; a refused curve must leave it there and append nothing,
    // hence the count stays 1.
    Seg::Curve(out, pts, Values<double>({1}), 2, false);
    EXPECT_EQ(out.Count(), 1);
}

TEST(SegmentBuilders, LinesBezierAndFits)
{
    // The line goes from the point along the direction for the length: (1, 1, 0) + 3 * (0, 1, 0) =
    // (1, 4, 0). The caller owns the result and deletes it below.
    Seg* tan = Seg::CreateTanLine(V3(1, 1, 0), V3(0, 1, 0), 3);
    ASSERT_NE(tan, nullptr);
    ExpectNear3(End(*tan), V3(1, 4, 0), 0);
    EXPECT_EQ(tan->pnt[0], -1);
    delete tan;

    // The cubic starts and ends at the rays' points; its inner control points lie on the rays.
    Seg b;
    const BRay<double> r0(V3(0, 0, 0), V3(1, 0, 0)), r1(V3(3, 0, 0), V3(0, 1, 0));
    b.AllocIsoBezier(r0, V3(1, 1, 0), V3(2, 1, 0), r1);
    ASSERT_EQ(b.Count(), 4);
    ExpectValues<double>(b.knot, {0, 0, 0, 0, 1, 1, 1, 1}, 0);
    ExpectNear3(Start(b), V3(0, 0, 0), 1e-14);
    ExpectNear3(End(b), V3(3, 0, 0), 1e-14);
    // The first ray runs along y = 0 and the second along x = 3, so each inner control point needs
    // only one coordinate checked to show that it lies on its ray.
    EXPECT_NEAR(b.pw[1].Cartesian().y, 0, 1e-14);
    EXPECT_NEAR(b.pw[2].Cartesian().x, 3, 1e-14);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(b.pnt[j], -1);

    auto pts = Points3<double>({{0, 0, 0}, {1, 2, 0}, {2, 1, 1}, {3, 3, 0}, {4, 0, 0}});
    Seg a;
    DynamicArray<double> params;
    // Degree 2 with four control points for five data points: the curve meets the end points but
    // need not pass through those between. One parameter is still given for each data point.
    a.AllocAprox(params, pts, 2, 4);
    ASSERT_EQ(a.Count(), 4);
    EXPECT_EQ(params.m_count, 5);
    ExpectNear3(Start(a), V3(0, 0, 0), 1e-14);
    ExpectNear3(End(a), V3(4, 0, 0), 1e-14);
    EXPECT_TRUE(a.box.set);

    Seg in;
    // Interpolation uses as many control points as data points. It also refills params, and the
    // loop below needs these values, because only at them does the curve pass through the data.
    in.AllocInterp(params, pts, 3, false);
    ASSERT_EQ(in.Count(), 5);
    for (int k = 0; k < 5; ++k) ExpectNear3(At(in, params[k]), pts[k], 1e-12);
    Seg loop;
    loop.AllocInterp(params, pts, 3, true);
    EXPECT_TRUE(loop.closed);
    ExpectNear3(Start(loop), End(loop), 1e-12);
    for (int j = 0; j < loop.Count(); ++j) EXPECT_EQ(loop.pnt[j], -1);

    Seg few;
    // A single point is too little for either fit, and the segment stays empty.
    auto one = Points3<double>({{1, 1, 1}});
    few.AllocInterp(params, one, 3, false);
    few.AllocAprox(params, one, 3, 2);
    EXPECT_EQ(few.Count(), 0);
}

TEST(PipeBuilder, RoundsCornersAndCollapsesLegs)
{
    Segs out;
    // The end radii of 5 have no effect on an open path, as there is no corner to round. At the
    // right angle the trim is r * tan(45°) = 1, so the first line stops at (9, 0, 0) and the
    // fillet is centred on (9, 1, 0).
    Seg::Pipe(out, Points3<double>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), Values<double>({5, 1, 5}), false, 1e-6);
    ASSERT_EQ(out.Count(), 3);
    ExpectNear3(Start(*out[0]), V3(0, 0, 0), 1e-14);
    ExpectNear3(End(*out[0]), V3(9, 0, 0), 1e-14);
    const Seg& arc = N(out, 1);
    ASSERT_EQ(arc.Count(), 3);
    ExpectNear3(arc.pw[1].Cartesian(), V3(10, 0, 0), 1e-14);
    ExpectNear3(End(arc), V3(10, 1, 0), 1e-14);
    EXPECT_TRUE(arc.IsArc(1e-9));
    for (int k = 0; k <= 16; ++k) {
        const V3 p = At(arc, k / 16.0);
        EXPECT_NEAR(std::hypot(p.x - 9, p.y - 1), 1, 1e-12);
    }
    ExpectNear3(Start(*out[2]), V3(10, 1, 0), 1e-14);
    ExpectNear3(End(*out[2]), V3(10, 10, 0), 1e-14);

    // Trims longer than the leg: the leg collapses to one point and gives no line.
    Segs big;
    // Each right-angled corner wants a trim of 1.5, together 3 on a middle leg of length 2. The
    // two trims meet at its midpoint (2, 1, 0), so the middle line disappears and four pieces
    // remain instead of five.
    Seg::Pipe(big, Points3<double>({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}}), Values<double>({0, 1.5, 1.5, 0}),
              false, 1e-6);
    ASSERT_EQ(big.Count(), 4);  // line, arc, arc, line
    EXPECT_EQ(big[1]->Count(), 3);
    EXPECT_EQ(big[2]->Count(), 3);
    ExpectNear3(End(*big[1]), V3(2, 1, 0), 1e-14);
    ExpectNear3(Start(*big[2]), V3(2, 1, 0), 1e-14);

    // A path doubling back, and a zero-length leg: no fillet, nothing infinite.
    Segs back;
    // At (5, 0, 0) the path turns by 180°, where the trim r * tan(90°) has no finite value, and
    // the repeated point has no direction. Sampling every piece catches an infinity or NaN that
    // would slip out of either case.
    Seg::Pipe(back, Points3<double>({{0, 0, 0}, {5, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 3, 0}}),
              Values<double>({1, 1, 1, 1, 1}), false, 1e-6);
    for (int i = 0; i < back.Count(); ++i)
        for (int k = 0; k <= 4; ++k) {
            const V3 p = At(*back[i], back[i]->StartT() + (back[i]->EndT() - back[i]->StartT()) * k / 4);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        }
    ExpectNear3(End(*back[0]), V3(5, 0, 0), 1e-14);

    // A closed square: four lines and four fillets.
    Segs sq;
    // On a closed path point 0 is a corner too. The first line therefore starts at (1, 0, 0), past
    // the trimmed corner, and the last fillet comes back to that point.
    Seg::Pipe(sq, Points3<double>({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}), Values<double>({1, 1, 1, 1}), true,
              1e-6);
    ASSERT_EQ(sq.Count(), 8);
    ExpectNear3(Start(*sq[0]), V3(1, 0, 0), 1e-14);
    ExpectNear3(End(*sq[7]), V3(1, 0, 0), 1e-14);
}

TEST(RailBuilder, FramesAlongThePath)
{
    Segs path;
    path.Move(new Seg(V3(0, 0, 0), V3(5, 0, 0)), 2);
    path.Move(new Seg(V3(5, 0, 0), V3(5, 5, 0)), 2);
    Container<DynamicArray<CSys<double>>> frames;
    // The division count 4 has no effect on straight legs: each gets one frame at its start and
    // one at its end.
    Seg::CreateRail(frames, path, 4, nullptr, false, 0);
    ASSERT_EQ(frames.Count(), 2);
    ASSERT_EQ(frames[0]->m_count, 2);
    ASSERT_EQ(frames[1]->m_count, 2);
    // Along x the x axis fails as hint; the y axis is taken.
    const CSys<double>& f0 = frames[0]->m_array[0];
    // K points against the direction of travel, so a path along +x gives (-1, 0, 0).
    ExpectNear3(f0.K, V3(-1, 0, 0), 1e-15);
    ExpectNear3(f0.J, V3(0, 1, 0), 1e-15);
    ExpectNear3(f0.origin, V3(0, 0, 0), 0);
    // The corner frames share the mitre axes; the last frame is turned onto the second leg.
    const CSys<double>& a = frames[0]->m_array[1];
    const CSys<double>& b = frames[1]->m_array[0];
    ExpectNear3(a.K, b.K, 1e-15);
    ExpectNear3(a.I, b.I, 1e-15);
    // The axis in the mitre plane is stretched by 1 / cos(45°) = sqrt(2) so that a profile keeps
    // its width through the corner. Corner frames are therefore not orthonormal, and code using
    // them must not assume unit axes.
    EXPECT_NEAR(a.K.Length(), std::sqrt(2.0), 1e-12);
    ExpectNear3(frames[1]->m_array[1].K, V3(0, -1, 0), 1e-12);
    EXPECT_NEAR(frames[1]->m_array[1].I.Dot(V3(0, -1, 0)), 0, 1e-12);

    // A curved segment is cut into the given number of parts per iso interval; an up vector is
    // used as the hint.
    Segs curve;
    curve.Move(new Seg(Net<double>({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr),
               1);
    Container<DynamicArray<CSys<double>>> cf;
    const V3 up(0, 0, 1);
    Seg::CreateRail(cf, curve, 4, &up, false, 0);
    ASSERT_EQ(cf.Count(), 1);
    // Three control points give three iso parameters, hence two intervals; at four parts each that
    // is 2 * 4 + 1 = 9 frames.
    EXPECT_EQ(cf[0]->m_count, 9);
    // The curve lies in z = 0, so the up vector is perpendicular to its tangent everywhere and
    // must come back unchanged as J.
    for (int i = 0; i < cf[0]->m_count; ++i) ExpectNear3(cf[0]->m_array[i].J, V3(0, 0, 1), 1e-9);

    // Turning back: the joint keeps its frames unmitred.
    Segs back;
    back.Move(new Seg(V3(0, 0, 0), V3(5, 0, 0)), 2);
    back.Move(new Seg(V3(5, 0, 0), V3(1, 0, 0)), 2);
    Container<DynamicArray<CSys<double>>> bf;
    Seg::CreateRail(bf, back, 1, nullptr, false, 0);
    ASSERT_EQ(bf.Count(), 2);
    // Opposite directions would need an infinite mitre stretch, so K keeps length 1 on both sides
    // of the joint.
    EXPECT_NEAR(bf[0]->m_array[1].K.Length(), 1, 1e-12);
    EXPECT_NEAR(bf[1]->m_array[0].K.Length(), 1, 1e-12);
}

TEST(SegmentBuilders, ExtrudedCloneAndConversion)
{
    DynamicArray<int> idx;
    for (int j = 0; j < 4; ++j) idx.Add(j, 4);
    Seg s(Net<double>({{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 0}}), Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), &idx);
    DynamicArray<BRay<double>> rays;
    // One ray per control point, starting at it and pointing along z; CloneExtrude pairs them by
    // index.
    for (int j = 0; j < 4; ++j) rays.Add(BRay<double>(s.pw[j].Cartesian(), V3(0, 0, 1)), 4);
    BaseSegment<double>* e = s.CloneExtrude(rays, 2);
    ASSERT_NE(e, nullptr);
    // The extruded points belong to no pool, so the clone must not inherit the indices 0 to 3 of
    // its source.
    for (int j = 0; j < 4; ++j) EXPECT_EQ((*e)[j], -1);
    // The clone passes, at the iso parameters, through the control points moved along their rays.
    DynamicArray<double> ts;
    s.CalcIsoT(ts, false);
    ASSERT_EQ(ts.m_count, 4);
    for (int k = 0; k < 4; ++k) {
        const V3 p = s.pw[k].Cartesian();
        // For k = 1 the target is (1, 2, 2), the control point raised by 2. The source curve does
        // not pass through its inner control points, so the clone is a new fit and not the source
        // shifted, which explains the looser tolerance.
        ExpectNear3(At(*e, ts[k]), V3(p.x, p.y, 2), 1e-6);
    }
    delete e;
    // A control point without a ray gives no clone.
    rays.m_count = 3;
    EXPECT_EQ(s.CloneExtrude(rays, 2), nullptr);

    LineSegment<double> l(V3(1, 2, 3), V3(4, 5, 6), -1);
    l.pnt[0] = 11;
    l.pnt[1] = 12;
    l.id = 5;
    // Converting a line gives a degree 1 segment and carries over the pool indices and the id, so
    // the copy can take the line's place in a chain.
    Seg* c = Seg::CloneNSeg(l);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->knot.degree, 1);
    ExpectValues<double>(c->knot, {0, 0, 1, 1}, 0);
    EXPECT_EQ(c->pnt[0], 11);
    EXPECT_EQ(c->pnt[1], 12);
    EXPECT_EQ(c->id, 5);
    ExpectNear3(End(*c), V3(4, 5, 6), 0);
    delete c;
    Seg* d = Seg::CloneNSeg(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Count(), 4);
    EXPECT_EQ(d->pnt[3], 3);
    // A segment that is already of this type is copied as it is; tolerance 0 asks for the
    // identical point.
    ExpectNear3(At(*d, 0.3), At(s, 0.3), 0);
    delete d;
}

// A closed clone moves each control point at its own iso parameter (control point 0 as its
// wrapped copy): the rounds converge onto the rays' targets.
TEST(SegmentBuilders, ClosedExtrudedClone)
{
    const int n = 12;
    VectorArray<Vec3<double>, double> pts;
    DynamicArray<BRay<double>> rays;
    DynamicArray<double> w;
    for (int j = 0; j < n; ++j) {
        const double a = VEC_2PI * j / n;
        pts.Add(V3(std::cos(a), std::sin(a), 0), n);
        // The direction leans outwards and alternates up and down, so a ray matched to the wrong
        // control point would miss its target by far more than the tolerance.
        rays.Add(BRay<double>(pts[j], V3(std::cos(a), std::sin(a), j % 2 ? 1.0 : -1.0)), n);
        // Every third weight is 2, which makes the curve rational and the clone has to cope with
        // uneven weights.
        w.Add(j % 3 ? 1.0 : 2.0, n);
    }
    Seg s;
    s.AllocSeg(pts, w, 3, true);
    ASSERT_TRUE(s.closed);
    // Degree 3 appends three wrapped copies, 15 control points in all; j % n gives a copy the
    // index of its original, so 12, 13 and 14 become 0, 1 and 2.
    for (int j = 0; j < s.Count(); ++j) s.pnt[j] = j % n;
    BaseSegment<double>* e = s.CloneExtrude(rays, 0.5);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->closed);
    DynamicArray<IdxItem<double>> items;
    s.knot.CalcIsoIdxT(items, true, false);
    ASSERT_EQ(items.m_count, n);
    for (int k = 0; k < n; ++k) {
        const BRay<double>& r = rays[k];
        // The step is 0.5 times the direction as the ray holds it, with no normalising here.
        ExpectNear3(At(*e, items[k].value), r.origin + r.direction * 0.5, 1e-12);
    }
    const Seg& ce = *static_cast<const Seg*>(e);
    // The three wrapped control points must equal the first three exactly, or the clone would no
    // longer close smoothly.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(ce.pw[n + j].x, ce.pw[j].x);
    delete e;
}

template <class T>
class BuildersBothPrecisions : public ::testing::Test {
};
// The suite repeats for each scalar type in Precisions, with tolerances taken from Tol<T> since a
// fixed 1e-12 would be too strict for a coarser type.
TYPED_TEST_SUITE(BuildersBothPrecisions, Precisions);

TYPED_TEST(BuildersBothPrecisions, ArcsCirclesAndPipes)
{
    using T = TypeParam;
    Container<BaseSegment<T>> c;
    NurbsSegment<T>::CircleCS(c, T(2));
    NurbsSegment<T>::ArcCS(c, T(1.5), T(3));
    // The builders append, so all three results share one list. From (0, 3, 0) to the direction
    // (-1, 0, 0) is a quarter turn of radius 3, one piece, as is the sweep of 3 radians, which
    // stays below pi.
    NurbsSegment<T>::ArcCS(c, Vec3<T>(0, 3, 0), Vec3<T>(-1, 0, 0));
    ASSERT_EQ(c.Count(), 4 + 1 + 1);
    const double radii[] = {2, 2, 2, 2, 1.5, 3};
    for (int i = 0; i < c.Count(); ++i) {
        EXPECT_TRUE(c[i]->IsArc(T(Tol<T>(4)))) << i;
        for (int k = 0; k <= 16; ++k) {
            Vec3<T> p;
            c[i]->CalcPnt(p, T(k) / T(16));
            EXPECT_NEAR(std::sqrt(double(p.x) * p.x + double(p.y) * p.y), radii[i], Tol<T>(4)) << i;
        }
    }
    Container<BaseSegment<T>> pipe;
    NurbsSegment<T>::Pipe(pipe, Points3<T>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), Values<T>({0, 1, 0}), false, T(1e-4));
    ASSERT_EQ(pipe.Count(), 3);
    Vec3<T> e;
    pipe[1]->CalcPnt(e, pipe[1]->EndT());
    ExpectNear3(e, Vec3<double>(10, 1, 0), Tol<T>(10));
}

}  // namespace
