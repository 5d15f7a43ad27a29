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
