// Quad grids of a mesh, and the corner choice that turns one polygon into a four-sided patch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;

struct Mesh {
    FakeElements host;
    Polys m{host};

    int Pnt(double x, double y, double z = 0) { return m.pnts.AddPoint(V3(x, y, z), 8); }
    void Pol(std::initializer_list<int> chain) { m.AddPol(Ints(chain), 8); }
    void Topo()
    {
        m.polTopo.Reset();
        m.polTopo.AllocPntPolI();
    }
    // nx x ny unit quads in the XY plane, anticlockwise about +Z; point (i, j) is j * (nx + 1) + i.
    void Grid(int nx, int ny)
    {
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) Pnt(i, j);
        const int w = nx + 1;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) Pol({j * w + i, j * w + i + 1, (j + 1) * w + i + 1, (j + 1) * w + i});
        Topo();
    }
};

struct Grids {
    DynamicArray<int> quads;
    Container<GridArray<int>> pols, pnts;
    void Run(const Polys& m) { CalculateQuadGrids(m, quads, pols, pnts); }
};

// Every cell's polygon uses exactly the four nodes around the cell.
void ExpectNodesAroundCells(const Polys& m, const GridArray<int>& pg, const GridArray<int>& ng)
{
    ASSERT_EQ(ng.nRows, pg.nRows + 1);
    ASSERT_EQ(ng.nCols, pg.nCols + 1);
    for (int r = 0; r < pg.nRows; ++r)
        for (int c = 0; c < pg.nCols; ++c) {
            const DynamicArray<int>& ch = m.pols[pg(r, c)]->chain;
            std::set<int> cell(ch.m_array, ch.m_array + ch.m_count);
            EXPECT_EQ(cell, (std::set<int>{ng(r, c), ng(r + 1, c), ng(r, c + 1), ng(r + 1, c + 1)}))
                << "cell " << r << ", " << c;
        }
}

}  // namespace

TEST(CalculateQuadGrids, ThreeByTwoQuadsMakeOneGridWithNodesOneLarger)
{
    Mesh s;
    s.Grid(3, 2);
    Grids g;
    g.Run(s.m);
    EXPECT_EQ(mesh_test::Vec(g.quads), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(g.pols.Count(), 1);
    ASSERT_EQ(g.pnts.Count(), 1);
    const GridArray<int>& pg = *g.pols[0];
    EXPECT_TRUE((pg.nRows == 2 && pg.nCols == 3) || (pg.nRows == 3 && pg.nCols == 2)) << pg.nRows << " x " << pg.nCols;
    std::vector<int> seen;
    for (int r = 0; r < pg.nRows; ++r)
        for (int c = 0; c < pg.nCols; ++c) seen.push_back(pg(r, c));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    ExpectNodesAroundCells(s.m, pg, *g.pnts[0]);
}

TEST(CalculateQuadGrids, PatchesSplitWhereTheShapeIsNotRectangular)
{
    struct Case {
        const char* name;
        std::vector<int> sizes;  // cells per grid, ascending
    };
    // An L of three quads; a 2 x 2 block with a triangle fan beside it; triangles only.
    for (const Case& c : {Case{"L", {1, 2}}, Case{"block and triangles", {4}}, Case{"triangles", {}}}) {
        Mesh s;
        const std::string name = c.name;
        if (name == "L") {
            s.Grid(2, 1);  // quads 0, 1 over points 0..5
            const int a = s.Pnt(0, 2), b = s.Pnt(1, 2);
            s.Pol({3, 4, b, a});
            s.Topo();
        } else if (name == "block and triangles") {
            s.Grid(2, 2);
            const int t = s.Pnt(3, 1);
            s.Pol({2, t, 5});
            s.Pol({5, t, 8});
            s.Topo();
        } else {
            for (int i = 0; i < 4; ++i) s.Pnt(i % 2, i / 2);
            s.Pol({0, 1, 3});
            s.Pol({0, 3, 2});
            s.Topo();
        }
        Grids g;
        g.Run(s.m);
        std::vector<int> sizes;
        std::multiset<int> cells;
        for (int k = 0; k < g.pols.Count(); ++k) {
            const GridArray<int>& pg = *g.pols[k];
            sizes.push_back(pg.nRows * pg.nCols);
            for (int r = 0; r < pg.nRows; ++r)
                for (int col = 0; col < pg.nCols; ++col) cells.insert(pg(r, col));
            ExpectNodesAroundCells(s.m, pg, *g.pnts[k]);
        }
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, c.sizes) << c.name;
        EXPECT_EQ(g.pnts.Count(), g.pols.Count()) << c.name;
        EXPECT_EQ(int(cells.size()), g.quads.m_count) << c.name << ": every quad once";
        EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), cells.size()) << c.name;
    }
}

TEST(CalculateQuadGrids, OppositeRunningNeighboursAreNotLinked)
{
    // The second quad runs clockwise: its shared edge runs the same way as the first's.
    Mesh s;
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 2; ++i) s.Pnt(i, j);
    s.Pol({0, 1, 4, 3});
    s.Pol({1, 4, 5, 2});
    s.Topo();
    Grids g;
    g.Run(s.m);
    ASSERT_EQ(g.pols.Count(), 2);
    EXPECT_EQ(g.pols[0]->nRows * g.pols[0]->nCols, 1);
    EXPECT_EQ(g.pols[1]->nRows * g.pols[1]->nCols, 1);
}

TEST(CalcQPol, TriangleRepeatsTheCornerOppositeItsShortestEdge)
{
    // Loop (made anticlockwise in the polygon's own projection) 0, 2, 1: its edge 1 (points 2 to 1)
    // is the shortest.
    Mesh s;
    s.Pnt(0, 0);
    s.Pnt(4, 0);
    s.Pnt(4, 1);
    s.Pol({0, 1, 2});
    QuadPolygon<double> qp;
    CSys<double> cs = mesh_test::FrameXY();
    ASSERT_TRUE(CalcQPol(s.m, qp, cs, 0, 0, nullptr, 0));
    EXPECT_EQ(qp.pol, 0);
    EXPECT_EQ(std::vector<int>(qp.corn, qp.corn + 4), (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(mesh_test::Vec(qp.loopPnts), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mesh_test::Vec(qp.loopPolPos), (std::vector<int>{0, 2, 1}));
    // The system now starts at the first corner and looks toward the second; Z is kept.
    EXPECT_EQ(cs.origin, V3(0, 0, 0));
    EXPECT_NEAR(cs.I.x, 4 / std::sqrt(17.0), 1e-15);
    EXPECT_NEAR(cs.I.y, 1 / std::sqrt(17.0), 1e-15);
    EXPECT_EQ(cs.K, V3(0, 0, 1));
    EXPECT_NEAR(cs.J.Dot(cs.I), 0, 1e-15);
}

TEST(CalcQPol, HexagonCornersByModeNeverTakeTheReflexCorner)
{
    // An L: point 3 at (1, 1) is the reflex corner.
    Mesh s;
    for (const auto& p : {std::pair{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}) s.Pnt(p.first, p.second);
    s.Pol({0, 1, 2, 3, 4, 5});
    struct Case {
        int mode;
        std::set<int> corners;  // point indices
    };
    // Mode 1: the four first right angles of the loop 0, 5, 4, 3, 2, 1; box mode: the loop points
    // nearest to the box corners, the first among equals.
    for (const Case& c : {Case{1, {0, 5, 4, 2}}, Case{0, {0, 1, 4, 5}}}) {
        QuadPolygon<double> qp;
        CSys<double> cs = mesh_test::FrameXY();
        ASSERT_TRUE(CalcQPol(s.m, qp, cs, 0, c.mode, nullptr, 0)) << c.mode;
        std::set<int> got;
        for (int k = 0; k < 4; ++k) got.insert(qp.CornPnt(k));
        EXPECT_EQ(got, c.corners) << "mode " << c.mode;
        EXPECT_EQ(qp.CornPnt(0), 0) << "the corner nearest the box minimum starts";
        for (int k = 0; k < 3; ++k) EXPECT_LT(qp.corn[k], qp.corn[k + 1]) << "cycle follows the loop";
    }
}

TEST(CalcQPol, HintedEdgeLandsOnTheOppositeSide)
{
    Mesh s;
    for (const auto& p : {std::pair{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}) s.Pnt(p.first, p.second);
    s.Pol({0, 1, 2, 3, 4, 5});
    for (int mode : {0, 1})
        for (int side = 0; side < 4; ++side) {
            // Points 1 and 0 (an edge of the loop) given the wrong way round still find their side.
            const Vec2<int> hints(0, 1);
            QuadPolygon<double> qp;
            CSys<double> cs = mesh_test::FrameXY();
            ASSERT_TRUE(CalcQPol(s.m, qp, cs, 0, mode, &hints, side)) << mode << " " << side;
            const int o = (side + 2) % 4;
            EXPECT_EQ(qp.CornPnt(o), 1) << mode << " " << side;
            EXPECT_EQ(qp.CornPnt((o + 1) % 4), 0) << mode << " " << side;
        }
    // A hinted point off the loop, or two hints that are no side: false and the system untouched.
    const Vec2<int> off(0, 7), across(0, 4);
    for (const Vec2<int>* h : {&off, &across}) {
        QuadPolygon<double> qp;
        CSys<double> cs = mesh_test::FrameXY();
        cs.origin = V3(5, 5, 5);
        EXPECT_FALSE(CalcQPol(s.m, qp, cs, 0, 1, h, 0));
        EXPECT_EQ(cs.origin, V3(5, 5, 5));
        EXPECT_EQ(qp.pol, -1);
    }
}

TEST(CalculateAdjacentQPol, PlacesTheOneUnplacedNeighbourAcrossTheSide)
{
    // Floor quads 0 and 1 share the edge 1-4; a wall over the same edge makes a T-junction.
    Mesh s;
    s.Grid(2, 1);
    QuadPolygon<double> q;
    CSys<double> cs = mesh_test::FrameXY();
    ASSERT_TRUE(CalcQPol(s.m, q, cs, 0, 0, nullptr, 0));
    int shared = -1;
    for (int k = 0; k < 4; ++k) {
        const std::set<int> ends{q.CornPnt(k), q.CornPnt((k + 1) % 4)};
        if (ends == std::set<int>{1, 4}) shared = k;
    }
    ASSERT_GE(shared, 0);

    Container2D<QuadPolygon<double>> placed;
    QuadPolygon<double> qp;
    ASSERT_TRUE(CalculateAdjacentQPol(s.m, qp, q, placed, shared, 0));
    EXPECT_EQ(qp.pol, 1);
    const int o = (shared + 2) % 4;
    EXPECT_EQ(qp.CornPnt(o), q.CornPnt((shared + 1) % 4));
    EXPECT_EQ(qp.CornPnt((o + 1) % 4), q.CornPnt(shared));

    const int a = s.Pnt(1, 0, 1), b = s.Pnt(1, 1, 1);
    s.Pol({4, 1, a, b});
    s.Topo();
    QuadPolygon<double> t;
    EXPECT_FALSE(CalculateAdjacentQPol(s.m, t, q, placed, shared, 0));
    // With the floor neighbour placed, the wall is the one left.
    ASSERT_TRUE(placed.Alloc(1, 1));
    QuadPolygon<double>* held = new QuadPolygon<double>();
    held->pol = 1;
    placed.Set(0, 0, held);
    ASSERT_TRUE(CalculateAdjacentQPol(s.m, t, q, placed, shared, 0));
    EXPECT_EQ(t.pol, 2);
    // An open side has no neighbour.
    EXPECT_FALSE(CalculateAdjacentQPol(s.m, t, q, placed, (shared + 2) % 4, 0));
}

// The walk reads the corner counts through the topology for a while: afterwards the topology
// answers as before, its own counts table (none, or the caller's) in place, never the walk's.
TEST(CalculateQuadGrids, TopologyKeepsTheCallersCornerCounts)
{
    for (const bool given : {false, true}) {
        Mesh s;
        s.Grid(2, 2);
        DynamicArray<int> counts;
        for (int p = 0; p < 4; ++p) counts.Add(4, 4);
        if (given) s.m.polTopo.UseCornerCounts(&counts);
        Grids g;
        g.Run(s.m);
        ASSERT_EQ(g.pols.Count(), 1) << given;
        EXPECT_EQ(g.pols[0]->nRows * g.pols[0]->nCols, 4) << given;
        EXPECT_EQ(s.m.polTopo.CornerCounts(), given ? &counts : nullptr);
        // Points 1 and 4 share the side of polygons 0 and 1.
        DynamicArray<PolEdgPntI> out;
        s.m.polTopo.TwoPntIncidPolys(1, 4, out, false);
        ASSERT_EQ(out.m_count, 2) << given;
        EXPECT_EQ(out[0].pol + out[1].pol, 1) << given;
        s.m.polTopo.UseCornerCounts(nullptr);
    }
}

namespace {

// The seeded meshes' draws.
struct XorShift {
    std::uint64_t state;
    std::uint64_t operator()()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Runs the grids over s and mixes every output index into hash in order (with the nodes checked
// around the cells when asked); the number of grids.
int HashGrids(Mesh& s, std::uint64_t& hash, bool nodesAroundCells)
{
    const auto mix = [&hash](long long v) {
        hash ^= std::uint64_t(v);
        hash *= 1099511628211ull;
    };
    s.Topo();
    Grids g;
    g.Run(s.m);
    mix(g.quads.m_count);
    for (int k = 0; k < g.quads.m_count; ++k) mix(g.quads[k]);
    EXPECT_EQ(g.pols.Count(), g.pnts.Count());
    if (g.pols.Count() != g.pnts.Count()) return 0;
    for (int k = 0; k < g.pols.Count(); ++k) {
        const GridArray<int>& pg = *g.pols[k];
        const GridArray<int>& ng = *g.pnts[k];
        mix(pg.nRows), mix(pg.nCols);
        for (int r = 0; r < pg.nRows; ++r)
            for (int c = 0; c < pg.nCols; ++c) mix(pg(r, c));
        for (int r = 0; r < ng.nRows; ++r)
            for (int c = 0; c < ng.nCols; ++c) mix(ng(r, c));
        if (nodesAroundCells) ExpectNodesAroundCells(s.m, pg, ng);
    }
    return g.pols.Count();
}

// Forty seeded grids of 1 to sides x sides cells, hashed by HashGrids; cell(s, i, j, a, b, c, d,
// r) makes the faces of cell (i, j) over its corners a, b, c, d (anticlockwise), r drawn below
// kinds. The number of grids.
template <class Cell>
int HashSeededGrids(std::uint64_t seed, int sides, std::uint64_t kinds, bool nodesAroundCells, std::uint64_t& hash,
                    Cell cell)
{
    XorShift next{seed};
    int grids = 0;
    for (int round = 0; round < 40; ++round) {
        Mesh s;
        const int nx = 1 + int(next() % sides), ny = 1 + int(next() % sides);
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) s.Pnt(i, j);
        const int w = nx + 1;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const int a = j * w + i;
                const std::uint64_t r = next() % kinds;
                cell(s, i, j, a, a + 1, a + w + 1, a + w, r);
            }
        grids += HashGrids(s, hash, nodesAroundCells);
    }
    return grids;
}

}  // namespace

TEST(CalculateQuadGrids, SeededMeshesKeepTheirGrids)
{
    // Grids with holes, triangles and flipped quads; every output index hashed in order.
    std::uint64_t hash = 1469598103934665603ull;
    const int grids = HashSeededGrids(88172645463325252ull, 12, 16, true, hash,
                                      [](Mesh& s, int, int, int a, int b, int c, int d, std::uint64_t r) {
                                          if (r == 0) return;  // a hole
                                          if (r == 1) {
                                              s.Pol({a, b, c});
                                              s.Pol({a, c, d});
                                          } else if (r == 2) {
                                              s.Pol({a, d, c, b});  // clockwise
                                          } else if (r == 3) {
                                              s.Pol({b, c, d, a});  // another start
                                          } else {
                                              s.Pol({a, b, c, d});
                                          }
                                      });
    std::printf("%d grids, hash %016llx\n", grids, static_cast<unsigned long long>(hash));
    // Integers only: the same in every build.
    EXPECT_EQ(grids, 503);
    EXPECT_EQ(hash, 0x57972865d9e70be2ull);
}

TEST(CalculateQuadGrids, SeededFinsPinchesAndTwinsKeepTheirGrids)
{
    // Grids whose sides carry fins (three or more faces on an edge), twin quads, quads with a
    // repeated corner and triangles beside them; every output index hashed in order.
    std::uint64_t hash = 1469598103934665603ull;
    const int grids = HashSeededGrids(2463534242ull, 10, 12, false, hash,
                                      [](Mesh& s, int i, int j, int a, int b, int c, int d, std::uint64_t r) {
                                          if (r == 0) {
                                              s.Pol({a, b, c});
                                              s.Pol({a, c, d});
                                          } else if (r == 1) {
                                              s.Pol({a, b, c, c});  // a repeated corner
                                          } else if (r == 2) {
                                              s.Pol({a, b, c, d});
                                              s.Pol({a, b, c, d});  // its twin
                                          } else if (r == 3) {
                                              s.Pol({a, b, c, d});
                                              const int e = s.Pnt(i, j, 1), f = s.Pnt(i + 1, j, 1);
                                              s.Pol({b, a, e, f});  // a fin on side a-b
                                          } else if (r == 4) {
                                              const int e = s.Pnt(i, j + 1, 1), f = s.Pnt(i + 1, j + 1, 1);
                                              s.Pol({d, c, f, e});  // the fin first
                                              s.Pol({a, b, c, d});
                                          } else if (r == 5) {
                                              s.Pol({a, d, c, b});  // clockwise
                                          } else {
                                              s.Pol({a, b, c, d});
                                          }
                                      });
    std::printf("%d grids, hash %016llx\n", grids, static_cast<unsigned long long>(hash));
    // Integers only: the same in every build.
    EXPECT_EQ(grids, 758);
    EXPECT_EQ(hash, 0xdeda501bd72a5e14ull);
}

TEST(CalculateQuadGrids, SeededBandsAndSeparateBlocksKeepTheirGrids)
{
    // Per mesh a closed band of quads around Z (some cells left open, some starting elsewhere)
    // and a plain block apart from it; every output index hashed in order.
    XorShift next{0x9e3779b97f4a7c15ull};
    std::uint64_t hash = 1469598103934665603ull;
    int grids = 0;
    for (int round = 0; round < 30; ++round) {
        Mesh s;
        const int around = 3 + int(next() % 10), up = 1 + int(next() % 6);
        const int holes = int(next() % 3);  // 0: closed band
        for (int j = 0; j <= up; ++j)
            for (int i = 0; i < around; ++i) {
                const double a = 6.283185307179586 * i / around;
                s.Pnt(std::cos(a), std::sin(a), j);
            }
        for (int j = 0; j < up; ++j)
            for (int i = 0; i < around; ++i) {
                const int a = j * around + i, b = j * around + (i + 1) % around;
                const int c = b + around, d = a + around;
                const std::uint64_t r = next() % 8;
                if (holes > 0 && r < std::uint64_t(holes)) continue;
                if (r == 3) s.Pol({c, d, a, b});
                else s.Pol({a, b, c, d});
            }
        const int bx = 1 + int(next() % 5), by = 1 + int(next() % 5);
        const int base = s.m.pnts.pos.m_count;
        for (int j = 0; j <= by; ++j)
            for (int i = 0; i <= bx; ++i) s.Pnt(10 + i, j);
        for (int j = 0; j < by; ++j)
            for (int i = 0; i < bx; ++i) {
                const int a = base + j * (bx + 1) + i;
                s.Pol({a, a + 1, a + bx + 2, a + bx + 1});
            }
        grids += HashGrids(s, hash, true);
    }
    std::printf("%d grids, hash %016llx\n", grids, static_cast<unsigned long long>(hash));
    // Integers only: the same in every build.
    EXPECT_EQ(grids, 138);
    EXPECT_EQ(hash, 0xd0f4635643838a24ull);
}
