// The border edges of the element arrays and the search of their closed chains over meshes of the
// headless Modeler: single faces, closed boxes, grids with holes, dangling and touching chains,
// the peeling of a box and the path bound of a checkerboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "testing/host/FuzzSeeds.h"

namespace {
using Ints = std::vector<int>;

class LegacyEdges : public ::testing::Test {
protected:
    void SetUp() override { m_host.MakeCurrent(); }
    void TearDown() override
    {
        freeEdges();
        freeElements();
        if (editm) m_host.AbortEdit();
        editm = nullptr;
    }
    void Read()
    {
        editm = m_host.BeginEdit();
        ASSERT_EQ(allocElements(0, 0, 0, 1, 0), 1);
    }
    void ExpectValid()
    {
        const char* why = "";
        EXPECT_TRUE(ValidateEdges(edges, &why)) << why;
    }
    Ints Hole()
    {
        int n = -1;
        int* h = findHole(&n);
        Ints out;
        if (h) out.assign(h, h + n);
        EXPECT_EQ(h == nullptr, n == 0);
        if (h) {
            EXPECT_EQ(h[n], 0);  // the zeroed entry after the outline
        }
        std::free(h);
        ExpectValid();
        return out;
    }
    // n x m grid points (index j (n + 1) + i) and its quads, leaving out the quads listed.
    void Grid(int n, int m, const std::set<std::pair<int, int>>& removed)
    {
        LwMeshBuilder b(m_host.polygons);
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= n; ++i) b.Point({double(i), double(j), 0});
        auto at = [&](int i, int j) { return j * (n + 1) + i; };
        for (int j = 0; j < m; ++j)
            for (int i = 0; i < n; ++i)
                if (!removed.count({i, j}))
                    b.Polygon(LwMeshBuilder::kFace, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
    LwHost m_host;
};

std::set<int> AsSet(const Ints& v) { return std::set<int>(v.begin(), v.end()); }
}  // namespace

TEST_F(LegacyEdges, ASingleQuad)
{
    {
        LwMeshBuilder b(m_host.polygons);
        b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    }
    Read();
    ASSERT_EQ(AllocEdges(), 1);
    ASSERT_EQ(edges.edgeCount, 4);
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(edges.edgePnts[e][0], e);
        EXPECT_EQ(edges.edgePnts[e][1], (e + 1) % 4);
        EXPECT_EQ(edges.edgeState[e], 0);
        EXPECT_EQ(edges.pntEdgeCount[e], 2);
    }
    EXPECT_EQ(edges.pntEdges[0][0], 0);
    EXPECT_EQ(edges.pntEdges[0][1], 3);
    EXPECT_EQ(copycesta(nullptr, nullptr), nullptr);
    EXPECT_EQ(Hole(), (Ints{0, 1, 2, 3}));
    EXPECT_EQ(edges.edgeCount, 4);  // kept until freeEdges
    freeEdges();
    EXPECT_EQ(edges.edgeCount, 0);
    EXPECT_EQ(edges.pntEdges, nullptr);
    freeEdges();
}

TEST_F(LegacyEdges, AClosedBoxHasNoBorderEdge)
{
    LwMeshBuilder b(m_host.polygons);
    b.Box({5, 5, 5}, {6, 6, 6});
    Read();
    int n = 7;
    EXPECT_EQ(findHole(&n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(edges.edgeCount, 0);
}

TEST_F(LegacyEdges, TheOutlineThroughEdgeZeroOfAGridWithTwoHoles)
{
    Grid(4, 4, {{1, 1}, {2, 2}});
    Read();
    const Ints h = Hole();
    // The outer border, found first: its 16 points in chain order from point 0.
    ASSERT_EQ(h.size(), 16u);
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[1], 1);
    std::set<int> rim;
    for (int i = 0; i <= 4; ++i)
        for (int j : {0, 4}) rim.insert(j * 5 + i), rim.insert(i * 5 + j);
    EXPECT_EQ(AsSet(h), rim);
    EXPECT_EQ(edges.edgeCount, 16 + 4 + 4);
    for (int e = 0; e < edges.edgeCount; ++e) EXPECT_EQ(edges.edgeState[e], 0);
}

TEST_F(LegacyEdges, ADanglingChainIsGivenUpAndTheHoleStillFound)
{
    // A 4 x 4 grid (point j 5 + i) without the quad (1, 1), whose hole runs 6, 7, 12, 11. A flap
    // (8, 7, c) on the inner edge 7-8, listed first, adds the border edges 7-c and c-8: a chain
    // hanging off the hole's corner 7 that ends at 8, which has no other border edge.
    LwMeshBuilder b(m_host.polygons);
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) b.Point({double(i), double(j), 0});
    const int c = b.Point({2.5, 1, 1});
    b.Polygon(LwMeshBuilder::kFace, {8, 7, c});
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (i != 1 || j != 1)
                b.Polygon(LwMeshBuilder::kFace, {j * 5 + i, j * 5 + i + 1, j * 5 + i + 6, j * 5 + i + 5});
    Read();
    ASSERT_EQ(AllocEdges(), 1);
    ExpectValid();
    EXPECT_EQ(edges.edgeCount, 2 + 4 + 16);
    EXPECT_EQ(edges.edgePnts[0][0], 7);
    EXPECT_EQ(edges.edgePnts[0][1], c);
    EXPECT_EQ(edges.pntEdgeCount[7], 3);
    EXPECT_EQ(edges.pntEdgeCount[8], 1);
    const Ints h = Hole();
    EXPECT_EQ(h.size(), 4u);
    EXPECT_EQ(AsSet(h), (std::set<int>{6, 7, 11, 12}));
    for (int e = 0; e < edges.edgeCount; ++e) EXPECT_EQ(edges.edgeState[e], e < 2 ? 2 : 0) << e;
}

TEST_F(LegacyEdges, TwoHolesTouchingAtACornerGiveTheShorterOutline)
{
    // Holes at quads (1, 1) and (2, 2) of a 4 x 4 grid share point 12 (x 2, y 2), which has four
    // border edges. The quad (1, 2) left of the upper hole and above the lower comes first.
    LwMeshBuilder b(m_host.polygons);
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) b.Point({double(i), double(j), 0});
    auto at = [](int i, int j) { return j * 5 + i; };
    std::vector<std::pair<int, int>> order = {{1, 2}};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (!(i == 1 && j == 2) && !(i == 1 && j == 1) && !(i == 2 && j == 2)) order.push_back({i, j});
    for (const auto& q : order) {
        const int i = q.first, j = q.second;
        b.Polygon(LwMeshBuilder::kFace, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
    Read();
    ASSERT_EQ(AllocEdges(), 1);
    EXPECT_EQ(edges.pntEdgeCount[12], 4);
    const Ints h = Hole();
    ASSERT_EQ(h.size(), 4u);
    const std::set<int> lower = {6, 7, 11, 12}, upper = {12, 13, 17, 18};
    EXPECT_TRUE(AsSet(h) == lower || AsSet(h) == upper);
}

TEST_F(LegacyEdges, ChecksMeasuresAndPeeling)
{
    LwMeshBuilder b(m_host.polygons);
    // A 3 x 4 rectangle and a polygon of two corners.
    b.PolygonAt(LwMeshBuilder::kFace, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}});
    Read();
    const int rect[4] = {0, 1, 2, 3};
    EXPECT_EQ(findLongestEdge(rect, 4), 4.0);
    EXPECT_EQ(findLongestEdge(rect, 2), 3.0);  // the closing edge of two points is the same edge
    EXPECT_EQ(checkPolygonsOKforFindHole(), 1);
    freeElements();
    m_host.AbortEdit();
    editm = nullptr;
    b.PolygonAt(LwMeshBuilder::kFace, {{5, 0, 0}, {6, 0, 0}});
    Read();
    EXPECT_EQ(checkPolygonsOKforFindHole(), 0);
    freeElements();
    m_host.AbortEdit();
    editm = nullptr;
}

TEST_F(LegacyEdges, PeelingABoxWithoutItsTop)
{
    LwMeshBuilder b(m_host.polygons);
    // Bottom first, then the four sides; no top.
    for (int k = 0; k < 8; ++k) b.Point({double(k & 1), double((k >> 1) & 1), double((k >> 2) & 1)});
    b.Polygon(LwMeshBuilder::kFace, {0, 2, 3, 1});
    b.Polygon(LwMeshBuilder::kFace, {0, 1, 5, 4});
    b.Polygon(LwMeshBuilder::kFace, {1, 3, 7, 5});
    b.Polygon(LwMeshBuilder::kFace, {3, 2, 6, 7});
    b.Polygon(LwMeshBuilder::kFace, {2, 0, 4, 6});
    Read();
    ASSERT_EQ(AllocEdges(), 1);
    EXPECT_EQ(edges.edgeCount, 4);
    EXPECT_EQ(AsSet(Hole()), (std::set<int>{4, 5, 6, 7}));
    const LwPolID bottom = elements.polIDs[0];
    std::vector<LwPolID> sides(elements.polIDs + 1, elements.polIDs + 5);
    LwPolID* out = additempLWPolID(nullptr, 0, bottom);  // one entry of the caller's before
    const int n = clearNotVolumePoly(out, 1);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(out[0], bottom);
    EXPECT_EQ(std::vector<LwPolID>(out + 1, out + 5), sides);
    EXPECT_EQ(elements.polIDs[0], bottom);
    for (int j = 1; j < 5; ++j) EXPECT_EQ(elements.polIDs[j], nullptr);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(elements.pntPolCount[p], 1) << p;
    for (int p = 4; p < 8; ++p) EXPECT_EQ(elements.pntPolCount[p], 0) << p;
    std::free(out);
}

TEST_F(LegacyEdges, ACheckerboardEndsWithinThePathBound)
{
    // 100 x 200 quads, every other one removed: 10^4 quads, every hole's corners shared with the
    // holes diagonal to it, so almost every point is a branch point.
    std::set<std::pair<int, int>> removed;
    for (int j = 0; j < 200; ++j)
        for (int i = 0; i < 100; ++i)
            if ((i + j) % 2) removed.insert({i, j});
    Grid(100, 200, removed);
    Read();
    ASSERT_EQ(AllocEdges(), 1);
    ExpectValid();
    // A seed's search from the middle.
    const int seed = edges.edgeCount / 2;
    // One step along the seed edge from its first point, copied into a path of the search's own.
    int pnt = edges.edgePnts[seed][0], edge = seed;
    st_Cesta one{};
    one.count = 1;
    one.cestaPnts = &pnt;
    one.cestaEdges = &edge;
    one.status = 1;
    st_Cesta* path = copycesta(&one, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->status, 0);  // a copy starts open
    int counter = 1;
    const st_Cesta* last = solvecesta(path, &counter);
    ASSERT_NE(last, nullptr);
    EXPECT_GT(counter, kCestaPathBound);
    EXPECT_EQ(last->status, 3);
    int paths = 0;
    for (const st_Cesta* c = path; c; c = c->next) ++paths;
    EXPECT_LE(paths, counter);
    freecesta(path);
    // The whole search still finds a hole: a quad's four corners.
    EXPECT_EQ(Hole().size(), 4u);
}

namespace {
// LegacyGeometryFuzz inputs of meshes: flags 0, points of a grid (x, y as signed halves), quads
// as vertex lists, then nothing for the helpers.
class LegacyEdgeSeeds : public FuzzCorpusFixture<> {
protected:
    LegacyEdgeSeeds() : FuzzCorpusFixture("hosts/lightwave/fuzz/corpus/") {}
    void Seed(const char* name, int n, const std::set<std::pair<int, int>>& removed,
              const std::vector<Ints>& extra = {})
    {
        SeedBytes out{0, 0, std::uint8_t((n + 1) * (n + 1))};
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) out.insert(out.end(), {std::uint8_t(2 * i), std::uint8_t(2 * j), 0, 0});
        std::vector<Ints> polys = extra;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                if (!removed.count({i, j}))
                    polys.push_back(
                        {j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i});
        out.push_back(std::uint8_t(polys.size()));
        for (const Ints& p : polys) {
            out.push_back(0);
            out.push_back(std::uint8_t(p.size()));
            for (int v : p) out.push_back(std::uint8_t(v));
        }
        WriteWithDamage("LegacyGeometryFuzz", name, out, 3);
    }
};
}  // namespace

TEST_F(LegacyEdgeSeeds, FromTheFixtures)
{
    Seed("edges_grid_two_holes", 4, {{1, 1}, {2, 2}});
    Seed("edges_dangling_flap", 4, {{1, 1}}, {{8, 7, 6}});
    Seed("edges_checkerboard", 6,
         {{1, 0}, {3, 0}, {5, 0}, {0, 1}, {2, 1}, {4, 1}, {1, 2}, {3, 2}, {5, 2}, {0, 3}, {2, 3}});
    Seed("edges_single_quad", 1, {});
}
