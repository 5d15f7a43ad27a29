// The box tree over polygons: its shape for small lists and its queries against a linear scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/mesh/BBtree.h"
#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using V3 = Vec3<double>;
using Box = BBox<double, false>;

std::vector<int> Items(const DynamicArray<int>& a) { return mesh_test::Vec(a); }

std::vector<int> Sorted(std::vector<int> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

Box MakeBox(const V3& a, const V3& b)
{
    Box box;
    box.Set2Pnt(a, b);
    return box;
}

// Triangles given by a corner and a size, all in one point list.
struct Soup {
    Points<double> pnts;
    Container<Pol> pols;
    void Add(const V3& at, const V3& size)
    {
        VectorArray<V3, double> pos;
        pos.Add(at, 3);
        pos.Add(at + V3(size.x, 0, 0), 3);
        pos.Add(at + V3(size.x, size.y, size.z), 3);
        pols.Move(new Pol(pnts, pos), 64);
    }
};

// Segment ab crosses triangle t (the three points of polygon k), by barycentric coordinates.
bool Pierces(const Pol& t, const V3& a, const V3& b)
{
    const V3& p0 = t.pnts->pos[t.chain[0]];
    const V3 e1 = t.pnts->pos[t.chain[1]] - p0, e2 = t.pnts->pos[t.chain[2]] - p0;
    const V3 n = e1.Cross(e2);
    const double u = (b - a).Dot(n);
    if (std::fabs(u) < 1e-9 * n.Length() * (b - a).Length()) return false;
    const double s = (p0 - a).Dot(n) / u;
    if (s < 0 || s > 1) return false;
    const V3 w = a + (b - a) * s - p0;
    const double d = n.Dot(n), c1 = w.Cross(e2).Dot(n) / d, c2 = e1.Cross(w).Dot(n) / d;
    return c1 >= 0 && c2 >= 0 && c1 + c2 <= 1;
}

// The tree walk done plainly: every child in order.
template <class F>
void PlainWalk(const BBtree<Pol>& n, std::vector<int>& out, F enter)
{
    if (!enter(n)) return;
    if (n.item >= 0) out.push_back(n.item);
    for (int c = 0; c < n.children.Count(); ++c) PlainWalk(*n.children[c], out, enter);
}

TEST(BBtree, EmptyAndSingleLists)
{
    Soup s;
    BBtree<Pol> empty(s.pols);
    EXPECT_EQ(empty.item, -1);
    EXPECT_EQ(empty.children.Count(), 0);
    EXPECT_FALSE(empty.box.set);
    DynamicArray<int> out;
    empty.CalculateOverlapedBBox(out, MakeBox(V3(-1e9, -1e9, -1e9), V3(1e9, 1e9, 1e9)), 1);
    EXPECT_EQ(out.m_count, 0);

    s.Add(V3(0, 0, 0), V3(1, 1, 0));
    BBtree<Pol> one(s.pols);
    EXPECT_EQ(one.item, -1);  // an inner root with one leaf
    ASSERT_EQ(one.children.Count(), 1);
    EXPECT_EQ(one.children[0]->item, 0);
    EXPECT_TRUE(one.box.IsBoxEqual(s.pols[0]->box));
    one.CalculateOverlapedBBox(out, MakeBox(V3(5, 5, 5), V3(6, 6, 6)), 0.1);
    EXPECT_EQ(out.m_count, 0);
    one.CalculateOverlapedBBox(out, MakeBox(V3(1, 1, 0), V3(2, 2, 0)), 0);  // touching at a corner
    EXPECT_EQ(Items(out), std::vector<int>{0});
    one.InitializeBBtree(s.pols);  // a built tree is kept
    EXPECT_EQ(one.children.Count(), 1);
}

TEST(BBtree, SplitsAtTheMiddleOfTheLongestAxis)
{
    // Along x: low [0, 1], middle [4.5, 5.5], high [9, 10]; the box spans 0..10, margin 1.
    Soup s;
    s.Add(V3(4.5, 0, 0), V3(1, 1, 0));
    s.Add(V3(0, 0, 0), V3(1, 1, 0));
    s.Add(V3(9, 0, 0), V3(1, 1, 0));
    BBtree<Pol> t(s.pols);
    ASSERT_EQ(t.children.Count(), 3);
    // Children in order: the low group, the high group, then the middle.
    EXPECT_EQ(t.children[0]->item, 1);
    EXPECT_EQ(t.children[1]->item, 2);
    EXPECT_EQ(t.children[2]->item, 0);
    DynamicArray<int> out;
    t.CalculateOverlapedBBox(out, t.box, 0);
    EXPECT_EQ(Items(out), (std::vector<int>{1, 2, 0}));

    // Within the margin of the middle a polygon stays a leaf of the node; more than 2 on a side
    // make a branch. Along z, the longest axis here: 3 low, 3 high, one at the margin.
    Soup z;
    for (double at : {0.0, 1.0, 2.0, 17.0, 18.0, 19.0}) z.Add(V3(0, 0, at), V3(1, 0, 1));
    z.Add(V3(0, 0, 11.5), V3(1, 0, 0.5));  // starts 1.5 above the middle (10) but not above 10 + 2
    BBtree<Pol> tz(z.pols);
    ASSERT_EQ(tz.children.Count(), 3);
    EXPECT_EQ(tz.children[0]->item, -1);
    EXPECT_EQ(tz.children[0]->children.Count(), 3);
    EXPECT_TRUE(tz.children[0]->box.IsBoxEqual(MakeBox(V3(0, 0, 0), V3(1, 0, 3))));
    EXPECT_EQ(tz.children[1]->item, -1);
    EXPECT_EQ(tz.children[2]->item, 6);
    EXPECT_EQ(tz.Depth(), 3);
}

TEST(BBtree, StraddlingPolygonsStayLeavesOfTheRoot)
{
    Soup s;
    for (int k = 0; k < 50; ++k) s.Add(V3(-1 - k, -1, 0), V3(2 + 2 * k, 2, 0));  // nested, all across 0
    BBtree<Pol> t(s.pols);
    EXPECT_EQ(t.children.Count(), 50);
    EXPECT_EQ(t.Depth(), 2);
    // Queries over many leaves of one node answer in child order.
    for (double x : {-40.0, -3.0, 0.0, 7.5, 49.0}) {
        const Box q = MakeBox(V3(x, -0.5, 0), V3(x + 0.5, 0.5, 0));
        DynamicArray<int> out;
        t.CalculateOverlapedBBox(out, q, 0);
        std::vector<int> plain;
        PlainWalk(t, plain, [&q](const BBtree<Pol>& n) { return n.box.IsBoxOverlap(q, 0.0); });
        EXPECT_EQ(Items(out), plain);
        EXPECT_FALSE(plain.empty());
    }
}

TEST(BBtree, QueriesAgreeWithALinearScan)
{
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 3.0), tolD(0.0, 0.5);
    Soup s;
    for (int k = 0; k < 3000; ++k) {
        const V3 c{at(rng), at(rng), at(rng)};
        s.Add(c, V3{size(rng), size(rng), size(rng)});
    }
    s.Add(V3(0, 0, 0), V3(100, 100, 100));  // one polygon across the whole set
    BBtree<Pol> t(s.pols);
    EXPECT_GT(t.Depth(), 4);

    for (int q = 0; q < 200; ++q) {
        SCOPED_TRACE(q);
        const V3 a{at(rng), at(rng), at(rng)};
        const double tol = tolD(rng);
        const Box box = MakeBox(a, a + V3{size(rng), size(rng), size(rng)} * 3.0);
        DynamicArray<int> out;
        t.CalculateOverlapedBBox(out, box, tol);
        std::vector<int> scan, scan2D;
        for (int k = 0; k < s.pols.Count(); ++k) {
            const Box& b = s.pols[k]->box;
            if (b.IsBoxOverlap(box, tol)) scan.push_back(k);
            if (b.min.x - tol <= box.max.x && box.min.x - tol <= b.max.x && b.min.z - tol <= box.max.z &&
                box.min.z - tol <= b.max.z)
                scan2D.push_back(k);
        }
        EXPECT_EQ(Sorted(Items(out)), scan);
        std::vector<int> plain;
        PlainWalk(t, plain, [&box, tol](const BBtree<Pol>& n) { return n.box.IsBoxOverlap(box, tol); });
        EXPECT_EQ(Items(out), plain);  // in tree order
        out.m_count = 0;
        t.CalculateOverlapedBBox2D(out, box, 0, 2, tol);
        EXPECT_EQ(Sorted(Items(out)), scan2D);

        // Segments: only polygons whose bubbles come near, and every polygon the segment crosses.
        const V3 b{at(rng), at(rng), at(rng)};
        out.m_count = 0;
        t.CalculateOverlapedAbscissa(out, a, b, tol);
        std::vector<int> plainSeg;
        PlainWalk(t, plainSeg, [&a, &b, tol](const BBtree<Pol>& n) {
            return DistPntEdg(n.bubble.center, a, b) <= n.bubble.radius + tol;
        });
        EXPECT_EQ(Items(out), plainSeg);
        const std::vector<int> got = Sorted(Items(out));
        EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
        for (int k : got) EXPECT_LE(DistPntEdg(s.pols[k]->bubble.center, a, b), s.pols[k]->bubble.radius + tol);
        for (int k = 0; k < s.pols.Count(); ++k) {
            if (Pierces(*s.pols[k], a, b)) {
                EXPECT_TRUE(std::binary_search(got.begin(), got.end(), k)) << k;
            }
        }
    }
}

}  // namespace

// Pierce candidates: every triangle a segment crosses is either listed or, crossed well inside,
// given as its crossing point; the points given are crossings.
TEST(BBtreePiercedCandidates, HoldEveryCrossing)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 4.0);
    Soup s;
    for (int k = 0; k < 3000; ++k) {
        const V3 c{at(rng), at(rng), at(rng)};
        s.Add(c, V3{size(rng), size(rng), size(rng)});
    }
    BBtree<Pol> t(s.pols);
    int listed = 0, sure = 0;
    for (int q = 0; q < 300; ++q) {
        SCOPED_TRACE(q);
        const V3 a{at(rng), at(rng), at(rng)}, b{at(rng), at(rng), at(rng)};
        DynamicArray<int> out;
        VectorArray<V3, double> pts;
        t.CalculatePiercedCandidates(out, &pts, a, b, 1e-9);
        const std::vector<int> got = Sorted(Items(out));
        EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
        std::vector<bool> found(size_t(pts.m_count), false);
        for (int k = 0; k < s.pols.Count(); ++k) {
            V3 h;
            if (!Pierces(*s.pols[k], a, b) || !s.pols[k]->intersectPolygonAbscissa(h, a, b, 1e-9)) continue;
            if (std::binary_search(got.begin(), got.end(), k)) {
                ++listed;
                continue;
            }
            bool given = false;
            for (int m = 0; m < pts.m_count; ++m)
                if (pts.m_array[m] == h) given = found[size_t(m)] = true;
            EXPECT_TRUE(given) << k;
            sure += given;
        }
        EXPECT_EQ(std::count(found.begin(), found.end(), true), pts.m_count);
        // Without the sure list every candidate is listed.
        DynamicArray<int> all;
        t.CalculatePiercedCandidates(all, nullptr, a, b, 1e-9);
        EXPECT_EQ(all.m_count, out.m_count + pts.m_count);
    }
    EXPECT_GT(sure, 50);  // the sure path is taken
    EXPECT_GT(listed + sure, 80);
}

// A polygon whose 2D frame is tilted against its plane is crossed where the segment meets the
// frame's plane, off the polygon's box; a child node without the flat copy answers with bubbles.
TEST(BBtreePiercedCandidates, FramePlaneOffThePolygonAndChildNodes)
{
    Soup s;
    VectorArray<V3, double> sq;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}) sq.Add(p, 4);
    s.pols.Move(new Pol(s.pnts, sq), 4);
    CSys<double> tilted;
    ASSERT_TRUE(tilted.AllocPol(V3(0, 0, 0), V3(1, 0, 0), V3(0, std::cos(0.5), std::sin(0.5))));
    s.pols[0]->Alloc2d(tilted);
    for (int k = 0; k < 40; ++k) s.Add(V3(3.0 + k, 0, 0), V3(0.5, 0.5, 0.5));
    BBtree<Pol> t(s.pols);
    const V3 a(0.5, 0.5, -5), b(0.5, 0.5, 5);
    V3 h;
    ASSERT_TRUE(s.pols[0]->intersectPolygonAbscissa(h, a, b, 1e-9));
    EXPECT_GT(h.z, 0.2);  // well off the square's box
    DynamicArray<int> out;
    t.CalculatePiercedCandidates(out, nullptr, a, b, 1e-9);
    EXPECT_EQ(Items(out), std::vector<int>{0});

    for (int c = 0; c < t.children.Count(); ++c) {
        const BBtree<Pol>& ch = *t.children[c];
        if (ch.children.Count() == 0) continue;
        const V3 e(3, 0.2, 0.2), f(45, 0.3, 0.3);
        DynamicArray<int> got, bubbles;
        ch.CalculatePiercedCandidates(got, nullptr, e, f, 0.01);
        ch.CalculateOverlapedAbscissa(bubbles, e, f, 0.01);
        EXPECT_EQ(Items(got), Items(bubbles));
        EXPECT_FALSE(bubbles.m_count == 0);
    }
}

namespace {

// Three polygons apart along X, each 1 wide in X and Z and flat in Y: boxes [0, 1], [4.5, 5.5],
// [9, 10] in X (listed middle, low, high), [0, 1] in Z.
struct RowOfThree : Soup {
    RowOfThree()
    {
        Add(V3(4.5, 0, 0), V3(1, 0, 1));
        Add(V3(0, 0, 0), V3(1, 0, 1));
        Add(V3(9, 0, 0), V3(1, 0, 1));
    }
};

}  // namespace

TEST(BBtreeEvent, OrthoFindsTheBoxesUnderTheCursorInTheView)
{
    RowOfThree s;
    BBtree<Pol> t(s.pols);
    struct Case {
        int view;
        V3 at;
        double tol;
        std::vector<int> found;
    };
    const Case cases[] = {
        {1, {5, 7, 0.5}, 0, {0}},         // Top (X, Z): over the middle one, whatever the depth
        {1, {0.5, -3, 0.5}, 0, {1}},      //
        {4, {9.5, 0, 0.2}, 0, {2}},       // Bottom: the same axes
        {1, {3, 0, 0.5}, 0, {}},          // between two
        {1, {5, 0, 1.25}, 0.25, {0}},     // the reach counts, inclusive
        {1, {5, 0, 1.25}, 0.2, {}},       //
        {1, {1.5, 0, 0.5}, 0.5, {1}},     //
        {2, {5, 0.5, 9}, 0, {}},          // Front (X, Y): Y is 0 on all, Z does not count
        {2, {5, 0, 9}, 0, {0}},           //
        {0, {-4, 0, 0.5}, 0, {1, 2, 0}},  // Right (Z, Y): all three, in tree order
        {3, {-4, 0, 0.5}, 0, {1, 2, 0}},  // Left
        {6, {5, 0, 0.5}, 1, {}},          // not an axis view
        {-1, {5, 0, 0.5}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.view << " " << c.at.x << " " << c.at.y << " " << c.at.z);
        DynamicArray<int> out;
        t.CalculateOrthoEvent(out, BRay<double>(c.at, V3(0, -1, 0)), c.view, c.tol);
        EXPECT_EQ(Items(out), c.found);
        TreeEvent ev;
        ev.ray = BRay<double>(c.at, V3(0, -1, 0));
        ev.viewType = c.view;
        ev.tol = c.tol;
        out.m_count = 0;
        if (c.view >= 0 && c.view <= 5) t.CalculateEvent(out, ev);
        else t.CalculateOrthoEvent(out, ev.ray, ev.viewType, ev.tol);
        EXPECT_EQ(Items(out), c.found);
    }
}

// A node is entered when the angle between the ray's direction and the eye's direction to its
// bubble is below atan(tol / |eye - origin|) plus the bubble's angular radius asin(r / |eye - c|).
// The narrower cone of atan(r / |eye - c|) misses rays that meet the bubble.
TEST(BBtreeEvent, PerspectiveBoundIsTheReachPlusTheAngularRadius)
{
    Soup s;
    s.Add(V3(-1, -1, 9), V3(2, 2, 2));  // box centre (0, 0, 10), radius sqrt(3)
    BBtree<Pol> t(s.pols);
    const BBubble<double>& b = t.children[0]->bubble;
    ASSERT_EQ(b.center, V3(0, 0, 10));
    const double r = b.radius, dc = 10;
    struct Case {
        double tol, dist;  // the ray's origin lies dist from the eye along the ray
        bool atanCone;     // the bound taken with atan(r / dc)
        double beyond;     // the ray's angle past the bound
        bool found;
    };
    const Case cases[] = {
        {0.1, 2, false, -1e-9, true}, {0.1, 2, false, 1e-9, false},  // atan(0.05) + asin(r / 10)
        {0.0, 2, false, -1e-9, true}, {0.0, 2, false, 1e-9, false},  // no reach
        {0.1, 2, true, 1e-3, true},                                  // inside the bubble's outline
        {0.1, 0, false, -1e-9, true}, {0.1, 0, false, 1e-9, false},  // the eye at the origin: a right angle
        {0.0, 0, false, 1e-9, false},
    };
    const V3 eye(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tol << " " << c.dist << " " << c.atanCone << " " << c.beyond);
        const double reach = c.tol == 0 ? 0 : (c.dist == 0 ? 0.5 * 3.141592653589793 : std::atan(c.tol / c.dist));
        const double a = reach + (c.atanCone ? std::atan(r / dc) : std::asin(r / dc)) + c.beyond;
        const V3 d(std::sin(a), 0, std::cos(a));
        DynamicArray<int> out;
        t.CalculatePerspectiveEvent(out, BRay<double>(eye + d * c.dist, d * 3.0), eye, c.tol);
        EXPECT_EQ(Items(out), c.found ? std::vector<int>{0} : std::vector<int>{});
    }
    // An eye inside a bubble sees it every way; a ray without a direction finds nothing.
    DynamicArray<int> out;
    t.CalculatePerspectiveEvent(out, BRay<double>(V3(0.5, 0, 11), V3(1, 0, 0)), V3(0.5, 0, 10), 0.0);
    EXPECT_EQ(Items(out), std::vector<int>{0});
    out.m_count = 0;
    t.CalculatePerspectiveEvent(out, BRay<double>(V3(0, 0, 2), V3(0, 0, 0)), eye, 0.1);
    EXPECT_EQ(out.m_count, 0);
    TreeEvent ev;  // perspective for any view type outside 0 to 5
    ev.ray = BRay<double>(V3(0, 0, 2), V3(0, 0, 1));
    ev.eye = eye;
    for (int view : {6, -1}) {
        ev.viewType = view;
        out.m_count = 0;
        t.CalculateEvent(out, ev);
        EXPECT_EQ(Items(out), std::vector<int>{0});
    }
}

// Over many polygons: the ortho query is the linear scan of the boxes in the view's axes, in tree
// order; the perspective query finds every polygon the ray crosses and only polygons whose own
// bubbles pass the test.
TEST(BBtreeEvent, QueriesAgainstALinearScan)
{
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<double> at(0.0, 100.0), size(0.0, 4.0), unit(-1.0, 1.0);
    Soup s;
    for (int k = 0; k < 3000; ++k) {
        const V3 c{at(rng), at(rng), at(rng)};
        s.Add(c, V3{size(rng), size(rng), size(rng)});
    }
    BBtree<Pol> t(s.pols);
    int crossed = 0;
    for (int q = 0; q < 200; ++q) {
        SCOPED_TRACE(q);
        const V3 o{at(rng), at(rng), at(rng)};
        const int view = q % 6;
        const double tol = size(rng) * 0.25;
        DynamicArray<int> out;
        t.CalculateOrthoEvent(out, BRay<double>(o, V3(0, 0, 1)), view, tol);
        const int i = xpaxis[view], j = ypaxis[view];
        std::vector<int> scan;
        for (int k = 0; k < s.pols.Count(); ++k) {
            const Box& b = s.pols[k]->box;
            if (b.min[i] - tol <= o[i] && o[i] - tol <= b.max[i] && b.min[j] - tol <= o[j] && o[j] - tol <= b.max[j])
                scan.push_back(k);
        }
        EXPECT_EQ(Sorted(Items(out)), scan);
        std::vector<int> plain;
        PlainWalk(t, plain, [&](const BBtree<Pol>& n) {
            return n.box.min[i] - tol <= o[i] && o[i] - tol <= n.box.max[i] && n.box.min[j] - tol <= o[j] &&
                   o[j] - tol <= n.box.max[j];
        });
        EXPECT_EQ(Items(out), plain);

        // A ray from an eye outside the set through a point inside it.
        const V3 eye = V3(50, 50, 50) + V3{unit(rng), unit(rng), unit(rng)} * 150.0;
        const V3 dir = o - eye;
        out.m_count = 0;
        t.CalculatePerspectiveEvent(out, BRay<double>(eye + dir * 0.1, dir), eye, tol);
        const std::vector<int> got = Sorted(Items(out));
        EXPECT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end());
        const double reach = std::atan(tol / (dir * 0.1).Length());
        for (int k : got) {
            const BBubble<double>& bb = s.pols[k]->bubble;
            const V3 v = bb.center - eye;
            if (v.Length() <= bb.radius) continue;  // the eye inside
            EXPECT_LT(dir.Angle(v), reach + std::asin(bb.radius / v.Length()) + 1e-12) << k;
        }
        for (int k = 0; k < s.pols.Count(); ++k) {
            if (!Pierces(*s.pols[k], eye, eye + dir * 10.0)) continue;
            ++crossed;
            EXPECT_TRUE(std::binary_search(got.begin(), got.end(), k)) << k;
        }
    }
    EXPECT_GT(crossed, 50);  // the rays do cross polygons
}
