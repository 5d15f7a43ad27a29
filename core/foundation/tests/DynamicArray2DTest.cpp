#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/FixArray.h"
#include "core/foundation/StaticArray.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(DynamicArray2D, PooledRowsGrowInBlocksAndEmptyAtOnce)
{
    // Rows filled in turn, each to its own length, against plain vectors; an append from the row
    // itself and a row that owned its buffer before pooling included.
    DynamicArray2D<int, 1, 4> t;
    t.Add(0, -5, 2);  // owned: pooling starts after it
    ASSERT_EQ(t.m_capacities[0], 2);
    t.UsePool(true);
    std::vector<std::vector<int>> want(6);
    want[0].push_back(-5);
    const int lengths[6] = {3, 3, 40, 0, 300, 17};
    for (int round = 0; round < 300; ++round)
        for (int r = 0; r < 6; ++r) {
            if (int(want[r].size()) >= lengths[r] + (r == 0 ? 1 : 0)) continue;
            t.Add(r, 1000 * r + round, 4);
            want[r].push_back(1000 * r + round);
        }
    t.AddArray(2, t.Row(2), 5);  // from the row itself, which moves
    want[2].insert(want[2].end(), want[2].begin(), want[2].begin() + 5);
    EXPECT_TRUE(t.PoolIsValid());
    EXPECT_LT(t.m_capacities[0], 0);  // grown into the pool, its own buffer freed
    for (int r = 0; r < 6; ++r) {
        ASSERT_EQ(t.Count(r), int(want[r].size())) << r;
        EXPECT_GE(t.Capacity(r), t.Count(r));
        for (int k = 0; k < t.Count(r); ++k) ASSERT_EQ(t.Row(r)[k], want[r][k]) << r << " " << k;
    }
    EXPECT_EQ(t.Count(3), 0);
    EXPECT_EQ(t.Capacity(3), 0);

    // A copy owns its rows; emptying hands every slice back and the rows fill again.
    DynamicArray2D<int, 1, 4> c;
    c.CopyToNew(t);
    EXPECT_GT(c.m_capacities[4], 0);
    EXPECT_EQ(c.Row(4)[299], 4299);
    t.EmptyPooled();
    for (int r = 0; r < 6; ++r) EXPECT_EQ(t.Count(r), 0);
    t.Add(4, 7);
    t.Add(1, 8);
    EXPECT_TRUE(t.PoolIsValid());
    EXPECT_EQ(t.Row(4)[0], 7);
    EXPECT_EQ(c.Row(4)[0], 4000);

    // A block that cannot be had leaves the row as it was.
    DynamicArray2D<int, 1, 4> f;
    f.AllocMem(16);
    f.UsePool(true);
    f.Add(0, 1);           // the first block
    SetAllocFailAfter(0);  // the next block fails
    f.Add(9, 2, 1000);
    SetAllocFailAfter(-1);
    EXPECT_EQ(f.Count(9), 0);
    EXPECT_EQ(f.Row(0)[0], 1);
    EXPECT_TRUE(f.PoolIsValid());
}
