// Point-to-polygon incidences of a mesh, the edge and neighbour queries on them, and the outline
// merge of edge-connected polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/mesh/CornerTable.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

// A small mesh: points on the XY plane, polygons given as chains.
struct Mesh {
    Points<double> pnts;
    Container<Pol> pols;
    PolTopo<double, Pol> topo{pols, pnts.pos};

    explicit Mesh(std::initializer_list<V3> pts)
    {
        for (const V3& p : pts) pnts.AddPoint(p, 8);
    }
    void Add(std::initializer_list<int> chain) { pols.Move(new Pol(pnts, Ints(chain)), 4); }
    int Incidences() const
    {
        int n = 0;
        for (int i = 0; i < topo.pntPolI.Count(); ++i) n += topo.pntPolI[i]->m_count;
        return n;
    }
};

// Triangles 0 (0, 1, 2) and 1 (2, 1, 3) on the edge 1-2; triangle 2 (4, 5, 6) apart.
struct TwoTrianglesAndOne : Mesh {
    TwoTrianglesAndOne() : Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}})
    {
        Add({0, 1, 2});
        Add({2, 1, 3});
        Add({4, 5, 6});
        topo.AllocPntPolI();
    }
};

std::vector<std::vector<int>> Edges(const DynamicArray<PolEdgPntI>& e)
{
    std::vector<std::vector<int>> v;
    for (int i = 0; i < e.m_count; ++i) v.push_back({e[i].pol, e[i].edg, e[i].dir});
    return v;
}

// The loop turned to start at its smallest entry (keeping its direction).
std::vector<int> FromSmallest(const DynamicArray<int>& a)
{
    std::vector<int> v = Vec(a);
    if (!v.empty()) std::rotate(v.begin(), std::min_element(v.begin(), v.end()), v.end());
    return v;
}

TEST(PolTopo, SharedEdgeAndBoundaryEdge)
{
    TwoTrianglesAndOne m;
    DynamicArray<PolEdgPntI> out;
    m.topo.TwoPntIncidPolys(1, 2, out, false);
    EXPECT_EQ(Edges(out), (std::vector<std::vector<int>>{{0, 1, 0}, {1, 0, 1}}));
    out.m_count = 0;
    m.topo.TwoPntIncidPolys(2, 1, out, false);
    EXPECT_EQ(Edges(out), (std::vector<std::vector<int>>{{0, 1, 1}, {1, 0, 0}}));
    out.m_count = 0;
    m.topo.TwoPntIncidPolys(0, 3, out, false);  // no edge
    EXPECT_EQ(out.m_count, 0);

    DynamicArray<int> pols;
    m.topo.PolEdgIncidPolys(PolEdgI{0, 1}, pols);
    EXPECT_EQ(Vec(pols), (std::vector<int>{0, 1}));
    m.topo.PolEdgIncidPolys(PolEdgI{0, 0}, pols);  // replaced, not appended
    EXPECT_EQ(Vec(pols), (std::vector<int>{0}));
}

TEST(PolTopo, ToggleCancelsBridgePairsAndEarlierEntries)
{
    // A 4 x 4 square with a 2 x 2 hole bridged from corner 0 to hole corner 4.
    Mesh m({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}});
    m.pnts.AddPoint(V3(2, -1, 0), 8);
    m.Add({0, 4, 7, 6, 5, 4, 0, 1, 2, 3});
    m.Add({1, 0, 8});  // another polygon on the outer edge 0-1
    m.topo.AllocPntPolI();

    DynamicArray<PolEdgPntI> out;
    m.topo.TwoPntIncidPolys(0, 4, out, false);
    EXPECT_EQ(Edges(out), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 5, 1}}));
    out.m_count = 0;
    m.topo.TwoPntIncidPolys(0, 4, out, true);
    EXPECT_EQ(out.m_count, 0);

    // An entry of polygon 1 from before the call cancels its edge; polygon 0 stays.
    out.Add(PolEdgPntI{1, 2, 0});
    m.topo.TwoPntIncidPolys(0, 1, out, true);
    EXPECT_EQ(Edges(out), (std::vector<std::vector<int>>{{0, 6, 0}}));

    // The bridge edge has no polygon left: the output keeps what it held.
    DynamicArray<int> pols = Ints({7});
    m.topo.PolEdgIncidPolys(PolEdgI{0, 0}, pols);
    EXPECT_EQ(Vec(pols), (std::vector<int>{7}));
}

TEST(PolTopo, PointAndPolygonQueries)
{
    TwoTrianglesAndOne m;
    DynamicArray<int> a = Ints({9});
    m.topo.PolIncidPolys(1, a);
    EXPECT_EQ(Vec(a), (std::vector<int>{9, 0}));

    DynamicArray<int> b = Ints({1});
    m.topo.PntIncidPolys(2, b);  // 1 is held already
    EXPECT_EQ(Vec(b), (std::vector<int>{1, 0}));

    DynamicArray<PolPntI> c;
    c.Add(PolPntI{0, 2});
    m.topo.PntIncidPolys(2, c);
    ASSERT_EQ(c.m_count, 2);
    EXPECT_EQ(c[1].pol, 1);
    EXPECT_EQ(c[1].pos, 0);

    DynamicArray<int> d;
    m.topo.PntIncidPnts(1, d);
    EXPECT_EQ(Vec(d), (std::vector<int>{0, 2, 3}));

    DynamicArray<int> e = Ints({5});
    EXPECT_EQ(m.topo.PntInPolIncid(e, 1, 1), 2);
    EXPECT_EQ(Vec(e), (std::vector<int>{5, 1}));

    const PolPntI* f = m.topo.FindPntPolI(3, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pos, 2);
    EXPECT_EQ(m.topo.FindPntPolI(3, 0), nullptr);
    EXPECT_EQ(m.topo.FindPntPolI(99, 0), nullptr);  // outside the table

    EXPECT_TRUE(m.topo.IsPolConnected(0));
    EXPECT_FALSE(m.topo.IsPolConnected(2));

    EXPECT_EQ(m.topo.PolCount(), 3);
    EXPECT_EQ(m.topo.PolPntCount(1), 3);
    EXPECT_EQ(m.topo.PolPntArray(1)[2], 3);
}

TEST(PolTopo, PointRepeatedInOneChain)
{
    Mesh m({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, 1, 0}, {3, 1, 0}});
    m.Add({0, 3, 4, 3, 0, 1, 2});
    m.topo.AllocPntPolI();
    DynamicArray<int> pos;
    EXPECT_EQ(m.topo.PntInPolIncid(pos, 3, 0), 2);
    EXPECT_EQ(Vec(pos), (std::vector<int>{1, 3}));
    DynamicArray<int> nb;
    m.topo.PntIncidPnts(3, nb);
    EXPECT_EQ(Vec(nb), (std::vector<int>{0, 4}));
    DynamicArray<PolPntI> first;
    m.topo.PntIncidPolys(3, first);
    ASSERT_EQ(first.m_count, 1);
    EXPECT_EQ(first[0].pos, 1);
}

TEST(PolTopo, FindNPntSharedPol)
{
    TwoTrianglesAndOne m;
    struct Case {
        std::vector<int> pts;
        int pol;
    };
    const Case cases[] = {
        {{}, -1},    {{0, 3}, -1},   {{0, 1, 2}, 0},
        {{1, 2}, 0}, {{2, 1, 3}, 1},  // polygon 0 fails at point 3 and polygon 1 takes its place
        {{4, 6}, 2}, {{4, 1}, -1},   {{99}, -1},
    };
    for (const Case& c : cases) {
        DynamicArray<int> pts;
        for (int p : c.pts) pts.Add(p);
        EXPECT_EQ(m.topo.FindNPntSharedPol(pts), c.pol) << ::testing::PrintToString(c.pts);
    }
}

TEST(PolTopo, FillingRemovingAndRefilling)
{
    TwoTrianglesAndOne m;
    EXPECT_EQ(m.topo.pntPolI.Count(), 7);
    EXPECT_EQ(m.Incidences(), 9);
    m.topo.AllocPntPolI();  // not emptied first
    EXPECT_EQ(m.Incidences(), 18);
    m.topo.Reset();
    m.topo.AllocPntPolI(Ints({2, 0, 42}));
    EXPECT_EQ(m.Incidences(), 6);
    EXPECT_EQ(m.topo.pntPolI[1]->m_count, 1);

    m.topo.Reset();
    m.topo.AllocPntPolI();
    m.topo.RemovePol(0);
    EXPECT_EQ(m.Incidences(), 6);
    EXPECT_EQ(m.topo.pntPolI[0]->m_count, 0);
    ASSERT_EQ(m.topo.pntPolI[1]->m_count, 1);
    EXPECT_EQ((*m.topo.pntPolI[1])[0].pol, 1);

    // A point list that shrank drops the surplus lists; an empty one leaves the table alone.
    m.pnts.pos.m_count = 3;
    m.topo.AllocPntPolI();
    EXPECT_EQ(m.topo.pntPolI.Count(), 3);
    m.pnts.pos.m_count = 0;
    m.topo.AllocPntPolI();
    EXPECT_EQ(m.topo.pntPolI.Count(), 3);
    m.pnts.pos.m_count = 7;
}

// A table filled at once holds its lists in one buffer; they still grow, shrink and refill like
// lists of their own, and the validator finds two lists on the same entries.
TEST(PolTopo, FilledListsGrowAndShrink)
{
    TwoTrianglesAndOne m;
    EXPECT_TRUE(m.topo.pntPolI.IsValid());
    m.topo.AddPolPntPolI(0);  // points 0, 1 and 2 get a second entry of polygon 0
    EXPECT_TRUE(m.topo.pntPolI.IsValid());
    ASSERT_EQ(m.topo.pntPolI[1]->m_count, 3);
    EXPECT_EQ((*m.topo.pntPolI[1])[0].pol, 0);
    EXPECT_EQ((*m.topo.pntPolI[1])[1].pol, 1);
    EXPECT_EQ((*m.topo.pntPolI[1])[2].pol, 0);
    EXPECT_EQ((*m.topo.pntPolI[1])[2].pos, 1);
    m.topo.RemovePol(1);
    EXPECT_EQ(m.Incidences(), 9);
    EXPECT_EQ(m.topo.pntPolI[3]->m_count, 0);
    m.topo.Reset();
    m.topo.AllocPntPolI();
    EXPECT_EQ(m.Incidences(), 9);
    EXPECT_TRUE(m.topo.pntPolI.IsValid());
    const_cast<PntPolLists::List*>(m.topo.pntPolI[2])->m_array = m.topo.pntPolI[1]->m_array;
    EXPECT_FALSE(m.topo.pntPolI.IsValid());
}

// Filled from chains the caller gives, a table holds the lists AllocPntPolI makes from the
// polygons (a point used twice by one chain, one out of range); it is refused over lists already
// there, which it leaves alone.
TEST(PolTopo, FilledFromGivenChains)
{
    Mesh m({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m.Add({0, 1, 2});
    m.Add({2, 1, 3, 1, 9});
    m.Add({3, 0});
    const auto chainOf = [&](int p, int& n) {
        n = m.pols[p]->chain.m_count;
        return m.pols[p]->chain.m_array;
    };
    ASSERT_TRUE(m.topo.AllocPntPolIFrom(chainOf));
    EXPECT_TRUE(m.topo.pntPolI.IsValid());
    const std::vector<std::vector<int>> want = {{0, 0, 2, 1}, {0, 1, 1, 1, 1, 3}, {0, 2, 1, 0}, {1, 2, 2, 0}};
    ASSERT_EQ(m.topo.pntPolI.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        std::vector<int> got;
        for (int k = 0; k < m.topo.pntPolI[i]->m_count; ++k)
            got.insert(got.end(), {(*m.topo.pntPolI[i])[k].pol, (*m.topo.pntPolI[i])[k].pos});
        EXPECT_EQ(got, want[i]) << "point " << i;
    }
    EXPECT_FALSE(m.topo.AllocPntPolIFrom(chainOf));
    EXPECT_EQ(m.Incidences(), 9);
    m.topo.Reset();
    m.topo.AllocPntPolI();
    EXPECT_EQ(m.Incidences(), 9);
    EXPECT_EQ((*m.topo.pntPolI[1])[2].pos, 3);
}

// Lists adopted by their counts take the next entries each; counts that do not add up to the
// entries leave the table without lists (the buffer not taken).
TEST(PntPolLists, AdoptedByCounts)
{
    const PolPntI entries[5] = {{0, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 1}};
    const std::vector<int> counts = {2, 0, 3};
    const auto adopt = [&](PntPolLists& l, int64_t total) {
        PolPntI* shared = static_cast<PolPntI*>(std::malloc(sizeof entries));
        std::memcpy(shared, entries, sizeof entries);
        const bool ok = l.AdoptCounted(3, shared, total, [&](int i) { return counts[std::size_t(i)]; });
        if (!ok) std::free(shared);
        return ok;
    };
    PntPolLists lists;
    EXPECT_FALSE(adopt(lists, 4)) << "counts past the entries";
    EXPECT_FALSE(adopt(lists, 6)) << "counts short of the entries";
    EXPECT_EQ(lists.Count(), 0);
    ASSERT_TRUE(adopt(lists, 5));
    EXPECT_TRUE(lists.IsValid());
    ASSERT_EQ(lists.Count(), 3);
    EXPECT_EQ(lists[0]->m_count, 2);
    EXPECT_EQ(lists[1]->m_count, 0);
    EXPECT_EQ(lists[1]->m_array, nullptr);
    ASSERT_EQ(lists[2]->m_count, 3);
    EXPECT_EQ((*lists[2])[0].pol, 1);
    EXPECT_EQ((*lists[2])[1].pos, 2);
    EXPECT_EQ((*lists[2])[2].pol, 2);
    EXPECT_FALSE(adopt(lists, 5)) << "a table holding lists";
}

// Room reserved ahead serves the next fill: the lists are made in the reserved block (so they
// stay where they are as the table grows into it) and on the reserved entries, the lists those
// fills make without it; a table with lists reserves nothing.
TEST(PntPolLists, ReservedRoomServesTheNextFill)
{
    PntPolLists lists;
    ASSERT_TRUE(lists.Reserve(3, 5));
    EXPECT_EQ(lists.Count(), 0);
    EXPECT_TRUE(lists.IsValid());
    ASSERT_TRUE(lists.Resize(2));
    const PntPolLists::List* first = lists[0];
    ASSERT_TRUE(lists.Resize(3));
    EXPECT_EQ(lists[0], first) << "grown in the reserved block";
    lists.Reset();

    ASSERT_TRUE(lists.Reserve(3, 5));
    PolPntI* shared = lists.TakeEntries(5);
    ASSERT_NE(shared, nullptr);
    PolPntI* other = lists.TakeEntries(5);  // the reserved buffer is handed out once
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, shared);
    std::free(other);
    const std::vector<int> counts = {2, 0, 3};
    for (int i = 0; i < 5; ++i) shared[i] = PolPntI{i / 2, i};
    ASSERT_TRUE(lists.AdoptCounted(3, shared, 5, [&](int i) { return counts[std::size_t(i)]; }));
    EXPECT_TRUE(lists.IsValid());
    EXPECT_EQ(lists[0]->m_array, shared);
    ASSERT_EQ(lists[2]->m_count, 3);
    EXPECT_EQ((*lists[2])[2].pol, 2);
    EXPECT_EQ((*lists[2])[2].pos, 4);
    EXPECT_FALSE(lists.Reserve(4, 8)) << "a table holding lists";
    EXPECT_EQ(lists.Count(), 3);

    // AllocPntPolI on reserved room, too small or enough, leaves the lists it leaves without.
    for (const auto& [n, total] : std::vector<std::pair<int, int64_t>>{{7, 9}, {7, 4}, {2, 9}, {9, 20}}) {
        TwoTrianglesAndOne m;
        std::vector<std::vector<int>> want;
        for (int i = 0; i < m.topo.pntPolI.Count(); ++i) {
            want.emplace_back();
            for (int k = 0; k < m.topo.pntPolI[i]->m_count; ++k)
                want.back().insert(want.back().end(), {(*m.topo.pntPolI[i])[k].pol, (*m.topo.pntPolI[i])[k].pos});
        }
        m.topo.Reset();
        ASSERT_TRUE(m.topo.pntPolI.Reserve(n, total));
        m.topo.AllocPntPolI();
        EXPECT_TRUE(m.topo.pntPolI.IsValid());
        ASSERT_EQ(m.topo.pntPolI.Count(), 7);
        for (int i = 0; i < 7; ++i) {
            std::vector<int> got;
            for (int k = 0; k < m.topo.pntPolI[i]->m_count; ++k)
                got.insert(got.end(), {(*m.topo.pntPolI[i])[k].pol, (*m.topo.pntPolI[i])[k].pos});
            EXPECT_EQ(got, want[std::size_t(i)]) << "room " << n << ", " << total << ", point " << i;
        }
    }
}

TEST(PolTopo, AChainEmptiedAfterFillingIsNoEdge)
{
    TwoTrianglesAndOne m;
    m.pols[0]->chain.m_count = 0;
    DynamicArray<PolEdgPntI> out;
    m.topo.TwoPntIncidPolys(1, 2, out, false);
    EXPECT_EQ(Edges(out), (std::vector<std::vector<int>>{{1, 0, 1}}));
}

// With corner counts set, an edge is told by them (a count of 0 is no polygon, a wrong count
// misses the closing edge), the chains unread; cleared, the chains decide again.
TEST(PolTopo, CornerCountsStandInForTheChains)
{
    struct Row {
        std::vector<int> counts;
        int a, b;
        std::vector<std::vector<int>> edges;
    };
    const Row rows[] = {
        {{3, 3, 3}, 1, 2, {{0, 1, 0}, {1, 0, 1}}},
        {{3, 3, 3}, 2, 0, {{0, 2, 0}}},
        {{0, 3, 3}, 1, 2, {{1, 0, 1}}},
        {{4, 3, 3}, 2, 0, {}},
        {{3}, 2, 0, {{0, 2, 0}}},  // polygons beyond the counts are read through their chains
    };
    for (const Row& r : rows) {
        TwoTrianglesAndOne m;
        DynamicArray<int> counts;
        for (const int c : r.counts) counts.Add(c, 4);
        m.topo.UseCornerCounts(&counts);
        DynamicArray<PolEdgPntI> out;
        m.topo.TwoPntIncidPolys(r.a, r.b, out, false);
        EXPECT_EQ(Edges(out), r.edges) << r.a << "-" << r.b;
        m.topo.UseCornerCounts(nullptr);
        out.m_count = 0;
        m.topo.TwoPntIncidPolys(1, 2, out, false);
        EXPECT_EQ(Edges(out), (std::vector<std::vector<int>>{{0, 1, 0}, {1, 0, 1}}));
    }
}

// A chain meeting point 0 three times: each side at 0 is found from the one entry next to it, also
// across the chain's wrap; with a corner count short of the chain (a table gone stale) the
// positions beyond it are paired by the count's remainders.
TEST(PolTopo, PointMetManyTimesInOneChain)
{
    struct Row {
        int count;  // 0: the chain's own
        int a, b;
        std::vector<std::vector<int>> edges;
    };
    const Row rows[] = {
        {0, 0, 1, {{0, 0, 0}}}, {0, 0, 2, {{0, 2, 1}}},
        {0, 6, 0, {{0, 8, 0}}}, {0, 0, 6, {{0, 8, 1}}},
        {0, 4, 0, {{0, 5, 0}}}, {0, 0, 5, {{0, 6, 0}}},
        {0, 1, 3, {}},          {3, 6, 0, {{0, 8, 0}}},
        {3, 0, 6, {{0, 8, 1}}}, {3, 0, 1, {{0, 0, 0}, {0, 3, 0}, {0, 6, 0}}},
    };
    for (const Row& r : rows) {
        Mesh m({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}});
        m.Add({0, 1, 2, 0, 3, 4, 0, 5, 6});
        m.topo.AllocPntPolI();
        DynamicArray<int> counts;
        if (r.count > 0) counts.Add(r.count, 4);
        m.topo.UseCornerCounts(r.count > 0 ? &counts : nullptr);
        DynamicArray<PolEdgPntI> out;
        m.topo.TwoPntIncidPolys(r.a, r.b, out, false);
        EXPECT_EQ(Edges(out), r.edges) << r.count << ": " << r.a << "-" << r.b;
        m.topo.UseCornerCounts(nullptr);
    }
}

// Two points met five times each by one chain (0 at 0, 3, .., 12; 1 at 2, 5, .., 14, the last side
// 1-0 across the chain's wrap) and once by a triangle (1, 0, 15), their lists long: the sides are
// looked up in the runs of each polygon, in the pairwise search's order. Re-entering the chain
// lists it after the triangle (the lists no longer ascend), which the pairwise search answers.
TEST(PolTopo, PointsMetManyTimesOnBothEnds)
{
    struct Row {
        int a, b;
        bool toggle, reentered;
        std::vector<std::vector<int>> edges;
    };
    const std::vector<std::vector<int>> fromZero = {{0, 14, 1}, {0, 2, 1}, {0, 5, 1}, {0, 8, 1}, {0, 11, 1}, {1, 0, 1}};
    const std::vector<std::vector<int>> fromOne = {{0, 2, 0}, {0, 5, 0}, {0, 8, 0}, {0, 11, 0}, {0, 14, 0}, {1, 0, 0}};
    const Row rows[] = {
        {0, 1, false, false, fromZero},
        {1, 0, false, false, fromOne},
        {0, 1, true, false, {{0, 11, 1}, {1, 0, 1}}},
        {0, 2, false, false, {{0, 0, 0}}},
        {3, 0, false, false, {{0, 3, 1}}},
        {0, 1, false, true, {{1, 0, 1}, {0, 14, 1}, {0, 2, 1}, {0, 5, 1}, {0, 8, 1}, {0, 11, 1}}},
        {1, 0, false, true, {{1, 0, 0}, {0, 2, 0}, {0, 5, 0}, {0, 8, 0}, {0, 11, 0}, {0, 14, 0}}},
    };
    for (const Row& r : rows) {
        Mesh m({{0, 0, 0},
                {1, 0, 0},
                {0, 1, 0},
                {-1, 0, 0},
                {0, -1, 0},
                {2, 0, 0},
                {0, 2, 0},
                {-2, 0, 0},
                {0, -2, 0},
                {3, 0, 0},
                {0, 3, 0},
                {-3, 0, 0},
                {0, -3, 0},
                {4, 0, 0},
                {0, 4, 0},
                {1, 1, 0}});
        m.Add({0, 2, 1, 0, 3, 1, 0, 4, 1, 0, 5, 1, 0, 6, 1});
        m.Add({1, 0, 15});
        m.topo.AllocPntPolI();
        if (r.reentered) {
            m.topo.RemovePol(0);
            m.topo.AddPolPntPolI(0);
        }
        DynamicArray<PolEdgPntI> out;
        m.topo.TwoPntIncidPolys(r.a, r.b, out, r.toggle);
        EXPECT_EQ(Edges(out), r.edges) << r.a << "-" << r.b << (r.toggle ? " toggled" : "")
                                       << (r.reentered ? " re-entered" : "");
    }
}

TEST(PolTopo, NullPolygonsAreSkipped)
{
    TwoTrianglesAndOne m;
    m.topo.Reset();
    SetNullInCont(m.pols.m_array, m.pols.m_count, 0);
    m.topo.AllocPntPolI();
    EXPECT_EQ(m.Incidences(), 6);
    EXPECT_EQ(m.topo.PolPntCount(0), 0);
    EXPECT_EQ(m.topo.PolPntArray(0), nullptr);
    DynamicArray<int> pols;
    m.topo.PolEdgIncidPolys(PolEdgI{0, 0}, pols);
    EXPECT_EQ(pols.m_count, 0);
}

// 3 x 3 points p(i, j) = i + 3j and the four unit squares between them, anticlockwise.
struct Grid2x2 : Mesh {
    Grid2x2()
        : Mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}})
    {
        Add({0, 1, 4, 3});
        Add({1, 2, 5, 4});
        Add({3, 4, 7, 6});
        Add({4, 5, 8, 7});
        topo.AllocPntPolI();
    }
};

TEST(PolTopoUnify, TwoSquares)
{
    struct Case {
        const char* what;
        std::vector<int> second;
        std::vector<int> outline;
    };
    const Case cases[] = {
        {"sharing an edge", {1, 4, 5, 2}, {2, 3, 0, 1, 4, 5}},
        {"sharing an edge, running it the same way", {2, 5, 4, 1}, {2, 3, 0, 1, 4, 5}},
        {"touching at a corner", {2, 6, 7, 8}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        Mesh m({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {2, 1.5, 0}});
        m.Add({0, 1, 2, 3});
        m.pols.Move(new Pol(m.pnts, c.second.data(), static_cast<int>(c.second.size())), 4);
        m.topo.AllocPntPolI();
        DynamicArray<int> out, list = Ints({0, 1});
        m.topo.UnifyPolys(out, list, nullptr);
        EXPECT_EQ(Vec(out), c.outline) << c.what;
    }
}

TEST(PolTopoUnify, GridListsAndGroups)
{
    Grid2x2 m;
    struct Case {
        const char* what;
        std::vector<int> list;
        std::vector<int> groups;  // empty: no groups
        std::vector<int> outline;
    };
    const Case cases[] = {
        {"all four, the centre spike removed", {0, 1, 2, 3}, {}, {0, 1, 2, 5, 8, 7, 6, 3}},
        {"from the last square", {3, 2, 1, 0}, {}, {0, 1, 2, 5, 8, 7, 6, 3}},
        {"an unlisted square stays out", {0, 1, 3}, {}, {0, 1, 2, 5, 8, 7, 4, 3}},
        {"a diagonal neighbour is not merged", {0, 3}, {}, {0, 1, 4, 3}},
        {"the first square's group only", {0, 1, 2, 3}, {5, 5, 6, 5}, {0, 1, 2, 5, 8, 7, 4, 3}},
    };
    for (const Case& c : cases) {
        DynamicArray<int> out, list, groups;
        for (int p : c.list) list.Add(p);
        for (int g : c.groups) groups.Add(g);
        m.topo.UnifyPolys(out, list, c.groups.empty() ? nullptr : &groups);
        EXPECT_EQ(FromSmallest(out), c.outline) << c.what;
    }
}

// A topology over plain chains that reports every edge with direction 0, as the quad topology of
// the host meshing does: the merge must read the direction from the chains themselves.
struct FlatTopo : BTopo<int> {
    std::vector<std::vector<int>> chains;
    int PolCount() const override { return static_cast<int>(chains.size()); }
    int PolPntCount(int p) const override { return static_cast<int>(chains[static_cast<size_t>(p)].size()); }
    const int* PolPntArray(int p) const override { return chains[static_cast<size_t>(p)].data(); }
    void TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool) const override
    {
        for (int p = 0; p < PolCount(); ++p) {
            const std::vector<int>& c = chains[static_cast<size_t>(p)];
            const int n = static_cast<int>(c.size());
            for (int i = 0; i < n; ++i) {
                const int x = c[static_cast<size_t>(i)], y = c[static_cast<size_t>((i + 1) % n)];
                if ((x == a && y == b) || (x == b && y == a)) out.Add(PolEdgPntI{p, i, 0});
            }
        }
    }
};

TEST(PolTopoUnify, DirectionComesFromTheChain)
{
    for (const std::vector<int>& second : {std::vector<int>{1, 4, 5, 2}, std::vector<int>{2, 5, 4, 1}}) {
        FlatTopo t;
        t.chains = {{0, 1, 2, 3}, second};
        DynamicArray<int> out, list = Ints({0, 1});
        t.UnifyPolys(out, list, nullptr);
        EXPECT_EQ(Vec(out), (std::vector<int>{2, 3, 0, 1, 4, 5}));
    }
}

TEST(PolTopoUnify, EmptyOrStrayList)
{
    Grid2x2 m;
    DynamicArray<int> out, none, stray = Ints({17, 0});
    m.topo.UnifyPolys(out, none, nullptr);
    EXPECT_EQ(out.m_count, 0);
    m.topo.UnifyPolys(out, stray, nullptr);
    EXPECT_EQ(out.m_count, 0);
}

#if defined(__GNUC__)
using mesh_test::Slot;

TEST(PolTopo, InterfaceSlotsAfterTheDestructors)
{
    const std::ptrdiff_t slots[] = {
        Slot(&BTopo<int>::PolCount),
        Slot(&BTopo<int>::PolPntCount),
        Slot(&BTopo<int>::PolPntArray),
        Slot(&BTopo<int>::TwoPntIncidPolys),
    };
    for (std::ptrdiff_t i = 0; i < 4; ++i) EXPECT_EQ(slots[i], i + 2) << "operation " << i;
}
#endif

}  // namespace

// The corners indexed by point, by chain then position: a corner outside the points and a point met
// twice in one chain either refuse the index or are skipped / listed twice, as the rules ask.
TEST(CornerTable, IndexCornersFollowsItsRules)
{
    using Slot = std::pair<int, int>;  // chain, position
    const std::vector<std::vector<int>> chains = {{0, 1, 2}, {2, 1, 3, 1}, {0, 5, 4}};
    struct Case {
        const char* what;
        int skip;  // a chain passed over (count 0), -1 none
        CornerRules rules;
        bool built;
        std::vector<int> start;
        std::vector<Slot> slots;
    };
    const std::vector<Slot> all = {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {1, 3}, {0, 2}, {1, 0}, {1, 2}, {2, 2}};
    const std::vector<Case> cases = {
        {"skip outside, keep repeats", -1, CornerRules{false, false}, true, {0, 2, 5, 7, 8, 9}, all},
        {"refuse both", -1, CornerRules{}, false, {}, {}},
        {"refuse outside", -1, CornerRules{true, false}, false, {}, {}},
        {"refuse repeats", -1, CornerRules{false, true}, false, {}, {}},
        {"refuse repeats, none there",
         1,
         CornerRules{false, true},
         true,
         {0, 2, 3, 4, 4, 5},
         {{0, 0}, {2, 0}, {0, 1}, {0, 2}, {2, 2}}},
        {"refuse outside, that chain passed over",
         2,
         CornerRules{true, false},
         true,
         {0, 1, 4, 6, 7, 7},
         {{0, 0}, {0, 1}, {1, 1}, {1, 3}, {0, 2}, {1, 0}, {1, 2}}},
    };
    for (const Case& c : cases) {
        DynamicArray<int> start, cursor;
        std::vector<Slot> slots;
        const bool built = IndexCorners(
            start, cursor, 5, int(chains.size()), [&](int i) { return i == c.skip ? 0 : int(chains[i].size()); },
            [&](int i) { return chains[i].data(); },
            [&](int total) {
                slots.assign(size_t(total), Slot{-1, -1});
                return true;
            },
            [&](int slot, int i, int k, const int*, int) {
                slots[size_t(slot)] = Slot{i, k};
            },
            [&](int slot) { return slots[size_t(slot)].first; }, c.rules);
        EXPECT_EQ(built, c.built) << c.what;
        if (!built) continue;
        EXPECT_EQ(Vec(start), c.start) << c.what;
        EXPECT_EQ(slots, c.slots) << c.what;
    }
}

// The corner table answers each side as TwoPntIncidPolys does on a table filled at once in polygon
// order (of the listed polygons only, when built over a list), and refuses any other table.
TEST(CornerTable, AnswersAsTheIncidenceTableWhereItIsExact)
{
    enum Edit { kNone, kReverseFill, kChainChanged, kPolygonRemoved, kNullSlot };
    struct Case {
        const char* what;
        std::vector<std::vector<int>> faces;
        Edit edit;
        bool exact;
        std::vector<int> listed = {};
    };
    const std::vector<std::vector<int>> fan = {{0, 1, 4, 3}, {1, 2, 5, 4}, {4, 5, 8},
                                               {4, 8, 7},    {3, 4, 7, 6}, {4, 7, 8}};
    const std::vector<Case> cases = {
        {"quads, triangles and a side three polygons share", fan, kNone, true},
        {"a null slot", fan, kNullSlot, true},
        {"a point twice in one chain", {{0, 1, 2, 5, 4, 1}, {3, 4, 7, 6}}, kNone, false},
        {"filled last polygon first", fan, kReverseFill, false},
        {"a chain changed after the fill", fan, kChainChanged, false},
        {"a polygon taken out of the table", fan, kPolygonRemoved, false},
        {"a corner beyond the points", {{0, 1, 9}}, kNone, false},
        {"the listed polygons only", fan, kNone, true, {0, 2, 3}},
        {"a list not ascending", fan, kNone, false, {2, 0}},
    };
    for (const Case& c : cases) {
        Mesh m({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}});
        for (const std::vector<int>& f : c.faces) {
            Pol* pol = new Pol(m.pnts);
            for (int i : f) pol->chain.Add(i, 8);
            m.pols.Move(pol, 8);
        }
        if (c.edit == kNullSlot) SetNullInCont(m.pols.m_array, m.pols.m_count, 1);
        DynamicArray<int> listed;
        for (int p : c.listed) listed.Add(p, 8);
        if (c.edit == kReverseFill) {
            DynamicArray<int> order;
            for (int p = m.pols.Count() - 1; p >= 0; --p) order.Add(p, 8);
            m.topo.AllocPntPolI(order);
        } else if (!c.listed.empty()) {
            m.topo.AllocPntPolI(listed);
        } else {
            m.topo.AllocPntPolI();
        }
        if (c.edit == kChainChanged) std::swap(m.pols[0]->chain[1], m.pols[0]->chain[2]);
        if (c.edit == kPolygonRemoved) m.topo.RemovePol(2);
        CornerTable t;
        EXPECT_EQ(t.Build(m.pols, m.topo, m.pnts.Count(), c.listed.empty() ? nullptr : &listed), c.exact) << c.what;
        EXPECT_EQ(t.Exact(), c.exact) << c.what;
        if (!c.exact) continue;
        for (int p = 0; p < m.pols.Count(); ++p) {
            if (!m.pols[p]) continue;
            if (!c.listed.empty() && std::find(c.listed.begin(), c.listed.end(), p) == c.listed.end()) {
                EXPECT_EQ(t.Count(p), 0) << c.what;
                continue;
            }
            const DynamicArray<int>& ch = m.pols[p]->chain;
            for (int e = 0; e < ch.m_count; ++e) {
                const int a = ch[e], b = ch[(e + 1) % ch.m_count];
                DynamicArray<PolEdgPntI> want, got;
                m.topo.TwoPntIncidPolys(a, b, want, true);
                t.SidePolys(a, b, got);
                std::vector<int> w, g;
                for (int i = 0; i < want.m_count; ++i) w.push_back(want[i].pol);
                for (int i = 0; i < got.m_count; ++i) g.push_back(got[i].pol);
                EXPECT_EQ(g, w) << c.what << ", side " << a << "-" << b;
                EXPECT_EQ(t.SideCount(a, b), want.m_count) << c.what;
            }
        }
        EXPECT_EQ(t.SideCount(4, 8), c.listed.empty() ? 3 : 2) << c.what;  // polygons 2, 3 and 5
        EXPECT_EQ(t.SideCount(7, 4), c.listed.empty() ? 3 : 1) << c.what;  // polygons 3, 4 and 5
    }
}
