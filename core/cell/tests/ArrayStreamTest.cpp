/*
 * Checks the byte form of arrays and containers by exporting to a MemBlock, comparing its bytes,
 * and reading them back through a MemBlockReader. An array is a 32-bit little-endian count
 * followed by its elements. A container puts a presence byte before each slot, and a slot holding
 * a Cell also carries the 8-byte key of its class. Hand-written blocks cover damaged input, where
 * the import must return false. Writers append and readers advance, so values exported one after
 * another must be imported in the same order.
 */
#include "core/cell/stream/ArrayStream.h"
#include "core/cell/tests/CellFixtures.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Element types whose construction is counted, to show that a refused count allocates nothing.
struct CountedItem {
    // Shared by all CountedItem objects, so it has to be zeroed before each case that is measured.
    static int s_made;
    CountedItem() { ++s_made; }
    int32_t v = 0;
    bool Export(MemBlockWriter& w) const { return w.AddRaw(&v, 4); }
    bool Import(MemBlockReader& r) { return r.ReadNextRaw(&v, 4); }
};
int CountedItem::s_made = 0;

TEST(ArrayStream, EmptyArrayAndContainerAreFourZeroBytes)
{
    DynamicArray<int> a;
    Container<IntCell> c;
    MemBlock block;
    MemBlockWriter w(block);
    EXPECT_TRUE(ArrayExport(a, w));
    EXPECT_TRUE(ContExport(c, w));
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));

    // Reading an empty array back keeps the buffer.
    DynamicArray<int> b;
    b.Add(5);
    b.Add(6);
    // Taken before the import, so the comparison below shows that the count went to 0 without the
    // storage being replaced.
    int* buffer = b.m_array;
    MemBlockReader r(block);
    EXPECT_TRUE(ArrayImport(b, b.m_array, r));
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.m_array, buffer);
    Container<IntCell> d;
    // Starts with one element so that a final count of 0 proves the import emptied the container.
    // The reader already stands at the second count, since the array import took the first four
    // bytes.
    d.Move(new IntCell(3), 1);
    EXPECT_TRUE((ContImport<Container<IntCell>, IntCell>(d, r)));
    EXPECT_EQ(d.Count(), 0);
}

TEST(ArrayStream, ArrayRoundTripAndBytes)
{
    DynamicArray<int> a;
    a.Add(1);
    a.Add(-2);
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(ArrayExport(a, w));
    // Count 2, then 1 and -2 as four bytes each; -2 is 0xFFFFFFFE, so its low byte FE comes first.
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    // A shorter array read into a longer one keeps the larger buffer.
    DynamicArray<int> b;
    for (int i = 0; i < 5; ++i) b.Add(9);
    const int capacity = b.Capacity();
    MemBlockReader r(block);
    ASSERT_TRUE(ArrayImport(b, b.m_array, r));
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(b.Capacity(), capacity);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], -2);

    DynamicArray<double> d;
    d.Add(0.5);
    MemBlock db;
    MemBlockWriter dw(db);
    ASSERT_TRUE(ArrayExport(d, dw));
    // Four bytes of count plus one eight-byte double.
    EXPECT_EQ(BlockBytes(db).size(), 12u);
    DynamicArray<double> d2;
    MemBlockReader dr(db);
    ASSERT_TRUE(ArrayImport(d2, d2.m_array, dr));
    ASSERT_EQ(d2.Count(), 1);
    EXPECT_EQ(d2[0], 0.5);
}

// Each case must fail on the count alone. Count 5 cannot fit in 4 bytes; count 2 is below the 7
// bytes left, yet needs 2 * 4 = 8, so the check has to take the element width into account. The
// last case has two bytes where the count itself needs four.
TEST(ArrayStream, HostileCountsFailBeforeAllocating)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"count -1", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
        {"count above the bytes left", {5, 0, 0, 0, 1, 2, 3, 4}},
        {"count above the bytes left by a factor of the width", {2, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"short count", {1, 0}},
    };
    for (const Case& c : cases) {
        MemBlock block;
        FillBlock(block, c.bytes);
        DynamicArray<int> a;
        MemBlockReader r(block);
        EXPECT_FALSE(ArrayImport(a, a.m_array, r)) << c.what;
        // The array starts without storage, so a capacity still at 0 shows that the count was
        // refused before any buffer was made.
        EXPECT_EQ(a.Capacity(), 0) << c.what;
        EXPECT_EQ(a.Count(), 0) << c.what;
    }
    // Container counts: -1 and more slots than bytes left.
    const std::vector<uint8_t> contCases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0}, {6, 0, 0, 0, 1, 7, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0x7F}};
    // A slot takes at least its presence byte, so a count may not exceed the bytes left: the
    // second case claims 6 slots with 5 bytes remaining.
    for (const auto& bytes : contCases) {
        MemBlock block;
        FillBlock(block, bytes);
        Container<CountedItem> c;
        // Earlier cases share the counter. It must read 0 after the import, although the first two
        // blocks hold what looks like a present element.
        CountedItem::s_made = 0;
        MemBlockReader r(block);
        EXPECT_FALSE((ContImport<Container<CountedItem>, CountedItem>(c, r)));
        EXPECT_EQ(CountedItem::s_made, 0);
        EXPECT_EQ(c.Capacity(), 0);
    }
}

TEST(ArrayStream, ContainerWithAnEmptySlotRoundTrips)
{
    Container<IntCell> c;
    c.Move(new IntCell(7), 1);
    // Appends a slot without an element. It still counts towards the 3 slots but is written as a
    // single 0 byte, giving 4 + 5 + 1 + 5 = 15 bytes.
    c.Move(nullptr, 1);
    c.Move(new IntCell(-1), 1);
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(ContExport(c, w));
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{3, 0, 0, 0, 1, 7, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));

    Container<IntCell> back;
    MemBlockReader r(block);
    ASSERT_TRUE((ContImport<Container<IntCell>, IntCell>(back, r)));
    ASSERT_EQ(back.Count(), 3);
    ASSERT_NE(back[0], nullptr);
    EXPECT_EQ(back[0]->Int(), 7);
    EXPECT_EQ(back[1], nullptr);
    ASSERT_NE(back[2], nullptr);
    EXPECT_EQ(back[2]->Int(), -1);

    // Any non-zero presence byte means present; a failed element stays appended.
    MemBlock b2;
    // Two slots pass the count check against the 8 bytes left. The first reads as 4 behind
    // presence byte 0x80; the second has just two of its four value bytes, so the import fails
    // with both slots in the container.
    FillBlock(b2, {2, 0, 0, 0, 0x80, 4, 0, 0, 0, 1, 9, 9});
    Container<IntCell> partial;
    MemBlockReader r2(b2);
    EXPECT_FALSE((ContImport<Container<IntCell>, IntCell>(partial, r2)));
    ASSERT_EQ(partial.Count(), 2);
    EXPECT_EQ(partial[0]->Int(), 4);
}

TEST(ArrayStream, ContainersOfArraysAndTexts)
{
    Container<DynamicArray<int>> arrays;
    arrays.Move(new DynamicArray<int>(), 1);
    arrays[0]->Add(3);
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(ContExport(arrays, w));
    // Outer count 1, presence byte 1, then the inner array in its own form: count 1 and the value
    // 3.
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{1, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0}));
    Container<DynamicArray<int>> back;
    MemBlockReader r(block);
    ASSERT_TRUE((ContImport<Container<DynamicArray<int>>, DynamicArray<int>>(back, r)));
    ASSERT_EQ(back.Count(), 1);
    ASSERT_EQ(back[0]->Count(), 1);
    EXPECT_EQ((*back[0])[0], 3);

    // Texts: a char above 0x7F travels as a sign-extended 16-bit unit and comes back as the byte;
    // an empty text is a length 0 and no units.
    Container<DynamicString<char>> texts;
    texts.Move(new DynamicString<char>("\xC3\xA9"), 1);
    texts.Move(new DynamicString<char>(""), 1);
    MemBlock tb;
    MemBlockWriter tw(tb);
    ASSERT_TRUE(ContExport(texts, tw));
    // As a signed char 0xC3 is -61, which widens to 0xFFC3 and is stored as C3 FF. The second text
    // is a presence byte and a zero length.
    EXPECT_EQ(BlockBytes(tb), (std::vector<uint8_t>{2, 0, 0, 0, 1, 2, 0, 0, 0, 0xC3, 0xFF, 0xA9, 0xFF, 1, 0, 0, 0, 0}));
    Container<DynamicString<char>> tback;
    MemBlockReader tr(tb);
    ASSERT_TRUE((ContImport<Container<DynamicString<char>>, DynamicString<char>>(tback, tr)));
    ASSERT_EQ(tback.Count(), 2);
    EXPECT_TRUE(*tback[0] == "\xC3\xA9");
    // Accepts a count of 0 or 1, so the test does not depend on how an empty text is held in
    // memory.
    EXPECT_EQ(tback[1]->Count() <= 1, true);
}

TEST(ArrayStream, ContainerOfCellsCarriesTheClassOfEachElement)
{
    Container<Cell> items;
    items.Move(new IntCell(5), 1);
    items.Move(new ec_TestMode(2), 1);
    items.Move(nullptr, 1);
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(ContExport(items, w));
    // Each of the two cells takes a presence byte, an 8-byte key and a 4-byte value; the empty
    // slot takes one byte and no key. With the count that makes 31 bytes.
    EXPECT_EQ(BlockBytes(block).size(), 4u + (1 + 8 + 4) * 2 + 1);

    Container<Cell> back;
    MemBlockReader r(block);
    ASSERT_TRUE((ContImport<Container<Cell>, Cell>(back, r)));
    ASSERT_EQ(back.Count(), 3);
    // The key tells which class was made from the stream, which the static_cast on the next line
    // relies on.
    EXPECT_EQ(back[0]->ShortKey(), IntCell::kShortKey);
    EXPECT_EQ(static_cast<IntCell*>(back[0])->Int(), 5);
    EXPECT_EQ(back[1]->ShortKey(), ec_TestMode::kShortKey);
    EXPECT_EQ(static_cast<EnumICell*>(back[1])->Int(), 2);
    EXPECT_EQ(back[2], nullptr);

    // A key that makes nothing fails the import.
    Container<Cell> nulls;
    // Exporting works because writing a key needs no factory. On import TestNullCell::Create
    // returns null, so there is no element to append and the count stays 0, unlike a cell that was
    // made and then failed to read.
    nulls.Move(new TestNullCell(), 1);
    MemBlock nb;
    MemBlockWriter nw(nb);
    ASSERT_TRUE(ContExport(nulls, nw));
    Container<Cell> nback;
    MemBlockReader nr(nb);
    EXPECT_FALSE((ContImport<Container<Cell>, Cell>(nback, nr)));
    EXPECT_EQ(nback.Count(), 0);
}

}  // namespace
