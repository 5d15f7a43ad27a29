/*
 * Fills a class list with AddGxClasses and expects CheckCellClasses to find no problem, then
 * checks at least 150 classes against the registered table and compares three base short keys.
 */
#include "core/gx/GxClasses.h"
#include "testing/cells/RegisteredClassTable.h"

#include <gtest/gtest.h>

TEST(GxClasses, AreRegisteredAsTheLightWavePluginRegistersThem)
{
    CellClassList list;
    AddGxClasses(list);
    const char* problem = nullptr;
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
    // Without a backend the window factory makes nothing.
    EXPECT_GE(CheckRegisteredClassesAgainstTable(), 150);
    EXPECT_EQ(UiBox::BaseShortKeyStat(), HCell::kShortKey);
    EXPECT_EQ(WndGx::BaseShortKeyStat(), GCell::kShortKey);
    EXPECT_EQ(ec_UiBoxVisibility::BaseShortKeyStat(), Cell::kShortKey);
}
