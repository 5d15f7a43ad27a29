// A walk along a segment visits every hole whose widened box the segment meets, each once; so does
// a box query for the box. A point grid lists every point once, in the cell of its coordinates.

#include "core/mesh/HoleGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/mesh/tests/MeshTestUtil.h"

using mesh_test::PlanarShape;

namespace {

// The segment p-q meets the box widened by w (slab test, the box taken a hair smaller than w so
// that the check itself cannot round a meeting in).
bool Meets(const Vec2<double>& p, const Vec2<double>& q, const BBox2D<double, false>& box, double w)
{
    double t0 = 0, t1 = 1;
    for (int a = 0; a < 2; ++a) {
        const double o = p[a], d = q[a] - p[a], lo = box.min[a] - w, hi = box.max[a] + w;
        if (d == 0) {
            if (o < lo || o > hi) return false;
            continue;
        }
        double ta = (lo - o) / d, tb = (hi - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

struct Holes {
    PlanarShape shape;
    std::unique_ptr<Polygon2D<double>> outer;
    Container<Polygon2D<double>> holes;
};

void MakeHoles(Holes& h, int seed, int count)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    h.shape.AddLoop({{-60, -60}, {60, -60}, {60, 60}, {-60, 60}});
    for (int j = 0; j < count; ++j) {
        std::vector<Vec2<double>> loop;
        if (seed % 2 == 0) {  // a grid of equal openings, boxes lined up
            const double x = -50 + 4 * (j % 25), y = -50 + 5 * (j / 25);
            loop = {{x, y}, {x + 2, y}, {x + 2, y + 3}, {x, y + 3}};
        } else {  // scattered polygons of any size, some long and thin
            const double cx = -50 + 100 * u(rng), cy = -50 + 100 * u(rng);
            const double rx = 0.1 + (j % 5 == 0 ? 20 : 2) * u(rng), ry = 0.1 + 2 * u(rng);
            const int n = 3 + j % 6;
            for (int k = 0; k < n; ++k) {
                const double a = 6.283185307179586 * k / n;
                loop.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
            }
        }
        h.shape.AddLoop(loop);
    }
    h.outer = std::make_unique<Polygon2D<double>>(h.shape.pnts, h.shape.loops[0], true, true, false, nullptr, false);
    for (size_t k = 1; k < h.shape.loops.size(); ++k)
        h.holes.Move(
            new Polygon2D<double>(h.shape.pnts, h.shape.loops[k], false, true, false, &h.outer->cs, h.outer->acw), 16);
}

TEST(HoleGrid, WalkVisitsEveryHoleTheSegmentMeets)
{
    const double w = 2e-6 + 1e-9;  // the bridge search's widening with tol 1e-6
    for (int seed : {2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        Holes h;
        MakeHoles(h, seed, 400);
        HoleGrid<double> grid;
        grid.Build(h.holes, w + 1e-8);
        ASSERT_TRUE(grid.Ready());
        std::mt19937 rng(seed + 100);
        std::uniform_real_distribution<double> u(-70, 70);
        std::uniform_int_distribution<int> corner(0, 399);
        for (int s = 0; s < 3000; ++s) {
            Vec2<double> p{u(rng), u(rng)}, q{u(rng), u(rng)};
            if (s % 3 == 0) p = h.holes[corner(rng)]->m_array[0];  // from a hole corner, as the bridges run
            if (s % 5 == 0) q = Vec2<double>(p.x + (s % 2 ? 0.0 : 1e-3), q.y);  // nearly vertical
            if (s % 5 == 1) q = Vec2<double>(q.x, p.y);                         // horizontal
            if (p == q) continue;
            std::vector<int> seen(400, 0);
            grid.Walk(p, q, [&](int k) {
                ++seen[size_t(k)];
                return false;
            });
            for (int k = 0; k < 400; ++k) {
                EXPECT_LE(seen[size_t(k)], 1);
                if (Meets(p, q, h.holes[k]->box, w)) {
                    EXPECT_EQ(seen[size_t(k)], 1) << "hole " << k << " segment " << s;
                }
            }
        }
    }
}

TEST(HoleGrid, BoxQueryVisitsEveryHoleItMeetsOnce)
{
    const double w = 2e-6 + 1e-9;
    for (int seed : {2, 3}) {
        SCOPED_TRACE(seed);
        Holes h;
        MakeHoles(h, seed, 400);
        HoleGrid<double> grid;
        grid.Build(h.holes, w);
        ASSERT_TRUE(grid.Ready());
        std::mt19937 rng(seed + 200);
        std::uniform_real_distribution<double> u(-70, 70), size(0, 20);
        for (int s = 0; s < 500; ++s) {
            const double x = u(rng), y = u(rng), r = s % 4 == 0 ? 0.0 : size(rng);
            const double lo[2] = {x - r, y - r}, hi[2] = {x + r, y + r};
            std::vector<int> seen(400, 0);
            grid.Near(lo, hi, [&](int k) { ++seen[size_t(k)]; });
            for (int k = 0; k < 400; ++k) {
                EXPECT_LE(seen[size_t(k)], 1);
                const BBox2D<double, false>& b = h.holes[k]->box;
                if (b.max.x + w >= lo[0] && b.min.x - w <= hi[0] && b.max.y + w >= lo[1] && b.min.y - w <= hi[1]) {
                    EXPECT_EQ(seen[size_t(k)], 1) << "hole " << k << " box " << s;
                }
            }
        }
    }
}

// Passing over the cells that list none of a set of holes (as the bridge search passes over those
// without a connected hole) still visits every hole of the set the box meets, and no hole listed
// only in cells passed over.
TEST(HoleGrid, BoxQueryPassesOverTheCellsItIsTold)
{
    const double w = 2e-6 + 1e-9;
    for (int seed : {2, 3}) {
        SCOPED_TRACE(seed);
        Holes h;
        MakeHoles(h, seed, 400);
        HoleGrid<double> grid;
        grid.Build(h.holes, w);
        ASSERT_TRUE(grid.Ready());
        std::vector<int> count(size_t(grid.CellCount()), 0);
        for (int k = 0; k < 400; k += 7) grid.CellsOf(*h.holes[k], [&](int c) { ++count[size_t(c)]; });
        std::mt19937 rng(seed + 300);
        std::uniform_real_distribution<double> u(-70, 70), size(0, 20);
        for (int s = 0; s < 300; ++s) {
            const double x = u(rng), y = u(rng), r = size(rng);
            const double lo[2] = {x - r, y - r}, hi[2] = {x + r, y + r};
            std::vector<int> seen(400, 0);
            grid.Near(
                lo, hi, [&](int k) { ++seen[size_t(k)]; }, [&](int c) { return count[size_t(c)] == 0; });
            for (int k = 0; k < 400; ++k) {
                EXPECT_LE(seen[size_t(k)], 1);
                bool marked = false;
                grid.CellsOf(*h.holes[k], [&](int c) { marked = marked || count[size_t(c)] > 0; });
                if (!marked) {
                    EXPECT_EQ(seen[size_t(k)], 0) << "hole " << k << " box " << s;
                }
                const BBox2D<double, false>& b = h.holes[k]->box;
                if (k % 7 == 0 && b.max.x + w >= lo[0] && b.min.x - w <= hi[0] && b.max.y + w >= lo[1] &&
                    b.min.y - w <= hi[1]) {
                    EXPECT_EQ(seen[size_t(k)], 1) << "hole " << k << " box " << s;
                }
            }
        }
    }
}

TEST(HoleGrid, WalkStopsAtTheFirstYes)
{
    Holes h;
    MakeHoles(h, 2, 100);
    HoleGrid<double> grid;
    grid.Build(h.holes, 1e-6);
    ASSERT_TRUE(grid.Ready());
    int calls = 0;
    // From the first opening across the whole grid: the first visit answers.
    EXPECT_TRUE(grid.Walk(h.holes[0]->m_array[0], Vec2<double>(55, 55), [&](int) { return ++calls > 0; }));
    EXPECT_EQ(calls, 1);
    // Far outside every box: nothing to visit.
    calls = 0;
    EXPECT_FALSE(grid.Walk(Vec2<double>(-59, 59), Vec2<double>(-58, 59.5), [&](int) { return ++calls > 0; }));
    EXPECT_EQ(calls, 0);
}

// The farthest distance from a point to the grid: that to the farthest corner of the box of the
// holes' boxes widened by the margin, from inside, from its corner and from outside.
TEST(HoleGrid, FarthestReachesTheFarthestCornerOfTheWidenedBoxes)
{
    Holes h;
    MakeHoles(h, 2, 400);
    HoleGrid<double> grid;
    const double m = 0.5;
    grid.Build(h.holes, m);
    ASSERT_TRUE(grid.Ready());
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int k = 0; k < h.holes.Count(); ++k)
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], h.holes[k]->box.min[a] - m);
            hi[a] = std::max(hi[a], h.holes[k]->box.max[a] + m);
        }
    // The lined-up openings span 98 by 78.
    ASSERT_DOUBLE_EQ(hi[0] - lo[0] + hi[1] - lo[1], 98 + 78 + 4 * m);
    const double pts[][2] = {{0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1])}, {lo[0], hi[1]}, {hi[0] + 100, lo[1] - 7}};
    const double want[] = {std::hypot(49 + m, 39 + m), std::hypot(98 + 2 * m, 78 + 2 * m),
                           std::hypot(198 + 2 * m, 85 + 2 * m)};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(grid.Farthest(pts[c][0], pts[c][1]), want[c], 1e-9) << c;
}

TEST(HoleGrid, NotReadyWithoutHoles)
{
    Container<Polygon2D<double>> none;
    HoleGrid<double> grid;
    grid.Build(none, 1e-6);
    EXPECT_FALSE(grid.Ready());
}

// Seeded points, some repeated and some on a line: each is listed once, in its own cell, the
// points of a cell by ascending index; the grid's box holds them all.
TEST(PointGrid, ListsEveryPointOnceInItsCell)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-30, 50);
    std::vector<Vec2<double>> p;
    for (int k = 0; k < 700; ++k) p.push_back({u(rng), u(rng) * 0.25});
    for (int k = 0; k < 50; ++k) p.push_back(p[size_t(k * 7)]);
    for (int k = 0; k < 50; ++k) p.push_back({-30.0 + k, 5.0});
    PointGrid<double> grid;
    grid.Build(p.data(), int(p.size()));
    ASSERT_TRUE(grid.Ready());
    std::vector<int> seen(p.size(), 0);
    for (int y = 0; y < grid.Cells(1); ++y)
        for (int x = 0; x < grid.Cells(0); ++x) {
            int last = -1;
            grid.Visit(x, y, [&](int i) {
                ++seen[size_t(i)];
                EXPECT_GT(i, last);
                last = i;
                EXPECT_EQ(grid.CellOf(0, p[size_t(i)].x), x) << i;
                EXPECT_EQ(grid.CellOf(1, p[size_t(i)].y), y) << i;
            });
        }
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(seen[i], 1) << i;
        EXPECT_TRUE(grid.Inside(p[i].x, p[i].y)) << i;
    }
    EXPECT_FALSE(grid.Inside(-30.5, 0));
    EXPECT_FALSE(grid.Inside(0, 13));
}

// Points on a circle leave most cells empty: from every cell the next one holding points along
// its row and along its column (the count of cells when none) is the one a scan finds.
TEST(PointGrid, JumpsToTheNextCellWithPointsAlongRowsAndColumns)
{
    std::vector<Vec2<double>> p;
    for (int k = 0; k < 900; ++k) p.push_back({10 * std::cos(0.007 * k), 6 * std::sin(0.007 * k)});
    PointGrid<double> grid;
    grid.Build(p.data(), int(p.size()));
    ASSERT_TRUE(grid.Ready());
    const int nx = grid.Cells(0), ny = grid.Cells(1);
    int empty = 0;
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            empty += grid.Empty(x, y);
            int row = x, column = y;
            while (row < nx && grid.Empty(row, y)) ++row;
            while (column < ny && grid.Empty(x, column)) ++column;
            EXPECT_EQ(grid.NextInRow(x, y), row) << x << " " << y;
            EXPECT_EQ(grid.NextInColumn(x, y), column) << x << " " << y;
        }
    EXPECT_GT(empty, nx * ny / 2);
}

TEST(PointGrid, NotReadyForTooFewFlatOrNotFinitePoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<std::vector<Vec2<double>>> cases = {
        {{1, 1}},                                                   // one point
        {{0, 0}, {1, 0}, {2, 0}},                                   // on a line
        {{0, 0}, {1, 1}, {nan, 2}},                                 // not a number
        {{0, 0}, {1, 1}, {2, inf}},                                 // infinite
        {{1e9, 1e9}, {1e9 + 1e-3, 1e9 + 1e-3}, {1e9, 1e9 + 1e-3}},  // cells within the rounding
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        PointGrid<double> grid;
        grid.Build(cases[c].data(), int(cases[c].size()));
        EXPECT_FALSE(grid.Ready()) << c;
    }
}

}  // namespace
