/*
 * Checks the units setting as a cell with two tags: their order and defaults, the formatting that
 * reads them, the reset, and creation by key. The tests reach the tags by index, so they depend on
 * "System" being 0 and "Digits" 1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/foundation_cells/UnitsData.h"

namespace {

TEST(UnitsDataTest, KeysAndTags)
{
    UnitsData u;
    EXPECT_STREQ(u.FullKey(), "UnitsData");
    EXPECT_EQ(u.ShortKey(), 0x767938AFA0BBFE71ull);
    EXPECT_EQ(u.BaseShortKey(), HCell::kShortKey);
    EXPECT_EQ(UnitsData::BaseShortKeyStat(), HCell::kShortKey);
    EXPECT_EQ(ec_DistUnits().ShortKey(), 0xCCD5CEAC61E22790ull);
    EXPECT_EQ(ec_DistUnits().Count(), 13);
    EXPECT_EQ(ec_DistUnits().Int(), -1);  // as the registry makes it

    ASSERT_EQ(u.TagCount(), 2);
    EXPECT_EQ(u.FindTag("System"), 0);
    EXPECT_EQ(u.FindTag("Digits"), 1);
    EXPECT_EQ(u.System(), 0);
    EXPECT_EQ(u.Digits(), 2);
    u.AllocTags();  // complete already: nothing added
    EXPECT_EQ(u.TagCount(), 2);

    std::unique_ptr<HCell> made(UnitsData::Create());
    EXPECT_EQ(made->TagCount(), 2);
}

TEST(UnitsDataTest, DefaultsAndFormatting)
{
    UnitsData u;
    DynamicString<char> s;
    u.PrintfDist(s, 1234.5);
    // 1234.5 becomes 1.2345 km under the automatic metric system, cut to 1.23.
    EXPECT_STREQ(s.Text(), "1.23[km]");  // two decimals by default

    *dynamic_cast<IntCell*>(u.TagValueAt(1)->Value())->IntM() = -1;
    dynamic_cast<ec_DistUnits*>(u.TagValueAt(0)->Value())->IntM() = DistUnits_AutoImperial;
    u.PrintfVolume(s, 1.0);
    // With digits set to -1 the decimals are no longer fixed: this result has three and the area
    // below two, both with five significant digits.
    EXPECT_STREQ(s.Text(), "35.315[ft3]");
    u.PrintfArea(s, 12.5);
    EXPECT_STREQ(s.Text(), "134.55[ft2]");
    EXPECT_EQ(u.System(), 1);  // formatting never changes the setting

    // Clears the dirty flags first, so that the flags seen after DefaultTags() must have been set
    // by it.
    u.Refresh();
    EXPECT_FALSE(u.TagValueAt(0)->IsDirty());
    u.DefaultTags();
    EXPECT_EQ(u.System(), 0);
    EXPECT_EQ(u.Digits(), 2);
    EXPECT_TRUE(u.TagValueAt(0)->IsDirty());
    EXPECT_TRUE(u.TagValueAt(1)->IsDirty());
}

TEST(UnitsDataTest, RegisteredWithTheFrameworkCells)
{
    std::unique_ptr<Cell> c(Cell::CreateByKey(UnitsData::kShortKey));
    // The cast proves that the factory registered under this key makes a UnitsData, which the
    // static_cast below relies on.
    ASSERT_NE(dynamic_cast<UnitsData*>(c.get()), nullptr);
    EXPECT_EQ(static_cast<UnitsData*>(c.get())->System(), UnitsData::kSystemDefault);
    std::unique_ptr<Cell> e(Cell::CreateByKey(0xCCD5CEAC61E22790ull));
    ASSERT_NE(dynamic_cast<ec_DistUnits*>(e.get()), nullptr);
}

}  // namespace
