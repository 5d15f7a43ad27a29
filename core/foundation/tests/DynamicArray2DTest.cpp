#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/FixArray.h"
#include "core/foundation/StaticArray.h"

#include <gtest/gtest.h>

TEST(FixArray, LengthIsSetOnce)
{
    FixArray<int> none(0);
    EXPECT_EQ(none.m_array, nullptr);
    EXPECT_EQ(none.Length(), 0);
    FixArray<int> neg(-3);
    EXPECT_EQ(neg.m_array, nullptr);
    FixArray<double> a(3);
    EXPECT_EQ(a.Length(), 3);
    for (int i = 0; i < 3; ++i) a[i] = i * 0.5;
    EXPECT_EQ(a[2], 1.0);
    EXPECT_FALSE(a.Alloc(4));
    FixArray<int> later;
    EXPECT_TRUE(later.Alloc(2));
    later[1] = 5;
    EXPECT_EQ(later.Length(), 2);
}

TEST(StaticArray, HoldsNValuesInline)
{
    StaticArray<int, 5> s{{1, 2, 3, 4, 5}};
    static_assert(sizeof(s) == 5 * sizeof(int));
    static_assert(StaticArray<int, 8>::Length() == 8);
    EXPECT_EQ(s[4], 5);
}

TEST(DynamicArray2D, RowGrowth)
{
    DynamicArray2D<int, 1, 16> t;
    t.Add(3, 7);
    EXPECT_EQ(t.m_allocated, 5);
    EXPECT_EQ(t.m_used, 4);
    EXPECT_EQ(t.m_counts[3], 1);
    EXPECT_EQ(t.m_capacities[3], 16);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(t.m_counts[r], 0);
        EXPECT_EQ(t.m_capacities[r], 0);
    }
    t.Add(3, 8);
    EXPECT_EQ(t.m_capacities[3], 16);
    for (int i = 2; i < 16; ++i) t.Add(3, i);
    EXPECT_EQ(t.m_capacities[3], 16);
    t.Add(3, 99);  // the 17th value
    EXPECT_EQ(t.m_capacities[3], 32);
    EXPECT_EQ(t.m_counts[3], 17);
    EXPECT_EQ(t.Row(3)[1], 8);

    EXPECT_EQ(t.Find(3, 8), 1);
    EXPECT_EQ(t.Find(2, 8), -1);  // row 2 empty
    EXPECT_EQ(t.Find(9, 8), -1);  // beyond the used rows
    t.Add(1, 4, 2, 0);            // own step, no growth of the table
    EXPECT_EQ(t.m_capacities[1], 2);
    EXPECT_EQ(t.m_allocated, 5);

    const int src[3] = {1, 2, 3};
    t.AddArray(6, src, 0, 1);  // n = 0 still marks the row used
    EXPECT_EQ(t.m_allocated, 8);
    EXPECT_EQ(t.m_used, 7);
    t.AddArray(1, src, 3);
    EXPECT_EQ(t.m_capacities[1], 4);  // exact fit: 1 + 3
    EXPECT_EQ(t.Row(1)[3], 3);
}

TEST(DynamicArray2D, SetArrayDeleteLastAndCopy)
{
    DynamicArray2D<int, 1, 16> t;
    t.AllocMem(2);
    t.Add(0, 1);
    t.Add(1, 2);
    t.Add(1, 3);
    ASSERT_EQ(t.m_used, 2);
    ASSERT_EQ(t.m_allocated, 2);
    t.SetArray(-1, 4, 1);
    EXPECT_EQ(t.m_allocated, 4);
    EXPECT_EQ(t.m_used, 3);
    EXPECT_EQ(t.m_counts[2], 4);
    EXPECT_EQ(t.m_capacities[2], 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.Row(2)[i], -1);

    DynamicArray2D<int, 1, 16> c;
    c.CopyToNew(t);
    EXPECT_EQ(c.m_allocated, 4);
    EXPECT_EQ(c.m_used, 3);
    EXPECT_EQ(c.m_counts[1], 2);
    EXPECT_EQ(c.m_capacities[1], 16);
    EXPECT_NE(c.Row(1), t.Row(1));
    EXPECT_EQ(c.Row(1)[1], 3);

    t.DeleteLast();
    EXPECT_EQ(t.m_used, 2);
    EXPECT_EQ(t.m_counts[2], 0);
    EXPECT_EQ(t.m_capacities[2], 0);
    EXPECT_EQ(t.m_counts[1], 2);

    t.AllocSlave(5, 3);
    EXPECT_EQ(t.m_allocated, 6);
    EXPECT_EQ(t.m_used, 6);
    EXPECT_EQ(t.m_counts[5], 3);
    t.RowM(5)[2] = 7;

    DynamicArray2D<int, 1, 1> never;
    never.Free();
    EXPECT_EQ(never.m_used, 0);
    EXPECT_EQ(never.m_allocated, 0);
    t.Free();
    EXPECT_EQ(t.m_allocated, 0);
    t.Add(0, 1);  // usable again after Free
    EXPECT_EQ(t.m_allocated, 2);
}
