#include <gtest/gtest.h>

#include <initializer_list>

#include "core/foundation/GridArray.h"
#include "core/foundation/SObject.h"

namespace {
// r × c grid with item (i, j) = 10·i + j.
GridArray<int> Numbered(int r, int c)
{
    GridArray<int> g;
    EXPECT_TRUE(g.Alloc(r, c));
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) g(i, j) = 10 * i + j;
    return g;
}
DynamicArray<int> Ints(std::initializer_list<int> v)
{
    DynamicArray<int> a;
    for (int i : v) a.Add(i, 8);
    return a;
}
void ExpectInts(const DynamicArray<int>& a, std::initializer_list<int> v)
{
    ASSERT_EQ(a.Count(), static_cast<int>(v.size()));
    int k = 0;
    for (int i : v) EXPECT_EQ(a[k++], i) << "at " << k - 1;
}
}  // namespace

TEST(GridArrayTest, AllocFreesHeldRowsAndCopiesAreDeep)
{
    GridArray<int> g = Numbered(3, 2);
    ASSERT_TRUE(g.Alloc(2, 5));  // rows held: freed first (the leak checker sees the rest)
    EXPECT_EQ(g.nRows, 2);
    EXPECT_EQ(g.nCols, 5);
    EXPECT_FALSE(g.Alloc(2, -1));
    EXPECT_EQ(g.nRows, 0);
    EXPECT_EQ(g.rows, nullptr);
    EXPECT_TRUE(g.Alloc(0, 4));
    EXPECT_EQ(g.nRows, 0);

    GridArray<int> a = Numbered(2, 3);
    GridArray<int> b;
    b = a;
    a(1, 2) = -7;
    EXPECT_EQ(b(1, 2), 12);
    GridArray<int>& alias = b;
    b = alias;  // self-assignment keeps the items
    EXPECT_EQ(b(0, 1), 1);
}

TEST(GridArrayTest, CornersAndEdgesOfARowGrid)
{
    // 1 × 4: edges 0 and 2 hold one item, corners 0/1 and 2/3 coincide.
    GridArray<int> g = Numbered(1, 4);
    EXPECT_TRUE(g.IsEdgSingular(EDG4_0));
    EXPECT_TRUE(g.IsEdgSingular(EDG4_2));
    EXPECT_FALSE(g.IsEdgSingular(EDG4_1));
    EXPECT_TRUE(g.IsEdgSingular(e_Edg4(7)));
    EXPECT_EQ(g.Corn(CORN4_LB), g.Corn(CORN4_RB));
    EXPECT_EQ(g.Corn(CORN4_RT), g.Corn(CORN4_LT));
    EXPECT_EQ(g.Corn(e_Corn4(4)), nullptr);
}

TEST(GridArrayTest, EdgeFrameAndCornerViews)
{
    GridArray<int> g = Numbered(3, 4);
    // Edge items in edge order, corner to corner counter-clockwise.
    DynamicArray<int> e;
    g.CalculateEdgPnt(e, EDG4_0);
    ExpectInts(e, {0, 10, 20});
    g.CalculateEdgPnt(e, EDG4_1);
    ExpectInts(e, {20, 21, 22, 23});
    g.CalculateEdgPnt(e, EDG4_2);
    ExpectInts(e, {23, 13, 3});
    g.CalculateEdgPnt(e, EDG4_3);
    ExpectInts(e, {3, 2, 1, 0});
    // One inward step from each edge.
    EXPECT_EQ(g.EdgUVPnt(EDG4_0, 1, 1), 11);
    EXPECT_EQ(g.EdgUVPnt(EDG4_1, 1, 1), 11);
    EXPECT_EQ(g.EdgUVPnt(EDG4_2, 0, 1), 22);
    EXPECT_EQ(g.EdgUVPnt(EDG4_3, 0, 1), 13);
    EXPECT_EQ(g.EdgPnt(e_Edg4(-1), 2), 0);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(&g.ExGridIndexed(e_Corn4(c), 0, 0), g.Corn(e_Corn4(c))) << c;
        EXPECT_EQ(g.ExGridIndexed(e_Corn4(c), 1, 0), g.EdgPnt(e_Edg4(c), 1)) << c;
    }
    EXPECT_EQ(g.FindCorn(23), 2);
    EXPECT_EQ(g.FindCorn(11), -1);
    GridArray<int> same;
    same.Alloc(2, 2);
    same.Set(5);
    EXPECT_EQ(same.FindCorn(5), 0);
}

TEST(GridArrayTest, SetEdgeForwardAndReversed)
{
    GridArray<int> g = Numbered(3, 4);
    const DynamicArray<int> in = Ints({7, 8, 9, 6});
    DynamicArray<int> out;
    g.SetEdg(in, EDG4_1, ORDER_REV);
    g.CalculateEdgPnt(out, EDG4_1);
    ExpectInts(out, {6, 9, 8, 7});
    g.SetEdg(in, EDG4_3, ORDER_FWD);
    g.CalculateEdgPnt(out, EDG4_3);
    ExpectInts(out, {7, 8, 9, 6});
    g.SetEdg(in, EDG4_0, e_Order(2));  // unknown order: nothing
    g.CalculateEdgPnt(out, EDG4_0);
    ExpectInts(out, {6, 10, 6});
    g.SetEdg(-1, EDG4_2);
    g.CalculateEdgPnt(out, EDG4_2);
    ExpectInts(out, {-1, -1, -1});
    EXPECT_TRUE(g.IsEdgSingular(EDG4_2));
}

TEST(GridArrayTest, RunsCropsAndDeletes)
{
    GridArray<int> g = Numbered(6, 3);
    g.CropInMasterArray(2, 3);
    ASSERT_EQ(g.nRows, 3);
    EXPECT_EQ(g(0, 0), 20);
    EXPECT_EQ(g(1, 1), 31);
    EXPECT_EQ(g(2, 2), 42);

    g.CropInSlaveArray(1, 2);
    EXPECT_EQ(g.nCols, 2);
    EXPECT_EQ(g(2, 0), 41);
    EXPECT_EQ(g(2, 1), 42);

    g.DeleteInMaster(0);
    ASSERT_EQ(g.nRows, 2);
    EXPECT_EQ(g(0, 0), 31);
    g.DeleteInMaster(1);
    g.DeleteInMaster(0);
    EXPECT_EQ(g.nRows, 0);
    EXPECT_EQ(g.rows, nullptr);

    GridArray<int> h = Numbered(3, 4);
    DeleteItemInSlaveArray(h.rows, h.nRows, h.nCols, 1);
    EXPECT_EQ(h.nCols, 3);
    EXPECT_EQ(h(2, 1), 22);

    GridArray<int> src = Numbered(4, 5), m, s;
    ASSERT_TRUE(m.AddToMasterArray(src, 1, 2));
    EXPECT_EQ(m.nRows, 2);
    EXPECT_EQ(m(1, 4), 24);
    ASSERT_TRUE(s.AddToSlaveArray(src, 3, 2));
    EXPECT_EQ(s.nCols, 2);
    EXPECT_EQ(s(3, 0), 33);

    DynamicArray<int> col;
    src.ExportMasterArray(col, 2);
    ExpectInts(col, {2, 12, 22, 32});
    src.SetMaster(Ints({-1, -2, -3, -4}), 0);
    src.SetSlave(Ints({5, 6, 7, 8, 9}), 3);
    EXPECT_EQ(src(2, 0), -3);
    EXPECT_EQ(src(3, 0), 5);
    EXPECT_EQ(src(3, 4), 9);
}

TEST(GridArrayTest, HolderGridsKeepTheirObjectsThroughACrop)
{
    GridArray<SObject<int>> g;
    ASSERT_TRUE(g.Alloc(4, 1));
    for (int i = 0; i < 4; ++i) g(i, 0).SetObj(new int(i));
    g.CropInMasterArray(1, 2);
    ASSERT_EQ(g.nRows, 2);
    EXPECT_EQ(*g(0, 0).Obj(), 1);
    EXPECT_EQ(*g(1, 0).Obj(), 2);
}

TEST(GridArrayTest, SearchesArithmeticAndProduct)
{
    GridArray<int> g = Numbered(2, 3);
    int r = -5, c = -5;
    EXPECT_TRUE(g.Find(r, c, 12));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 2);
    EXPECT_FALSE(g.Find(r, c, 99));
    EXPECT_EQ(r, g.nRows);
    EXPECT_FALSE(g.IsSingular());
    g.Aritmetic_Add(3);
    EXPECT_EQ(g(1, 1), 14);
    GridArray<int> empty;
    EXPECT_TRUE(empty.IsSingular());

    GridArray<Vec3<double>> gathered;
    ASSERT_TRUE(gathered.Alloc(1, 2));
    VectorArray<Vec3<double>, double> pts;
    pts.Add({1, 2, 3}, 4);
    pts.Add({4, 5, 6}, 4);
    GridArray<int> idx;
    idx.Alloc(1, 2);
    idx(0, 0) = 1;
    idx(0, 1) = 0;
    gathered.Set(static_cast<const DynamicArray<Vec3<double>>&>(pts), idx);
    EXPECT_EQ(gathered(0, 0), Vec3<double>(4, 5, 6));

    GridArray<double> A, B, P;
    A.Alloc(2, 3);
    B.Alloc(3, 4);
    for (int i = 0; i < 2; ++i)
        for (int l = 0; l < 3; ++l) A(i, l) = i + l;
    for (int l = 0; l < 3; ++l)
        for (int j = 0; j < 4; ++j) B(l, j) = l * j + 1;
    ASSERT_TRUE(P.DotAB(A, B));
    ASSERT_EQ(P.nRows, 2);
    ASSERT_EQ(P.nCols, 4);
    EXPECT_EQ(P(1, 3), 1 * 1 + 2 * 4 + 3 * 7);
    ASSERT_TRUE(A.DotAB(A, B));  // the product may replace an operand
    EXPECT_EQ(A.nCols, 4);
    EXPECT_EQ(A(1, 3), P(1, 3));
}
