/*
 * Checks the point list that keeps positions and host indices side by side. Index lists and grids
 * refer to points by position, and the tests follow how those indices change when points are
 * appended, copied to another list, merged or created from control points. An index of -1 stands
 * for no point, and a host index of -1 for a point unknown to the host. Copying relies on a table
 * from old to new index, so a point shared by several lists is copied once.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/foundation/Points.h"

namespace {
using V3 = Vec3<double>;
using P = Points<double>;

DynamicArray<int> Ints(std::initializer_list<int> v)
{
    DynamicArray<int> a;
    for (int i : v) a.Add(i, 4);
    return a;
}
void ExpectInts(const DynamicArray<int>& a, std::initializer_list<int> v)
{
    // ASSERT only leaves this helper; the calling test goes on after a count mismatch.
    ASSERT_EQ(a.Count(), static_cast<int>(v.size()));
    int k = 0;
    for (int i : v) EXPECT_EQ(a[k++], i) << "at " << k - 1;
}
// n points at (k, 0, 0) with host index 100 + k.
P Line(int n)
{
    P p;
    // The offset of 100 keeps host indices apart from positions, so mixing up the two shows in the
    // results.
    for (int k = 0; k < n; ++k) p.AddPoint(V3(k, 0, 0), 100 + k, 8);
    return p;
}

// A segment holding its control points' indices.
class TestSegment : public ControlPointIndices {
public:
    explicit TestSegment(std::initializer_list<int> v) : idx(Ints(v)) {}
    int Count() const override { return idx.Count(); }
    // Returning a reference lets the code under test write new indices straight into idx.
    int& operator[](int i) override { return idx[i]; }
    DynamicArray<int> idx;
};
}  // namespace

TEST(PointsTest, ConstructionAndAppending)
{
    P three(3);
    EXPECT_EQ(three.Count(), 3);
    ExpectInts(three.elemI, {-1, -1, -1});
    // The remap table stays empty until IniRemap is called.
    EXPECT_EQ(three.remap.Count(), 0);

    P p;
    EXPECT_EQ(p.AddPoint(V3(1, 2, 3), 7, 16), 0);
    // Without a host index the last number is the growth step, so 16 must not turn up in elemI.
    EXPECT_EQ(p.AddPoint(V3(4, 5, 6), 16), 1);
    ExpectInts(p.elemI, {7, -1});
    EXPECT_EQ(p.pos.Capacity(), 16);
    EXPECT_EQ(p.pos[1], V3(4, 5, 6));

    VectorArray<V3, double> src;
    for (int k = 0; k < 4; ++k) src.Add(V3(k, k, k), 4);
    DynamicArray<int> out = Ints({9});
    p.AddPntPos(out, src);
    // New indices are appended after the 9 that was already there.
    ExpectInts(out, {9, 2, 3, 4, 5});
    // Adds points 1 and 2 of src, taking the count from 6 to 8.
    p.AddPntPos(src, 1, 2);
    EXPECT_EQ(p.Count(), 8);
    EXPECT_EQ(p.pos[7], V3(2, 2, 2));
    DynamicArray<int> sel = Ints({3, 0});
    DynamicArray<int> out2;
    // Points are added in the order of the selection: src point 3 lands at 8 and src point 0 at 9.
    p.AddPntPos(out2, src, sel);
    ExpectInts(out2, {8, 9});
    EXPECT_EQ(p.pos[8], V3(3, 3, 3));
    EXPECT_EQ(p.pos[9], V3(0, 0, 0));
    p.AddPntPos(src, Ints({40, 41, 42, 43}));
    // The four points went to 10 to 13, so position 12 holds the third host index.
    EXPECT_EQ(p.elemI[12], 42);
    DynamicArray<int> out3;
    p.AddEmptyPnts(out3, 2);
    ExpectInts(out3, {14, 15});
    EXPECT_EQ(p.Count(), 16);
    EXPECT_EQ(p.elemI.Count(), 16);
    EXPECT_EQ(p.elemI[15], -1);

    P q = Line(2);
    P r;
    // The flag decides the host indices: true sets them to -1, false copies them from q.
    r.AddPnts(q, true);
    ExpectInts(r.elemI, {-1, -1});
    r.AddPnts(q, false);
    ExpectInts(r.elemI, {-1, -1, 100, 101});
    EXPECT_EQ(r.pos[3], V3(1, 0, 0));

    P s;
    s = r;
    EXPECT_EQ(s.Count(), 4);
    ExpectInts(s.elemI, {-1, -1, 100, 101});

    s.Mul(V3(2, 3, 4));
    EXPECT_EQ(s.pos[3], V3(2, 0, 0));
}

TEST(PointsTest, FindPntPosIsStrict)
{
    P p;
    EXPECT_EQ(p.FindPntPos(V3(0, 0, 0), 0.5), -1);
    p.AddPoint(V3(0.5, 0, 0), 4);
    p.AddPoint(V3(0, 0.49, 0), 4);
    // Point 0 lies exactly 0.5 away and is not a match, so the search goes on to point 1 at 0.49.
    EXPECT_EQ(p.FindPntPos(V3(0, 0, 0), 0.5), 1);
    EXPECT_EQ(p.FindPntPos(V3(0.5, 0, 0), 0.5), 0);
}

TEST(PointsTest, RemapCopiesPointsInOrderOfFirstUse)
{
    P src = Line(6);
    P dst;
    DynamicArray<int> map;
    map.ReAlloc(6);
    // The caller owns this table from source index to new index, and -1 marks a point not copied
    // yet.
    for (int k = 0; k < 6; ++k) map[k] = -1;
    DynamicArray<int> idx = Ints({5, 2, 5, -1});
    // 5 is seen first and becomes 0, 2 becomes 1, the second 5 reuses 0, and -1 is left alone.
    dst.RemapPnt(idx, map, src);
    ExpectInts(idx, {0, 1, 0, -1});
    EXPECT_EQ(map[5], 0);
    EXPECT_EQ(map[2], 1);
    EXPECT_EQ(map[0], -1);
    ASSERT_EQ(dst.Count(), 2);
    EXPECT_EQ(dst.pos[0], V3(5, 0, 0));
    ExpectInts(dst.elemI, {105, 102});

    GridArray<int> g;
    ASSERT_TRUE(g.Alloc(2, 2));
    g(0, 0) = 2;
    g(0, 1) = 3;
    g(1, 0) = -1;
    g(1, 1) = 3;
    // The same table is passed again, so source point 2 keeps index 1 and only point 3 is added.
    dst.RemapPnt(g, map, src);
    EXPECT_EQ(g(0, 0), 1);
    EXPECT_EQ(g(0, 1), 2);
    EXPECT_EQ(g(1, 0), -1);
    EXPECT_EQ(g(1, 1), 2);
    EXPECT_EQ(dst.Count(), 3);
}

TEST(PointsTest, RemapOldCopiesSharedPointsOnce)
{
    P src = Line(5);
    // Here the table belongs to the source list and has to be filled with -1 before the first
    // copy.
    src.IniRemap();
    ExpectInts(src.remap, {-1, -1, -1, -1, -1});
    P dst = Line(1);
    DynamicArray<int> a = Ints({4, 1, -1});
    DynamicArray<int> b = Ints({1, 3, 4});
    src.RemapOldPnt(a, dst);
    src.RemapOldPnt(b, dst);
    // dst already holds one point, so copies start at 1: source 4 becomes 1 and source 1 becomes
    // 2. The second list then adds only source 3.
    ExpectInts(a, {1, 2, -1});
    ExpectInts(b, {2, 3, 1});
    ASSERT_EQ(dst.Count(), 4);
    ExpectInts(dst.elemI, {100, 104, 101, 103});
    GridArray<int> g;
    ASSERT_TRUE(g.Alloc(1, 2));
    g(0, 0) = 3;
    g(0, 1) = 0;
    src.RemapOldPnt(g, dst);
    EXPECT_EQ(g(0, 0), 3);
    EXPECT_EQ(g(0, 1), 4);
    EXPECT_EQ(dst.Count(), 5);

    P empty;
    empty.remap = Ints({7});
    empty.IniRemap();  // an empty list keeps its table
    ExpectInts(empty.remap, {7});
}

TEST(PointsTest, MergeCoincidentIndices)
{
    P p;
    for (int k = 0; k < 3; ++k) p.AddPoint(V3(9, 9, 9), 8);  // 0..2 far away
    p.AddPoint(V3(1, 1, 1), 8);                              // 3
    p.AddPoint(V3(1, 1, 1), 8);                              // 4 equals 3
    p.AddPoint(V3(1.001, 1, 1), 8);                          // 5 is 1e-3 away
    const DynamicArray<int> a = Ints({3});
    DynamicArray<int> b = Ints({4, 5});
    EXPECT_TRUE(p.Merge(a, b, 1e-6));
    // 4 coincides with 3 and takes its index; 5 is 1e-3 away, beyond the tolerance of 1e-6, and
    // stays.
    ExpectInts(b, {3, 5});
    // The result tells whether an index changed, so merging again reports false.
    EXPECT_FALSE(p.Merge(a, b, 1e-6));

    GridArray<int> g;
    ASSERT_TRUE(g.Alloc(2, 2));
    g(0, 0) = 5;
    g(0, 1) = 4;
    g(1, 0) = 0;
    g(1, 1) = 3;
    EXPECT_TRUE(p.Merge(a, g, 1e-6));
    EXPECT_EQ(g(0, 1), 3);
    EXPECT_EQ(g(0, 0), 5);
    DynamicArray<int> c = Ints({4, 1});
    // The first argument supplies the indices to keep and the second is rewritten.
    EXPECT_TRUE(p.Merge(g, c, 1e-6));
    ExpectInts(c, {3, 0});  // 1 and 0 coincide as well

    GridArray<int> h;
    ASSERT_TRUE(h.Alloc(2, 2));
    h(0, 0) = 4;
    h(0, 1) = 5;
    h(1, 0) = 3;
    h(1, 1) = 4;
    // The wider tolerance of 1e-2 now takes in point 5 as well.
    EXPECT_TRUE(p.Merge(h, 1e-2));  // the first index in row order spreads
    EXPECT_EQ(h(0, 0), 4);
    EXPECT_EQ(h(0, 1), 4);
    EXPECT_EQ(h(1, 0), 4);
    EXPECT_EQ(h(1, 1), 4);

    DynamicArray<int> list = Ints({0, 1, 2});
    EXPECT_TRUE(p.MergeArr(list, 1e-6));
    ExpectInts(list, {0, 0, 0});
    EXPECT_FALSE(p.MergeArr(list, 1e-6));
    TestSegment seg{5, 3, 4};
    EXPECT_TRUE(p.MergeArr(seg, 1e-6));
    // The first entry 5 has no partner within 1e-6, while 4 follows the earlier 3.
    ExpectInts(seg.idx, {5, 3, 3});
}

// A list of 40 indices (swept for a coincident pair first): apart they stay; a later point within
// tol of an earlier one takes its index; the same index twice is no pair.
TEST(PointsTest, MergeArrOnALongList)
{
    struct Case {
        const char* name;
        int moved, onto;  // point moved within 1e-7 of another (-1: none)
        int repeated;     // position whose index repeats index 3 (-1: none)
        bool changed;
    } const cases[] = {
        {"apart", -1, -1, -1, false},
        {"a point onto an earlier one", 31, 4, -1, true},
        {"an index repeated", -1, -1, 20, false},
    };
    for (const Case& c : cases) {
        Points<double> p;
        DynamicArray<int> list;
        for (int k = 0; k < 40; ++k) {
            // The height grows with k, so no two of these points coincide until one is moved.
            p.AddPoint(Vec3<double>(k % 7, k / 7, 0.5 * k), 40);
            list.Add(k, 40);
        }
        if (c.moved >= 0) p.pos[c.moved] = p.pos[c.onto] + Vec3<double>(0, 1e-7, 0);
        if (c.repeated >= 0) list[c.repeated] = 3;
        EXPECT_EQ(p.MergeArr(list, 1e-6), c.changed) << c.name;
        for (int k = 0; k < 40; ++k) {
            const int want = k == c.moved ? c.onto : k == c.repeated ? 3 : k;
            EXPECT_EQ(list[k], want) << c.name << " " << k;
        }
    }
}

TEST(PointsTest, RefreshNewPntCreatesMissingControlPoints)
{
    P p = Line(1);
    DynamicArray<int> idx = Ints({-1, -1, -1, -1, -1});
    VectorArray<Vec4<double>, double> cps;
    cps.Add(Vec4<double>(2, 4, 6, 2), 8);
    for (int k = 1; k < 5; ++k) cps.Add(Vec4<double>(k, 0, 0, 1), 8);
    // The last argument is the number of wrapped entries: the final two of the five reuse the
    // first two, so three points are created. The result is the length of the index list, not the
    // number of new points.
    EXPECT_EQ(p.RefreshNewPnt(idx, cps, 2), 5);
    ExpectInts(idx, {1, 2, 3, 1, 2});
    EXPECT_EQ(p.Count(), 4);
    // Control points carry their weight as a factor, so (2, 4, 6) with weight 2 is stored as (1,
    // 2, 3).
    EXPECT_EQ(p.pos[1], V3(1, 2, 3));
    EXPECT_EQ(p.elemI[1], -1);
    // Existing entries are kept.
    DynamicArray<int> keep = Ints({0, -1, 0});
    EXPECT_EQ(p.RefreshNewPnt(keep, cps, 0), 3);
    ExpectInts(keep, {0, 4, 0});

    // A net periodic in both directions: 3 x 3 with one wrapped row and column.
    P q;
    GridArray<int> g;
    ASSERT_TRUE(g.Alloc(3, 3));
    g.Set(-1);
    // 7 is no valid position in the empty list q, which shows that existing entries are passed on
    // without being looked up.
    g(0, 0) = 7;  // kept
    GridArray<Vec4<double>> net;
    ASSERT_TRUE(net.Alloc(3, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) net(r, c) = Vec4<double>(r * 2, c * 2, 0, 2);
    // One wrapped row and one wrapped column leave a 2 x 2 block of independent entries. One of
    // them is already set, so three points are created in row order.
    q.RefreshNewPnt(g, net, 1, 1);
    EXPECT_EQ(q.Count(), 3);  // (0, 1), (1, 0), (1, 1)
    EXPECT_EQ(g(0, 1), 0);
    EXPECT_EQ(g(1, 0), 1);
    EXPECT_EQ(g(1, 1), 2);
    EXPECT_EQ(q.pos[2], V3(1, 1, 0));
    EXPECT_EQ(g(0, 2), 7);  // column 2 wraps to column 0
    EXPECT_EQ(g(1, 2), 1);
    EXPECT_EQ(g(2, 0), 7);  // row 2 wraps to row 0
    EXPECT_EQ(g(2, 1), 0);
    EXPECT_EQ(g(2, 2), 7);
}

TEST(PointsTest, FloatInstance)
{
    Points<float> src;
    src.AddPoint(Vec3<float>(1, 2, 3), 4, 2);
    src.AddPoint(Vec3<float>(4, 5, 6), 2);
    Points<float> dst;
    DynamicArray<int> map;
    map.ReAlloc(2);
    map[0] = map[1] = -1;
    DynamicArray<int> idx = Ints({1, 0});
    dst.RemapPnt(idx, map, src);
    ExpectInts(idx, {0, 1});
    // Host indices travel with their points: the one added without an index comes first with -1.
    ExpectInts(dst.elemI, {-1, 4});
    VectorArray<Vec4<float>, float> cps;
    cps.Add(Vec4<float>(2, 4, 6, 2), 1);
    DynamicArray<int> fresh = Ints({-1});
    EXPECT_EQ(dst.RefreshNewPnt(fresh, cps, 0), 1);
    EXPECT_EQ(dst.pos[fresh[0]], Vec3<float>(1, 2, 3));
}
