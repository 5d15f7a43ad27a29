#include "core/mesh/geometry_common.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/curves/BaseSegment2.h"
#include "core/mesh/tests/MeshTestUtil.h"

using mesh_test::Ints;
using mesh_test::Pts2;
using mesh_test::Vec;

TEST(GeometryCommon, AxisTables)
{
    const int x[6] = {2, 0, 0, 2, 0, 0}, y[6] = {1, 2, 1, 1, 2, 1}, z[6] = {0, 1, 2, 0, 1, 2};
    for (int a = 0; a < 6; ++a) {
        EXPECT_EQ(xaxis[a], x[a]);
        EXPECT_EQ(yaxis[a], y[a]);
        EXPECT_EQ(zaxis[a], z[a]);
    }
}

TEST(GeometryCommon, CalcAcwOrient2D)
{
    const auto sq = Pts2({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(CalcAcwOrient2D(sq));
    EXPECT_FALSE(CalcAcwOrient2D(Pts2({{0, 1}, {1, 1}, {1, 0}, {0, 0}})));
    EXPECT_TRUE(CalcAcwOrient2D(Pts2({{0, 0}, {1, 0}})));
    // The chain form reads the points through the chain and has no small-count shortcut.
    EXPECT_TRUE(CalcAcwOrient2D(sq, Ints({0, 1, 2, 3})));
    EXPECT_FALSE(CalcAcwOrient2D(sq, Ints({3, 2, 1, 0})));
    EXPECT_FALSE(CalcAcwOrient2D(sq, DynamicArray<int>()));
    // A repeated point (zero-length edge) adds no turn.
    EXPECT_TRUE(CalcAcwOrient2D(Pts2({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}})));
    EXPECT_TRUE(CalcAcwOrient2D(Pts2<float>({{0, 0}, {1, 0}, {1, 1}, {0, 1}})));
    EXPECT_FALSE(CalcAcwOrient2D(Pts2<float>({{0, 1}, {1, 1}, {1, 0}, {0, 0}})));
}

TEST(GeometryCommon, PolygonNormal)
{
    VectorArray<Vec3<double>, double> p;
    p.Add({0, 0, 0}, 4);
    p.Add({1, 0, 0}, 4);
    p.Add({1, 1, 0}, 4);
    p.Add({0, 1, 0}, 4);
    p.Add({2, 0, 0}, 4);
    Vec3<double> n(7, 7, 7);
    ASSERT_TRUE(CalculatePolNormTempl(p[0], p[1], p[3], n));
    EXPECT_EQ(n, Vec3<double>(0, 0, 1));
    n = Vec3<double>(7, 7, 7);
    EXPECT_FALSE(CalculatePolNormTempl(p[0], p[1], p[4], n));
    EXPECT_EQ(n, Vec3<double>(7, 7, 7));
    // Chain form: entries 0, 1 and the last; an anticlockwise loop with a convex first corner.
    ASSERT_TRUE(CalculatePolNormTempl(p, Ints({0, 1, 2, 3}), n));
    EXPECT_EQ(n, Vec3<double>(0, 0, 1));
    EXPECT_FALSE(CalculatePolNormTempl(p, Ints({0, 1}), n));
    EXPECT_EQ(n, Vec3<double>(0, 0, 0));
}

TEST(GeometryCommon, FlipPolNorm)
{
    struct Case {
        std::vector<int> in, out;
    } cases[] = {
        {{0, 1, 2, 3, 4}, {0, 4, 3, 2, 1}},
        {{0, 1, 2, 3}, {0, 3, 2, 1}},
        {{0, 1, 2}, {0, 2, 1}},
        {{0, 1}, {0, 1}},
        {{5}, {5}},
    };
    for (const Case& c : cases) {
        DynamicArray<int> a;
        for (int x : c.in) a.Add(x, 8);
        FlipPolNorm(a);
        EXPECT_EQ(Vec(a), c.out);
    }
    DynamicArray<double> d;
    for (int k = 0; k < 5; ++k) d.Add(k, 8);
    FlipPolNorm(d);
    EXPECT_EQ(d[1], 4.0);
    EXPECT_EQ(d[4], 1.0);
}

TEST(GeometryCommon, AlignPolNorm)
{
    VectorArray<Vec3<double>, double> p;
    for (Vec3<double> v : {Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(2, 0, 0), Vec3<double>(2, 1, 0),
                           Vec3<double>(0, 1, 0)})
        p.Add(v, 8);
    // Corner 0 of 1, 2, 3, 4, 0 ... is straight; the chain rotates until a corner works.
    DynamicArray<int> c = Ints({1, 2, 3, 4, 0});
    int shift = 0;
    EXPECT_FALSE(_AlignPolNorm(shift, p, c, Vec3<double>(0, 0, 1)));
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(Vec(c), (std::vector<int>{0, 1, 2, 3, 4}));
    // Against the opposite axis the chain is flipped.
    EXPECT_TRUE(_AlignPolNorm(shift, p, c, Vec3<double>(0, 0, -1)));
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(Vec(c), (std::vector<int>{0, 4, 3, 2, 1}));
    // No corner yields a normal: shift -1, the chain back at its start.
    DynamicArray<int> line = Ints({0, 1, 2});
    EXPECT_FALSE(_AlignPolNorm(shift, p, line, Vec3<double>(0, 0, 1)));
    EXPECT_EQ(shift, -1);
    EXPECT_EQ(Vec(line), (std::vector<int>{0, 1, 2}));
}

TEST(GeometryCommon, LinePlaneInPlaneKeepsOutput)
{
    Vec3<double> out(3, 4, 5);
    const double t = intersectLinePlaneNorm(out, Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(0, 0, 0),
                                            Vec3<double>(0, 0, 1));
    EXPECT_EQ(t, -1.7976931348623157e308);
    EXPECT_EQ(out, Vec3<double>(3, 4, 5));
    EXPECT_EQ(intersectLinePlaneNorm(out, Vec3<double>(0, 0, 2), Vec3<double>(0, 0, -1), Vec3<double>(0, 0, 0),
                                     Vec3<double>(0, 0, 1)),
              2.0);
    EXPECT_EQ(out, Vec3<double>(0, 0, 0));
}

TEST(GeometryCommon, DistancesAndAngles)
{
    const Vec3<double> a(0, 0, 0), b(2, 0, 0);
    EXPECT_DOUBLE_EQ(DistPntEdg(Vec3<double>(1, 1, 0), a, b), 1.0);
    EXPECT_DOUBLE_EQ(DistPntEdg(Vec3<double>(-3, 4, 0), a, b), 5.0);
    EXPECT_DOUBLE_EQ(DistPntEdg(Vec3<double>(5, 4, 0), a, b), 5.0);
    EXPECT_DOUBLE_EQ(DistPntEdg(Vec3<double>(0, 3, 0), a, a), 3.0);
    // Axis 1 measures in the X-Z plane: y does not count.
    EXPECT_DOUBLE_EQ(DistPntEdgAxis(Vec3<double>(1, 9, 1), a, b, 1), 1.0);
    EXPECT_DOUBLE_EQ(projectionPntToLineParam2D({3, 1}, {0, 0}, {2, 0}), 1.5);
    EXPECT_DOUBLE_EQ(projectionPntToEdgeParam2D({3, 1}, {0, 0}, {2, 0}), 1.0);
    EXPECT_EQ(projectionPntToLineParam2D({3, 1}, {1, 1}, {1, 1}), 0.0);
    EXPECT_EQ(angle2VectorAxis(Vec3<double>(1, 0, 0), Vec3<double>(0, 0, 1), 1), std::acos(0.0));
    EXPECT_EQ(angle2VectorAxis(Vec3<double>(0, 1, 0), Vec3<double>(1, 0, 0), 1), -1.0);
    EXPECT_DOUBLE_EQ(angle3pnt2D({1, 0}, {0, 0}, {0, 1}), VEC_PI / 2);
    // Anticlockwise turn a->b to b->c: left turn pi/2, right turn 3pi/2.
    EXPECT_DOUBLE_EQ(angle3pntACWportAxis(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0), 2),
                     VEC_PI / 2);
    EXPECT_DOUBLE_EQ(angle3pntACWportAxis(Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, -1, 0), 2),
                     3 * VEC_PI / 2);
}

TEST(GeometryCommon, CheckAcwArrays)
{
    // Three points: only the turn at the middle point counts.
    const Vec3<double> left[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const Vec3<double> right[3] = {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}};
    EXPECT_EQ(checkACWarray2D(left, 3), 1.0);
    EXPECT_EQ(checkACWarray2D(right, 3), -1.0);
    EXPECT_EQ(checkACWarray2D(left, 2), -1.0);
    int idx[3] = {2, 1, 0};
    EXPECT_EQ(checkACWarray2DI(left, idx, 3), -1.0);
    // Axis 1 maps (X, Z): in the X-Z plane the same points turn the other way when written with z.
    const Vec3<double> xz[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    EXPECT_EQ(checkACWarrayportAxis(xz, 3, 1), 1.0);
    int id3[3] = {0, 1, 2};
    EXPECT_EQ(checkACWarrayportAxisI(xz, id3, 3, 1), 1.0);
    // A clockwise polyline with a repeated point stays clockwise (no zero-length turn enters the sum).
    const Vec3<double> rep[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, -1, 0}};
    EXPECT_EQ(checkACWarray2D(rep, 4), -1.0);
}

TEST(GeometryCommon, Quantize)
{
    Vec3<double> p(2.5, 0, 0);
    quantizePntDist(p, Vec3<double>(0, 0, 0), 1.0);
    EXPECT_EQ(p, Vec3<double>(3, 0, 0));
    p = Vec3<double>(0, 2.4, 0);
    quantizePntDist(p, Vec3<double>(0, 0, 0), 1.0);
    EXPECT_EQ(p, Vec3<double>(0, 2, 0));
    p = Vec3<double>(1, 2, 3);
    quantizePntDist(p, Vec3<double>(1, 2, 3), 1.0);
    EXPECT_EQ(p, Vec3<double>(1, 2, 3));
    // Steps that snap nothing leave p (an infinite step made it NaN).
    for (double step : {0.0, 1e-10, std::numeric_limits<double>::infinity()}) {
        p = Vec3<double>(0, 2.4, 0);
        quantizePntDist(p, Vec3<double>(0, 0, 0), step);
        EXPECT_EQ(p, Vec3<double>(0, 2.4, 0)) << step;
    }
    Vec3<double> out(9, 9, 9);
    quantizeToCross(out, Vec3<double>(1, 1, 1), Vec3<double>(5, 0, 7), 2);
    EXPECT_EQ(out, Vec3<double>(2, 0, 7));
}

TEST(GeometryCommon, SegmentTests)
{
    // Shared end point: closed edges touch, open edges do not.
    EXPECT_TRUE(intersectClosedEdges({0, 0}, {1, 0}, {1, 0}, {1, 1}));
    EXPECT_FALSE(intersectOpenEdges({0, 0}, {1, 0}, {1, 0}, {1, 1}));
    EXPECT_TRUE(intersectOpenEdges({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(IntersectOpenEdges<float>({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    // Within 1e-4 past an end still touches for the closed test.
    EXPECT_TRUE(intersectClosedEdges({0, 0}, {1, 0}, {1.00005, -1}, {1.00005, 1}));
    EXPECT_FALSE(intersectClosedEdges({0, 0}, {1, 0}, {1.001, -1}, {1.001, 1}));
    // Parallel segments never cross.
    EXPECT_FALSE(intersectClosedEdges({0, 0}, {1, 0}, {0, 0}, {1, 0}));
    const auto sq = Pts2({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const int idx[4] = {0, 1, 2, 3};
    EXPECT_TRUE(isConectionEdgePoly2D({1, 1}, {3, 1}, sq.m_array, idx, 4));
    EXPECT_FALSE(isConectionEdgePoly2D({1, 1}, {1.5, 1}, sq.m_array, idx, 4));
    EXPECT_EQ(intersectEdgePoly2D({1, 1}, {3, 1.2}, sq.m_array, idx, 4), 1);
    EXPECT_EQ(intersectEdgePoly2D({-1, 1}, {3, 1.2}, sq.m_array, idx, 4), 2);
    // Parallel is a matter of the angle, not of the segments' size: crossing segments of 2^-20 still
    // cross, and segments at a sine of 1e-11 are parallel at 2^20 too.
    for (int e : {-20, 0, 20}) {
        const double f = std::ldexp(1.0, e);
        EXPECT_TRUE(intersectOpenEdges(Vec2<double>(0, 0) * f, Vec2<double>(2, 2) * f, Vec2<double>(0, 2) * f,
                                       Vec2<double>(2, 0) * f))
            << e;
        EXPECT_FALSE(intersectClosedEdges(Vec2<double>(0, 0) * f, Vec2<double>(1, 0) * f, Vec2<double>(0, 0) * f,
                                          Vec2<double>(1, 1e-11) * f))
            << e;
    }
}

// A probe through vertex 0, where the last edge and edge 0 meet, is one crossing.
TEST(GeometryCommon, ProbeThroughVertexZero)
{
    const auto q = Pts2({{2, 1}, {-1, 3}, {-1, -2}, {4, -2}});
    const int idx[4] = {0, 1, 2, 3};
    const Vec2<double> p(0, 1 - 1 / VEC_PI);  // its probe (8, p.y + 4/pi) runs through (2, 1)
    EXPECT_EQ(intersectEdgePoly2D(p, {8, p.y + 4 / VEC_PI}, q.m_array, idx, 4), 1);
    EXPECT_TRUE(isPntInsidePoly2D(p, q.m_array, idx, 4));
    EXPECT_EQ(q.IntersectPntInPol(p, 1e-20) & 1, 1);
    // The same loop started elsewhere: the corner is shared by two middle edges.
    const int rot[4] = {1, 2, 3, 0};
    EXPECT_TRUE(isPntInsidePoly2D(p, q.m_array, rot, 4));
}

// With every x at most 0 the probe is slanted all the same, so it never runs along an edge.
TEST(GeometryCommon, ProbeWhenLargestXIsZero)
{
    const auto q = Pts2({{-4, 0}, {0, 0}, {0, 1}, {-1, 1}, {-1, 2}, {-4, 2}});
    const int idx[6] = {0, 1, 2, 3, 4, 5};
    for (Vec2<double> p : {Vec2<double>(-2, 1), Vec2<double>(-0.5, 0.5), Vec2<double>(-3, 0), Vec2<double>(-2, 2)}) {
        const bool ref = (q.IntersectPntInPol(p, 1e-20) & 1) == 1;
        if (p.y == 0 || p.y == 2) continue;  // on the boundary
        EXPECT_EQ(isPntInsidePoly2D(p, q.m_array, idx, 6), ref) << p.x << " " << p.y;
    }
    EXPECT_FALSE(isPntInsidePoly2D({-0.5, 1.5}, q.m_array, idx, 6));  // beside the step
    EXPECT_EQ(q.IntersectPntInPol({-0.5, 1.5}, 1e-20) & 1, 0);
}

TEST(GeometryCommon, PointInPolygonCornersAndNesting)
{
    const auto pts = Pts2({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {3, 3}, {5, 3}, {5, 5}});
    const int a[4] = {0, 1, 2, 3}, b[4] = {4, 5, 6, 7}, c[3] = {8, 9, 10};
    EXPECT_TRUE(isPntInsidePoly2D({2, 2.5}, pts.m_array, a, 4));
    EXPECT_FALSE(isPntInsidePoly2D({4, 4}, pts.m_array, a, 4));  // a corner
    EXPECT_FALSE(isPntInsidePoly2D({5, 1}, pts.m_array, a, 4));
    EXPECT_EQ(whichPolyInsidePoly2D(pts.m_array, b, a, 4, 4), 0);
    EXPECT_EQ(whichPolyInsidePoly2D(pts.m_array, a, b, 4, 4), 1);
    EXPECT_EQ(whichPolyInsidePoly2D(pts.m_array, c, a, 3, 4), 2);
}

TEST(GeometryCommon, NearestPoints)
{
    const auto pts = Pts2({{0, 0}, {3, 0}, {1, 0}, {1, 0}});
    EXPECT_EQ(CalculateNearestPnt2D(pts, Vec2<double>(1.2, 0)), 2);  // the first of equals
    VectorArray<Vec3<double>, double> p3;
    for (Vec3<double> v : {Vec3<double>(0, 0, 0), Vec3<double>(5, 0, 0), Vec3<double>(9, 0, 0)}) p3.Add(v, 4);
    EXPECT_EQ(CalculateNearestPnt3D(p3, Ints({2, 0, 1}), Vec3<double>(4, 0, 0)), 2);  // a chain position
    DynamicArray<PntT<double>> order;
    SortNearestPnt2D(order, pts, Vec2<double>(2.9, 0));
    ASSERT_EQ(order.m_count, 4);
    EXPECT_EQ(order[0].idx, 1);
    EXPECT_EQ(order[3].idx, 0);
    EXPECT_DOUBLE_EQ(order[3].dist, 2.9);
}

TEST(GeometryCommon, FixPolygonCrack)
{
    struct Case {
        std::vector<int> in, out;
        int result;
        std::vector<int> removed;
    } cases[] = {
        {{5, 5, 7, 8}, {5, 7, 8}, 1, {0}},
        {{1, 2, 3, 2, 4}, {1, 2, 4}, 1, {2, 1}},
        {{9, 1, 2, 3, 2, 1, 8}, {9, 1, 8}, 1, {4, 3, 2, 1}},  // a spike widened one step
        {{1, 2, 3, 3, 2, 4}, {1, 2, 4}, 2, {2, 2, 1}},        // repeat, then the spike it hid
        {{1, 2, 1}, {}, 1, {2, 0, 0}},                        // last equals first; two left: emptied
        {{1, 2, 3, 2}, {}, 2, {3, 2, 1, 0}},                  // out and back both ways: nothing left
        {{7, 7}, {7, 7}, 0, {}},                              // under 3 entries: untouched
    };
    for (const Case& c : cases) {
        DynamicArray<int> a, removed;
        for (int x : c.in) a.Add(x, 8);
        EXPECT_EQ(FixPolygonCrack(&removed, a), c.result);
        EXPECT_EQ(Vec(a), c.out);
        EXPECT_EQ(Vec(removed), c.removed);
    }
    DynamicArray<int> a = Ints({1, 2, 3, 2, 4});
    EXPECT_EQ(FixPolygonCrack<int>(nullptr, a), 1);
}

TEST(GeometryCommon, FixPolygonCrackAngle)
{
    VectorArray<Vec3<double>, double> p;
    for (Vec3<double> v : {Vec3<double>(0, 0, 0), Vec3<double>(4, 0, 0), Vec3<double>(4, 4, 0), Vec3<double>(2, 4, 0),
                           Vec3<double>(2, 6, 0), Vec3<double>(2, 4.5, 0), Vec3<double>(0, 4, 0)})
        p.Add(v, 8);
    // 3 -> 4 -> 5 goes up and back down the line x = 2: corner 4 and its previous entry go.
    DynamicArray<int> c = Ints({0, 1, 2, 3, 4, 5, 6}), removed;
    FixPolygonCrack_angle(removed, p, c, 1e-6);
    EXPECT_EQ(Vec(c), (std::vector<int>{0, 1, 2, 5, 6}));
    EXPECT_EQ(Vec(removed), (std::vector<int>{4, 3}));
    // A repeated point is no spike.
    DynamicArray<int> r = Ints({0, 1, 1, 2}), rem2;
    FixPolygonCrack_angle(rem2, p, r, 1e-6);
    EXPECT_EQ(Vec(r), (std::vector<int>{0, 1, 1, 2}));
}

TEST(GeometryCommon, IndexUtilities)
{
    DynamicArray<int> a = Ints({0, 1, 2, 3, 4, 5});
    a.m_array = DeleteArrayInterval(a.m_array, a.m_count, 4, 1);
    EXPECT_EQ(Vec(a), (std::vector<int>{2, 3}));
    DynamicArray<int> b = Ints({0, 1, 2, 3, 4, 5});
    b.m_array = DeleteArrayInterval(b.m_array, b.m_count, 1, 3);
    EXPECT_EQ(Vec(b), (std::vector<int>{0, 4, 5}));

    DynamicArray<int> c = Ints({7, 8});
    const int src[3] = {1, 2, 3};
    c.m_array = addArrayToArray(c.m_array, c.m_count, c.m_capacity, src, 3, 100);
    EXPECT_EQ(Vec(c), (std::vector<int>{7, 8, 1, 2, 3}));
    EXPECT_EQ(c.m_capacity, 8);  // the list's own spare room; no step growth

    DynamicArray<int> d;
    const int ring[5] = {10, 11, 12, 13, 14};
    const int n = 5;
    d.m_array = getIntervalFromArray(d.m_array, d.m_count, d.m_capacity, ring, n, 3, 1);
    EXPECT_EQ(Vec(d), (std::vector<int>{13, 14, 10, 11}));
    d.m_array = getIntervalFromArray(d.m_array, d.m_count, d.m_capacity, ring, n, 1, 2);
    EXPECT_EQ(Vec(d), (std::vector<int>{13, 14, 10, 11, 11, 12}));

    DynamicArray<int> e = Ints({5, 6, 7});
    const int order[4] = {2, 2, 0, 1};
    e.m_array = repositionArray(e.m_array, e.m_count, e.m_capacity, order, 4);
    EXPECT_EQ(Vec(e), (std::vector<int>{7, 7, 5, 6}));
    EXPECT_EQ(e.m_capacity, 4);

    const DynamicArray<int> f = Ints({4, 9, 4, 3, 1});
    EXPECT_EQ(ArrayFindTwoItemsSequenceFwdRevLoop(f, 4, 9), 0);
    EXPECT_EQ(ArrayFindTwoItemsSequenceFwdRevLoop(f, 4, 1), 4);  // previous of position 0 (cyclic)
    EXPECT_EQ(ArrayFindTwoItemsSequenceFwdRevLoop(f, 4, 3), 2);
    EXPECT_EQ(ArrayFindTwoItemsSequenceFwdRevLoop(f, 9, 3), -1);
    EXPECT_EQ(ArrayFindTwoItemsSequenceFwdRevLoop(Ints({4}), 4, 4), -1);
}

TEST(GeometryCommon, NurbsSegment2DControlPoints)
{
    NurbsSegment2D<double> s;
    s.pw.Add(Vec3<double>(2, 4, 2), 4);
    s.pw.Add(Vec3<double>(3, 6, 3), 4);
    s.pnt.Add(17, 4);
    s.pnt.Add(-1, 4);
    Vec2<double> out;
    s.CalcCP(out, 1);
    EXPECT_EQ(out, Vec2<double>(1, 2));
    const NurbsSegment2D<double>& cs = s;
    EXPECT_EQ(cs[0], 17);
    EXPECT_EQ(cs[1], -1);
}

// Skipping runs of edges by their boxes gives the same counts as the edge-by-edge form.
TEST(GeometryCommon, OpenEdgeCrossingsByRuns)
{
    VectorArray<Vec2<double>, double> ring;
    DynamicArray<BBox2D<double, false>> boxes, runs;
    const int n = 300;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * VEC_PI * k / n, r = 10 * (1 + 0.2 * std::sin(9 * a));
        ring.Add({r * std::cos(a), r * std::sin(a)}, n);
    }
    for (int k = 0; k < n; ++k) {
        BBox2D<double, false> b;
        b.Set2Pnt(ring[k], ring[(k + 1) % n]);
        boxes.Add(b, n);
    }
    CalcEdgeRunBoxes(runs, boxes);
    ASSERT_EQ(runs.m_count, (n + kOpenEdgeRun - 1) / kOpenEdgeRun);
    int total = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec2<double> a(12 * std::sin(i * 1.7), 12 * std::cos(i * 2.3)),
            b(12 * std::cos(i * 0.7), -9 * std::sin(i));
        const int plain = IntersectPolygonOpenEdge2D(ring, boxes, a, b, 1e-10);
        EXPECT_EQ(IntersectPolygonOpenEdge2D(ring, boxes, runs, a, b, 1e-10), plain) << i;
        total += plain;
    }
    // Through corner 0 (shared by the last edge and edge 0): one crossing.
    const Vec2<double> c0 = ring[0];
    EXPECT_EQ(
        IntersectPolygonOpenEdge2D(ring, boxes, runs, Vec2<double>(0, 0.01), c0 * 2 - Vec2<double>(0, 0.01), 1e-10), 1);
    EXPECT_GT(total, 100);
}
