/*
 * Checks the list cells, whose m_cont holds pointers to items, any of which may be null. A stream
 * starts with a four-byte count, then has one presence byte per entry, followed by the item's own
 * bytes if it is there. The tests export lists through a MemBlockWriter, read them back through a
 * MemBlockReader and compare, or feed in bytes that must be refused. The rest covers deep copies,
 * Processing between list classes, access by name and the registered class keys.
 */
#include "core/cell/model/StdHCell.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ParamCell.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A list of cell items, as the vector lists are.
class TestIntContCell : public ContCellT<TestIntContCell, IntCell> {
    KALDO_CELL_KEYS(TestIntContCell, Cell)
};
// Holds the same items as TestIntContCell but has a key of its own, so the tests can show that
// Processing goes by the list's class and not by its item type.
class TestIntContCell2 : public ContCellT<TestIntContCell2, IntCell> {
    KALDO_CELL_KEYS(TestIntContCell2, Cell)
};

// Builds a record on the heap. The tests pass it straight to m_cont.Move and never delete it
// themselves.
PolygonRawData* Polygon(std::initializer_list<int> points, int a3, int a4)
{
    auto* p = new PolygonRawData();
    for (int i : points) p->m_points.Add(i);
    p->m_attr3 = a3;
    p->m_attr4 = a4;
    return p;
}

TEST(ContCells, EmptyListIsAZeroCount)
{
    TestIntContCell empty;
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(empty.Export(w, false));
    }
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{0, 0, 0, 0}));
    TestIntContCell back;
    // The target starts with an entry, so the import has to clear old content even when the stream
    // brings none.
    back.m_cont.Move(new IntCell(3), 1);
    MemBlockReader r(block);
    EXPECT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_EQ(back.m_cont.m_count, 0);
}

TEST(ContCells, AbsentMiddleEntryRoundTrips)
{
    TestIntContCell list;
    list.m_cont.Move(new IntCell(7), 1);
    list.m_cont.Move(nullptr, 1);
    list.m_cont.Move(new IntCell(-2), 1);
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(list.Export(w, false));
    }
    // Count 3, then 1 and the value 7, a lone 0 for the absent entry, then 1 and -2 as FE FF FF
    // FF. Values are little-endian, and an absent entry costs a single byte: 4 + 5 + 1 + 5 = 15.
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{3, 0, 0, 0, 1, 7, 0, 0, 0, 0, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
    TestIntContCell back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 5.51, nullptr));
    ASSERT_EQ(back.m_cont.m_count, 3);
    EXPECT_EQ(back.m_cont.m_array[1], nullptr);
    EXPECT_EQ(back.m_cont.m_array[2]->Int(), -2);
    EXPECT_TRUE(back == list);

    // The same with the raw polygon records.
    PolysCell polys;
    polys.m_cont.Move(Polygon({0, 1, 2}, 4, 5), 1);
    polys.m_cont.Move(nullptr, 1);
    polys.m_cont.Move(Polygon({3, 2, 1, 0}, -1, -1), 1);
    MemBlock pb;
    {
        MemBlockWriter w(pb);
        EXPECT_TRUE(polys.Export(w, false));
    }
    // A polygon takes its presence byte, a four-byte point count, four bytes per point and eight
    // for the two attributes: 25 bytes with three points, 29 with four. With the count and the
    // absent entry that makes 59.
    EXPECT_EQ(pb.ContentSize(), 4u + (1 + 4 + 12 + 8) + 1 + (1 + 4 + 16 + 8));
    PolysCell pback;
    MemBlockReader pr(pb);
    ASSERT_TRUE(pback.Import(pr, 5.51, nullptr));
    EXPECT_TRUE(pback == polys);
    EXPECT_EQ(pback.m_cont.m_array[1], nullptr);
}

TEST(ContCells, HostileCountsFailBeforeAnyEntry)
{
    MemBlock block;
    FillBlock(block, {100, 0, 0, 0, 1, 7, 0, 0, 0});  // 100 entries, 5 bytes left
    TestIntContCell list;
    MemBlockReader r(block);
    EXPECT_FALSE(list.Import(r, 5.51, nullptr));
    EXPECT_EQ(list.m_cont.m_count, 0);
    // Even an absent entry needs one byte, so 100 entries cannot fit in 5 bytes. The count is
    // refused before the array grows.
    EXPECT_EQ(list.m_cont.m_capacity, 0);

    MemBlock negative;
    // Read as a signed number this count is -1.
    FillBlock(negative, {0xFF, 0xFF, 0xFF, 0xFF});
    MemBlockReader rn(negative);
    EXPECT_FALSE(list.Import(rn, 5.51, nullptr));

    // A failed item leaves the entries read so far, the failed one last.
    MemBlock cut;
    // The count of 2 is plausible for the 8 bytes that follow, so reading starts. The first item
    // is complete; the second has its presence byte but only two of its four value bytes.
    FillBlock(cut, {2, 0, 0, 0, 1, 7, 0, 0, 0, 1, 9, 0});
    MemBlockReader rc(cut);
    EXPECT_FALSE(list.Import(rc, 5.51, nullptr));
    ASSERT_EQ(list.m_cont.m_count, 2);
    // Only the first value is checked, since the second entry was never read in full.
    EXPECT_EQ(list.m_cont.m_array[0]->Int(), 7);

    // A polygon whose index count runs past the data.
    MemBlock poly;
    // The point count is 0xFFFF, or 65535, which would need 262140 bytes where four are left.
    FillBlock(poly, {1, 0, 0, 0, 1, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0});
    PolysCell polys;
    MemBlockReader rp(poly);
    EXPECT_FALSE(polys.Import(rp, 5.51, nullptr));
}

TEST(ContCells, CopiesAreDeepAndProcessingTakesOnlyItsClass)
{
    PolysCell source;
    source.m_cont.Move(Polygon({0, 1, 2}, 4, 5), 1);
    source.m_cont.Move(nullptr, 1);
    PolysCell copy;
    copy.Copy(source);
    ASSERT_EQ(copy.m_cont.m_count, 2);
    // Different addresses show that the record itself was copied; sharing it would let a change in
    // one list reach the other.
    EXPECT_NE(copy.m_cont.m_array[0], source.m_cont.m_array[0]);
    EXPECT_TRUE(copy == source);
    copy.m_cont.m_array[0]->m_attr4 = 6;
    EXPECT_FALSE(copy == source);
    // Put back first, so that the next comparison can fail only because of the changed point.
    copy.m_cont.m_array[0]->m_attr4 = 5;
    copy.m_cont.m_array[0]->m_points[2] = 9;
    EXPECT_FALSE(copy == source);

    TestIntContCell ints;
    ints.m_cont.Move(new IntCell(1), 1);
    TestIntContCell2 other;
    other.m_cont.Move(new IntCell(2), 1);
    ints.Processing(other);  // another class: ignored
    EXPECT_EQ(ints.m_cont.m_array[0]->Int(), 1);
    EXPECT_FALSE(ints == other);
    TestIntContCell same;
    same.m_cont.Move(new IntCell(5), 1);
    same.m_cont.Move(new IntCell(6), 1);
    // The same class replaces the whole list: the single 1 gives way to 5 and 6, copied into items
    // of its own.
    ints.Processing(same);
    ASSERT_EQ(ints.m_cont.m_count, 2);
    EXPECT_EQ(ints.m_cont.m_array[1]->Int(), 6);
    EXPECT_NE(ints.m_cont.m_array[1], same.m_cont.m_array[1]);
    EXPECT_TRUE(ints.IsProcess(TestIntContCell::kShortKey));
    EXPECT_FALSE(ints.IsProcess(TestIntContCell2::kShortKey));

    // An absent and a present entry differ.
    TestIntContCell a, b;
    a.m_cont.Move(nullptr, 1);
    b.m_cont.Move(new IntCell(0), 1);
    // Asked both ways round, because the null may be on either side and must be noticed before an
    // item's value is read.
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
}

TEST(ContCells, UVMapsRoundTrip)
{
    UVMapsCell maps;
    auto* m = new UVMapRawData();
    m->m_name.SetString("Texture");
    m->m_coords.Add(Vec2<double>(0.25, 0.5));
    m->m_coords.Add(Vec2<double>(1.0, 0.0));
    auto* idx = new DynamicArray<int>();
    idx->Add(1);
    idx->Add(0);
    m->m_indices.Move(idx, 1);
    // An absent index array is kept as an entry of its own, so the position of later arrays does
    // not shift.
    m->m_indices.Move(nullptr, 1);
    maps.m_cont.Move(m, 1);
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(maps.Export(w, false));
    }
    // count, presence, name (4 + 7 x 2), coordinates (4 + 2 x 16), index arrays (4 + 1 + 12 + 1)
    EXPECT_EQ(block.ContentSize(), 4u + 1 + 18 + 36 + 18);
    UVMapsCell back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_TRUE(back == maps);
    // Changes a single coordinate from 0 to 0.5, which shows that equality looks at the
    // coordinates and not only at names and counts.
    back.m_cont.m_array[0]->m_coords[1].y = 0.5;
    EXPECT_FALSE(back == maps);
}

// Polygon and UV index lists are read and written field by field in runs: whatever the block's
// piece size, the bytes are the same, they read back equal, the reader stands right after the
// list (a value written after it reads back), and every cut of the stream is refused.
TEST(ContCells, ListsOfSmallItemsStreamTheSameAcrossPieceSizes)
{
    PolysCell polys;
    UVMapsCell maps;
    auto* map = new UVMapRawData();
    map->m_name.SetString("1");
    for (int i = 0; i < 300; ++i) {
        // Every seventh entry is absent in both lists, starting with the fourth. The others have
        // zero to four points, so empty arrays occur among the filled ones.
        if (i % 7 == 3) {
            polys.m_cont.Move(nullptr, 1);
            map->m_indices.Move(nullptr, 1);
            continue;
        }
        PolygonRawData* p = Polygon({}, i, -i);
        auto* corners = new DynamicArray<int>();
        for (int k = 0; k < i % 5; ++k) {
            p->m_points.Add(3 * i + k);
            corners->Add(i + k);
        }
        polys.m_cont.Move(p, 1);
        map->m_indices.Move(corners, 1);
        map->m_coords.Add(Vec2<double>(i, -0.5 * i));
    }
    maps.m_cont.Move(map, 1);
    // Written after both lists. A reader that stopped too early or too late would not find this
    // value.
    const int32_t marker = 0x5eed;
    std::vector<uint8_t> first;
    // With pieces of one byte every number is spread over several pieces; 3 and 7 do not divide
    // evenly into four- or eight-byte fields, and 1024 bytes hold many records at once.
    for (unsigned long long piece : {1ull, 3ull, 7ull, 1024ull}) {
        SCOPED_TRACE(piece);
        MemBlock block;
        ASSERT_TRUE(block.SetPieceSize(piece));
        {
            MemBlockWriter w(block);
            ASSERT_TRUE(polys.Export(w, false));
            ASSERT_TRUE(maps.Export(w, false));
            ASSERT_TRUE(w.Add(marker));
        }
        const std::vector<uint8_t> bytes = BlockBytes(block);
        // The smallest piece size supplies the reference bytes that the other sizes, and the cuts
        // below, are measured against.
        if (first.empty()) first = bytes;
        EXPECT_EQ(bytes, first);
        PolysCell polysBack;
        UVMapsCell mapsBack;
        MemBlockReader r(block);
        // Both imports share one reader, so they must run in the order of the exports.
        ASSERT_TRUE(polysBack.Import(r, 5.51, nullptr));
        ASSERT_TRUE(mapsBack.Import(r, 5.51, nullptr));
        int32_t after = 0;
        EXPECT_TRUE(r.ReadNext(after));
        EXPECT_EQ(after, marker);
        EXPECT_TRUE(polysBack == polys);
        EXPECT_TRUE(mapsBack == maps);
    }
    // Cut inside the polygons, inside the maps, and one byte short of the maps' end.
    MemBlock whole;
    {
        // The polygons are exported alone once more, just to learn the offset at which the maps
        // begin.
        MemBlockWriter w(whole);
        ASSERT_TRUE(polys.Export(w, false));
    }
    const size_t split = size_t(whole.ContentSize());
    // The bytes in first end with the four-byte marker, so taking off 5 leaves the maps one byte
    // short. The cut at split + 5 keeps just the map count and the first presence byte.
    for (size_t cut : {size_t(1), split / 2, split - 1, split + 5, (split + first.size()) / 2, first.size() - 5}) {
        SCOPED_TRACE(cut);
        for (unsigned long long piece : {1ull, 5ull, 1024ull}) {
            MemBlock block;
            ASSERT_TRUE(block.SetPieceSize(piece));
            {
                MemBlockWriter w(block);
                ASSERT_TRUE(w.AddRaw(first.data(), cut));
            }
            PolysCell polysBack;
            UVMapsCell mapsBack;
            MemBlockReader r(block);
            // Cuts before split must fail in the polygons, in which case the maps are not tried;
            // later cuts get through the polygons and must fail in the maps.
            const bool read = polysBack.Import(r, 5.51, nullptr) && mapsBack.Import(r, 5.51, nullptr);
            EXPECT_FALSE(read) << piece;
            // A failed read must not leave the reader beyond the end of the data.
            EXPECT_LE(r.Position(), block.ContentSize());
        }
    }
}

TEST(ContCells, NameListsAnswerTextsAndRefuseBadIndices)
{
    StringContCell a, b;
    a.m_cont.Move(new DynamicString<char>("one"), 1);
    a.m_cont.Move(new DynamicString<char>(""), 1);
    a.m_cont.Move(nullptr, 1);
    a.m_cont.Move(new DynamicString<char>("two"), 1);
    // Names are asked for through the base class, which works without knowing the kind of item a
    // list holds.
    const ContCell& list = a;
    EXPECT_TRUE(list.IsDASTR());
    EXPECT_FALSE(list.IsStringCell());
    EXPECT_EQ(list.Count(), 4);
    EXPECT_STREQ(list.Name(0), "one");
    EXPECT_STREQ(list.Name(1), "");
    EXPECT_STREQ(list.Name(2), "");  // absent
    EXPECT_STREQ(list.Name(4), "");  // out of range
    EXPECT_STREQ(list.Name(-1), "");
    ASSERT_NE(list.ItemDASTR(3), nullptr);
    EXPECT_STREQ(list.ItemDASTR(3)->Text(), "two");
    // Name gives an empty text for an absent entry, an empty one and a bad index alike. ItemDASTR
    // tells the first two apart, because it returns null only where there is no string to point
    // to.
    EXPECT_EQ(list.ItemDASTR(2), nullptr);
    EXPECT_EQ(list.ItemDASTR(9), nullptr);
    EXPECT_EQ(list.ItemStringCell(0), nullptr);  // wrong kind

    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(a.Export(w, false));
    }
    StringContCell back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_TRUE(back == a);
    EXPECT_STREQ(back.Name(3), "two");

    // The same texts in another order are another list.
    b.m_cont.Move(new DynamicString<char>("two"), 1);
    b.m_cont.Move(new DynamicString<char>("one"), 1);
    StringContCell c;
    c.m_cont.Move(new DynamicString<char>("one"), 1);
    c.m_cont.Move(new DynamicString<char>("two"), 1);
    EXPECT_FALSE(b == c);
    // Copy replaces what b held, order included, so the lists that just differed are now equal.
    b.Copy(c);
    EXPECT_TRUE(b == c);

    std::unique_ptr<Cell> made(Cell::CreateByKey(StringContCell::kShortKey));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Cell::FindDescriptor(StringContCell::kShortKey)->BaseShortKeyStat(), ContCell::kShortKey);
    // ContCell is registered as a base that descriptors can refer to, but no object can be made
    // from its key.
    EXPECT_EQ(Cell::CreateByKey(ContCell::kShortKey), nullptr);
    EXPECT_EQ(Cell::FindDescriptor(PolysCell::kShortKey)->BaseShortKeyStat(), Cell::kShortKey);
}

TEST(ContCells, VectorListsStreamTheirItemsAndIgnoreOtherLists)
{
    ContVec2DCell v2;
    v2.m_cont.Move(new Vec2DCell(Vec2<double>(1.5, -2.0)), 1);
    v2.m_cont.Move(nullptr, 1);
    v2.m_cont.Move(new Vec2DCell(Vec2<double>(0.0, 4.0)), 1);
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(v2.Export(w, false));
    }
    // Each present vector takes a presence byte and two doubles, 17 bytes, and the absent one a
    // single byte: 39 with the count.
    EXPECT_EQ(block.ContentSize(), 4u + (1 + 16) + 1 + (1 + 16));
    ContVec2DCell back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_TRUE(back == v2);
    EXPECT_EQ(back.m_cont.m_array[1], nullptr);
    EXPECT_EQ(back.m_cont.m_array[2]->Value().y, 4.0);

    ContVec3DCell v3;
    v3.m_cont.Move(new Vec3DCell(Vec3<double>(1, 2, 3)), 1);
    v2.Processing(v3);  // another class: the list stays
    ASSERT_EQ(v2.m_cont.m_count, 3);
    EXPECT_EQ(v2.m_cont.m_array[0]->Value().x, 1.5);

    ContVec4DCell v4;
    v4.m_cont.Move(new Vec4DCell(), 1);
    ContVec2FCell v2f;
    v2f.m_cont.Move(new Vec2FCell(Vec2<float>(1.0f, 2.0f)), 1);
    MemBlock b4, b2f;
    {
        MemBlockWriter w4(b4), w2f(b2f);
        EXPECT_TRUE(v4.Export(w4, false));
        EXPECT_TRUE(v2f.Export(w2f, false));
    }
    // Four doubles make 32 bytes and, below, two floats make 8, so each vector list streams its
    // components at their own width.
    EXPECT_EQ(b4.ContentSize(), 4u + 1 + 32);
    EXPECT_EQ(b2f.ContentSize(), 4u + 1 + 8);
}

TEST(ContCells, StringCellListsNameTheirTexts)
{
    StringCellContCell list;
    list.m_cont.Move(new StringCell("door"), 1);
    list.m_cont.Move(new StringCell(""), 1);
    // A class derived from StringCell may stand among plain ones, which gives the list items of
    // mixed classes.
    list.m_cont.Move(new UiBox_Title("title"), 1);
    const ContCell& names = list;
    EXPECT_FALSE(names.IsDASTR());
    EXPECT_TRUE(names.IsStringCell());
    EXPECT_STREQ(names.Name(0), "door");
    EXPECT_STREQ(names.Name(1), "");
    EXPECT_STREQ(names.Name(3), "");
    ASSERT_NE(names.ItemStringCell(2), nullptr);
    EXPECT_STREQ(names.ItemStringCell(2)->Text(), "title");
    EXPECT_EQ(names.ItemDASTR(0), nullptr);  // wrong kind

    // Items compare by text alone, whatever their string class.
    StringCellContCell other;
    other.m_cont.Move(new StringCell("door"), 1);
    other.m_cont.Move(new StringCell(""), 1);
    other.m_cont.Move(new StringCell("title"), 1);
    EXPECT_TRUE(other == list);

    // A copy keeps each item's class.
    StringCellContCell copy;
    copy.Copy(list);
    ASSERT_EQ(copy.m_cont.m_count, 3);
    // The key has to be checked separately: equality looks at texts alone and would not notice a
    // title copied as a plain StringCell.
    EXPECT_EQ(copy.m_cont.m_array[2]->ShortKey(), UiBox_Title::kShortKey);
    EXPECT_TRUE(copy == list);
}

TEST(ContCells, ListAndParameterClassesSitOnTheirRegisteredBases)
{
    // Each row gives a class, the base it must be registered under and its registered name. A new
    // list or parameter class can be covered by adding a row.
    const struct {
        unsigned long long key, base;
        const char* name;
    } rows[] = {
        {IntParamCell::kShortKey, IntCell::kShortKey, "IntParamCell"},
        {FltParamCell::kShortKey, FloatCell::kShortKey, "FltParamCell"},
        {DblParamCell::kShortKey, DblCell::kShortKey, "DblParamCell"},
        {ContCell::kShortKey, Cell::kShortKey, "ContCell"},
        {StringContCell::kShortKey, ContCell::kShortKey, "StringContCell"},
        {StringCellContCell::kShortKey, ContCell::kShortKey, "StringCellContCell"},
        {ContVec2DCell::kShortKey, Cell::kShortKey, "ContVec2DCell"},
        {ContVec2FCell::kShortKey, Cell::kShortKey, "ContVec2FCell"},
        {ContVec4DCell::kShortKey, Cell::kShortKey, "ContVec4DCell"},
        {PolysCell::kShortKey, Cell::kShortKey, "PolysCell"},
        {UVMapsCell::kShortKey, Cell::kShortKey, "UVMapsCell"},
    };
    for (const auto& row : rows) {
        // A key is the CRC-64 of the class name, so renaming a class changes its key, and data
        // stored under the old key would no longer match.
        EXPECT_EQ(row.key, Crc64OfName(row.name)) << row.name;
        const s_CellDescriptor* d = Cell::FindDescriptor(row.key);
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_EQ(d->BaseShortKeyStat(), row.base) << row.name;
        std::unique_ptr<Cell> made(Cell::CreateByKey(row.key));
        // The base class has a descriptor but cannot be created, so its row ends here, before the
        // object is used.
        if (row.key == ContCell::kShortKey) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr) << row.name;
        // Shows that the key made an object of the class itself and not of its base.
        EXPECT_STREQ(made->FullKey(), row.name);
    }
}

// Lists of hierarchical items (presets, library options, chain points) carry each item's tag
// stream and copy whole items.
class TestHListCell : public ContCellT<TestHListCell, StdHCell> {
    KALDO_CELL_KEYS(TestHListCell, Cell)
};

TEST(ContCells, HierarchicalItemsTravelWithTheirTags)
{
    TestHListCell list;
    auto* item = new StdHCell();
    *static_cast<IntCell*>(item->TagValueAt(StdHCell::kCount)->Value())->IntM() = 42;
    // Both tags are given values of their own, so a copy or import that produced a fresh item
    // would be noticed.
    static_cast<StringCell*>(item->TagValueAt(StdHCell::kName)->Value())->ValueM().SetString("first");
    list.m_cont.Move(item, 1);
    list.m_cont.Move(nullptr, 1);

    TestHListCell copy;
    copy.Copy(list);
    ASSERT_EQ(copy.m_cont.m_count, 2);
    ASSERT_NE(copy.m_cont.m_array[0], nullptr);
    // The list owns item by now, but its address still serves to show that the copy made another
    // one.
    EXPECT_NE(copy.m_cont.m_array[0], item);
    EXPECT_EQ(static_cast<IntCell*>(copy.m_cont.m_array[0]->TagValueAt(StdHCell::kCount)->Value())->Int(), 42);

    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(list.Export(w, false));
    }
    TestHListCell back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 5.51, nullptr));
    ASSERT_EQ(back.m_cont.m_count, 2);
    ASSERT_NE(back.m_cont.m_array[0], nullptr);
    EXPECT_EQ(back.m_cont.m_array[1], nullptr);
    // The tag values are compared one by one, each found by its tag index in the imported item, to
    // show that the whole tag stream arrived and not just the item's class.
    EXPECT_EQ(static_cast<IntCell*>(back.m_cont.m_array[0]->TagValueAt(StdHCell::kCount)->Value())->Int(), 42);
    EXPECT_STREQ(static_cast<StringCell*>(back.m_cont.m_array[0]->TagValueAt(StdHCell::kName)->Value())->Text(),
                 "first");
}

}  // namespace
