/*
 * Pins the C library conventions that WSPrintf and WSScanf follow for return values, truncation
 * and empty or null input.
 */
#include "core/foundation/WSPrintf.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(WSPrintf, BoundedWithWouldBeLength)
{
    char buf[8] = "#######";
    // The return value is the full length, 9, while the buffer keeps seven digits and the
    // terminator.
    EXPECT_EQ(WSPrintf(buf, 8, "%d", 123456789), 9);
    EXPECT_STREQ(buf, "1234567");
    EXPECT_EQ(WSPrintf(buf, 0, "%s", "abc"), 3);
    EXPECT_STREQ(buf, "1234567") << "size 0 writes nothing";
    EXPECT_EQ(WSPrintf(nullptr, 0, "%.4f", 5.51), 6);
    char vec[256];
    EXPECT_EQ(WSPrintf(vec, sizeof vec, "%f %f %f", 1.0, 2.5, 0.0), 26);
    EXPECT_STREQ(vec, "1.000000 2.500000 0.000000");
}

TEST(WSScanf, CLibraryCounts)
{
    int a = 0, b = 0;
    EXPECT_EQ(WSScanf(" 7 12abc", "%d %d", &a, &b), 2);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 12);
    EXPECT_EQ(WSScanf("x42", "%d", &a), 0);
    EXPECT_EQ(WSScanf("", "%d", &a), EOF);
    EXPECT_EQ(WSScanf(nullptr, "%d", &a), EOF);
}
