/*
 * Exports arrays of text pointers as texts and imports them against a fixed table, where each text
 * is replaced by the table's own pointer. Null entries survive the trip, while a text outside the
 * table or a count the data cannot hold makes the import fail.
 */
#include "core/cell/values/ConstTextArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const char* const kItems[] = {"Radius", "Diameter", "3 points"};

TEST(ConstTextArray, TextsTravelAndComeBackAsTheTablesOwn)
{
    DynamicArray<const char*> texts;
    texts.Add(kItems[2]);
    texts.Add(nullptr);
    texts.Add(kItems[0]);
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(ConstTextArrayExport(texts, w));
    }
    // count, then 1 + (4 + 8 x 2), 0, 1 + (4 + 6 x 2): texts, never pointers
    EXPECT_EQ(block.ContentSize(), 4u + 21 + 1 + 17);
    DynamicArray<const char*> back;
    MemBlockReader r(block);
    ASSERT_TRUE(ConstTextArrayImport(back, r, kItems, 3));
    ASSERT_EQ(back.Count(), 3);
    // Compares pointers, not characters: an equal text at another address would fail.
    EXPECT_EQ(back[0], kItems[2]);
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(back[2], kItems[0]);
}

TEST(ConstTextArray, UnknownTextsAndHostileCountsFail)
{
    DynamicArray<const char*> texts;
    texts.Add("Elliptic");
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(ConstTextArrayExport(texts, w));
    }
    DynamicArray<const char*> back;
    MemBlockReader r(block);
    EXPECT_FALSE(ConstTextArrayImport(back, r, kItems, 3));
    EXPECT_EQ(back.Count(), 0);

    MemBlock hostile;
    {
        MemBlockWriter w(hostile);
        const int32_t n = 1000000;
        w.AddRaw(&n, 4);
    }
    DynamicArray<const char*> fresh;
    MemBlockReader rh(hostile);
    EXPECT_FALSE(ConstTextArrayImport(fresh, rh, kItems, 3));
    // No capacity means the count of 1000000 was refused before memory was reserved for it.
    EXPECT_EQ(fresh.Capacity(), 0);
}

}  // namespace
