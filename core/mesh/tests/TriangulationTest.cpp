#include "core/mesh/Triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/mesh/CornerIndex.h"
#include "core/mesh/tests/MeshTestUtil.h"

using mesh_test::Ints;
using mesh_test::PlanarShape;
using mesh_test::Pts2;
using mesh_test::Vec;

namespace {

std::vector<Vec2<double>> Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Vec2<double>> Reversed(std::vector<Vec2<double>> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// Bridges the holes into the outer loop and triangulates the result, as a polygon does.
struct Triangulated {
    DynamicArray<int> chain;
    DynamicArray<Vec3<int>> tris, triPos;
    int unbridged = 0;
    int left = 0;
};

Triangulated Triangulate(PlanarShape& s)
{
    Triangulated r;
    Polygon2D<double> outer(s.pnts, s.loops[0], true, true, false, nullptr, false);
    Container<Polygon2D<double>> holes;
    for (size_t h = 1; h < s.loops.size(); ++h)
        holes.Move(new Polygon2D<double>(s.pnts, s.loops[h], false, true, false, &outer.cs, outer.acw), 4);
    r.unbridged = AddPolHolesTemplate(r.chain, outer, holes, 1e-10);
    VectorArray<Vec2<double>, double> pts;
    for (int k = 0; k < r.chain.m_count; ++k) {
        Vec2<double> q;
        outer.cs.CalcPntWorldToCs(q, s.pnts[r.chain[k]]);
        pts.Add(q, r.chain.m_count);
    }
    r.left = TriplePolygon(&r.tris, &r.triPos, pts, r.chain, outer.acw);
    return r;
}

double TriangleArea(const VectorArray<Vec3<double>, double>& p, const Vec3<int>& t)
{
    return (p[t.y] - p[t.x]).Cross(p[t.z] - p[t.x]).Length() / 2;
}

std::vector<Vec2<double>> RegularPolygon(int n, double r, double phase = 0)
{
    std::vector<Vec2<double>> v;
    for (int k = 0; k < n; ++k)
        v.push_back({r * std::cos(phase + 2 * VEC_PI * k / n), r * std::sin(phase + 2 * VEC_PI * k / n)});
    return v;
}

std::vector<Vec2<double>> Comb(int teeth)
{
    const double w = 2.0 * teeth - 1;
    std::vector<Vec2<double>> v = {{0, 0}, {w, 0}, {w, 3}};
    for (int t = 0; t < teeth - 1; ++t) {
        const double x = w - 1 - 2 * t;
        v.push_back({x, 3});
        v.push_back({x, 1});
        v.push_back({x - 1, 1});
        v.push_back({x - 1, 3});
    }
    v.push_back({0, 3});
    return v;
}

// A hole shaped like a C around the square (-3, -3)..(3, 3), its mouth on the left at |y| < 0.5.
std::vector<Vec2<double>> CHole()
{
    return {{-3, 0.5},  {-3, 3},  {3, 3},  {3, -3}, {-3, -3}, {-3, -0.5},
            {-4, -0.5}, {-4, -4}, {4, -4}, {4, 4},  {-4, 4},  {-4, 0.5}};
}

}  // namespace

TEST(BStack, RingAndDeletion)
{
    const int v[3] = {5, 6, 7};
    BStack<int>* ring = new BStack<int>(v, 3);
    EXPECT_EQ(ring->Count(), 3);
    EXPECT_EQ(ring->val, 5);
    EXPECT_EQ(ring->next->val, 6);
    EXPECT_EQ(ring->next->pos, 1);
    EXPECT_EQ(ring->prev->val, 7);
    EXPECT_EQ(ring->prev->prev->prev, ring);
    BStack<int>* n = ring->next->DeleteItem();
    EXPECT_EQ(n->val, 7);
    EXPECT_EQ(n->prev, ring);
    EXPECT_EQ(ring->Count(), 2);
    delete n;  // deletes the rest of the ring

    BStack<int>* single = new BStack<int>(v, 1);
    EXPECT_EQ(single->next, single);
    EXPECT_EQ(single->DeleteItem(), nullptr);
    BStack<int> empty(v, 0);
    EXPECT_EQ(empty.Count(), 1);

    BStackBlock<int> block;
    EXPECT_FALSE(block.Init(v, 0));
    ASSERT_TRUE(block.Init(v, 3));
    BStack<int>* b = block.Node(0);
    EXPECT_EQ(b->Count(), 3);
    EXPECT_EQ(b->next, block.Node(1));
    EXPECT_EQ(b->prev, block.Node(2));
    EXPECT_EQ(block.Node(2)->pos, 2);
    EXPECT_EQ(block.Node(2)->val, 7);
    EXPECT_EQ(block.Node(1)->Unlink(), block.Node(2));
    EXPECT_EQ(block.Node(1)->next, block.Node(1));
    EXPECT_EQ(b->next, block.Node(2));
    EXPECT_EQ(block.Node(2)->prev, b);
    EXPECT_EQ(b->Count(), 2);
    EXPECT_EQ(b->Unlink(), block.Node(2));
    EXPECT_EQ(block.Node(2)->Unlink(), nullptr);
    ASSERT_TRUE(block.Init(v + 1, 2));  // the old block freed, a new ring
    EXPECT_EQ(block.Node(0)->next->val, 7);
    EXPECT_EQ(block.Size(), 2);
}

TEST(Triangulation, PointInTriangleBoundaryBand)
{
    const Vec2<double> a(0, 0), b(1, 0), c(0, 1);
    struct Case {
        Vec2<double> p;
        bool inside;
    } cases[] = {
        {{0.2, 0.2}, true},
        {{0.5, 0}, true},
        {{0.5, -1e-11}, true},
        {{0.5, -1e-9}, false},
        {{0, 0}, true},
        {{0.5, 0.5}, true},
        {{0.5 + 1e-9, 0.5 + 1e-9}, false},
        {{-1e-11, -1e-11}, true},
    };
    // The band scales with the triangle: the same answers at 2^-20 and 2^20.
    for (int e : {0, -20, 20}) {
        const double f = std::ldexp(1.0, e);
        for (const Case& k : cases) {
            const Vec2<double> p = k.p * f, sa = a * f, sb = b * f, sc = c * f;
            EXPECT_EQ(IsPntInsideTriangle2DTemplate(p, sa, sb, sc, true), k.inside)
                << e << ": " << k.p.x << " " << k.p.y;
            EXPECT_EQ(IsPntInsideTriangle2DTemplate(p, sa, sc, sb, false), k.inside)
                << e << ": " << k.p.x << " " << k.p.y;
        }
    }
    EXPECT_TRUE(IsPntInsideTriangle2DTemplate<float>({0.2f, 0.2f}, {0, 0}, {1, 0}, {0, 1}, true));
}

TEST(Triangulation, BlockerCollectsPointsInside)
{
    // Ring 0..4: the triangle (4, 0, 1) holds point 2 but not point 3.
    const auto pts = Pts2({{0, 0}, {4, 0}, {1, 1}, {3, 3}, {0, 4}});
    const DynamicArray<int> chain = Ints({10, 11, 12, 13, 14});
    BStack<int>* ring = new BStack<int>(chain.m_array, 5);
    EXPECT_TRUE(TriangleIntersectWithRestPolygon(ring, pts, nullptr, true));
    DynamicArray<int> inside;
    EXPECT_TRUE(TriangleIntersectWithRestPolygon(ring, pts, &inside, true));
    EXPECT_EQ(Vec(inside), (std::vector<int>{12}));
    inside.m_count = 0;
    EXPECT_FALSE(TriangleIntersectWithRestPolygon(ring->next->next->next, pts, &inside, true));  // (2, 3, 4)
    EXPECT_EQ(inside.m_count, 0);
    delete ring;
}

TEST(Triangulation, SquareWithCentredHoleGivesTenEntries)
{
    PlanarShape s;
    s.AddLoop(Rect(0, 0, 10, 10));
    s.AddLoop(Rect(4, 4, 6, 6));
    Triangulated r = Triangulate(s);
    EXPECT_EQ(r.unbridged, 0);
    ASSERT_EQ(r.chain.m_count, 10);
    std::map<int, int> seen;
    for (int k = 0; k < 10; ++k) ++seen[r.chain[k]];
    ASSERT_EQ(seen.size(), 8u);
    int twiceOuter = -1, twiceHole = -1;
    for (auto [v, n] : seen) {
        if (n != 2) continue;
        (v < 4 ? twiceOuter : twiceHole) = v;
    }
    ASSERT_GE(twiceOuter, 0);
    ASSERT_GE(twiceHole, 4);
    // The hole corner on the bridge is the one nearest the outer corner on it.
    double best = 1e300;
    int nearest = -1;
    for (int h = 4; h < 8; ++h) {
        const double d = (s.pnts[h] - s.pnts[twiceOuter]).Length();
        if (d < best) {
            best = d;
            nearest = h;
        }
    }
    EXPECT_EQ(twiceHole, nearest);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.tris.m_count, 8);
    EXPECT_EQ(r.triPos.m_count, 8);
}

TEST(Triangulation, NoHolesCopiesTheSourceChain)
{
    PlanarShape s;
    s.AddLoop(Rect(0, 0, 1, 1));
    Polygon2D<double> outer(s.pnts, s.loops[0], true, true, false, nullptr, false);
    Container<Polygon2D<double>> holes;
    DynamicArray<int> out;
    EXPECT_EQ(AddPolHolesTemplate(out, outer, holes, 1e-10), 0);
    EXPECT_EQ(Vec(out), (std::vector<int>{0, 1, 2, 3}));
}

// Corners n in all, h holes: n + 2h - 2 triangles covering exactly the polygon's area.
TEST(Triangulation, TableOfPolygons)
{
    struct Case {
        std::string name;
        std::vector<std::vector<Vec2<double>>> loops;
        bool tilt = false;
    };
    std::vector<Case> cases;
    cases.push_back({"convex", {RegularPolygon(12, 3)}});
    cases.push_back({"convex clockwise", {Reversed(RegularPolygon(7, 1, 0.3))}});
    cases.push_back({"L", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}});
    cases.push_back({"comb", {Comb(6)}});
    cases.push_back({"one hole", {Rect(0, 0, 10, 10), Rect(4, 4, 6, 6)}});
    cases.push_back({"one hole tilted", {Rect(0, 0, 10, 10), Reversed(Rect(2, 3, 5, 4))}, true});
    cases.push_back({"two holes", {Reversed(Rect(0, 0, 20, 10)), Rect(2, 2, 6, 8), RegularPolygon(9, 2)}});
    {
        Case c{"twenty holes", {Rect(0, 0, 50, 40)}};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) c.loops.push_back(Rect(4 + 10 * i, 4 + 10 * j, 6 + 10 * i, 7 + 10 * j));
        cases.push_back(c);
    }
    cases.push_back({"hole in a hole's bay", {Rect(-10, -10, 10, 10), CHole(), Rect(-1, -1, 1, 1)}});
    // The two-holes case moves the second hole's ring to avoid the first.
    for (auto& c : cases)
        if (c.name == "two holes")
            for (auto& p : c.loops[2]) p += Vec2<double>(13, 5);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanarShape s;
        int n = 0;
        double area = 0;
        for (size_t l = 0; l < c.loops.size(); ++l) {
            s.AddLoop(c.loops[l]);
            n += int(c.loops[l].size());
            area += (l == 0 ? 1 : -1) * std::fabs(mesh_test::Area(c.loops[l]));
        }
        if (c.tilt) {
            // Into a plane tilted about two axes.
            const double ca = std::cos(0.7), sa = std::sin(0.7), cb = std::cos(-0.4), sb = std::sin(-0.4);
            for (int k = 0; k < s.pnts.m_count; ++k) {
                Vec3<double> p = s.pnts[k];
                p = Vec3<double>(p.x, ca * p.y - sa * p.z, sa * p.y + ca * p.z);
                p = Vec3<double>(cb * p.x + sb * p.z, p.y, -sb * p.x + cb * p.z);
                s.pnts[k] = p + Vec3<double>(5, -3, 2);
            }
        }
        const int h = int(c.loops.size()) - 1;
        Triangulated r = Triangulate(s);
        EXPECT_EQ(r.unbridged, 0);
        EXPECT_EQ(r.chain.m_count, n + 2 * h);
        EXPECT_EQ(r.left, 0);
        ASSERT_EQ(r.tris.m_count, n + 2 * h - 2);
        double sum = 0;
        for (int k = 0; k < r.tris.m_count; ++k) sum += TriangleArea(s.pnts, r.tris[k]);
        EXPECT_NEAR(sum, area, 1e-12 * area);
        // The positions name the same corners as the entries.
        for (int k = 0; k < r.tris.m_count; ++k) {
            EXPECT_EQ(r.chain[r.triPos[k].x], r.tris[k].x);
            EXPECT_EQ(r.chain[r.triPos[k].z], r.tris[k].z);
        }
    }
}

TEST(Triangulation, HoleReachedOnlyThroughAnotherHole)
{
    PlanarShape s;
    s.AddLoop(Rect(-10, -10, 10, 10));
    s.AddLoop(CHole());
    s.AddLoop(Rect(-1, -1, 1, 1));
    Polygon2D<double> outer(s.pnts, s.loops[0], true, true, false, nullptr, false);
    Container<Polygon2D<double>> holes;
    for (int h = 1; h <= 2; ++h)
        holes.Move(new Polygon2D<double>(s.pnts, s.loops[h], false, true, false, &outer.cs, outer.acw), 4);
    FixArray<int> outerJ(4);
    FixArray<Vec2<int>> ends(2);
    DynamicArray2D<int, 1, 1> holeJ;
    for (int k = 0; k < 4; ++k) outerJ[k] = -1;
    holeJ.SetArray(-1, 12);
    holeJ.SetArray(-1, 4);
    ASSERT_EQ(CreateJumpers(outer, holes, outerJ, holeJ, ends, 1e-10), 2);
    EXPECT_EQ(ends[0], Vec2<int>(-1, 0));
    EXPECT_EQ(ends[1], Vec2<int>(1, 0));  // the inner hole joins the C-shaped one
    int onOuter = 0;
    for (int k = 0; k < 4; ++k) onOuter += outerJ[k] >= 0;
    EXPECT_EQ(onOuter, 1);
}

// A hole without points cannot be bridged: it is reported and left out, the rest stays whole.
TEST(Triangulation, UnbridgeableHoleIsReported)
{
    PlanarShape s;
    s.AddLoop(Rect(0, 0, 10, 10));
    s.AddLoop(Rect(4, 4, 6, 6));
    s.loops.push_back(Ints({0}));  // a one-point loop
    Triangulated r = Triangulate(s);
    EXPECT_EQ(r.unbridged, 1);
    EXPECT_EQ(r.chain.m_count, 10);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.tris.m_count, 8);
}

TEST(Triangulation, LeftoverNodesAreCounted)
{
    // Told the wrong orientation every corner is reflex: nothing is cut and all four are reported.
    const auto sq = Pts2({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    DynamicArray<Vec3<int>> tris;
    EXPECT_EQ(TriplePolygon<double>(&tris, nullptr, sq, Ints({0, 1, 2, 3}), false), 4);
    EXPECT_EQ(tris.m_count, 0);
    // Every corner straight: nothing to cut, and no area is lost.
    const auto line = Pts2({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(TriplePolygon<double>(&tris, nullptr, line, Ints({0, 1, 2, 3}), true), 0);
    EXPECT_EQ(tris.m_count, 0);
    EXPECT_EQ(TriplePolygon<double>(&tris, nullptr, line, Ints({0, 1}), true), 0);
    // A point that is not finite: nothing is cut, every corner is reported.
    const auto nan = Pts2({{0, 0}, {1, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}, {0, 1}});
    EXPECT_EQ(TriplePolygon<double>(&tris, nullptr, nan, Ints({0, 1, 2, 3}), true), 4);
    EXPECT_EQ(tris.m_count, 0);
    // A convex n-gon gives n - 2 triangles in (P, C, N) order, in the float instance too.
    VectorArray<Vec2<float>, float> hex;
    for (const Vec2<double>& p : RegularPolygon(6, 1)) hex.Add(Vec2<float>(float(p.x), float(p.y)), 8);
    DynamicArray<Vec3<int>> ft;
    EXPECT_EQ(TriplePolygon<float>(&ft, nullptr, hex, Ints({0, 1, 2, 3, 4, 5}), true), 0);
    EXPECT_EQ(ft.m_count, 4);
    EXPECT_EQ(ft[0], Vec3<int>(5, 0, 1));
}

TEST(Triangulation, ConvexSplitOfHexagon)
{
    VectorArray<Vec2<double>, double> hex;
    for (const Vec2<double>& p : RegularPolygon(6, 1)) hex.Add(p, 8);
    const DynamicArray<int> chain = Ints({20, 21, 22, 23, 24, 25});
    struct Case {
        int maxCorners, mode;
        std::vector<int> sizes;
    } cases[] = {
        {4, 0, {4, 4}},       {3, 0, {3, 3, 3, 3}}, {2, 0, {}},  {6, 0, {6}},
        {3, 2, {3, 3, 3, 3}}, {4, 7, {}},           {6, 1, {6}},  // the whole regular hexagon is perfectly uniform
    };
    for (const Case& c : cases) {
        Container<DynamicArray<int>> pols, pos;
        _ConvertPolygon2(pols, pos, hex, chain, c.maxCorners, c.mode, true);
        std::vector<int> sizes;
        for (int k = 0; k < pols.Count(); ++k) sizes.push_back(pols[k]->m_count);
        EXPECT_EQ(sizes, c.sizes) << c.maxCorners << " " << c.mode;
        ASSERT_EQ(pos.Count(), pols.Count());
        for (int k = 0; k < pols.Count(); ++k)
            for (int j = 0; j < pols[k]->m_count; ++j) EXPECT_EQ((*pols[k])[j], chain[(*pos[k])[j]]);
    }
    // The two quadrilaterals share one edge: exactly two entries in common.
    Container<DynamicArray<int>> pols, pos;
    _ConvertPolygon2(pols, pos, hex, chain, 4, 0, true);
    ASSERT_EQ(pols.Count(), 2);
    int common = 0;
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) common += (*pols[0])[j] == (*pols[1])[k];
    EXPECT_EQ(common, 2);
}

// A sliver a boolean left on a face: its corners at the top repeat one another within 2e-15 (far
// below 1e-10 of its size), so no turn there is worth anything. The repeated corners are dropped and
// the rest is cut, none of it left over.
TEST(Triangulation, CornersRepeatedWithinTheZeroAreDropped)
{
    const auto pts = Pts2({{5.9996312391690208e-06, 7.125299987295608e-06},
                           {0, 0.060003437491691944},
                           {0, 0.060003437491689786},
                           {0, 0.060003437491689772},
                           {0, 1.1487697386708406e-05},
                           {0, 7.1247000241608793e-06}});
    double area = 0;
    for (int k = 0; k < 6; ++k) area += pts[k].Cross(pts[(k + 1) % 6]) / 2;
    ASSERT_GT(area, 0);
    DynamicArray<Vec3<int>> tris, triPos;
    EXPECT_EQ(TriplePolygon<double>(&tris, &triPos, pts, Ints({0, 1, 2, 3, 4, 5}), true), 0);
    EXPECT_EQ(tris.m_count, 2);
    double sum = 0;
    for (int k = 0; k < triPos.m_count; ++k) {
        const Vec2<double> a = pts[triPos[k].x], b = pts[triPos[k].y], c = pts[triPos[k].z];
        const double t = (b - a).Cross(c - a) / 2;
        EXPECT_GT(t, 0);
        sum += t;
    }
    EXPECT_NEAR(sum, area, 1e-12 * area);
}

// A square whose sides carry corners pushed in and out by 1e-9 of its size: turns within the zero.
// At every scale, far from the origin too, nothing is left over and none of the area beyond the
// zero is lost: the extra round cuts the nearly straight corners whose turn is beyond rounding.
TEST(Triangulation, NearlyStraightSidesAtEveryScale)
{
    std::vector<Vec2<double>> ring;
    const int perSide = 40;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < perSide; ++k) {
            const double t = -1 + 2.0 * k / perSide, d = k == 0 ? 0 : ((k * 7) % 3 - 1) * 1e-9;
            const Vec2<double> p[4] = {{t, -1 - d}, {1 + d, t}, {-t, 1 + d}, {-1 - d, -t}};
            ring.push_back(p[side]);
        }
    for (int e : {-20, 0, 20})
        for (double offset : {0.0, 1e6}) {
            const double f = std::ldexp(1.0, e);
            VectorArray<Vec2<double>, double> pts;
            DynamicArray<int> chain;
            for (const Vec2<double>& p : ring) {
                pts.Add(p * f + Vec2<double>(offset, offset), 256);
                chain.Add(chain.m_count, 256);
            }
            double area = 0;
            for (int k = 1; k + 1 < pts.m_count; ++k) area += (pts[k] - pts[0]).Cross(pts[k + 1] - pts[0]) / 2;
            DynamicArray<Vec3<int>> tris, triPos;
            EXPECT_EQ(TriplePolygon<double>(&tris, &triPos, pts, chain, true), 0) << e << " " << offset;
            double sum = 0;
            int flipped = 0;
            for (int k = 0; k < triPos.m_count; ++k) {
                const Vec2<double> a = pts[triPos[k].x], b = pts[triPos[k].y], c = pts[triPos[k].z];
                const double t = (b - a).Cross(c - a) / 2;
                flipped += !(t > 0);
                sum += t;
            }
            EXPECT_EQ(flipped, 0) << e << " " << offset;
            EXPECT_NEAR(sum, area, 1e-9 * area) << e << " " << offset;
        }
}

// Two squares touching at a corner, traced with two entries at that point: the ears touch the other
// entry, so only the round that lets boundary points pass cuts them; the out-and-back left at the
// pinch encloses nothing.
TEST(Triangulation, PinchedLoopNeedsTheBoundaryRound)
{
    const auto pts = Pts2({{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}, {0, 2}});
    DynamicArray<Vec3<int>> tris, triPos;
    EXPECT_EQ(TriplePolygon<double>(&tris, &triPos, pts, Ints({0, 1, 2, 3, 4, 5, 6, 7}), true), 0);
    ASSERT_EQ(tris.m_count, 4);
    double area = 0;
    for (int k = 0; k < 4; ++k) {
        const Vec2<double> a = pts[triPos[k].x], b = pts[triPos[k].y], c = pts[triPos[k].z];
        const double s = (b - a).Cross(c - a) / 2;
        EXPECT_GT(s, 0);
        area += s;
    }
    EXPECT_DOUBLE_EQ(area, 8.0);
}

// A floor (a wavy ring) with a lattice of small square holes, all turned alike.
struct Lattice {
    PlanarShape shape;
    double area = 0;
    int corners = 0;

    Lattice(int ringCorners, int holes)
    {
        std::vector<Vec2<double>> ring;
        for (int k = 0; k < ringCorners; ++k) {
            const double a = 2 * VEC_PI * k / ringCorners, r = 10 * (1 + 0.15 * std::sin(7 * a));
            ring.push_back({r * std::cos(a), r * std::sin(a)});
        }
        shape.AddLoop(ring);
        area = std::fabs(mesh_test::Area(ring));
        const int cols = int(std::ceil(std::sqrt(double(holes))));
        const double step = 11.0 / cols;
        for (int j = 0; j < holes; ++j) {
            std::vector<Vec2<double>> q;
            const double cx = -5.5 + step * (j % cols + 0.5), cy = -5.5 + step * (j / cols + 0.5);
            for (int k = 0; k < 4; ++k)
                q.push_back({cx + step * 0.3 * std::cos(0.1 + VEC_PI / 2 * k),
                             cy + step * 0.3 * std::sin(0.1 + VEC_PI / 2 * k)});
            area -= std::fabs(mesh_test::Area(q));
            shape.AddLoop(q);
        }
        corners = ringCorners + 4 * holes;
    }
};

int ChainCrossings(const VectorArray<Vec3<double>, double>& p, const DynamicArray<int>& chain)
{
    auto side = [](const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c) {
        const double v = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    const int e = chain.m_count;
    int crossings = 0;
    for (int i = 0; i < e; ++i)
        for (int j = i + 1; j < e; ++j) {
            const Vec3<double>&a = p[chain[i]], &b = p[chain[(i + 1) % e]];
            const Vec3<double>&c = p[chain[j]], &d = p[chain[(j + 1) % e]];
            if (a == c || a == d || b == c || b == d) continue;
            crossings += side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
        }
    return crossings;
}

TEST(Triangulation, LatticeOfHoles)
{
    Lattice l(512, 100);
    Triangulated r = Triangulate(l.shape);
    EXPECT_EQ(r.unbridged, 0);
    ASSERT_EQ(r.chain.m_count, l.corners + 200);
    EXPECT_EQ(ChainCrossings(l.shape.pnts, r.chain), 0);
    EXPECT_EQ(r.left, 0);
    double sum = 0;
    for (int k = 0; k < r.tris.m_count; ++k) sum += TriangleArea(l.shape.pnts, r.tris[k]);
    EXPECT_NEAR(sum, l.area, 1e-12 * l.area);
}

// Openings of a wall in six columns: taken in index order, the jumpers of openings 5, 10 and 17
// wall opening 11 in with the outer edge, and every corner around it already carries a jumper. The
// openings left over are taken first in a second search, so that every opening is bridged.
TEST(Triangulation, OpeningWalledInByJumpersIsStillBridged)
{
    PlanarShape s;
    const int n = 100, cols = 6, rows = (n + cols - 1) / cols;
    const double L = 1.5 * cols + 1, H = 1.5 * rows + 1;
    s.AddLoop(Rect(0, 0, L, H));
    for (int k = 0; k < n; ++k) {
        const double x = 0.6 + 1.5 * (k % cols), y = 0.6 + 1.5 * (k / cols);
        s.AddLoop(Rect(x, y, x + 0.7, y + 0.9));
    }
    for (double tol : {1e-10, 1e-6}) {
        Polygon2D<double> outer(s.pnts, s.loops[0], true, true, false, nullptr, false);
        Container<Polygon2D<double>> holes;
        for (int h = 1; h <= n; ++h)
            holes.Move(new Polygon2D<double>(s.pnts, s.loops[h], false, true, false, &outer.cs, outer.acw), n);
        DynamicArray<int> chain;
        EXPECT_EQ(AddPolHolesTemplate(chain, outer, holes, tol), 0) << tol;
        EXPECT_EQ(chain.m_count, 4 + 4 * n + 2 * n) << tol;
        EXPECT_EQ(ChainCrossings(s.pnts, chain), 0) << tol;
    }
    Triangulated r = Triangulate(s);
    EXPECT_EQ(r.left, 0);
    double sum = 0;
    for (int k = 0; k < r.tris.m_count; ++k) sum += TriangleArea(s.pnts, r.tris[k]);
    const double area = L * H - n * 0.7 * 0.9;
    EXPECT_NEAR(sum, area, 1e-12 * area);
}

// A wall of 600 openings: the holes each corner of an opening may see are found from the edges
// around it (the others hidden behind them); every opening is still bridged, no jumper crossing.
TEST(Triangulation, WallOfManyOpeningsIsBridged)
{
    PlanarShape s;
    const int n = 600, cols = 14, rows = (n + cols - 1) / cols;
    s.AddLoop(Rect(0, 0, 1.5 * cols + 1, 1.5 * rows + 1));
    for (int k = 0; k < n; ++k) {
        const double x = 0.6 + 1.5 * (k % cols), y = 0.6 + 1.5 * (k / cols);
        s.AddLoop(Rect(x, y, x + 0.7, y + 0.9));
    }
    Polygon2D<double> outer(s.pnts, s.loops[0], true, true, false, nullptr, false);
    Container<Polygon2D<double>> holes;
    for (int h = 1; h <= n; ++h)
        holes.Move(new Polygon2D<double>(s.pnts, s.loops[h], false, true, false, &outer.cs, outer.acw), n);
    DynamicArray<int> chain;
    EXPECT_EQ(AddPolHolesTemplate(chain, outer, holes, 1e-6), 0);
    EXPECT_EQ(chain.m_count, 4 + 4 * n + 2 * n);
    EXPECT_EQ(ChainCrossings(s.pnts, chain), 0);
}

// With 300 holes, jumpers of an exact lattice pass right beside other jumpers' ends (none may
// cross), and the clipping meets ears whose new edge would run through another corner or whose
// corner is nearly straight: the extra round cuts what the ordinary rounds leave.
TEST(Triangulation, DenseLatticeOfHoles)
{
    Lattice l(1024, 300);
    Triangulated r = Triangulate(l.shape);
    EXPECT_EQ(r.unbridged, 0);
    EXPECT_EQ(ChainCrossings(l.shape.pnts, r.chain), 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.tris.m_count, l.corners + 2 * 300 - 2);
    double sum = 0;
    for (int k = 0; k < r.tris.m_count; ++k) sum += TriangleArea(l.shape.pnts, r.tris[k]);
    EXPECT_NEAR(sum, l.area, 1e-12 * l.area);
}

// A long outer loop's corners are tried by distance from the hole's centre as a heap of all of
// them gives them, also where two lie at exactly the same distance: a ring of 512 corners mirrored
// about x = 0 bit for bit, one square hole, centred on the mirror (every pair of corners ties) or
// off it, or off the ring's centre (no ties). The jumper starts at the corner the heap gives first,
// the nearest (the ring is convex, so the first corner tried takes it).
TEST(Triangulation, LongOuterLoopTakesCornersInTheHeapsOrder)
{
    struct Row {
        double cx, cy;
    } rows[] = {{0, 0}, {0, 3.25}, {1.5, -2.75}, {-4.125, 0.5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cx);
        SCOPED_TRACE(row.cy);
        std::vector<Vec2<double>> ring;
        const int half = 256;
        for (int k = 0; k < half; ++k) {
            const double a = VEC_PI * (k + 0.5) / half;  // the right half, top to bottom
            ring.push_back({10 * std::sin(a), 10 * std::cos(a)});
        }
        for (int k = half - 1; k >= 0; --k) ring.push_back({-ring[size_t(k)].x, ring[size_t(k)].y});
        std::reverse(ring.begin(), ring.end());  // anticlockwise
        PlanarShape s;
        s.AddLoop(ring);
        s.AddLoop(Reversed(Rect(row.cx - 0.5, row.cy - 0.5, row.cx + 0.5, row.cy + 0.5)));
        Polygon2D<double> outer(s.pnts, s.loops[0], true, true, false, nullptr, false);
        Container<Polygon2D<double>> holes;
        holes.Move(new Polygon2D<double>(s.pnts, s.loops[1], false, true, false, &outer.cs, outer.acw), 1);
        FixArray<int> outerJ(outer.m_count);
        std::fill(outerJ.m_array, outerJ.m_array + outer.m_count, -1);
        DynamicArray2D<int, 1, 1> holeJ;
        holeJ.AllocMem(1);
        holeJ.SetArray(-1, 4);
        FixArray<Vec2<int>> ends(1);
        ASSERT_EQ(CreateJumpers(outer, holes, outerJ, holeJ, ends, 1e-10), 1);
        // The heap's first corner, as the search would build it.
        const Vec2<double> centre = (holes[0]->box.min + holes[0]->box.max) * 0.5;
        std::vector<PntT<double>> heap;
        for (int e = 0; e < outer.m_count; ++e) heap.push_back(PntT<double>{e, (outer.m_array[e] - centre).Length()});
        auto farther = [](const PntT<double>& x, const PntT<double>& y) { return x.dist > y.dist; };
        std::make_heap(heap.begin(), heap.end(), farther);
        std::pop_heap(heap.begin(), heap.end(), farther);
        const int first = heap.back().idx;
        std::pop_heap(heap.begin(), heap.end() - 1, farther);
        const bool tie = heap[heap.size() - 2].dist == heap.back().dist;
        EXPECT_EQ(tie, row.cx == 0) << "the shape meant to tie or not";
        EXPECT_EQ(outerJ[first], 0);
        EXPECT_EQ(std::count(outerJ.m_array, outerJ.m_array + outer.m_count, 0), 1);
    }
}

// The single-precision instances bridge and triangulate the same way.
TEST(Triangulation, FloatSquareWithHole)
{
    VectorArray<Vec3<float>, float> pnts;
    for (Vec2<double> p : {Vec2<double>(0, 0), Vec2<double>(10, 0), Vec2<double>(10, 10), Vec2<double>(0, 10),
                           Vec2<double>(3, 3), Vec2<double>(5, 3), Vec2<double>(5, 6), Vec2<double>(3, 6)})
        pnts.Add(Vec3<float>(float(p.x), float(p.y), 0.f), 8);
    DynamicArray<int> outerChain = Ints({0, 1, 2, 3}), holeChain = Ints({4, 5, 6, 7});
    Polygon2D<float> outer(pnts, outerChain, true, true, false, nullptr, false);
    Container<Polygon2D<float>> holes;
    holes.Move(new Polygon2D<float>(pnts, holeChain, false, true, false, &outer.cs, outer.acw), 1);
    DynamicArray<int> chain;
    EXPECT_EQ(AddPolHolesTemplate(chain, outer, holes, 1e-5f), 0);
    ASSERT_EQ(chain.m_count, 10);
    VectorArray<Vec2<float>, float> pts;
    for (int k = 0; k < chain.m_count; ++k) {
        Vec2<float> q;
        outer.cs.CalcPntWorldToCs(q, pnts[chain[k]]);
        pts.Add(q, 10);
    }
    DynamicArray<Vec3<int>> tris;
    EXPECT_EQ(TriplePolygon(&tris, nullptr, pts, chain, outer.acw), 0);
    ASSERT_EQ(tris.m_count, 8);
    double area = 0;
    for (int k = 0; k < 8; ++k) {
        const Vec3<float> a = pnts[tris[k].x], b = pnts[tris[k].y], c = pnts[tris[k].z];
        area += std::fabs(double((b - a).Cross(c - a).z)) / 2;
    }
    EXPECT_NEAR(area, 94.0, 1e-4);
}

// The index follows the ring as nodes leave it, visits the nodes near a triangle and not those far
// from it, finds a point's other nodes, and its validator tells a node deleted behind its back.
TEST(CornerIndex, FollowsTheRing)
{
    const int n = 64;
    VectorArray<Vec2<double>, double> pts;
    DynamicArray<int> vals;
    for (const Vec2<double>& p : RegularPolygon(n, 10)) pts.Add(p, n);
    for (int k = 0; k < n; ++k) vals.Add(k == 40 ? 10 : k, n);  // node 40 repeats node 10's point
    BStack<int>* ring = new BStack<int>(vals.m_array, n);
    CornerIndex<double> index;
    ASSERT_TRUE(index.Build(ring, pts.m_array, n));
    EXPECT_FALSE(index.RingOrder());  // a point met twice: z-order
    const char* why = "";
    EXPECT_TRUE(CheckCornerIndex(index, ring, &why)) << why;
    auto near = [&](int k) {
        std::vector<int> seen;
        index.Near(pts[k - 1], pts[k], pts[k + 1], true, 1e-9, [&](const BStack<int>* s) {
            seen.push_back(s->pos);
            return false;
        });
        return seen;
    };
    auto has = [](const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    std::vector<int> seen = near(5);
    EXPECT_TRUE(has(seen, 4) && has(seen, 5) && has(seen, 6));
    EXPECT_FALSE(has(seen, 37));
    BStack<int>* node5 = ring;
    while (node5->pos != 5) node5 = node5->next;
    std::vector<int> same;
    const BStack<int>* node10 = node5;
    while (node10->pos != 10) node10 = node10->next;
    index.Same(node10, [&](const BStack<int>* s) {
        same.push_back(s->pos);
        return false;
    });
    EXPECT_EQ(same, std::vector<int>{40});
    BStack<int>* node6 = node5->next;
    index.Remove(node5);
    node5->DeleteItem();
    EXPECT_TRUE(CheckCornerIndex(index, ring, &why)) << why;
    EXPECT_FALSE(has(near(4), 5));
    // Its boxes shrink to the nodes left: exact after every removal, and a triangle over an emptied
    // arc meets none of them.
    BStack<int>* node = node6->next;
    for (int k = 7; k < 30; ++k) {
        BStack<int>* following = node->next;
        index.Remove(node);
        node->DeleteItem();
        node = following;
        ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << k << ": " << why;
    }
    EXPECT_TRUE(near(18).empty());
    node6->DeleteItem();  // not told
    EXPECT_FALSE(CheckCornerIndex(index, ring, &why));
    EXPECT_STREQ(why, "a node indexed that left the ring");
    delete ring;
}

// An index built over a ring that has lost nodes is the one built over the whole ring and told of
// each loss: the same nodes near every triangle, in the same order, and the same other nodes of a
// point.
TEST(CornerIndex, BuiltLateAsToldOfEachLoss)
{
    const int n = 600;  // sorted by digits
    VectorArray<Vec2<double>, double> pts;
    DynamicArray<int> vals;
    for (const Vec2<double>& p : RegularPolygon(n, 10)) pts.Add(p, n);
    for (int k = 0; k < n; ++k) vals.Add(k % 50 == 7 ? 7 : k, n);  // a point met twelve times
    BStack<int>* ring = new BStack<int>(vals.m_array, n);
    CornerIndex<double> told, late;
    ASSERT_TRUE(told.Build(ring, pts.m_array, n));
    BStack<int>* s = ring->next;
    for (int k = 1; k < n; ++k) {
        BStack<int>* following = s->next;
        if (k % 3 != 0 || (k > 100 && k < 160)) {  // single losses, and a run of them
            told.Remove(s);
            s->DeleteItem();
        }
        s = following;
    }
    ASSERT_TRUE(late.Build(ring, pts.m_array, n, vals.m_array));
    const char* why = "";
    EXPECT_TRUE(CheckCornerIndex(late, ring, &why)) << why;
    EXPECT_FALSE(late.Build(ring, pts.m_array, n));  // without the entries only the whole ring
    ASSERT_TRUE(late.Build(ring, pts.m_array, n, vals.m_array));
    auto visits = [&](const CornerIndex<double>& index, const Vec2<double>& a, const Vec2<double>& b,
                      const Vec2<double>& c) {
        std::vector<int> seen;
        index.Near(a, b, c, true, 1e-9, [&](const BStack<int>* x) {
            seen.push_back(x->pos);
            return false;
        });
        return seen;
    };
    int nonEmpty = 0;
    for (int k = 0; k < n; k += 7) {
        const std::vector<int> want = visits(told, pts[k], pts[(k + 40) % n], pts[(k + 130) % n]);
        nonEmpty += !want.empty();
        EXPECT_EQ(visits(late, pts[k], pts[(k + 40) % n], pts[(k + 130) % n]), want) << k;
    }
    EXPECT_GT(nonEmpty, 10);
    auto same = [](const CornerIndex<double>& index, const BStack<int>* x) {
        std::vector<int> seen;
        index.Same(x, [&](const BStack<int>* o) {
            seen.push_back(o->pos);
            return false;
        });
        return seen;
    };
    const BStack<int>* x = ring;
    const BStack<int>* at57 = nullptr;
    do {
        EXPECT_EQ(same(late, x), same(told, x)) << x->pos;
        if (x->pos == 57) at57 = x;
        x = x->next;
    } while (x != ring);
    ASSERT_NE(at57, nullptr);
    EXPECT_EQ(same(late, at57), (std::vector<int>{207, 357, 507}));
    delete ring;
}

namespace {
// A bridged ring as a wall face's: 24 openings, each bridged to one outer corner (met 25 times) and
// entered and left at its first corner; positions and point values.
void WallFaceRing(VectorArray<Vec2<double>, double>& pts, DynamicArray<int>& vals)
{
    auto add = [&](double x, double y, int v) {
        pts.Add(Vec2<double>(x, y), 256);
        vals.Add(v, 256);
    };
    add(0, 0, 0), add(50, 0, 1), add(50, 2.2, 2), add(0, 2.2, 3), add(0, 0, 0);
    for (int h = 0; h < 24; ++h) {
        const double x = 1 + 2 * h;
        const int v = 4 + 4 * h;
        add(x, 0.5, v), add(x, 1.7, v + 1), add(x + 1, 1.7, v + 2), add(x + 1, 0.5, v + 3), add(x, 0.5, v);
        add(0, 0, 0);
    }
}

// Every third node after the ring's first leaves the index and the ring, starting at the
// round's offset; the last node stays when keepLast.
void DropEveryThird(CornerIndex<double>& index, BStack<int>* ring, int round, bool keepLast)
{
    int k = 0;
    for (BStack<int>* s = ring->next; s != ring; ++k) {
        BStack<int>* following = s->next;
        if (k % 3 == round % 3 && (!keepLast || following != ring)) {
            index.Remove(s);
            s->DeleteItem();
        }
        s = following;
    }
}
}  // namespace

// On the wall face's ring the walk from an ear's corners visits exactly the nodes the walk from
// the root visits, less those of the corners' points, as the ring loses nodes; a visit answering
// true ends it with true; the validator holds throughout.
TEST(CornerIndex, WalkFromTheCornersVisitsWhatTheRootWalkKeeps)
{
    VectorArray<Vec2<double>, double> pts;
    DynamicArray<int> vals;
    WallFaceRing(pts, vals);
    const int n = vals.m_count;
    BStack<int>* ring = new BStack<int>(vals.m_array, n);
    CornerIndex<double> index;
    ASSERT_TRUE(index.Build(ring, pts.m_array, n));
    ASSERT_FALSE(index.RingOrder());
    BStack<int>* s = ring;
    const char* why = "";
    // Each triangle asked in its own orientation.
    auto visits = [&](const BStack<int>* const* at, bool fromCorners, int stopAt, bool& answer) {
        const Vec2<double>&a = pts[at[0]->pos], &b = pts[at[1]->pos], &c = pts[at[2]->pos];
        const bool acw = (b - a).Cross(c - a) >= 0;
        std::vector<int> seen;
        auto visit = [&](const BStack<int>* x) {
            if (!fromCorners && (x->val == at[0]->val || x->val == at[1]->val || x->val == at[2]->val)) return false;
            seen.push_back(x->pos);
            return x->pos == stopAt;
        };
        answer = fromCorners ? index.Near(at, acw, 1e-9, visit) : index.Near(a, b, c, acw, 1e-9, visit);
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    int compared = 0, nonEmpty = 0;
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << round << ": " << why;
        s = ring;
        do {
            // The ear at s and a wide triangle from it to a node a third of the ring on.
            const BStack<int>* far = s;
            for (int k = 0; k < n / 3; ++k) far = far->next;
            const BStack<int>* const ears[2][3] = {{s->prev, s, s->next}, {s->prev, s, far}};
            for (const auto& at : ears) {
                bool rootAnswer = false, cornerAnswer = false;
                const std::vector<int> want = visits(at, false, -1, rootAnswer);
                ASSERT_EQ(visits(at, true, -1, cornerAnswer), want) << round << " " << s->pos;
                EXPECT_FALSE(rootAnswer || cornerAnswer);
                ++compared;
                if (want.empty()) continue;
                ++nonEmpty;
                ASSERT_TRUE(visits(at, true, want.back(), cornerAnswer).back() == want.back() && cornerAnswer);
            }
            s = s->next;
        } while (s != ring);
        // Every third node leaves (not the ring's first).
        DropEveryThird(index, ring, round, true);
        if (ring->Count() < 8) break;
    }
    EXPECT_GT(compared, 400);
    EXPECT_GT(nonEmpty, 100);
    delete ring;
}

// On the wall face's ring turned (a slanted face's projection, whose index is kept in a frame
// turned back), moved far out or run the other way, the walk from an ear's corners visits every
// node within the margin of the triangle but those of its corners' points (ears about a fixed
// corner, long and thin, and those of the nodes before another), and a visit answering true ends
// the walk with true, as the ring loses nodes; the validator holds throughout.
TEST(CornerIndex, WalkOnASlantedBridgedRingVisitsEveryNodeTheTestKeeps)
{
    VectorArray<Vec2<double>, double> flat;
    DynamicArray<int> vals;
    WallFaceRing(flat, vals);
    const int n = vals.m_count;
    const struct {
        const char* name;
        double turn;
        Vec2<double> shift;
        bool reversed;
    } cases[] = {
        {"as built", 0.0, {0, 0}, false},
        {"slanted", 0.02, {0, 0}, false},
        {"steep and far out", -0.7, {3e4, -1e4}, false},
        {"slanted, clockwise", 0.3, {0, 0}, true},
    };
    const double margin = 1e-9;
    for (const auto& c : cases) {
        VectorArray<Vec2<double>, double> pts;
        DynamicArray<int> v;
        for (int k = 0; k < n; ++k) {
            const int at = c.reversed ? n - 1 - k : k;
            const Vec2<double>& p = flat[at];
            pts.Add(Vec2<double>(std::cos(c.turn) * p.x - std::sin(c.turn) * p.y + c.shift.x,
                                 std::sin(c.turn) * p.x + std::cos(c.turn) * p.y + c.shift.y),
                    n);
            v.Add(vals[at], n);
        }
        BStack<int>* ring = new BStack<int>(v.m_array, n);
        CornerIndex<double> index;
        ASSERT_TRUE(index.Build(ring, pts.m_array, n)) << c.name;
        ASSERT_FALSE(index.RingOrder()) << c.name;
        // The nodes left within the margin of the triangle at[0..2] (of its own orientation) and
        // of its box, but those of the corners' points.
        auto kept = [&](const BStack<int>* const* at, bool acw) {
            const Vec2<double>* t[4] = {&pts[at[0]->pos], &pts[at[1]->pos], &pts[at[2]->pos], &pts[at[0]->pos]};
            std::vector<int> keep;
            const BStack<int>* s = ring;
            do {
                const Vec2<double>& x = pts[s->pos];
                bool beyond = s->val == at[0]->val || s->val == at[1]->val || s->val == at[2]->val;
                for (int a = 0; a < 2 && !beyond; ++a)
                    beyond = x[a] < std::min({(*t[0])[a], (*t[1])[a], (*t[2])[a]}) - margin ||
                             x[a] > std::max({(*t[0])[a], (*t[1])[a], (*t[2])[a]}) + margin;
                for (int e = 0; e < 3 && !beyond; ++e) {
                    double ex = t[e + 1]->x - t[e]->x, ey = t[e + 1]->y - t[e]->y;
                    if (!acw) ex = -ex, ey = -ey;
                    const double len = std::sqrt(ex * ex + ey * ey);
                    beyond = len > 0 && ex * (x.y - t[e]->y) - ey * (x.x - t[e]->x) < -margin * len;
                }
                if (!beyond) keep.push_back(s->pos);
                s = s->next;
            } while (s != ring);
            std::sort(keep.begin(), keep.end());
            return keep;
        };
        int asked = 0, nonEmpty = 0;
        // Asks the ear at[0..2]: every kept node visited; stopped at the first one visited.
        auto ask = [&](const BStack<int>* a, const BStack<int>* b, const BStack<int>* d) {
            const BStack<int>* const at[3] = {a, b, d};
            const bool acw = (pts[b->pos] - pts[a->pos]).Cross(pts[d->pos] - pts[a->pos]) >= 0;
            std::vector<int> seen;
            const bool answer = index.Near(at, acw, margin, [&](const BStack<int>* x) {
                seen.push_back(x->pos);
                return false;
            });
            EXPECT_FALSE(answer);
            std::sort(seen.begin(), seen.end());
            const std::vector<int> want = kept(at, acw);
            for (int p : want) EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), p)) << c.name << " " << p;
            ++asked;
            if (seen.empty()) return;
            ++nonEmpty;
            int visits = 0;
            EXPECT_TRUE(index.Near(at, acw, margin, [&](const BStack<int>*) { return ++visits > 0; }));
            EXPECT_EQ(visits, 1);
        };
        const char* why = "";
        for (int round = 0; round < 8 && ring->Count() > 12; ++round) {
            ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << c.name << " " << round << ": " << why;
            // About the ring's first node: its ears to the nodes after it, its own between them.
            const BStack<int>* x = ring->next;
            for (int k = 0; k + 2 < ring->Count() && k < 60; ++k, x = x->next) {
                ask(ring, x, x->next);
                if (k % 2 == 1) ask(ring->prev, ring, x->next);
            }
            ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << c.name << " " << round << ": " << why;
            // About the node a third of the ring on: the ears of the nodes before it.
            const BStack<int>* apex = ring;
            for (int k = 0; k < ring->Count() / 3; ++k) apex = apex->next;
            x = apex->prev->prev;
            for (int k = 0; k + 3 < ring->Count() && k < 60; ++k, x = x->prev) ask(x->prev, x, apex);
            // Every third node leaves (not the ring's first).
            DropEveryThird(index, ring, round, true);
        }
        EXPECT_GT(asked, 400) << c.name;
        EXPECT_GT(nonEmpty, 100) << c.name;
        delete ring;
    }
}

// A point met many times keeps its nodes' edge directions (the wall face's outer corner, 25 nodes):
// the nodes with an edge leaving it within an angle are those of Same, in its order, as the ring
// loses nodes (neighbours of the corner's nodes among them); a point met less often keeps none.
TEST(CornerIndex, ManyTimesMetPointFindsItsEdgesByDirection)
{
    VectorArray<Vec2<double>, double> pts;
    DynamicArray<int> vals;
    WallFaceRing(pts, vals);
    const int n = vals.m_count;
    BStack<int>* ring = new BStack<int>(vals.m_array, n);
    CornerIndex<double> index;
    ASSERT_TRUE(index.Build(ring, pts.m_array, n));
    const BStack<int>* corner = ring;  // position 0, at (0, 0)
    ASSERT_TRUE(index.Directed(corner));
    EXPECT_FALSE(index.Directed(ring->next->next->next->next->next));  // a hole corner, met twice
    // Angles swept anticlockwise from one direction to the other, bounds included.
    const struct {
        Vec2<double> from, to;
    } cases[] = {
        {{1, 0}, {0, 1}},       // the face's first quadrant: every edge
        {{1, 0.02}, {1, 0.1}},  // the openings 5 to 25 m away
        {{1, 0}, {1, 0.011}},   // along the floor up to the farthest opening
        {{0, 1}, {1, 0}},       // three quarters from up to the floor
        {{-1, 1}, {-1, -1}},    // none
    };
    auto within = [](const Vec2<double>& d, const Vec2<double>& from, const Vec2<double>& to) {
        if (d.x == 0 && d.y == 0) return false;
        const double twoPi = 2 * std::acos(-1.0);
        auto turn = [&](const Vec2<double>& v) {
            const double a = std::atan2(v.y, v.x) - std::atan2(from.y, from.x);
            return a < -1e-12 ? a + twoPi : a;
        };
        return turn(d) <= turn(to) + 1e-12;
    };
    const char* why = "";
    int checked = 0, kept = 0;
    for (int round = 0; round < 6 && ring->Count() > 8; ++round) {
        ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << round << ": " << why;
        for (const auto& c : cases) {
            std::vector<int> want, seen;
            index.Same(corner, [&](const BStack<int>* o) {
                const Vec2<double>& at = pts[o->pos];
                if (within(pts[o->prev->pos] - at, c.from, c.to) || within(pts[o->next->pos] - at, c.from, c.to))
                    want.push_back(o->pos);
                return false;
            });
            index.SameWithin(corner, c.from, c.to, 1e-9, [&](const BStack<int>* o) {
                seen.push_back(o->pos);
                return false;
            });
            EXPECT_EQ(seen, want) << round << " " << checked;
            if (round == 0) {
                EXPECT_EQ(want.size(), (std::vector<size_t>{25, 12, 2, 1, 0})[size_t(checked)]);
            }
            ++checked;
            kept += int(want.size());
        }
        // Every third node leaves (not the corner).
        DropEveryThird(index, ring, round, false);
    }
    EXPECT_EQ(checked, 30);
    EXPECT_EQ(kept, 40);
    delete ring;
}

// Large convex rings cut as they are when their entries come shuffled (the same decisions, the
// nodes near each ear then read through the index): a regular 1000-gon (a fan from its second
// corner), a clockwise 10^4-gon whose corners all lie within a thousandth of straight, and a half
// disc whose flat side sags by 5e-9 (its nodes too near the fan's new edges for the ring alone to
// clear the ears there).
TEST(Triangulation, ConvexRingsCutAsWithShuffledEntries)
{
    std::vector<Vec2<double>> halfDisc;
    for (int j = 0; j < 600; ++j) {
        const double x = -1 + 2.0 * j / 600;
        halfDisc.push_back({x, -5e-9 * (1 - x * x)});
    }
    halfDisc.push_back({1, 0});
    for (int k = 1; k < 400; ++k) halfDisc.push_back({std::cos(VEC_PI * k / 400), std::sin(VEC_PI * k / 400)});
    const struct {
        const char* name;
        std::vector<Vec2<double>> ring;
        bool acw;
    } cases[] = {
        {"1000-gon", RegularPolygon(1000, 100, 0.25), true},
        {"10^4-gon clockwise", Reversed(RegularPolygon(10000, 1591.5, 0.1)), false},
        {"half disc", halfDisc, true},
    };
    for (const auto& c : cases) {
        const int n = int(c.ring.size());
        VectorArray<Vec2<double>, double> pts;
        DynamicArray<int> ascending, shuffled;
        double area = 0;
        for (int k = 0; k < n; ++k) {
            pts.Add(c.ring[k], n);
            ascending.Add(k, n);
            shuffled.Add(int((k * 7919LL) % n), n);
            area += c.ring[k].Cross(c.ring[(k + 1) % n]) / 2;
        }
        DynamicArray<Vec3<int>> tris, triPos, shuffledTris, shuffledPos;
        EXPECT_EQ(TriplePolygon(&tris, &triPos, pts, ascending, c.acw), 0) << c.name;
        EXPECT_EQ(TriplePolygon(&shuffledTris, &shuffledPos, pts, shuffled, c.acw), 0) << c.name;
        ASSERT_EQ(triPos.m_count, n - 2) << c.name;
        ASSERT_EQ(shuffledPos.m_count, n - 2) << c.name;
        double sum = 0;
        int differ = 0;
        for (int t = 0; t < n - 2; ++t) {
            differ += !(triPos[t] == shuffledPos[t]) || !(tris[t] == triPos[t]) ||
                      shuffledTris[t].x != shuffled[shuffledPos[t].x] ||
                      shuffledTris[t].z != shuffled[shuffledPos[t].z];
            const Vec2<double> a = pts[triPos[t].x], b = pts[triPos[t].y], d = pts[triPos[t].z];
            sum += (b - a).Cross(d - a) / 2;
        }
        EXPECT_EQ(differ, 0) << c.name;
        EXPECT_NEAR(std::fabs(sum), std::fabs(area), 1e-9 * std::fabs(area)) << c.name;
        if (std::string(c.name) == "1000-gon") {
            // The fan: (999, 0, 1), then (k - 1, k, 1) for k from 999 down to 3.
            EXPECT_TRUE(triPos[0] == Vec3<int>(999, 0, 1));
            for (int t = 1; t < n - 2; ++t)
                ASSERT_TRUE(triPos[t] == Vec3<int>(999 - t, 1000 - t, 1))
                    << t << ": " << triPos[t].x << " " << triPos[t].y << " " << triPos[t].z;
        }
    }
}

// Three rings of n corners: a jittered circle, a ring 1e-3 across at (1e6, -1e6), and runs of 40
// corners on one spot with the spots on a circle.
static void LongRings(int n, std::vector<Vec2<double>>& jittered, std::vector<Vec2<double>>& far,
                      std::vector<Vec2<double>>& stacked)
{
    const double radius = n / (2 * VEC_PI);
    for (int k = 0; k < n; ++k) {
        const double r = radius + 0.05 * std::sin(k * 12.9898), t = 2 * VEC_PI * k / n;
        jittered.push_back({r * std::cos(t), r * std::sin(t)});
        far.push_back({1e6 + 1e-3 * std::cos(t) * (1 + 0.01 * std::sin(k * 7.1)), -1e6 + 1e-3 * std::sin(t)});
        const double s = 2 * VEC_PI * (k / 40) / (n / 40 + 1);
        stacked.push_back({std::cos(s), std::sin(s)});
    }
}

// A ring that meets no point twice is indexed in ring order, the boxes above its leaves kept as
// built: a query still visits every node that the node test keeps (within the triangle's box and
// not beyond an edge's line by more than the margin), also far from the origin and where runs
// shrink to one spot, while the ears of a fan from a fixed corner read only a few nodes each.
TEST(CornerIndex, RingOrderVisitsEveryNodeTheTestKeeps)
{
    const int n = 4096;
    std::vector<Vec2<double>> jittered, far, stacked;
    LongRings(n, jittered, far, stacked);
    const struct {
        const char* name;
        std::vector<Vec2<double>> ring;
        double margin;
        int fanReads;  // at most this many nodes read by each ear of the fan
    } cases[] = {
        {"jittered circle", jittered, 1e-9, 16},
        {"far from the origin", far, 1e-16, n},
        {"corners stacked on spots", stacked, 1e-12, n},
    };
    for (const auto& c : cases) {
        VectorArray<Vec2<double>, double> pts;
        DynamicArray<int> vals;
        for (int k = 0; k < n; ++k) pts.Add(c.ring[k], n), vals.Add(k, n);
        BStack<int>* ring = new BStack<int>(vals.m_array, n);
        CornerIndex<double> index;
        ASSERT_TRUE(index.Build(ring, pts.m_array, n)) << c.name;
        EXPECT_TRUE(index.RingOrder()) << c.name;
        const char* why = "";
        EXPECT_TRUE(CheckCornerIndex(index, ring, &why)) << c.name << ": " << why;
        std::vector<BStack<int>*> node(n);
        BStack<int>* s = ring;
        for (int k = 0; k < n; ++k, s = s->next) node[s->pos] = s;
        // The nodes the test keeps for the triangle a, b, d (anticlockwise): within its box widened
        // by the margin and not beyond an edge's line by more, as the index reads them.
        auto kept = [&](int a, int b, int d) {
            const Vec2<double>* v[4] = {&pts[a], &pts[b], &pts[d], &pts[a]};
            std::vector<int> keep;
            for (int p = 0; p < n; ++p) {
                if (node[p] == nullptr) continue;
                const Vec2<double>& x = pts[p];
                const double m = c.margin;
                bool beyond = (x.x < std::min({v[0]->x, v[1]->x, v[2]->x}) - m) ||
                              (x.x > std::max({v[0]->x, v[1]->x, v[2]->x}) + m) ||
                              (x.y < std::min({v[0]->y, v[1]->y, v[2]->y}) - m) ||
                              (x.y > std::max({v[0]->y, v[1]->y, v[2]->y}) + m);
                for (int e = 0; e < 3 && !beyond; ++e) {
                    const double ex = v[e + 1]->x - v[e]->x, ey = v[e + 1]->y - v[e]->y;
                    const double len = std::sqrt(ex * ex + ey * ey);
                    beyond = len > 0 && ex * (pts[p].y - v[e]->y) - ey * (pts[p].x - v[e]->x) < -c.margin * len;
                }
                if (!beyond) keep.push_back(p);
            }
            return keep;
        };
        int worst = 0, tried = 0;
        auto query = [&](int a, int b, int d) {
            std::vector<int> seen;
            index.Near(pts[a], pts[b], pts[d], true, c.margin, [&](const BStack<int>* x) {
                seen.push_back(x->pos);
                return false;
            });
            std::sort(seen.begin(), seen.end());
            for (int p : kept(a, b, d))
                if (!std::binary_search(seen.begin(), seen.end(), p)) return -1 - p;
            ++tried;
            return int(seen.size());
        };
        // The fan from node 0: ears (k - 1, k, 0) for k from n - 1 down, node k leaving after each.
        for (int k = n - 1; k > 2; --k) {
            const int reads = query(k - 1, k, 0);
            ASSERT_GE(reads, 0) << c.name << ": ear " << k << " missed node " << -1 - reads;
            worst = std::max(worst, reads);
            index.Remove(node[k]);
            node[k]->DeleteItem();
            node[k] = nullptr;
            if (k % 512 == 0) {
                ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << c.name << " " << k << ": " << why;
                // Wide triangles over what is left.
                for (int j = 1; j + 2 < k; j += 97) ASSERT_GE(query(j, (j + k) / 2, k - 1), 0) << c.name << " " << j;
            }
        }
        EXPECT_LE(worst, c.fanReads) << c.name;
        EXPECT_GT(tried, n - 3) << c.name;
        delete ring;
    }
}

// The fan query keeps the subtrees beyond its new edge's line aside while the edge turns about the
// fan's apex, and still visits every node the node test keeps at each ear: fans of 4093 ears on a
// jittered circle either way round, far from the origin and over runs stacked on spots, with wide
// triangles of another apex, the same ear asked again, an edge turned far on and back, and ears
// that stop at their first node between them; the validator holds while the fan runs.
TEST(CornerIndex, FanVisitsEveryNodeTheTestKeeps)
{
    const int n = 4096;
    std::vector<Vec2<double>> jittered, far, stacked;
    LongRings(n, jittered, far, stacked);
    const struct {
        const char* name;
        std::vector<Vec2<double>> ring;
        bool acw;
        double margin;
    } cases[] = {
        {"jittered circle", jittered, true, 1e-9},
        {"jittered circle clockwise", Reversed(jittered), false, 1e-9},
        {"far from the origin", far, true, 1e-16},
        {"corners stacked on spots", stacked, true, 1e-12},
    };
    for (const auto& c : cases) {
        VectorArray<Vec2<double>, double> pts;
        DynamicArray<int> vals;
        for (int k = 0; k < n; ++k) pts.Add(c.ring[k], n), vals.Add(k, n);
        BStack<int>* ring = new BStack<int>(vals.m_array, n);
        CornerIndex<double> index;
        ASSERT_TRUE(index.Build(ring, pts.m_array, n)) << c.name;
        ASSERT_TRUE(index.RingOrder()) << c.name;
        std::vector<BStack<int>*> node(n);
        BStack<int>* s = ring;
        for (int k = 0; k < n; ++k, s = s->next) node[s->pos] = s;
        // The nodes the node test keeps for the triangle a, b, d of the ring's orientation.
        auto kept = [&](int a, int b, int d) {
            const Vec2<double>* v[4] = {&pts[a], &pts[b], &pts[d], &pts[a]};
            std::vector<int> keep;
            const double m = c.margin;
            for (int p = 0; p < n; ++p) {
                if (node[p] == nullptr) continue;
                const Vec2<double>& x = pts[p];
                bool beyond = (x.x < std::min({v[0]->x, v[1]->x, v[2]->x}) - m) ||
                              (x.x > std::max({v[0]->x, v[1]->x, v[2]->x}) + m) ||
                              (x.y < std::min({v[0]->y, v[1]->y, v[2]->y}) - m) ||
                              (x.y > std::max({v[0]->y, v[1]->y, v[2]->y}) + m);
                for (int e = 0; e < 3 && !beyond; ++e) {
                    double ex = v[e + 1]->x - v[e]->x, ey = v[e + 1]->y - v[e]->y;
                    if (!c.acw) ex = -ex, ey = -ey;
                    const double len = std::sqrt(ex * ex + ey * ey);
                    beyond = len > 0 && ex * (x.y - v[e]->y) - ey * (x.x - v[e]->x) < -m * len;
                }
                if (!beyond) keep.push_back(p);
            }
            return keep;
        };
        // The first kept node the fan query misses at the ear (a, b, d) with apex d, -1 if none.
        auto missed = [&](int a, int b, int d) {
            std::vector<int> seen;
            index.NearFan(pts[a], pts[b], pts[d], d, c.acw, c.margin, [&](const BStack<int>* x) {
                seen.push_back(x->pos);
                return false;
            });
            std::sort(seen.begin(), seen.end());
            for (int p : kept(a, b, d))
                if (!std::binary_search(seen.begin(), seen.end(), p)) return p;
            return -1;
        };
        const char* why = "";
        for (int k = n - 1; k > 2; --k) {
            ASSERT_EQ(missed(k - 1, k, 0), -1) << c.name << ": ear " << k;
            index.Remove(node[k]);
            node[k]->DeleteItem();
            node[k] = nullptr;
            if (k % 256 == 0) {
                ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << c.name << " " << k << ": " << why;
            }
            if (k % 512 == 0) {
                // Wide triangles of other apexes, an edge turned on and back, an ear that stops at
                // its first node; the fan goes on after them.
                for (int j = 1; j + 2 < k; j += 397) ASSERT_EQ(missed(j, (j + k) / 2, k - 1), -1) << c.name << " " << j;
                for (int again = 0; again < 6; ++again) ASSERT_EQ(missed(k - 2, k - 1, 0), -1) << c.name << " " << k;
                ASSERT_EQ(missed(k / 2 - 1, k / 2, 0), -1) << c.name << " " << k;
                ASSERT_EQ(missed(k - 2, k - 1, 0), -1) << c.name << " " << k;
                int visits = 0;
                index.NearFan(pts[k - 2], pts[k - 1], pts[0], 0, c.acw, c.margin, [&](const BStack<int>*) {
                    ++visits;
                    return true;
                });
                EXPECT_EQ(visits, kept(k - 2, k - 1, 0).empty() ? 0 : 1) << c.name << " " << k;
                ASSERT_TRUE(CheckCornerIndex(index, ring, &why)) << c.name << " " << k << ": " << why;
            }
        }
        delete ring;
    }
}
