/*
 * Checks the 3D and 2D boxes: building them from points, index lists and grids, then the overlap,
 * collision and resizing queries that use their corners. The set flag and the corners are separate
 * state, so a box can be set and still invalid when its min lies above its max. Several cases pin
 * down what empty input does, which differs between the overloads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/foundation/Bbox.h"

namespace {
using V2 = Vec2<double>;
using V3 = Vec3<double>;
using B3 = BBox<double, false>;
using B2 = BBox2D<double, false>;

// The corners may come in any order, as Set2Pnt sorts each axis by itself.
B3 Box(V3 a, V3 b)
{
    B3 x;
    x.Set2Pnt(a, b);
    return x;
}
B2 Box2(V2 a, V2 b)
{
    B2 x;
    x.Set2Pnt(a, b);
    return x;
}
}  // namespace

TEST(BboxTest, Building)
{
    B3 b = Box(V3(1, 5, 0), V3(3, 2, -1));
    EXPECT_TRUE(b.set);
    EXPECT_EQ(b.min, V3(1, 2, -1));
    EXPECT_EQ(b.max, V3(3, 5, 0));

    b.AddPnt(V3(std::nan(""), 9, 0));  // a NaN coordinate changes nothing on its axis
    EXPECT_EQ(b.min, V3(1, 2, -1));
    EXPECT_EQ(b.max, V3(3, 9, 0));

    B3 c;
    c.min = V3(7, 7, 7);
    c.max = V3(8, 8, 8);
    // The cast gives the null pointer a type to choose the overload by. No points means set is
    // false and the old corners stay.
    c.Set(static_cast<const V3*>(nullptr), 0);
    EXPECT_FALSE(c.set);
    EXPECT_EQ(c.min, V3(7, 7, 7));

    B3 e;
    e.Set4Pnt(V3(0, 0, 0), V3(1, -1, 2), V3(-3, 0, 0), V3(0, 4, 0));
    EXPECT_EQ(e.min, V3(-3, -1, 0));
    EXPECT_EQ(e.max, V3(1, 4, 2));

    B3 d = Box(V3(0, 0, 0), V3(1, 1, 1));
    // The added box is flat in y, and the union still takes its x of -1 and its z of 3.
    d.AddBox(Box(V3(-1, 0.5, 0.5), V3(0.5, 0.5, 3)));
    EXPECT_EQ(d.min, V3(-1, 0, 0));
    EXPECT_EQ(d.max, V3(1, 1, 3));

    VectorArray<V3, double> pts;
    pts.Add(V3(0, 0, 0), 4);
    pts.Add(V3(5, 5, 5), 4);
    pts.Add(V3(-1, 2, 3), 4);
    DynamicArray<int> idx;
    // Index 0 is left out on purpose: with the point (0, 0, 0) the minimum would be (-1, 0, 0).
    idx.Add(2, 2);
    idx.Add(1, 2);
    B3 s;
    s.Set(pts, idx);
    EXPECT_EQ(s.min, V3(-1, 2, 3));
    EXPECT_EQ(s.max, V3(5, 5, 5));
    B3 untouched = Box(V3(0, 0, 0), V3(1, 1, 1));
    untouched.Set(pts, DynamicArray<int>());  // an empty index list leaves the box as it was
    EXPECT_EQ(untouched.max, V3(1, 1, 1));

    GridArray<int> g;
    ASSERT_TRUE(g.Alloc(1, 2));
    // The grid cells hold point indices, here 0 and 2. The old maximum of 5 disappears, so Set
    // replaces the box and does not extend it.
    g(0, 0) = 0;
    g(0, 1) = 2;
    s.Set(pts, g);
    EXPECT_EQ(s.min, V3(-1, 0, 0));
    EXPECT_EQ(s.max, V3(0, 2, 3));
    GridArray<int> empty;
    s.Set(pts, empty);  // stays inverted and so invalid
    EXPECT_TRUE(s.set);
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.min.x, std::numeric_limits<double>::max());

    GridArray<Vec4<double>> w;
    ASSERT_TRUE(w.Alloc(2, 1));
    // The fourth component is a weight that divides the others: (2, 4, 6, 2) is the point (1, 2,
    // 3), and (-1, 0, 0, 0.5) is (-2, 0, 0).
    w(0, 0) = Vec4<double>(2, 4, 6, 2);
    w(1, 0) = Vec4<double>(-1, 0, 0, 0.5);
    s.Set(w);
    EXPECT_EQ(s.min, V3(-2, 0, 0));
    EXPECT_EQ(s.max, V3(1, 2, 3));
}

TEST(BboxTest, InsideAndOverlapTolerances)
{
    B3 u = Box(V3(0, 0, 0), V3(1, 1, 1));
    EXPECT_TRUE(u.IsBoxOverlap(Box(V3(1, 1, 1), V3(2, 2, 2)), 0));  // touching
    // A gap equal to the tolerance still overlaps: 1.5 - 1 = 0.5 passes at 0.5 and fails at 0.4.
    EXPECT_TRUE(u.IsBoxOverlap(Box(V3(1.5, 1.5, 1.5), V3(2, 2, 2)), 0.5));
    EXPECT_FALSE(u.IsBoxOverlap(Box(V3(1.5, 1.5, 1.5), V3(2, 2, 2)), 0.4));
    EXPECT_TRUE(u.IsBoxOverlap(Box(V3(0.8, 0.8, 0.8), V3(2, 2, 2)), 0));
    EXPECT_FALSE(u.IsBoxOverlap(Box(V3(0.8, 0.8, 0.8), V3(2, 2, 2)), -0.3));  // a negative tol shrinks
    EXPECT_TRUE(u.IsPntInside(V3(1.05, 0.5, 0.5), 0.1));
    EXPECT_FALSE(u.IsPntInside(V3(1.05, 0.5, 0.5), 0.01));
    // The axis pair 0 and 1 looks at x and y, so z = 9 does not matter; the pair 0 and 2 brings z
    // in.
    EXPECT_TRUE(u.IsPntInside(V3(0.5, 0.5, 9), 0, 1, 0));
    EXPECT_FALSE(u.IsPntInside(V3(0.5, 0.5, 9), 0, 2, 0));
    EXPECT_TRUE(u.IsBoxEqual(Box(V3(1, 1, 1), V3(0, 0, 0))));
    EXPECT_FALSE(u.IsBoxEqual(Box(V3(0, 0, 0), V3(1, 1, 2))));

    B2 q = Box2(V2(0, 0), V2(1, 1));
    EXPECT_TRUE(q.IsBoxOverlap(Box2(V2(1.5, 0), V2(2, 1)), 0.5));
    EXPECT_FALSE(q.IsBoxOverlap(Box2(V2(1.5, 0), V2(2, 1)), 0.4));
    B2 i = q;
    // Takes the larger min and the smaller max on each axis: x runs from 0.5 to 1, y from 0 to
    // 0.5.
    i.IntBBox(Box2(V2(0.5, -1), V2(3, 0.5)));
    EXPECT_EQ(i.min, V2(0.5, 0));
    EXPECT_EQ(i.max, V2(1, 0.5));
    // Boxes that do not meet leave an inverted result, here min.x = 5 over max.x = 1, which
    // callers must test for.
    i.IntBBox(Box2(V2(5, 5), V2(6, 6)));
    EXPECT_GT(i.min.x, i.max.x);
}

TEST(BboxTest, CollisionAcrossCoordinateSystems)
{
    const V3 o(0, 0, 0), ax(1, 0, 0), ay(0, 1, 0), az(0, 0, 1);
    EXPECT_TRUE(B3::IsBoxColl(V3(0, 0, 0), V3(1, 1, 1), o, ax, ay, az, V3(1, 1, 1), V3(2, 2, 2)));
    EXPECT_FALSE(B3::IsBoxColl(V3(0, 0, 0), V3(1, 1, 1), o, ax, ay, az, V3(1.01, 0, 0), V3(2, 1, 1)));
    // A unit box turned 45 degrees about z and moved to x = 2.2: its corner reaches x = 2.2 - 0.707.
    const double h = std::sqrt(0.5);
    // The turned box's own x and y axes, of unit length, in world coordinates.
    const V3 rx(h, h, 0), ry(-h, h, 0);
    // The corner reaches down to about 1.493, so a first box ending at x = 1.6 meets it and one
    // ending at 1.4 does not.
    EXPECT_TRUE(
        B3::IsBoxColl(V3(0, -1, 0), V3(1.6, 1, 1), V3(2.2, 0, 0), rx, ry, az, V3(-0.5, -0.5, 0), V3(0.5, 0.5, 1)));
    EXPECT_FALSE(
        B3::IsBoxColl(V3(0, -1, 0), V3(1.4, 1, 1), V3(2.2, 0, 0), rx, ry, az, V3(-0.5, -0.5, 0), V3(0.5, 0.5, 1)));
}

TEST(Bbox2DTest, CageExpandIsland)
{
    B2 r = Box2(V2(0, 0), V2(4, 2));
    // Corners 0 to 3 run anticlockwise from min, 4 to 7 are the edge middles from the bottom one
    // on, and 8 is the centre.
    const V2 cage[9] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {2, 0}, {4, 1}, {2, 2}, {0, 1}, {2, 1}};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(r.CalcCagePnt(c), cage[c]) << c;

    // Expected corners after the unit box grows by (2, 2). Corner 0 moves max alone to (3, 3);
    // edge middle 4 splits the x growth into 1 on each side; 8 adds the full 2 on each side; 9
    // changes nothing.
    struct Case {
        int cage;
        V2 min, max;
    } cases[] = {
        {0, {0, 0}, {3, 3}},   {1, {-2, 0}, {1, 3}},  {2, {-2, -2}, {1, 1}}, {3, {0, -2}, {3, 1}},
        {4, {-1, 0}, {2, 3}},  {5, {-2, -1}, {1, 2}}, {6, {-1, -2}, {2, 1}}, {7, {0, -1}, {3, 2}},
        {8, {-2, -2}, {3, 3}}, {9, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        B2 b = Box2(V2(0, 0), V2(1, 1));
        const V2 before = b.CalcCagePnt(c.cage);
        b.ExpandPivot(V2(2, 2), c.cage);
        EXPECT_EQ(b.min, c.min) << c.cage;
        EXPECT_EQ(b.max, c.max) << c.cage;
        if (c.cage < 8) {
            EXPECT_EQ(b.CalcCagePnt(c.cage), before) << c.cage;  // the pivot stays
        }
    }

    DynamicArray<B2> boxes;
    // An empty list gives 0, the same value as the first index, so callers have to check the
    // count.
    EXPECT_EQ(B2::FindIsland(boxes), 0);
    boxes.Add(Box2(V2(1, 1), V2(2, 2)), 4);
    boxes.Add(Box2(V2(0, 0), V2(3, 3)), 4);
    boxes.Add(Box2(V2(-1, -1), V2(4, 4)), 4);
    EXPECT_EQ(B2::FindIsland(boxes), 2);
    // Box 2 now only overlaps a corner of box 1, which still encloses box 0 and so becomes the
    // answer.
    boxes[2] = Box2(V2(2, 2), V2(5, 5));
    EXPECT_EQ(B2::FindIsland(boxes), 1);
    boxes[2] = boxes[1];  // equal boxes: the later one wins
    EXPECT_EQ(B2::FindIsland(boxes), 2);

    B2 p;
    p.min = V2(7, 7);
    p.max = V2(8, 8);
    // Unlike Set on the 3D box, this call with no points turns set on, and the corners still stay.
    p.SetPntArray(nullptr, 0);
    EXPECT_TRUE(p.set);
    EXPECT_EQ(p.min, V2(7, 7));
    StaticArray<V2, 5> five{{{0, 0}, {3, -1}, {1, 4}, {2, 2}, {-1, 0}}};
    B2 f(five);
    EXPECT_EQ(f.min, V2(-1, -1));
    EXPECT_EQ(f.max, V2(3, 4));
}
