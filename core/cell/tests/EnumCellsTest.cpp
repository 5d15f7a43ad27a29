/*
 * Checks the enumeration and flag cells: their registration, default values, byte streams, copying
 * and conversion from integer cells. Cells are mostly created by key through Made, as a loader
 * would, then cast to the expected base to reach the value. Enumeration values travel as four
 * little-endian bytes with -1 as the default, while flag cells write nothing. Round trips start
 * the receiving cell at a different value where a skipped import could otherwise go unnoticed.
 */
#include "core/cell/CellClasses.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/FlagsCell.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"

#include "testing/host/BlockBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The caller owns the new cell. The result is null for a registered class that makes nothing, such
// as the two bases tested below.
std::unique_ptr<Cell> Made(unsigned long long key) { return std::unique_ptr<Cell>(Cell::CreateByKey(key)); }

// One expected class. The name serves twice: hashed with Crc64OfName it gives the lookup key, and
// it must equal the cell's FullKey.
struct EnumRow {
    const char* name;
    // Number of defined values, which run from 0 to count - 1; -1 lies outside them.
    int count;
};

// Every enumeration class of the model with its value count.
const EnumRow kEnums[] = {
    {"ec_AddLibType", 6},    {"ec_Attach", 2},       {"ec_BoxPrim", 4},        {"ec_CloneAlign", 2},
    {"ec_CloneColl", 2},     {"ec_CloneLibType", 3}, {"ec_ClonePriority", 2},  {"ec_CloneSpacing", 2},
    {"ec_CloneSurCount", 2}, {"ec_CollType", 4},     {"ec_CylPrim", 3},        {"ec_DrillMode", 3},
    {"ec_FloorMode", 2},     {"ec_NetMode", 2},      {"ec_OffIdNormTan", 4},   {"ec_OffIdPos", 3},
    {"ec_OffPntDerAcc", 4},  {"ec_PipeOffset", 3},   {"ec_PipePrim", 3},       {"ec_PipeShape", 2},
    {"ec_PolInst", 2},       {"ec_PolysType", 2},    {"ec_RadAngMode", 2},     {"ec_RandUvMode", 2},
    {"ec_RoofTipEdge", 2},   {"ec_RoofType", 3},     {"ec_RoundMode", 3},      {"ec_SceneLib", 2},
    {"ec_SetSuggest", 4},    {"ec_Slope", 2},        {"ec_StartupToolbar", 3}, {"ec_Suggest", 3},
    {"ec_SurfGroup", 2},     {"ec_TAngleMode", 3},   {"ec_TCirMode", 4},       {"ec_Top", 3},
    {"ec_TRectMode", 3},     {"ec_UtilMode", 2},     {"ec_ValAdjust", 2},      {"ec_ValRange", 4},
    {"ec_ValType", 3},       {"ec_WinDoorType", 2},
};

TEST(EnumCells, EveryClassIsRegisteredWithItsCountAndBase)
{
    // Guards the table itself, so a row dropped by mistake fails here instead of silently
    // shrinking the test.
    ASSERT_EQ(sizeof(kEnums) / sizeof(kEnums[0]), 42u);
    for (const EnumRow& row : kEnums) {
        // The key is computed from the text and not taken from the class, so a class registered
        // under a different name is not found.
        const unsigned long long key = Crc64OfName(row.name);
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr) << row.name;
        EXPECT_EQ(d->BaseShortKeyStat(), EnumICell::kShortKey) << row.name;
        auto cell = Made(key);
        ASSERT_NE(cell, nullptr) << row.name;
        EXPECT_STREQ(cell->FullKey(), row.name);
        EXPECT_EQ(cell->ShortKey(), key);
        auto* e = dynamic_cast<EnumICell*>(cell.get());
        ASSERT_NE(e, nullptr) << row.name;
        EXPECT_EQ(e->Count(), row.count) << row.name;
        // A new cell holds -1, not the first value 0.
        EXPECT_EQ(e->Int(), -1) << row.name;
    }
    // Despite the shared prefix, these two sit directly on Cell, so code that casts to EnumICell
    // gets null for them.
    for (const char* name : {"ec_UiComboState", "ec_UiSymbol"}) {
        const unsigned long long key = Crc64OfName(name);
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->BaseShortKeyStat(), Cell::kShortKey) << name;
        auto cell = Made(key);
        ASSERT_NE(cell, nullptr) << name;
        EXPECT_EQ(dynamic_cast<EnumICell*>(cell.get()), nullptr) << name;
    }
    for (const char* name : {"fc_DrawZoneFlag", "fc_UiButtMode", "fc_UiEditStyle"}) {
        const unsigned long long key = Crc64OfName(name);
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(d->BaseShortKeyStat(), FlagsCell::kShortKey) << name;
        auto cell = Made(key);
        auto* f = dynamic_cast<FlagsCell*>(cell.get());
        ASSERT_NE(f, nullptr) << name;
        // Flag cells start at 0, unlike the enumerations, which start at -1.
        EXPECT_EQ(f->UInt(), 0u);
    }
    // Both bases are registered on Cell and make nothing.
    for (unsigned long long key : {EnumICell::kShortKey, FlagsCell::kShortKey}) {
        const s_CellDescriptor* d = Cell::FindDescriptor(key);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->BaseShortKeyStat(), Cell::kShortKey);
        EXPECT_EQ(Made(key), nullptr);
    }
    CellClassList list;
    // The list macro applies the two given macros to its classes to fill the list, which is then
    // compared with what is registered.
    KALDO_CELL_CHOICE_AND_LIST_CLASSES(KALDO_ADD_CELL_CLASS, KALDO_ADD_NULL_CELL_CLASS)
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
}

TEST(EnumCells, StreamFormIsTheFourValueBytes)
{
    auto made = Made(ec_RoofType::kShortKey);
    ASSERT_NE(made, nullptr);
    MemBlock block;
    {
        // The inner scope destroys the writer before the block is read; the other writers here
        // follow the same pattern.
        MemBlockWriter w(block);
        EXPECT_TRUE(made->Export(w, false));
    }
    // -1 as a 32-bit two's complement number is four FF bytes.
    EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    // Starts at 1, so the -1 below can only come from the stream.
    ec_RoofType back(1);
    MemBlockReader r(block);
    EXPECT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_EQ(back.Int(), -1);

    ec_RoofType two(2);
    MemBlock b2;
    {
        MemBlockWriter w(b2);
        // The second argument is true here and false above; the value takes four bytes either way.
        EXPECT_TRUE(two.Export(w, true));
    }
    EXPECT_EQ(BlockBytes(b2), (std::vector<uint8_t>{0x02, 0x00, 0x00, 0x00}));

    // The plain enumerations on Cell stream the same way.
    ec_UiSymbol sym(2);
    MemBlock b3;
    {
        MemBlockWriter w(b3);
        EXPECT_TRUE(sym.Export(w, false));
    }
    EXPECT_EQ(BlockBytes(b3), BlockBytes(b2));
    ec_UiSymbol symBack;
    MemBlockReader r3(b3);
    // Version 0 here, 5.51 elsewhere: the value is read the same way.
    EXPECT_TRUE(symBack.Import(r3, 0, nullptr));
    EXPECT_EQ(symBack.m_value, 2);
}

// The value cells of tool handles: every defined value and -1 round-trip through their 4 bytes;
// three bytes alone fail.
TEST(EnumCells, ValueCellEnumerationsRoundTripAndShortStreamsFail)
{
    for (const unsigned long long key : {ec_ValType::kShortKey, ec_ValAdjust::kShortKey, ec_ValRange::kShortKey}) {
        auto made = Made(key);
        auto* e = dynamic_cast<EnumICell*>(made.get());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Int(), -1);
        // Starts below zero to include the default. For ec_ValRange, with 4 values, this tries -1,
        // 0, 1, 2 and 3.
        for (int v = -1; v < e->Count(); ++v) {
            e->IntM() = v;
            MemBlock block;
            {
                MemBlockWriter w(block);
                EXPECT_TRUE(e->Export(w, false));
            }
            const uint8_t b = uint8_t(v);
            // The upper three bytes repeat the sign: 2 gives 02 00 00 00 and -1 gives FF FF FF FF.
            // One low byte is enough because the counts are small.
            const uint8_t hi = v < 0 ? 0xFF : 0x00;
            EXPECT_EQ(BlockBytes(block), (std::vector<uint8_t>{b, hi, hi, hi}));
            auto back = Made(key);
            auto* be = dynamic_cast<EnumICell*>(back.get());
            ASSERT_NE(be, nullptr);
            // 7 is beyond the counts of these three classes, so an import that stored nothing
            // would be noticed.
            be->IntM() = 7;
            MemBlockReader r(block);
            EXPECT_TRUE(be->Import(r, 5.51, nullptr));
            EXPECT_EQ(be->Int(), v) << made->FullKey();
        }
        MemBlock shortBlock;
        {
            MemBlockWriter w(shortBlock);
            const uint8_t three[3] = {1, 0, 0};
            w.AddRaw(three, 3);
        }
        MemBlockReader r(shortBlock);
        // The three bytes would make a plausible 1 in little-endian order, yet a partial value
        // must be reported as failure, not padded.
        EXPECT_FALSE(e->Import(r, 5.51, nullptr)) << made->FullKey();
    }
}

TEST(EnumCells, ShortStreamFailsAndValueReadsAcrossBlocks)
{
    MemBlock shortBlock;
    {
        MemBlockWriter w(shortBlock);
        const uint8_t three[3] = {1, 0, 0};
        w.AddRaw(three, 3);
    }
    // Covers both families, one class built on EnumICell and one directly on Cell, each with a
    // fresh reader over the same three bytes.
    ec_TCirMode e(3);
    MemBlockReader r(shortBlock);
    EXPECT_FALSE(e.Import(r, 5.51, nullptr));
    ec_UiComboState s(3);
    MemBlockReader r2(shortBlock);
    EXPECT_FALSE(s.Import(r2, 5.51, nullptr));

    // A value split over two blocks.
    MemBlock block;
    ASSERT_TRUE(block.SetPieceSize(2));
    {
        MemBlockWriter w(block);
        const uint8_t pad = 0x55;
        // The pad byte moves the value to offset 1, so with a piece size of 2 its four bytes
        // cannot start on a piece boundary.
        w.AddRaw(&pad, 1);
        ec_TCirMode three(3);
        ASSERT_TRUE(three.Export(w, false));
    }
    MemBlockReader rb(block);
    uint8_t pad = 0;
    // The pad has to be consumed first; otherwise the import would take 0x55 as the low byte of
    // the value.
    ASSERT_TRUE(rb.ReadNextRaw(&pad, 1));
    ec_TCirMode back;
    EXPECT_TRUE(back.Import(rb, 5.51, nullptr));
    EXPECT_EQ(back.Int(), 3);
}

TEST(EnumCells, EqualityIsByClassAndCopyTakesTheValue)
{
    ec_RoofType a(0), b(2);
    ec_CylPrim c(0);
    // 0 and 2 compare equal because the class alone counts, while c differs from a despite holding
    // the same 0. To compare values, use Int().
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    a.Copy(b);
    EXPECT_EQ(a.Int(), 2);
    // IntM, IntP and IntMP reach the same stored value, so a write through one shows through the
    // others.
    a.IntM() = 1;
    EXPECT_EQ(*a.IntP(), 1);
    *a.IntMP() = 0;
    EXPECT_EQ(a.Int(), 0);

    ec_UiSymbol s1(4), s2(7);
    // The classes directly on Cell follow the same rule: 4 and 7 compare equal, and Copy still
    // carries the value over.
    EXPECT_TRUE(s1 == s2);
    s1.Copy(s2);
    EXPECT_EQ(s1.m_value, 7);
}

TEST(FlagsCells, ValueSurvivesCopyButNotAStream)
{
    fc_UiButtMode source(0x8001u);
    auto made = Made(fc_UiButtMode::kShortKey);
    ASSERT_NE(made, nullptr);
    made->Copy(source);
    EXPECT_EQ(static_cast<FlagsCell&>(*made).UInt(), 0x8001u);

    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(source.Export(w, true));
    }
    // Export reports success yet adds no bytes, so flags are lost when a cell is saved and loaded.
    EXPECT_TRUE(BlockBytes(block).empty());

    auto fresh = Made(fc_UiButtMode::kShortKey);
    MemBlockReader r(block);
    // Import succeeds on an empty block because it needs no bytes. The value stays at the 0 the
    // cell was created with.
    EXPECT_TRUE(fresh->Import(r, 5.51, nullptr));
    EXPECT_EQ(static_cast<FlagsCell&>(*fresh).UInt(), 0u);

    fc_UiEditStyle kept(5u);
    MemBlockReader r2(block);
    EXPECT_TRUE(kept.Import(r2, 5.51, nullptr));
    // Import does not reset the flags either: a cell that held 5 still holds 5.
    EXPECT_EQ(kept.UInt(), 5u);
    // UIntM gives write access to the stored bits: 5 | 8 is 13.
    kept.UIntM() |= 8u;
    EXPECT_EQ(kept.UInt(), 13u);
}

TEST(EnumCells, ProcessingTakesIntegerAndEnumerationValuesOnly)
{
    // Old data's integer records reach enumeration tags through Processing (the legacy tags).
    struct Case {
        // The value offered to a cell with 6 defined values, 0 to 5.
        int source;
        // Chooses the class that carries the source: an IntCell when true, another ec_AddLibType
        // when false.
        bool intCell;
        // 2 and -1 are taken as they are; 6 is one past the last value and -2 is below the
        // default, so both become -1.
        int expected;
    };
    const Case cases[] = {
        {2, true, 2}, {-1, true, -1}, {6, true, -1}, {-2, true, -1}, {5, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // Starts at 0, which no case expects, so an ignored source would fail the check.
        ec_AddLibType e(0);
        IntCell i(c.source);
        ec_AddLibType other(c.source);
        // The cast gives both branches a common type, since neither class converts to the other.
        // Processing changes e in place and returns no replacement cell.
        EXPECT_EQ(e.Processing(c.intCell ? static_cast<const Cell&>(i) : other).Obj(), nullptr);
        EXPECT_EQ(e.Int(), c.expected);
    }
    // Any other class leaves the value.
    ec_AddLibType e(3);
    // A string cell is neither an integer nor an enumeration, so the 3 stays instead of falling
    // back to -1.
    StringCell text;
    e.Processing(text);
    EXPECT_EQ(e.Int(), 3);
    // The option dispatch is unchanged: an enumeration does not process actions.
    EXPECT_FALSE(e.IsProcess(IntCell::kShortKey));
}

}  // namespace
