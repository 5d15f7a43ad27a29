// Rows of ints in one pool: rows filled in turn keep their values while they move, reserved room
// moves nothing (rows set in place within it), and copies and resets.
#include "core/foundation/TopoRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> RowOf(const TopoRows& rows, int r)
{
    const int* row = rows.Row(r);
    return row ? std::vector<int>(row, row + rows.Count(r)) : std::vector<int>();
}

}  // namespace

TEST(TopoRows, RowsFilledInTurnKeepTheirValues)
{
    TopoRows rows;
    ASSERT_TRUE(rows.SetRows(3));
    // Each row outgrows its room while the others lie behind it in the pool.
    for (int i = 0; i < 20; ++i)
        for (int r = 0; r < 3; ++r) ASSERT_TRUE(rows.Add(r, r * 100 + i));
    const int extra = rows.AddRowOf(std::vector<int>{7, 8}.data(), 2);
    ASSERT_EQ(extra, 3);
    for (int r = 0; r < 3; ++r) {
        std::vector<int> want;
        for (int i = 0; i < 20; ++i) want.push_back(r * 100 + i);
        EXPECT_EQ(RowOf(rows, r), want) << r;
    }
    EXPECT_EQ(RowOf(rows, 3), (std::vector<int>{7, 8}));
    EXPECT_TRUE(rows.Holds(1, 119));
    EXPECT_FALSE(rows.Holds(1, 200));
    // Unknown rows answer empty and take nothing.
    EXPECT_EQ(rows.Count(-1), 0);
    EXPECT_EQ(rows.Row(4), nullptr);
    EXPECT_FALSE(rows.Add(4, 1));
}

TEST(TopoRows, ReservedRoomMovesNothing)
{
    TopoRows rows;
    ASSERT_TRUE(rows.ReserveRows(50));
    ASSERT_TRUE(rows.ReservePool(200));
    const int first = rows.AddRowOf(std::vector<int>{1, 2, 3}.data(), 3);
    const int* at = rows.Row(first);
    for (int r = 1; r < 50; ++r) ASSERT_EQ(rows.AddRowOf(std::vector<int>{r, r}.data(), 2), r);
    EXPECT_EQ(rows.Row(first), at);
    EXPECT_EQ(rows.PoolCount(), 3 + 49 * 2);
    EXPECT_EQ(RowOf(rows, 49), (std::vector<int>{49, 49}));
    // Rows set in place take the room left and nothing past it: no row past the reserved ones, no
    // values past the pool's room, none empty; a refused row adds nothing.
    TopoRows inPlace;
    ASSERT_TRUE(inPlace.ReserveRows(2));
    ASSERT_TRUE(inPlace.ReservePool(5));
    int* row = inPlace.AddReservedRow(3);
    ASSERT_NE(row, nullptr);
    row[0] = 7, row[1] = 8, row[2] = 9;
    EXPECT_EQ(inPlace.AddReservedRow(0), nullptr);
    EXPECT_EQ(inPlace.AddReservedRow(3), nullptr);
    EXPECT_EQ(inPlace.Rows(), 1);
    EXPECT_EQ(inPlace.PoolCount(), 3);
    row = inPlace.AddReservedRow(2);
    ASSERT_NE(row, nullptr);
    row[0] = 1, row[1] = 2;
    EXPECT_EQ(inPlace.AddReservedRow(1), nullptr);
    ASSERT_EQ(inPlace.Rows(), 2);
    EXPECT_EQ(inPlace.PoolCount(), 5);
    EXPECT_EQ(RowOf(inPlace, 0), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(RowOf(inPlace, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(inPlace.Row(1), inPlace.Row(0) + 3);
}

TEST(TopoRows, CopyResetAndResetMem)
{
    TopoRows src;
    src.AddRowOf(std::vector<int>{4, 5}.data(), 2);
    src.AddRow();
    TopoRows dst;
    dst.AddRowOf(std::vector<int>{9}.data(), 1);
    dst.Copy(src);
    ASSERT_EQ(dst.Rows(), 2);
    EXPECT_EQ(RowOf(dst, 0), (std::vector<int>{4, 5}));
    EXPECT_EQ(dst.Count(1), 0);
    dst.Reset();
    EXPECT_EQ(dst.Rows(), 0);
    EXPECT_EQ(dst.PoolCount(), 0);
    ASSERT_EQ(dst.AddRowOf(std::vector<int>{6}.data(), 1), 0);
    EXPECT_EQ(RowOf(dst, 0), std::vector<int>{6});
    dst.ResetMem();
    EXPECT_EQ(dst.Rows(), 0);
    EXPECT_EQ(dst.Row(0), nullptr);
}

// Room for many rows at once: rows that hold values grow as Reserve grows them and keep them, fresh
// rows get room side by side, rows asked for nothing stay as they are; filling moves nothing.
TEST(TopoRows, ReserveEachGivesEveryRowItsRoom)
{
    TopoRows rows;
    ASSERT_TRUE(rows.SetRows(5));
    ASSERT_TRUE(rows.Add(1, 10));
    ASSERT_TRUE(rows.Add(1, 11));
    ASSERT_TRUE(rows.Add(3, 30));
    const int more[5] = {2, 3, 0, 1, 4};
    ASSERT_TRUE(rows.ReserveEach(0, 5, more));
    const int* at[5];
    for (int r = 0; r < 5; ++r) at[r] = rows.Row(r);
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < more[r]; ++i) rows.Push(r, 100 * r + i);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(rows.Row(r), at[r]) << r;
    EXPECT_EQ(RowOf(rows, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowOf(rows, 1), (std::vector<int>{10, 11, 100, 101, 102}));
    EXPECT_EQ(RowOf(rows, 2), std::vector<int>{});
    EXPECT_EQ(RowOf(rows, 3), (std::vector<int>{30, 300}));
    EXPECT_EQ(RowOf(rows, 4), (std::vector<int>{400, 401, 402, 403}));
    // Rows beyond the table are refused; nothing to reserve is no error.
    EXPECT_FALSE(rows.ReserveEach(3, 3, more));
    EXPECT_FALSE(rows.ReserveEach(-1, 2, more));
    EXPECT_TRUE(rows.ReserveEach(0, 0, nullptr));
}
