// The "UCS off" and "UCS auto" commands in the headless Modeler: the mode in the saved tree, the
// one information message, and the snap panel open or closed as it was, showing the new mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/classic/panelSnapOptions.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {
using Log = std::vector<std::string>;

struct UcsCase {
    LwActivateFunc activate;
    int mode;
    const char* text;
};
const UcsCase kCases[] = {
    {&Activate_q_UCSoff, 0, "UCS off"},
    {&Activate_q_UCSauto, 1, "UCS auto"},
};

class UcsCommand : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        m_host.MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
    }
    void TearDown() override
    {
        if (m_host.ClassicPanelCount() > 0) showSNAPpanel(true);
        LwModuleTest::TearDown();
    }
    // The mode stored in memory and on disk.
    void Store(int mode)
    {
        *UcsModeTag()->IntDirt() = mode;
        ASSERT_EQ(SaveOptions(options, g_opt), 1);
    }
    // The mode the files hold: memory spoilt first, then the files read.
    int Saved()
    {
        *UcsModeTag()->IntDirt() = 2;
        EXPECT_TRUE(LoadOptions(options, g_opt));
        return UcsModeTag()->Int();
    }
    LwHost m_host;
};
}  // namespace

TEST_F(UcsCommand, EachModeIsSavedWithOneMessage)
{
    for (const UcsCase& c : kCases)
        for (int before : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.text) + " over " + std::to_string(before));
            Store(before);
            const std::size_t shown = m_host.Messages().size();
            LwToolRun run(m_host);
            EXPECT_EQ(run.Command(c.activate), 0);
            EXPECT_FALSE(run.IsActive());
            EXPECT_EQ(UcsModeTag()->Int(), c.mode);
            EXPECT_EQ(Saved(), c.mode);
            ASSERT_EQ(m_host.Messages().size(), shown + 1);
            const LwHost::Message& m = m_host.Messages().back();
            EXPECT_EQ(m.kind, LwHost::Info);
            EXPECT_EQ(m.text, c.text);
            EXPECT_EQ(m.text2, "");
        }
}

TEST_F(UcsCommand, TheSnapPanelKeepsItsStateAndShowsTheNewMode)
{
    for (const UcsCase& c : kCases) {
        SCOPED_TRACE(c.text);
        Store(2);
        // Closed: opened and closed once each.
        m_host.classicPanelLog.clear();
        LwToolRun run(m_host);
        ASSERT_EQ(run.Command(c.activate), 0);
        EXPECT_EQ(m_host.classicPanelLog, (Log{"create \"Snap Panel\"", "open 192", "close", "destroy"}));
        EXPECT_EQ(m_host.ClassicPanelCount(), 0);

        // Open: rebuilt, its "UCS" choice on the new mode.
        Store(2);
        showSNAPpanel(true);
        ASSERT_EQ(m_host.ClassicPanelCount(), 1);
        EXPECT_EQ(LwHost::ClassicControl(m_host.ClassicPanel(), 0)->value, 2);
        m_host.classicPanelLog.clear();
        ASSERT_EQ(run.Command(c.activate), 0);
        EXPECT_EQ(m_host.classicPanelLog, (Log{"close", "destroy", "create \"Snap Panel\"", "open 192"}));
        ASSERT_EQ(m_host.ClassicPanelCount(), 1);
        EXPECT_EQ(LwHost::ClassicControl(m_host.ClassicPanel(), 0)->value, c.mode);
        showSNAPpanel(true);
    }
}

TEST_F(UcsCommand, WrongVersionAndNoPanelService)
{
    Store(2);
    LwToolRun run(m_host);
    for (const UcsCase& c : kCases) EXPECT_EQ(run.Command(c.activate, 4), 1);
    EXPECT_EQ(UcsModeTag()->Int(), 2);
    EXPECT_TRUE(m_host.Messages().empty());

    // Without "LWPanelServices" the panel stays away; the mode is still saved and shown.
    m_host.Withdraw("LWPanelServices");
    ASSERT_EQ(run.Command(&Activate_q_UCSauto), 0);
    EXPECT_EQ(m_host.ClassicPanelCount(), 0);
    EXPECT_TRUE(m_host.classicPanelLog.empty());
    EXPECT_EQ(Saved(), 1);
    ASSERT_EQ(m_host.Messages().size(), 1u);
}
