// The mesh polygon: its constructors, hole merge, edge queries and triangulation, loop separation,
// alignment and the index-list shrink.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/mesh/Pol.h"
#include "core/mesh/ShrinkArray.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

// The shrink works in two steps: runs of equal neighbours collapse to one entry, then a tail equal
// to the first entry is dropped, because the list is read as a closed ring. {1, 1, 2, 2, 1, 1}
// first becomes {1, 2, 1} and then {1, 2}.
TEST(ShrinkArray, RepeatsAndWrap)
{
    struct Case {
        std::vector<int> in, out;
    };
    // A list holding a single distinct value keeps one entry, so {4, 4} gives {4} and not an empty
    // list. An empty list stays empty.
    const Case cases[] = {
        {{4, 4, 7, 7, 7, 9}, {4, 7, 9}},
        {{4, 4}, {4}},
        {{1, 2, 3, 1}, {1, 2, 3}},
        {{1, 1, 2, 2, 1, 1}, {1, 2}},
        {{5}, {5}},
        {{}, {}},
        {{0, 1, 2, 3}, {0, 1, 2, 3}},
        {{3, 3, 2, 3}, {3, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> v = c.in;
        // The length goes in and comes back through n. The array itself is not resized, so the
        // vector has to be cut to n before the comparison.
        int n = static_cast<int>(v.size());
        ShrinkArray(v.data(), n);
        v.resize(static_cast<size_t>(n));
        EXPECT_EQ(v, c.out);
    }
}

// A 4 x 4 square with a centred 2 x 2 hole, points 0..3 outer, 4..7 hole.
struct SquareWithHole : ::testing::Test {
    // gtest builds a new fixture for each test, so the points start as 0..7 every time and the
    // first point a test appends gets index 8.
    Points<double> pnts;
    void SetUp() override
    {
        const V3 p[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
        for (const V3& q : p) pnts.AddPoint(q, 8);
    }
    // The outer loop runs anticlockwise about +z. The hole runs the same way as 4, 5, 6, 7 or
    // against it as 4, 7, 6, 5, so a test can show that the result does not depend on the
    // direction given.
    Container<DynamicArray<int>> Loops(bool holeSameWay)
    {
        Container<DynamicArray<int>> l;
        l.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
        l.Move(new DynamicArray<int>(holeSameWay ? Ints({4, 5, 6, 7}) : Ints({4, 7, 6, 5})), 2);
        return l;
    }
};

TEST_F(SquareWithHole, ConstructorsAndAttributes)
{
    Pol simple(pnts, Ints({0, 0, 1, 2, 2, 3}));
    EXPECT_EQ(Vec(simple.chain), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(simple.elemI, -1);
    EXPECT_EQ(simple.polGroup, -1);
    EXPECT_EQ(simple.box.max.x, 4);
    // The minimum of two entries applies to the list as passed, before runs collapse: {4, 4} is
    // accepted and ends as one corner, while {4} is refused and leaves the chain empty.
    Pol one(pnts, Ints({4, 4}));
    EXPECT_EQ(Vec(one.chain), (std::vector<int>{4}));
    Pol none(pnts, Ints({4}));
    EXPECT_EQ(none.Count(), 0);
    // The arguments set elemI, sketchColor, matI and polGroup in that order. Four different values
    // would expose a swapped pair in the copy.
    simple.SetElemSketchMat(1, 2, 3, 0);
    Pol copy(pnts, simple);
    EXPECT_EQ(copy.elemI, 1);
    EXPECT_EQ(copy.sketchColor, 2);
    EXPECT_EQ(copy.matI, 3);
    EXPECT_EQ(copy.polGroup, 0);
}

TEST_F(SquareWithHole, SeparateIhGivesOuterThenOppositeHole)
{
    for (bool same : {true, false}) {
        Container<DynamicArray<int>> loops = Loops(same);
        Pol pol(pnts, loops, 1e-10);
        // Four outer corners, four hole corners, and the two bridge ends a second time, since the
        // chain walks the bridge in and out again: 4 + 4 + 2 = 10.
        ASSERT_EQ(pol.Count(), 10);
        pol.Alloc2d();
        Container<DynamicArray<int>> out;
        pol.SeparateIh(out, false, false);
        ASSERT_EQ(out.Count(), 2);
        ASSERT_EQ(out[0]->m_count, 4);
        ASSERT_EQ(out[1]->m_count, 4);
        // The outer loop keeps its cyclic order, the hole runs opposite to it.
        std::vector<int> o = Vec(*out[0]);
        // The separated loop may start at any corner, so the comparison first finds point 0 and
        // then counts round from there, modulo 4.
        int s = 0;
        while (o[static_cast<size_t>(s)] != 0) ++s;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(o[static_cast<size_t>((s + k) % 4)], k);
        std::vector<int> h = Vec(*out[1]);
        s = 0;
        while (h[static_cast<size_t>(s)] != 4) ++s;
        // Whichever way the hole was given, 4 is followed by 7 and then 6, which is clockwise and
        // so opposite to the outer loop.
        EXPECT_EQ(h[static_cast<size_t>((s + 1) % 4)], 7);
        EXPECT_EQ(h[static_cast<size_t>((s + 2) % 4)], 6);

        // The first flag repeats a loop's first entry at its end, giving 5 entries for 4 corners.
        // The second returns positions in the chain instead of point indices, so looking them up
        // in the chain must give the loops found above.
        Container<DynamicArray<int>> closed, pos;
        pol.SeparateIh(closed, true, false);
        ASSERT_EQ(closed.Count(), 2);
        EXPECT_EQ(closed[0]->m_count, 5);
        EXPECT_EQ((*closed[0])[4], (*closed[0])[0]);
        pol.SeparateIh(pos, false, true);
        ASSERT_EQ(pos.Count(), 2);
        for (int l = 0; l < 2; ++l)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(pol.chain[(*pos[l])[k]], (*out[l])[k]);
    }
}

TEST_F(SquareWithHole, SeparateIhWithoutRepeatsAndWithoutProjection)
{
    Pol pol(pnts, Ints({0, 1, 2, 3}));
    Container<DynamicArray<int>> out;
    pol.SeparateIh(out, true, false);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(Vec(*out[0]), (std::vector<int>{0, 1, 2, 3, 0}));
    // A bridged chain without its projection gets one for the call.
    Container<DynamicArray<int>> loops = Loops(false);
    Pol holed(pnts, loops, 1e-10);
    // A merge that bridged a hole in leaves no projection behind, so the separation below starts
    // without one.
    ASSERT_EQ(holed.pol2D.Obj(), nullptr);
    Container<DynamicArray<int>> sep;
    holed.SeparateIh(sep, false, false);
    EXPECT_EQ(sep.Count(), 2);
}

TEST_F(SquareWithHole, AlignPol)
{
    Pol pol(pnts, Ints({0, 1, 2, 3}));
    // The chain runs anticlockwise about +z, so asking for -z has to reverse it, and the next call
    // for +z has to turn it back. The normal is recomputed from the chain each time to check the
    // order itself and not just the return value.
    EXPECT_TRUE(pol.AlignPol(V3(0, 0, -1)));
    V3 n;
    ASSERT_TRUE(CalculatePolNormTempl(pnts.pos, pol.chain, n));
    EXPECT_LT(n.z, 0);
    EXPECT_TRUE(pol.AlignPol(V3(0, 0, 1)));
    ASSERT_TRUE(CalculatePolNormTempl(pnts.pos, pol.chain, n));
    EXPECT_GT(n.z, 0);
    // Two corners span no plane and so have no normal to compare. The call reports false and
    // leaves the chain as it was.
    Pol two(pnts, Ints({0, 1}));
    EXPECT_FALSE(two.AlignPol(V3(0, 0, 1)));
    EXPECT_EQ(Vec(two.chain), (std::vector<int>{0, 1}));
    // A start on a straight corner moves to a corner with a normal.
    Points<double> p;
    // Corner 0 at (1, 0) lies halfway along the side from (0, 0) to (2, 0), so its two edges are
    // parallel and their cross product is zero. The ring already runs anticlockwise, which leaves
    // only the start to be moved.
    for (const V3& q : {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(0, 1, 0), V3(0, 0, 0)}) p.AddPoint(q, 8);
    Pol bent(p, Ints({0, 1, 2, 3, 4}));
    EXPECT_TRUE(bent.AlignPol(V3(0, 0, 1)));
    ASSERT_TRUE(CalculatePolNormTempl(p.pos, bent.chain, n));
    EXPECT_GT(n.z, 0.99);
}

TEST_F(SquareWithHole, AllocPolCollapsesRunsAndResetsAttributes)
{
    struct Case {
        std::vector<int> in, out;
        bool ok;
    };
    // Unlike ShrinkArray, a closing repeat is kept here: {5, 1, 5} stays three entries long. The
    // length is tested before runs collapse, so {3, 3, 3} succeeds with one corner. Index 9 names
    // no point of the fixture and is still accepted, so this call does not check indices against
    // the points.
    const Case cases[] = {
        {{4, 4, 7, 7, 7, 9}, {4, 7, 9}, true},
        {{4, 4}, {4}, true},
        {{5, 1, 5}, {5, 1, 5}, true},
        {{3, 3, 3}, {3}, true},
        {{2}, {0, 1, 2}, false},
        {{}, {0, 1, 2}, false},
    };
    for (const Case& c : cases) {
        Pol pol(pnts, Ints({0, 1, 2}));
        pol.SetElemSketchMat(7, 6, 5, 4);
        EXPECT_EQ(pol.AllocPol(c.in.data(), static_cast<int>(c.in.size())), c.ok);
        EXPECT_EQ(Vec(pol.chain), c.out);
        // A new chain resets the host attributes; a refused one keeps them.
        EXPECT_EQ(pol.elemI, c.ok ? -1 : 7);
        EXPECT_EQ(pol.sketchColor, c.ok ? -1 : 6);
        EXPECT_EQ(pol.matI, c.ok ? -1 : 5);
        EXPECT_EQ(pol.polGroup, c.ok ? -1 : 4);
    }
}

TEST_F(SquareWithHole, AllocPolOfPositionsAppendsPoints)
{
    VectorArray<Vec3<double>, double> pos;
    for (const V3& q : {V3(0, 0, 5), V3(1, 0, 5), V3(1, 0, 5), V3(0, 1, 5)}) pos.Add(q, 4);
    Pol pol(pnts, pos);
    // Coincident positions still become points of their own.
    EXPECT_EQ(Vec(pol.chain), (std::vector<int>{8, 9, 10, 11}));
    // Eight fixture points plus four positions. The two equal positions at (1, 0, 5) have
    // different indices, 9 and 10, so they do not collapse as a run either.
    EXPECT_EQ(pnts.Count(), 12);
    EXPECT_EQ(pnts.elemI[10], -1);
    EXPECT_EQ(pol.box.min.z, 5);
    VectorArray<Vec3<double>, double> one;
    one.Add(V3(9, 9, 9), 1);
    Pol none(pnts, one);
    // A single position is refused before anything is appended: the point count stays at 12.
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(pnts.Count(), 12);
}

TEST_F(SquareWithHole, HoleMergeReportsWhatItLeavesOut)
{
    Container<DynamicArray<int>> loops = Loops(false);
    Pol pol(pnts, loops, 1e-10);
    EXPECT_EQ(pol.Count(), 10);
    // The box is the outer loop's.
    EXPECT_EQ(pol.box.min.x, 0);
    EXPECT_EQ(pol.box.max.y, 4);

    // A hole naming a point that does not exist and a two-point hole are left out.
    Container<DynamicArray<int>> bad = Loops(false);
    bad.Move(new DynamicArray<int>(Ints({4, 99, 6})), 4);
    bad.Move(new DynamicArray<int>(Ints({4, 6})), 4);
    Pol partly(pnts, Ints({0, 1}));
    // The return value counts the holes left out, here the last two of three. The valid hole is
    // still merged, which gives the usual 10 corners.
    EXPECT_EQ(partly.AllocPol(bad, 1e-10), 2);
    EXPECT_EQ(partly.Count(), 10);

    // Without an outer loop every hole is left out.
    Container<DynamicArray<int>> noOuter;
    // The first list in the container is taken as the outer loop. With one entry it is too short,
    // so the one hole after it is counted as left out.
    noOuter.Move(new DynamicArray<int>(Ints({0})), 2);
    noOuter.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
    Pol empty(pnts, Ints({0, 1}));
    EXPECT_EQ(empty.AllocPol(noOuter, 1e-10), 1);

    // Without holes the projection is kept.
    Container<DynamicArray<int>> plain;
    plain.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 1);
    Pol simple(pnts, Ints({0, 1}));
    EXPECT_EQ(simple.AllocPol(plain, 1e-10), 0);
    EXPECT_NE(simple.pol2D.Obj(), nullptr);
}

TEST_F(SquareWithHole, EdgeQueries)
{
    // Point 8 coincides with point 0: edge 0 has zero length, edge 2 runs (4,0,0)-(4,4,0).
    pnts.AddPoint(V3(0, 0, 0), 4);
    // Points 0 and 8 share a position but not an index, so both stay in the chain. Edge k runs
    // from corner k to the next: edge 1 is 8 to 1, edge 3 runs from (4, 4, 0) to (0, 4, 0), and
    // edge 4 closes the ring back to corner 0.
    Pol pol(pnts, Ints({0, 8, 1, 2, 3}));
    struct TCase {
        V3 p;
        int k;
        double t;
    };
    // The parameter is the projection onto the edge, clamped to 0..1. On edge 2 a height of 1
    // gives 1 / 4 = 0.25, -2 gives -0.5 and is clamped to 0, and 9 gives 2.25 and is clamped to 1.
    // The edge without length answers 0 instead of dividing by zero.
    const TCase ts[] = {{{1, 1, 0}, 2, 0.25}, {{-3, -2, 0}, 2, 0}, {{9, 9, 0}, 2, 1}, {{2, 2, 7}, 0, 0}};
    for (const TCase& c : ts) EXPECT_DOUBLE_EQ(pol.CalculateEdg_t(c.k, c.p), c.t);
    // The vector starts nonzero to show that a failed call writes zero into it and does not leave
    // the old value.
    V3 v(1, 1, 1);
    EXPECT_FALSE(pol.CalcEdgTan(v, 0));
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 0);
    ASSERT_TRUE(pol.CalcEdgTan(v, 3));
    EXPECT_DOUBLE_EQ(v.x, -1);
    EXPECT_DOUBLE_EQ(v.y, 0);
    V3 c, a, b;
    pol.CalcEdgCent(4, c);
    EXPECT_DOUBLE_EQ(c.y, 2);
    EXPECT_DOUBLE_EQ(c.x, 0);
    pol.EdgPnts(a, b, 4);
    EXPECT_EQ(a.y, 4);
    EXPECT_EQ(b.y, 0);

    VectorArray<Vec3<double>, double> out;
    // An entry put in beforehand separates the two outcomes: a chain of fewer than 3 corners
    // leaves it alone, and a successful export replaces it, giving 5 entries and not 6.
    out.Add(V3(5, 5, 5), 1);
    Pol two(pnts, Ints({0, 1}));
    EXPECT_FALSE(two.ExportPolPntChain(out));
    ASSERT_EQ(out.m_count, 1);
    EXPECT_EQ(out.m_array[0].x, 5);
    ASSERT_TRUE(pol.ExportPolPntChain(out));
    ASSERT_EQ(out.m_count, 5);
    EXPECT_EQ(out.m_array[2].x, 4);
}

TEST_F(SquareWithHole, JumperEdgesAndLoopEdges)
{
    Pol simple(pnts, Ints({0, 1, 2, 3}));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(simple.IsJumperEdg(k)) << k;
    // A negative index on either side answers false, while an edge paired with itself counts as
    // matching.
    EXPECT_FALSE(simple.IsJumperEdg(-1, 0));
    EXPECT_FALSE(simple.IsJumperEdg(0, -1));
    EXPECT_TRUE(simple.IsJumperEdg(1, 1));

    Container<DynamicArray<int>> loops = Loops(false);
    Pol pol(pnts, loops, 1e-10);
    ASSERT_EQ(pol.Count(), 10);
    std::vector<int> bridges;
    // A bridge is walked twice, once in each direction, so one hole gives two such edges, and each
    // is the other's partner.
    for (int k = 0; k < 10; ++k)
        if (pol.IsJumperEdg(k)) bridges.push_back(k);
    ASSERT_EQ(bridges.size(), 2u);
    EXPECT_TRUE(pol.IsJumperEdg(bridges[0], bridges[1]));
    DynamicArray<int> multi;
    // The list includes the edge asked about and follows chain order, so asking from the second
    // bridge edge still gives the first one first.
    pol.GetEdgMultiEdg(multi, bridges[1]);
    EXPECT_EQ(Vec(multi), bridges);

    pol.Alloc2d();
    Container<DynamicArray<int>> sep;
    // The loops are taken closed so that entry pnt + 1 exists for the last edge too: for position
    // 3 it is entry 4, the repeated first corner.
    pol.SeparateIh(sep, true, false);
    ASSERT_EQ(sep.Count(), 2);
    for (int k = 0; k < 10; ++k) {
        const IhPntI at = pol.CalcEdgIhPntI(sep, k);
        if (pol.IsJumperEdg(k)) {
            // A bridge belongs to neither loop, so both the loop index and the position come back
            // as -1.
            EXPECT_EQ(at.ih, -1) << k;
            EXPECT_EQ(at.pnt, -1) << k;
            continue;
        }
        // Outer corners are points 0..3, hole corners 4..7.
        ASSERT_EQ(at.ih, pol.chain[k] < 4 ? 0 : 1) << k;
        const DynamicArray<int>& l = *sep[at.ih];
        EXPECT_EQ(l[at.pnt], pol.chain[k]);
        EXPECT_EQ(l[at.pnt + 1], pol.chain[(k + 1) % 10]);
    }
    Container<DynamicArray<int>> none;
    EXPECT_EQ(pol.CalcEdgIhPntI(none, 0).ih, -1);
}

TEST_F(SquareWithHole, CalcTripleCoversTheHoledSquare)
{
    Container<DynamicArray<int>> loops = Loops(false);
    Pol pol(pnts, loops, 1e-10);
    DynamicArray<Vec3<int>> tris, pos;
    // The return value is the number of corners left over, so 0 means the whole polygon was cut.
    // The first list receives point indices, the second the matching positions in the chain, which
    // tell apart the two visits to a bridge corner.
    EXPECT_EQ(pol.CalcTriple(&tris, &pos), 0);
    // 8 corners and one hole: 8 + 2 - 2 triangles, covering 16 - 4.
    ASSERT_EQ(tris.m_count, 8);
    ASSERT_EQ(pos.m_count, 8);
    ASSERT_NE(pol.pol2D.Obj(), nullptr);
    EXPECT_TRUE(pol.pol2D->acwKnown);
    double area = 0;
    for (int t = 0; t < tris.m_count; ++t) {
        const V3 &a = pnts.pos.m_array[tris[t].x], &b = pnts.pos.m_array[tris[t].y], &c = pnts.pos.m_array[tris[t].z];
        // Half the length of the cross product is the triangle's area. The absolute value counts
        // either orientation, so overlapping triangles would push the sum above 12.
        area += std::fabs((b - a).Cross(c - a).z) / 2;
        EXPECT_EQ(pol.chain[pos[t].x], tris[t].x);
        EXPECT_EQ(pol.chain[pos[t].z], tris[t].z);
    }
    EXPECT_NEAR(area, 12, 1e-12);
    Pol two(pnts, Ints({0, 1}));
    // Too few corners is not reported as a leftover: the answer is 0 and the list from the earlier
    // call keeps its 8 triangles.
    EXPECT_EQ(two.CalcTriple(&tris, nullptr), 0);
    EXPECT_EQ(tris.m_count, 8);
    // A chain naming a missing point cannot be projected: every corner is left over.
    Pol broken(pnts, Ints({0, 1, 99}));
    EXPECT_EQ(broken.CalcTriple(&tris, nullptr), 3);
    EXPECT_EQ(tris.m_count, 8);
}

TEST_F(SquareWithHole, ProjectionInAGivenSystem)
{
    const CSys<double> xy = mesh_test::FrameXY();
    // The second chain is clockwise about +z, so the projection has to reverse it. The first
    // already fits.
    for (const std::vector<int>& c : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{0, 3, 2, 1}}) {
        Pol pol(pnts, c.data(), 4);
        pol.Alloc2d(xy);
        ASSERT_NE(pol.pol2D.Obj(), nullptr);
        EXPECT_EQ(pol.pol2D->cs.K.z, 1);
        EXPECT_TRUE(pol.pol2D->acwKnown);
        // The chain now runs anticlockwise about the system's Z axis.
        V3 n;
        ASSERT_TRUE(CalculatePolNormTempl(pnts.pos, pol.chain, n));
        EXPECT_GT(n.z, 0.99);
        ASSERT_EQ(pol.pol2D->m_count, 4);
        // Projected point k must belong to corner k after any reversal, so the lookup goes through
        // the current chain.
        EXPECT_EQ(pol.pol2D->m_array[1].x, pnts.pos.m_array[pol.chain[1]].x);
    }
}

TEST_F(SquareWithHole, SeparateIhKeepsOneLoopRunningLikeThePolygon)
{
    // An island square at x 6..8 bridged from corner 1, running like the outer loop, and the hole
    // bridged from corner 2.
    const V3 island[] = {{6, 0, 0}, {8, 0, 0}, {8, 2, 0}, {6, 2, 0}};
    for (const V3& q : island) pnts.AddPoint(q, 4);
    // Corners 1 and 8 end the first bridge, 6 and 2 the second, and each appears twice: 12 points
    // + 4 repeats = 16. The hole runs 6, 5, 4, 7, clockwise and so against the other two loops.
    Pol pol(pnts, Ints({0, 1, 8, 9, 10, 11, 8, 1, 2, 6, 5, 4, 7, 6, 2, 3}));
    ASSERT_EQ(pol.Count(), 16);
    Container<DynamicArray<int>> out;
    pol.SeparateIh(out, false, false);
    // The walk closes the island before the outer loop: the island is kept, the outer loop dropped,
    // the hole follows.
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(Vec(*out[0]), (std::vector<int>{8, 9, 10, 11}));
    EXPECT_EQ(Vec(*out[1]), (std::vector<int>{6, 5, 4, 7}));
}

}  // namespace

// The orientation without a projection kept: the one Alloc2d's projection finds, either way round,
// from any start, and from a reflex first corner; a kept projection answers for itself; a chain off
// the points gives false.
TEST_F(SquareWithHole, OrientationWithoutAProjection)
{
    // The last chain starts at the reflex corner (3, 1). Coming from (0, 0) and going on to (4, 0)
    // it turns right, with cross product 3 * -1 - 1 * 1 = -4, although the ring as a whole is
    // anticlockwise. The turn at the first corner alone would give the wrong answer.
    const std::vector<int> chains[] = {{0, 1, 2, 3}, {0, 3, 2, 1}, {2, 3, 0, 1}, {4, 7, 6}, {5, 1, 2, 3, 0}};
    for (const std::vector<int>& c : chains) {
        Pol pol(pnts, c.data(), int(c.size()));
        const bool acw = pol.IsAcw2d();
        EXPECT_EQ(pol.pol2D.Obj(), nullptr);
        pol.Alloc2d();
        ASSERT_NE(pol.pol2D.Obj(), nullptr);
        EXPECT_EQ(acw, pol.pol2D->acw) << c[0] << c[1] << c[2];
        // The stored flag is set to the opposite of the true orientation. An answer that follows
        // it shows that a kept projection is read and the orientation is not worked out again.
        pol.pol2D->acw = !acw;
        EXPECT_EQ(pol.IsAcw2d(), !acw);
    }
    // The fixture's points end at index 7, so index 9 has no position.
    const int off[] = {0, 1, 9};
    Pol stray(pnts, off, 3);
    EXPECT_FALSE(stray.IsAcw2d());
    EXPECT_EQ(stray.pol2D.Obj(), nullptr);
}
