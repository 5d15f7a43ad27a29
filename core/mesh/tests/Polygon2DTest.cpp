#include "core/mesh/Polygon2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

#include "core/mesh/tests/MeshTestUtil.h"

using mesh_test::FrameXY;
using mesh_test::Ints;
using mesh_test::Vec;

namespace {

VectorArray<Vec3<double>, double> Points(std::initializer_list<Vec3<double>> v)
{
    VectorArray<Vec3<double>, double> a;
    for (const Vec3<double>& p : v) a.Add(p, 8);
    return a;
}

const VectorArray<Vec3<double>, double> kSquare = Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});

}  // namespace

TEST(Polygon2D, OwnFrameReadsAnticlockwiseLoopClockwise)
{
    DynamicArray<int> chain = Ints({0, 1, 2, 3});
    Polygon2D<double> p(kSquare, chain, true, true, false, nullptr, false);
    ASSERT_EQ(p.m_count, 4);
    EXPECT_EQ(p.cs.origin, Vec3<double>(0, 0, 0));
    EXPECT_EQ(p.cs.K, Vec3<double>(0, 0, 1));
    EXPECT_EQ(p.cs.I, Vec3<double>(1, 0, 0));
    EXPECT_EQ(p.cs.J, Vec3<double>(0, -1, 0));  // Y = X x Z
    EXPECT_EQ(p[2], Vec2<double>(1, -1));
    EXPECT_TRUE(p.acwKnown);
    EXPECT_FALSE(p.acw);
    EXPECT_EQ(p.box.min, Vec2<double>(0, -1));
    EXPECT_EQ(p.box.max, Vec2<double>(1, 0));
    ASSERT_EQ(p.edgBoxes.m_count, 4);
    EXPECT_EQ(p.edgBoxes[3].min, Vec2<double>(0, -1));
    EXPECT_EQ(p.edgBoxes[3].max, Vec2<double>(0, 0));
    EXPECT_EQ(p.srcChain, &chain);
}

TEST(Polygon2D, TooShortChainsStayEmpty)
{
    const CSys<double> xy = FrameXY();
    DynamicArray<int> one = Ints({0}), two = Ints({0, 1});
    Polygon2D<double> a(kSquare, one, true, true, false, &xy, false);
    Polygon2D<double> b(kSquare, two, true, true, false, nullptr, false);
    Polygon2D<double> c(kSquare, two, true, true, false, &xy, false);
    EXPECT_EQ(a.m_count, 0);
    EXPECT_EQ(a.srcChain, nullptr);
    EXPECT_FALSE(a.acwKnown);
    EXPECT_EQ(b.m_count, 0);
    EXPECT_EQ(c.m_count, 2);
    EXPECT_EQ(c.edgBoxes.m_count, 2);
}

TEST(Polygon2D, AlignsOuterChainToFrameAndReversesHoles)
{
    const CSys<double> xy = FrameXY();
    // A clockwise outer loop is flipped to run anticlockwise about +Z.
    DynamicArray<int> outer = Ints({0, 3, 2, 1});
    Polygon2D<double> o(kSquare, outer, true, true, true, &xy, false);
    EXPECT_EQ(Vec(outer), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(o.acw);
    // A hole with the outer loop's orientation is reversed, chain and points; one opposite stays.
    DynamicArray<int> same = Ints({0, 1, 2, 3}), opposite = Ints({0, 3, 2, 1});
    Polygon2D<double> h1(kSquare, same, false, true, false, &xy, true);
    Polygon2D<double> h2(kSquare, opposite, false, true, false, &xy, true);
    EXPECT_EQ(Vec(same), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(h1[0], Vec2<double>(0, 1));
    EXPECT_FALSE(h1.acwKnown);
    EXPECT_EQ(Vec(opposite), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(h2[1], Vec2<double>(0, 1));
}

// A straight first corner: the frame comes from the next corner that yields a normal, not from the
// ground plane (which would flatten this upright polygon onto a line).
TEST(Polygon2D, FrameFromFirstCornerWithNormal)
{
    const auto pts = Points({{1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    DynamicArray<int> chain = Ints({0, 1, 2, 3, 4});
    Polygon2D<double> p(pts, chain, true, true, false, nullptr, false);
    ASSERT_EQ(p.m_count, 5);
    EXPECT_EQ(p.cs.K, Vec3<double>(0, 0, 1));
    double area = 0;
    for (int k = 0; k < 5; ++k) area += p[k].Cross(p[(k + 1) % 5]);
    EXPECT_DOUBLE_EQ(area / 2, -4.0);  // clockwise in its own frame
    EXPECT_FALSE(p.acw);
}

// A fine ring has no corner that yields a normal (each turns by less than 0.001): its frame is the
// loop's Newell normal, not the ground frame that would flatten it onto a line.
TEST(Polygon2D, FineRingTakesItsNewellNormal)
{
    constexpr int kCorners = 8192;  // turns of 2 pi / 8192 = 0.00077
    const Vec3<double> tilted = Vec3<double>(0, 1, 1) * (1 / std::sqrt(2.0));
    struct Case {
        Vec3<double> u, v, k;
    } cases[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                 {{1, 0, 0}, tilted, Vec3<double>(1, 0, 0).Cross(tilted)},
                 {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const Case& cs : cases) {
        VectorArray<Vec3<double>, double> pts;
        DynamicArray<int> chain;
        for (int k = 0; k < kCorners; ++k) {
            const double a = 2 * 3.141592653589793 * k / kCorners;
            pts.Add(Vec3<double>(3, -1, 2) + cs.u * (5 * std::cos(a)) + cs.v * (5 * std::sin(a)), 1024);
            chain.Add(k, 1024);
        }
        Polygon2D<double> p(pts, chain, true, true, false, nullptr, false);
        ASSERT_EQ(p.m_count, kCorners);
        EXPECT_NEAR((p.cs.K - cs.k).Length(), 0.0, 1e-12);
        EXPECT_NEAR(p.cs.I.Dot(p.cs.K), 0.0, 1e-12);
        double area = 0;
        for (int k = 0; k < kCorners; ++k) area += p[k].Cross(p[(k + 1) % kCorners]);
        EXPECT_NEAR(area / 2, -25 * kCorners / 2 * std::sin(2 * 3.141592653589793 / kCorners), 1e-9);
        EXPECT_FALSE(p.acw);
    }
}

TEST(Polygon2D, CopyLeavesSourceChainNull)
{
    DynamicArray<int> chain = Ints({0, 1, 2, 3});
    Polygon2D<double> p(kSquare, chain, true, true, false, nullptr, false);
    std::unique_ptr<Polygon2D<double>> c(p.Clone());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->srcChain, nullptr);
    EXPECT_EQ(c->m_count, 4);
    EXPECT_EQ(c->cs, p.cs);
    EXPECT_EQ(c->acwKnown, p.acwKnown);
    EXPECT_EQ(c->acw, p.acw);
    EXPECT_TRUE(c->box.IsBoxEqual(p.box));
    ASSERT_EQ(c->edgBoxes.m_count, 4);
    EXPECT_TRUE(c->edgBoxes[2].IsBoxEqual(p.edgBoxes[2]));
}

TEST(Polygon2D, InsideTestAndInnerAngles)
{
    const CSys<double> xy = FrameXY();
    const auto pts = Points({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    DynamicArray<int> chain = Ints({0, 1, 2, 3, 4, 5});
    Polygon2D<double> p(pts, chain, true, true, false, &xy, false);
    ASSERT_TRUE(p.acw);
    EXPECT_TRUE(p.IsPntInsidePolygon2D({0.5, 0.5}, 1e-10));
    EXPECT_FALSE(p.IsPntInsidePolygon2D({2, 1}, 1e-10));  // a corner
    EXPECT_FALSE(p.IsPntInsidePolygon2D({1.5, 1.5}, 1e-10));
    EXPECT_DOUBLE_EQ(p.CalculateInnerAngle(0), VEC_PI / 2);
    EXPECT_DOUBLE_EQ(p.CalculateInnerAngle(3), 3 * VEC_PI / 2);  // the reflex corner
    DynamicArray<double> all;
    p.CalculateInnerAngles(all);
    ASSERT_EQ(all.m_count, 6);
    double sum = 0;
    for (int k = 0; k < 6; ++k) sum += all[k];
    EXPECT_NEAR(sum, 4 * VEC_PI, 1e-12);
    // Float instance.
    VectorArray<Vec3<float>, float> pf;
    for (int k = 0; k < 6; ++k) pf.Add(Vec3<float>(float(pts[k].x), float(pts[k].y), 0.f), 8);
    DynamicArray<int> cf = Ints({0, 1, 2, 3, 4, 5});
    Polygon2D<float> q(pf, cf, true, true, false, nullptr, false);
    EXPECT_FALSE(q.acw);
    EXPECT_TRUE(q.IsPntInsidePolygon2D(Vec2<float>(0.5f, -0.5f), 1e-6));
}

// A probe towards the box's maximum corner that only touches the corner there is at counts no
// crossing: the point just outside the corner's wedge stays outside, one inside stays inside.
TEST(Polygon2D, ProbeTouchingACornerKeepsTheParity)
{
    const CSys<double> xy = FrameXY();
    const auto pts = Points({{0, 1.6, 0}, {0.2, 0, 0}, {2, 2, 0}});
    DynamicArray<int> chain = Ints({0, 1, 2});
    Polygon2D<double> tri(pts, chain, true, true, false, &xy, false);
    const double tol = 1e-9;
    // p lies on the line from the corner (2, 2) back along the probe direction (1000, 1234).
    const double l = std::sqrt(1000.0 * 1000.0 + 1234.0 * 1234.0);
    const Vec2<double> outside(2 - 0.5 * 1000 / l, 2 - 0.5 * 1234 / l);
    EXPECT_FALSE(tri.IsPntInsidePolygon2D(outside, tol));
    EXPECT_TRUE(tri.IsPntInsidePolygon2D({0.8, 1.1}, tol));
}

// The inside test agrees with the ray-crossing count of the point array, also for probes through
// vertex 0 and for points level with horizontal edges.
TEST(Polygon2D, InsideTestAgreesWithCrossingCount)
{
    const CSys<double> xy = FrameXY();
    // Vertex 0 lies on the probe from (0.5, -0.617) to the box's maximum corner (4, 3) pushed out by
    // (1000, 1234) * 1e-3.
    {
        const auto pts = Points({{2, 1, 0}, {-1, 3, 0}, {-1, -2, 0}, {4, -2, 0}});
        DynamicArray<int> chain = Ints({0, 1, 2, 3});
        Polygon2D<double> p(pts, chain, true, true, false, &xy, false);
        const Vec2<double> q(0.5, 1 - 1.617);
        EXPECT_TRUE(p.IsPntInsidePolygon2D(q, 1e-3));
        EXPECT_EQ(p.IntersectPntInPol(q, 1e-20) & 1, 1);
        DynamicArray<int> rot = Ints({1, 2, 3, 0});
        Polygon2D<double> r(pts, rot, true, true, false, &xy, false);
        EXPECT_TRUE(r.IsPntInsidePolygon2D(q, 1e-3));
    }
    // A comb: teeth of width 1 at even x, its horizontal edges at y = 0, 1, 3.
    std::vector<Vec3<double>> comb = {{0, 0, 0}, {9, 0, 0}, {9, 3, 0}};
    for (int x = 8; x >= 1; x -= 2) {
        comb.push_back({double(x), 3, 0});
        comb.push_back({double(x), 1, 0});
        comb.push_back({double(x - 1), 1, 0});
        comb.push_back({double(x - 1), 3, 0});
    }
    comb.push_back({0, 3, 0});
    VectorArray<Vec3<double>, double> pts;
    DynamicArray<int> chain;
    for (const Vec3<double>& v : comb) {
        chain.Add(pts.m_count, 8);
        pts.Add(v, 8);
    }
    Polygon2D<double> p(pts, chain, true, true, false, &xy, false);
    DynamicArray<int> idx;
    for (int k = 0; k < p.m_count; ++k) idx.Add(k, 8);
    int checked = 0;
    for (double y : {0.5, 1.0, 2.0, 3.0, -0.5, 3.5})
        for (double x = -0.75; x < 10; x += 0.5) {
            const Vec2<double> q(x, y);
            if ((y == 1.0 || y == 3.0) && x > 0 && x < 9) continue;  // on a horizontal edge or in a gap's edge row
            const bool ref = (p.IntersectPntInPol(q, 1e-20) & 1) == 1;
            EXPECT_EQ(p.IsPntInsidePolygon2D(q, 1e-10), ref) << x << " " << y;
            EXPECT_EQ(isPntInsidePoly2D(q, p.m_array, idx.m_array, idx.m_count), ref) << x << " " << y;
            ++checked;
        }
    // Points level with the edges, clear of them: inside a tooth at y = 1 and y = 3 ... 0.
    for (Vec2<double> q :
         {Vec2<double>(0.5, 1.0), Vec2<double>(8.5, 1.0), Vec2<double>(-0.5, 1.0), Vec2<double>(9.5, 3.0)}) {
        const bool ref = (p.IntersectPntInPol(q, 1e-20) & 1) == 1;
        EXPECT_EQ(p.IsPntInsidePolygon2D(q, 1e-10), ref) << q.x << " " << q.y;
        EXPECT_EQ(isPntInsidePoly2D(q, p.m_array, idx.m_array, idx.m_count), ref) << q.x << " " << q.y;
        ++checked;
    }
    EXPECT_GT(checked, 60);
}
