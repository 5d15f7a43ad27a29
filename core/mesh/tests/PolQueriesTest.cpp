// Polygon measures, tests, equality, alignment to a neighbour, flattening, inserted edge points,
// point merging and the edge export.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/mesh/Pol.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::FrameXY;
using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

constexpr double kNoT = std::numeric_limits<double>::max();

void ExpectNear(const V3& a, const V3& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Points 0..3 a 4 x 4 square at z = 0 (anticlockwise about +z), 4..7 a centred 2 x 2 square,
// 8..13 an L (2 x 2 with the upper right quarter cut away) placed at x = 10.
struct PolQueries : ::testing::Test {
    Points<double> pnts;
    void SetUp() override
    {
        const V3 p[] = {{0, 0, 0}, {4, 0, 0},  {4, 4, 0},  {0, 4, 0},  {1, 1, 0},  {3, 1, 0},  {3, 3, 0},
                        {1, 3, 0}, {10, 0, 0}, {12, 0, 0}, {12, 1, 0}, {11, 1, 0}, {11, 2, 0}, {10, 2, 0}};
        for (const V3& q : p) pnts.AddPoint(q, 16);
    }
    // The square with the hole bridged in.
    void Holed(Pol& pol)
    {
        Container<DynamicArray<int>> loops;
        loops.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
        loops.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
        ASSERT_EQ(pol.AllocPol(loops, 1e-10), 0);
        ASSERT_EQ(pol.Count(), 10);
    }
};

TEST_F(PolQueries, CentreAndCorner)
{
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    V3 c(9, 9, 9);
    sq.CalculatePolCenter(c);
    ExpectNear(c, V3(2, 2, 0));
    // A bridged chain counts its two bridge corners twice.
    Pol holed(pnts, Ints({0, 1}));
    Holed(holed);
    V3 sum(0, 0, 0);
    for (int k = 0; k < 10; ++k) sum = sum + pnts.pos.m_array[holed.chain[k]];
    holed.CalculatePolCenter(c);
    ExpectNear(c, sum * 0.1);

    CSys<double> cs = FrameXY();
    V3 p(9, 9, 9);
    ASSERT_TRUE(sq.CalculatePolCorner(p, cs));
    ExpectNear(p, V3(0, 0, 0));
    cs.I = V3(-1, 0, 0);
    ASSERT_TRUE(sq.CalculatePolCorner(p, cs));
    ExpectNear(p, V3(4, 0, 0));
    // Along (1, 0, 1) corners 0 and 3 tie: the first in the chain wins.
    cs.I = V3(1, 0, 0);
    cs.J = V3(0, 0, 1);
    Pol from3(pnts, Ints({3, 0, 1, 2}));
    ASSERT_TRUE(from3.CalculatePolCorner(p, cs));
    ExpectNear(p, V3(0, 4, 0));
    Pol empty(pnts);
    p = V3(7, 7, 7);
    EXPECT_FALSE(empty.CalculatePolCorner(p, cs));
    ExpectNear(p, V3(7, 7, 7));
}

TEST_F(PolQueries, PlanarDistance)
{
    const V3 extra[] = {{4, 4, 1}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 2}, {5, 0, 0}};
    for (const V3& q : extra) pnts.AddPoint(q, 8);
    struct Case {
        std::vector<int> chain;
        double d;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 0},
        {{0, 1, 14, 3}, 1},
        {{0, 1, 14}, 0},  // a triangle is never measured
        // The first corner is straight: the normal comes from corner 1, corners 3 and 4 are measured.
        {{15, 16, 17, 18, 0}, 2},
        {{0, 15, 16, 19}, 0},  // collinear: degenerate, distance 0
    };
    for (const Case& c : cases) {
        DynamicArray<int> ch;
        for (int x : c.chain) ch.Add(x, 8);
        Pol pol(pnts, ch);
        EXPECT_DOUBLE_EQ(pol.CalcPlanarDist(), c.d) << c.chain.size();
    }
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    double d1 = -1, d2 = -1;
    sq.CalculatePnt2PolDist(d1, d2, V3(1, 1, 3), V3(9, 9, -2));
    EXPECT_DOUBLE_EQ(d1, 3);
    EXPECT_DOUBLE_EQ(d2, 2);
    Pol line(pnts, Ints({0, 15, 16, 19}));
    line.CalculatePnt2PolDist(d1, d2, V3(1, 1, 3), V3(9, 9, -2));
    EXPECT_EQ(d1, 0);
    EXPECT_EQ(d2, 0);
}

TEST_F(PolQueries, NearestCornerEdgeAndEdgePoints)
{
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    EXPECT_EQ(sq.CalcNearestPntI(V3(3.5, 3, 0)), 2);
    EXPECT_EQ(sq.CalcNearestPntI(V3(2, 2, 0)), 0);  // all four tie: the first
    EXPECT_EQ(sq.calculateNearestEdgIndex(V3(2, -1, 0)), 0);
    EXPECT_EQ(sq.calculateNearestEdgIndex(V3(5, 2, 0)), 1);
    EXPECT_EQ(sq.calculateNearestEdgIndex(V3(2, 3.5, 1)), 2);
    Pol empty(pnts);
    EXPECT_EQ(empty.CalcNearestPntI(V3(0, 0, 0)), -1);
    EXPECT_EQ(empty.calculateNearestEdgIndex(V3(0, 0, 0)), -1);
    V3 p;
    sq.CalculateEdgPntPos(p, 1, 0.25);
    ExpectNear(p, V3(4, 1, 0));
    sq.CalculateEdgPntPos(p, 3, 0.5);
    ExpectNear(p, V3(0, 2, 0));
}

TEST_F(PolQueries, PerpendicularPointsOutOfEitherOrientation)
{
    struct Case {
        std::vector<int> chain;
        int k;
        double t;
        V3 origin, dir;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 0, 0.5, {2, 0, 0}, {0, -1, 0}},
        {{0, 3, 2, 1}, 0, 0.25, {0, 1, 0}, {-1, 0, 0}},
        // The L starting at its reflex corner (11, 1): its frame's normal is reversed.
        {{11, 12, 13, 8, 9, 10}, 0, 0.5, {11, 1.5, 0}, {1, 0, 0}},
        {{8, 9, 10, 11, 12, 13}, 3, 0.5, {11, 1.5, 0}, {1, 0, 0}},
        {{11, 10, 9, 8, 13, 12}, 5, 0.5, {11, 1.5, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        DynamicArray<int> ch;
        for (int x : c.chain) ch.Add(x, 8);
        Pol pol(pnts, ch);
        BRay<double> ray(V3(7, 7, 7), V3(7, 7, 7));
        EXPECT_FALSE(pol.CalcEdgPerpOut(ray, c.k, c.t));
        ExpectNear(ray.origin, V3(7, 7, 7));
        pol.Alloc2d();
        ASSERT_TRUE(pol.CalcEdgPerpOut(ray, c.k, c.t));
        ExpectNear(ray.origin, c.origin);
        ExpectNear(ray.direction, c.dir);
    }
}

TEST_F(PolQueries, InsideOnPlaneAndOnEdge)
{
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    EXPECT_FALSE(sq.IsPntInsidePolygon(V3(2, 2, 0), 1e-10));  // no projection
    EXPECT_FALSE(sq.IsPntOnPolygonCS(V3(2, 2, 0), 1e-10));
    sq.Alloc2d();
    Pol holed(pnts, Ints({0, 1}));
    Holed(holed);
    holed.Alloc2d();
    struct Case {
        V3 p;
        bool inSquare, inHoled;
    };
    const Case cases[] = {
        {{2, 2, 0}, true, false},  {{0.5, 2, 0}, true, true}, {{0, 0, 0}, false, false},
        {{5, 2, 0}, false, false}, {{2, 2, 3}, true, false},  // the projection ignores the height
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sq.IsPntInsidePolygon(c.p, 1e-10), c.inSquare) << c.p.x << " " << c.p.y;
        EXPECT_EQ(holed.IsPntInsidePolygon(c.p, 1e-10), c.inHoled) << c.p.x << " " << c.p.y;
    }
    EXPECT_TRUE(sq.IsPntOnPolygonCS(V3(9, -3, 1e-12), 1e-10));
    EXPECT_FALSE(sq.IsPntOnPolygonCS(V3(1, 1, 1e-3), 1e-10));

    int k = 5;
    double t = 5;
    EXPECT_TRUE(sq.IsPntOnEdgePolygon(V3(2, 1e-12, 0), k, t, 1e-10));
    EXPECT_EQ(k, 0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // A corner lies on two edges: the first in chain order answers.
    EXPECT_TRUE(sq.IsPntOnEdgePolygon(V3(4, 0, 0), k, t, 1e-10));
    EXPECT_EQ(k, 0);
    EXPECT_DOUBLE_EQ(t, 1);
    EXPECT_TRUE(sq.IsPntOnEdgePolygon(V3(0, 3, 0), k, t, 1e-10));
    EXPECT_EQ(k, 3);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_FALSE(sq.IsPntOnEdgePolygon(V3(2, 2, 0), k, t, 1e-10));
    EXPECT_EQ(k, -1);
    EXPECT_EQ(t, -1);
    EXPECT_TRUE(sq.IsPntOnEdgePolygon(V3(4.001, 2, 0), 0.01));
    EXPECT_FALSE(sq.IsPntOnEdgePolygon(V3(4.001, 2, 0), 0.0001));
}

TEST_F(PolQueries, OnSystemAndEdgeOnLine)
{
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    CSys<double> cs = FrameXY();
    EXPECT_TRUE(sq.IsPolOnCS(cs, 1e-10));
    cs.origin = V3(0, 0, 0.5);
    EXPECT_FALSE(sq.IsPolOnCS(cs, 0.4));
    EXPECT_TRUE(sq.IsPolOnCS(cs, 0.6));
    EXPECT_TRUE(sq.IsPolEdgOnLine(0, V3(-5, 0, 0), V3(10, 1e-12, 0), 1e-10));
    EXPECT_FALSE(sq.IsPolEdgOnLine(1, V3(-5, 0, 0), V3(10, 0, 0), 1e-10));
    EXPECT_FALSE(sq.IsPolEdgOnLine(0, V3(1, 0, 0), V3(1, 0, 0), 1e-10));
    EXPECT_FALSE(sq.IsPolEdgOnLine(4, V3(-5, 0, 0), V3(10, 0, 0), 1e-10));
}

TEST_F(PolQueries, IsEqual)
{
    pnts.AddPoint(V3(8, 0, 0), 4);  // 14: on the line of corners 0 and 1
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    struct Case {
        std::vector<int> other;
        int a, b;
        bool equal;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 0, 0, true},  {{1, 2, 3, 0}, 0, 3, true},  {{1, 2, 3, 0}, 2, 1, true},
        {{1, 2, 3, 0}, 0, 0, false}, {{0, 3, 2, 1}, 0, 0, false},  // the reversed copy: normals opposite
        {{0, 1, 2}, 0, 0, false},    {{0, 1, 2, 7}, 0, 0, false},
    };
    for (const Case& c : cases) {
        DynamicArray<int> ch;
        for (int x : c.other) ch.Add(x, 8);
        Pol other(pnts, ch);
        EXPECT_EQ(sq.IsEqual(other, PolPntI{3, c.a}, PolPntI{5, c.b}), c.equal) << c.a << " " << c.b;
    }
    // The same entries over other positions: the normals may differ by 45 degrees at most.
    for (double deg : {44.0, 46.0}) {
        const double a = deg * 3.141592653589793 / 180;
        Points<double> fp;
        for (const V3& q : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4 * std::cos(a), 4 * std::sin(a)),
                            V3(0, 4 * std::cos(a), 4 * std::sin(a))})
            fp.AddPoint(q, 4);
        Pol tilted(fp, Ints({0, 1, 2, 3}));
        EXPECT_EQ(sq.IsEqual(tilted, PolPntI{0, 0}, PolPntI{0, 0}), deg < 45) << deg;
    }
    // A polygon without a normal is never equal, not even to itself.
    Pol line(pnts, Ints({0, 1, 14}));
    EXPECT_FALSE(line.IsEqual(line, PolPntI{0, 0}, PolPntI{0, 0}));
}

TEST_F(PolQueries, AlignPolToPolByTheSharedEdge)
{
    // Below the L: the square (10,-2) (12,-2) (12,0) (10,0), anticlockwise, its edge 2 runs 9 -> 8.
    const int b0 = pnts.AddPoint(V3(10, -2, 0), 4), b1 = pnts.AddPoint(V3(12, -2, 0), 4);
    DynamicArray<int> below = Ints({b0, b1, 9, 8});
    Pol other(pnts, below);
    other.Alloc2d();
    struct Case {
        std::vector<int> chain;
        int i;
        bool flips;
    };
    const Case cases[] = {
        {{8, 9, 10, 11, 12, 13}, 0, false},  // anticlockwise: 8 -> 9 against 9 -> 8
        {{11, 12, 13, 8, 9, 10}, 3, false},  // the same from its reflex corner
        {{9, 8, 13, 12, 11, 10}, 0, true},   // clockwise
        {{12, 11, 10, 9, 8, 13}, 3, true},   // clockwise from the reflex corner
        {{8, 9, 10, 11, 12, 13}, 1, false},  // not the shared edge
    };
    for (const Case& c : cases) {
        DynamicArray<int> ch;
        for (int x : c.chain) ch.Add(x, 8);
        Pol pol(pnts, ch);
        pol.Alloc2d();
        EXPECT_EQ(pol.AlignPolToPol(other, c.i, 2), c.flips) << c.chain[0];
        if (!c.flips) {
            EXPECT_NE(pol.pol2D.Obj(), nullptr);
            EXPECT_EQ(Vec(pol.chain), c.chain);
            continue;
        }
        EXPECT_EQ(pol.pol2D.Obj(), nullptr);
        EXPECT_EQ(pol.chain[0], c.chain[0]);
        // Now the shared edge runs 8 -> 9 here.
        int at = 0;
        while (at < 6 && pol.chain[at] != 8) ++at;
        ASSERT_LT(at, 6);
        EXPECT_EQ(pol.chain[(at + 1) % 6], 9);
    }
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    EXPECT_FALSE(sq.AlignPolToPol(other, 4, 0));
    EXPECT_FALSE(sq.AlignPolToPol(other, 0, -1));
}

TEST_F(PolQueries, FlattenMovesSharedPoints)
{
    pnts.pos.m_array[2].z = 0.5;
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    Pol neighbour(pnts, Ints({1, 2, 6}));
    sq.FlattenPolygon();  // no projection: nothing
    EXPECT_EQ(pnts.pos.m_array[2].z, 0.5);
    sq.Alloc2d();
    sq.FlattenPolygon();
    EXPECT_EQ(sq.pol2D.Obj(), nullptr);
    ExpectNear(pnts.pos.m_array[2], V3(4, 4, 0));
    EXPECT_NEAR(sq.box.max.z, 0, 1e-12);
    EXPECT_NEAR(sq.CalcPlanarDist(), 0, 1e-12);
    // The neighbour's corner moved with it.
    ExpectNear(pnts.pos.m_array[neighbour.chain[1]], V3(4, 4, 0));
}

TEST_F(PolQueries, IncludePicksOrdersByParameter)
{
    const int p25 = pnts.AddPoint(V3(1, 0, 0), 8), p75 = pnts.AddPoint(V3(3, 0, 0), 8),
              p50 = pnts.AddPoint(V3(4, 2, 0), 8), skip = pnts.AddPoint(V3(0, 2, 0), 8);
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    sq.Alloc2d();
    using Item = ItemObj<int, ItemObj<int, PolPick<double>>>;
    Container<Item> picks;
    auto add = [&](int edg, int pnt, double t) {
        picks.Move(new Item(edg, new ItemObj<int, PolPick<double>>(pnt, new PolPick<double>(-1, edg, -1, t))), 8);
    };
    add(0, p75, 0.75);
    add(0, p25, 0.25);
    add(1, p50, 0.5);
    for (double t : {0.0, 1.0, -1.0, kNoT}) add(3, skip, t);
    add(7, skip, 0.5);  // no such edge
    add(2, 1000, 0.5);  // no such point
    sq.IncludePicks(picks);
    EXPECT_EQ(Vec(sq.chain), (std::vector<int>{0, p25, p75, 1, p50, 2, 3}));
    EXPECT_EQ(sq.pol2D.Obj(), nullptr);
}

TEST_F(PolQueries, MergePolPointsBB)
{
    const int near2 = pnts.AddPoint(V3(4 + 5e-7, 4 - 5e-7, 0), 8);
    const int apart = pnts.AddPoint(V3(4 + 2e-6, 0, 0), 8);
    BBox<double, false> bx;
    bx.Set2Pnt(V3(3, 3, 0), V3(5, 5, 0));
    Pol sq(pnts, Ints({0, 1, 2, 3}));
    // A candidate already in the chain and one too far from every corner change nothing.
    EXPECT_FALSE(sq.MergePolPointsBB(bx, Ints({2, apart}), 1e-6));
    Pol other(pnts, Ints({0, 1, near2, 3}));
    EXPECT_TRUE(other.MergePolPointsBB(bx, Ints({apart, 2}), 1e-6));
    EXPECT_EQ(Vec(other.chain), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(other.box.max.x, 4);
    // Boxes apart: nothing, even with a coincident candidate.
    Pol again(pnts, Ints({0, 1, near2, 3}));
    BBox<double, false> far;
    far.Set2Pnt(V3(20, 20, 0), V3(30, 30, 0));
    EXPECT_FALSE(again.MergePolPointsBB(far, Ints({2}), 1e-6));
    EXPECT_EQ(again.chain[2], near2);
    // The grid form takes its candidates row by row.
    GridArray<int> grid;
    ASSERT_TRUE(grid.Alloc(1, 2));
    grid.rows[0][0] = 2;
    grid.rows[0][1] = apart;
    EXPECT_TRUE(again.MergePolPointsBB(bx, grid, 1e-6));
    EXPECT_EQ(again.chain[2], 2);
    EXPECT_FALSE(again.MergePolPointsBB(bx, Ints({2, 5000}), 1e-6));
}

TEST_F(PolQueries, ExportEdgesOuterLoopFirst)
{
    Pol holed(pnts, Ints({0, 1}));
    Holed(holed);
    for (bool copy : {false, true}) {
        Container<BaseSegment<double>> out;
        out.Move(new LineSegment<double>(), 1);  // kept: the export appends
        holed.ExportEdges(out, copy);
        ASSERT_EQ(out.Count(), 9);
        for (int s = 1; s < 9; ++s) {
            ASSERT_TRUE(out[s]->IsLSEG());
            const LineSegment<double>& seg = static_cast<const LineSegment<double>&>(*out[s]);
            // Outer edges first (points 0..3), then the hole's, each loop closed on itself.
            const bool outer = s <= 4;
            const V3 a = seg.cp[0], b = seg.cp[1];
            EXPECT_EQ(outer, a.x == 0 || a.x == 4) << s;
            EXPECT_NEAR((b - a).Length(), outer ? 4 : 2, 1e-12) << s;
            if (copy) {
                EXPECT_EQ(seg.pnt[0], -1);
            } else {
                ASSERT_GE(seg.pnt[0], 0);
                ExpectNear(pnts.pos.m_array[seg.pnt[0]], a);
                ExpectNear(pnts.pos.m_array[seg.pnt[1]], b);
            }
            const int next = s == 4 ? 1 : (s == 8 ? 5 : s + 1);
            ExpectNear(static_cast<const LineSegment<double>&>(*out[next]).cp[0], b);
        }
    }
    // Fewer than 3 corners: nothing.
    Pol two(pnts, Ints({0, 1}));
    Container<BaseSegment<double>> none;
    two.ExportEdges(none, false);
    EXPECT_EQ(none.Count(), 0);
}

}  // namespace
