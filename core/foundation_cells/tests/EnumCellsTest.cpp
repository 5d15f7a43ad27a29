/*
 * Checks the enumeration cells from three sides: identity and value count, the 4-byte stream form
 * with copying, and the replacement of out-of-range values on import. The cases build raw blocks
 * by hand, so that an import can meet values and lengths that a cell would not export itself.
 * Lookups by key need the classes registered beforehand, which happens once for the executable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/foundation/Crc.h"
#include "core/foundation_cells/EnumCells.h"
#include "core/foundation_cells/FoundationCells.h"

namespace {
struct EnumCase {
    const char* name;
    unsigned long long key;
    unsigned long long base;
    int count;
};

// Name and keys come from the class's constants, while the count is passed by hand and so checks
// Count() independently.
template <class C>
EnumCase Case(int count)
{
    return {C::kFullKey, C::kShortKey, C::kBaseShortKey, count};
}

// Writes the first bytes of v as they lie in memory; bytes must not exceed 4, the size of v. Fewer
// than 4 gives a truncated value.
MemBlock BlockOf(int32_t v, int bytes = 4)
{
    MemBlock b;
    MemBlockWriter w(b);
    w.AddRaw(&v, static_cast<unsigned long long>(bytes));
    return b;
}
}  // namespace

TEST(EnumCellsTest, CountsAndKeys)
{
    const EnumCase cases[] = {
        Case<ec_DistUnits>(13), Case<ec_LRC>(3),     Case<ec_DUC>(3),           Case<ec_HV>(2),
        Case<ec_2D3D>(2),       Case<ec_SegFull>(2), Case<ec_SingleAll>(2),     Case<ec_ScaleType>(3),
        Case<ec_Corn4>(4),      Case<ec_Edg4>(4),    Case<ec_UVStretchMode>(6),
    };
    for (const EnumCase& c : cases) {
        EXPECT_EQ(c.key, Crc64OfName(c.name)) << c.name;
        EXPECT_EQ(c.base, 0x4DBAE6439C1E6CABULL) << c.name;
        std::unique_ptr<Cell> cell(Cell::CreateByKey(c.key));
        ASSERT_TRUE(cell) << c.name;
        EXPECT_STREQ(cell->FullKey(), c.name);
        EXPECT_EQ(cell->ShortKey(), c.key);
        EXPECT_EQ(cell->BaseShortKey(), c.base);
        auto* e = dynamic_cast<EnumICell*>(cell.get());
        ASSERT_TRUE(e) << c.name;
        EXPECT_EQ(e->Count(), c.count) << c.name;
        EXPECT_EQ(e->Int(), -1) << c.name;
    }
    EXPECT_EQ(ec_DistUnits::kShortKey, 0xCCD5CEAC61E22790ULL);
    // These two are keyed directly on Cell and are no EnumICell, so their value is read through
    // m_value instead of Int().
    for (unsigned long long key : {ec_Cage9::kShortKey, ec_LayHV::kShortKey}) {
        std::unique_ptr<Cell> cell(Cell::CreateByKey(key));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->BaseShortKey(), Cell::kShortKey);
        EXPECT_EQ(dynamic_cast<EnumICell*>(cell.get()), nullptr);
    }
    EXPECT_EQ(ec_Cage9::kShortKey, Crc64OfName("ec_Cage9"));
    EXPECT_EQ(ec_Cage9().m_value, -1);
    EXPECT_EQ(ec_Cage9::kCount, 9);
    EXPECT_EQ(ec_LayHV::kCount, 2);

    // A separate list, used only for the consistency check; the registered classes are not
    // touched. A result of 0 means no problem, and problem is printed only if it was set.
    CellClassList list;
    AddFoundationCellClasses(list);
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
}

TEST(EnumCellsTest, StreamFormAndCopy)
{
    ec_LRC a(2);
    MemBlock b;
    MemBlockWriter w(b);
    ASSERT_TRUE(a.Export(w, false));
    EXPECT_EQ(b.ContentSize(), 4u);
    unsigned char raw[4];
    MemBlockReader rr(b);
    ASSERT_TRUE(rr.ReadNextRaw(raw, 4));
    EXPECT_EQ(raw[0], 2);
    // The low byte comes first, so 2 is stored as 2, 0, 0, 0. The OR is 0 only if all three upper
    // bytes are.
    EXPECT_EQ(raw[1] | raw[2] | raw[3], 0);
    ec_LRC c;
    MemBlockReader r(b);
    ASSERT_TRUE(c.Import(r, 5.51, nullptr));
    EXPECT_EQ(c.Int(), 2);

    MemBlock shortBlock = BlockOf(1, 2);
    MemBlockReader sr(shortBlock);
    // Two of the four bytes are present: a short read makes the import fail, unlike an
    // out-of-range value.
    EXPECT_FALSE(c.Import(sr, 5.51, nullptr));

    ec_LRC unset;
    // Unset is copied like any other value: c held 2 before and must end at -1.
    c.Copy(unset);
    EXPECT_EQ(c.Int(), -1);
    ec_Cage9 g(8), h;
    h.Copy(g);
    EXPECT_EQ(h.m_value, 8);
    std::unique_ptr<Cell> clone(g.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(static_cast<ec_Cage9*>(clone.get())->m_value, 8);
}

TEST(EnumCellsTest, ValuesOutsideTheEnumerationImportAsUnset)
{
    // This local Case hides the function template of the same name inside this test.
    struct Case {
        int32_t stored;
        // With 13 values the last valid one is 12, so 13 is the first to become -1. The two 32-bit
        // extremes check the range test at its limits.
        int expect;
    } cases[] = {{12, 12}, {13, -1}, {-1, -1}, {-2, -1}, {0x7FFFFFFF, -1}, {int32_t(0x80000000u), -1}};
    for (const Case& c : cases) {
        MemBlock b = BlockOf(c.stored);
        MemBlockReader r(b);
        // Starts at 5, so a result of -1 must come from the import and not from the initial state.
        ec_DistUnits u(5);
        EXPECT_TRUE(u.Import(r, 5.51, nullptr));
        EXPECT_EQ(u.Int(), c.expect) << c.stored;
    }
    for (int32_t stored : {9, -7}) {
        MemBlock b = BlockOf(stored);
        MemBlockReader r(b);
        ec_Cage9 g(3);
        // A value outside 0 to 8 still counts as a successful import; only the stored number is
        // replaced.
        EXPECT_TRUE(g.Import(r, 5.51, nullptr));
        EXPECT_EQ(g.m_value, -1);
    }
    MemBlock b = BlockOf(8);
    MemBlockReader r(b);
    // Starts unset, so the 8, the highest valid value, can only come from the block.
    ec_Cage9 g;
    EXPECT_TRUE(g.Import(r, 5.51, nullptr));
    EXPECT_EQ(g.m_value, 8);
}
