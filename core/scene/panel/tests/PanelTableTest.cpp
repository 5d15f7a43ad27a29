/*
 * Drives a panel table through Choice's hook and checks the order of frame and row calls. The row
 * functions and the frame append to one shared log, so a single string compare shows what ran, in
 * which order and how often. The fixture installs the table before each test and removes it
 * afterwards.
 */
#include "core/gx/panel/ObjPanel.h"
#include "core/scene/Choice.h"
#include "core/scene/panel/PanelTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_log;

void RowsA(ObjPanel&) { g_log += "rows A|"; }
void RowsB(ObjPanel&) { g_log += "rows B|"; }
void Before(ObjPanel&, unsigned long long key) { g_log += "before " + std::to_string(key) + "|"; }
void After(ObjPanel&, unsigned long long key) { g_log += "after " + std::to_string(key) + "|"; }

const s_PanelDesc kDescs[] = {{11, &RowsA}, {22, &RowsB}};

PanelTable* g_table = nullptr;
ObjPanel* Hook(unsigned long long key) { return g_table ? PanelTableNumPanel(*g_table, key) : nullptr; }

class PanelTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        ASSERT_TRUE(InstallPanelTable(g_table, kDescs, 2, &Hook));
    }
    void TearDown() override
    {
        // The frame is shared by all tables, so one left installed would reach the next test.
        PanelTable::SetFrame(nullptr);
        RestorePanelTable(g_table, nullptr, &Hook);
    }
};

TEST_F(PanelTableTest, WithoutAFrameATemplateHoldsItsRowsOnly)
{
    ObjPanel* a = Choice::GetNumPanel(11);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(g_log, "rows A|");
}

TEST_F(PanelTableTest, TheFrameRunsAroundTheRowsOncePerTemplateWithItsKey)
{
    const s_PanelFrame frame{&Before, &After};
    EXPECT_EQ(PanelTable::SetFrame(&frame), nullptr);
    ObjPanel* b = Choice::GetNumPanel(22);
    // The second call gets the stored template, so the log below shows one run for 22, and none
    // for 33, which has no description.
    EXPECT_EQ(Choice::GetNumPanel(22), b);
    EXPECT_EQ(Choice::GetNumPanel(33), nullptr);
    EXPECT_EQ(g_log, "before 22|rows B|after 22|");
    EXPECT_EQ(PanelTable::SetFrame(nullptr), &frame);
}

TEST_F(PanelTableTest, EitherSideOfTheFrameMayBeMissing)
{
    const s_PanelFrame onlyAfter{nullptr, &After};
    PanelTable::SetFrame(&onlyAfter);
    Choice::GetNumPanel(11);
    const s_PanelFrame onlyBefore{&Before, nullptr};
    PanelTable::SetFrame(&onlyBefore);
    Choice::GetNumPanel(22);
    EXPECT_EQ(g_log, "rows A|after 11|before 22|rows B|");
}

}  // namespace
