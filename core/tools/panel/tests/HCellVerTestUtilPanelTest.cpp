/*
 * Tests a utility's one-button panel twice: as an unbound description whose button carries only a
 * path, and as a live panel whose button targets its utility and runs the cell test when pressed.
 * The fixture swaps process-wide settings (panel hook, sample folder, log path, program starter)
 * and puts them back afterwards. The outcome of the press is read from the messages the test SysIO
 * collects. A second test takes the panel module away and expects the utility to have no panel.
 */
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/tools/HCellVerTestUtil.h"
#include "core/tools/UtilPanelOps.h"
#include "core/tools/panel/ToolPanels.h"
#include "testing/host/TestSysIO.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reports success without starting anything, so a caller that checks the result carries on as if
// the program had started.
bool NoStart(const char*, const char* const*) { return true; }

// The test panel factory and the tool panels installed; the sample folder and the log in a
// temporary HOME, the program start a no-op.
class HCellVerTestUtilPanel : public ::testing::Test {
protected:
    // Members initialise in the order they are declared, so m_home already exists when its path is
    // used here, and the panel factory is in place before the tool panels are installed.
    HCellVerTestUtilPanel()
        : m_installed(InstallToolPanels()),
          m_prevFolder(HCellVerTestUtil::SetSampleFolder(Path<char>((m_home / "samples").c_str()))),
          m_prevLog(g_log_path),
          m_prevStarter(SysIO::SetProgramStarter(&NoStart))
    {
        g_log_path = Path<char>((m_home / "test.log").c_str());
        TheTestSysIO().Reset();
    }
    ~HCellVerTestUtilPanel() override
    {
        // This body runs before the members are destroyed, so the folder and the log path no
        // longer point into m_home when it goes.
        SysIO::SetProgramStarter(m_prevStarter);
        g_log_path = m_prevLog;
        HCellVerTestUtil::SetSampleFolder(m_prevFolder);
        RestoreToolPanels(m_installed);
        TheTestSysIO().Reset();
    }

    TempHome m_home;
    TestPanelFactoryGuard m_factory;
    InstalledToolPanels m_installed;
    Path<char> m_prevFolder;
    Path<char> m_prevLog;
    SysIO::ProgramStarter m_prevStarter;
};

TEST_F(HCellVerTestUtilPanel, TheDescriptionIsOneButtonOnTheUtilityThatRunsTheTest)
{
    ASSERT_TRUE(m_installed.installed);
    ObjPanel* desc = HCellVerTestUtil_GetNumPanel();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->RootCount(), 0);
    const std::vector<PanelRow> tmpl = PanelRows(*desc);
    ASSERT_EQ(tmpl.size(), 1u);
    EXPECT_STREQ(tmpl[0].control->Label().Text(), "Test now!");
    EXPECT_STREQ(tmpl[0].control->Path().m_text.Text(), "HCellVerTestUtil(f3731c44d43fbc12)");

    HCellVerTestUtil u;
    ObjPanel* live = u.PanelM();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->OwnerP(), &u);
    ASSERT_EQ(live->RootCount(), 1);
    EXPECT_EQ(live->RootAt(0)->m_cell.Obj(), &u);
    // The button, then the hidden data of what no row shows ("SetSuggest", under hidden tags).
    const std::vector<PanelRow> rows = PanelRows(*live);
    ASSERT_GE(rows.size(), 1u);
    TestBtnControl* button = dynamic_cast<TestBtnControl*>(rows[0].control);
    ASSERT_NE(button, nullptr);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_NE(dynamic_cast<PanHiddenDataControl*>(rows[i].control), nullptr);
    EXPECT_STREQ(button->Label().Text(), "Test now!");
    EXPECT_EQ(button->TargetP(), &u);
    ASSERT_NE(button->Script().Count(), 0);

    // The press sends the message: the test runs and tells its outcome.
    EXPECT_TRUE(button->Press());
    ASSERT_EQ(TheTestSysIO().messages.Count(), 1);
    EXPECT_STREQ(TheTestSysIO().messages[0]->text.Text(), "All cell successfully loaded!");
}

TEST_F(HCellVerTestUtilPanel, WithoutThePanelModuleThePanelStaysUnbound)
{
    RestoreToolPanels(m_installed);
    // The destructor restores from this member again, so the record just used is replaced by a
    // fresh one.
    m_installed = InstalledToolPanels();
    EXPECT_EQ(UtilPanelOps(), nullptr);
    HCellVerTestUtil u;
    EXPECT_EQ(u.PanelM(), nullptr);
    EXPECT_NE(u.PanCell(), nullptr);
}

}  // namespace
