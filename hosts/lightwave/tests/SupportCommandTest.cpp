// The support command: its version, the page it opens through the launcher, and what it leaves
// of the host's global function; in the module through lwhost's command run as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/foundation/SysIO.h"
#include "hosts/lightwave/KALDOSupport.h"
#include "hosts/lightwave/tests/LwModuleFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"

namespace {

void* Sentinel(const char*, int) { return nullptr; }

std::vector<std::string> g_launched;
bool g_launchAnswer = true;
bool RecordLaunch(const char* url)
{
    g_launched.push_back(url ? url : "");
    return g_launchAnswer;
}

class SupportCommandTest : public LwModuleTest {
protected:
    void SetUp() override
    {
        LwModuleTest::SetUp();
        g_launched.clear();
        m_previous = Web::SetLauncher(&RecordLaunch);
        SetGlobalFunc(&Sentinel);
    }
    void TearDown() override
    {
        Web::SetLauncher(m_previous);
        LwModuleTest::TearDown();
    }
    Web::Launcher m_previous = nullptr;
};

}  // namespace

TEST_F(SupportCommandTest, OtherVersionsOpenNothing)
{
    for (int version : {0, 2, 4, 5, 6})
        EXPECT_EQ(LwOpenSupportPage(version, &LwHost::Global, "https://support.example/kaldo"), 1) << version;
    EXPECT_EQ(Activate_q_KALDOSupport(4, &LwHost::Global, nullptr, nullptr), 1);
    EXPECT_TRUE(g_launched.empty());
    EXPECT_EQ(CurrentGlobalFunc(), &Sentinel);
}

// Version 3: the launcher once with the address, 0 whether or not the page opened, the global
// function not stored.
TEST_F(SupportCommandTest, VersionThreeOpensTheAddressOnce)
{
    for (bool opens : {true, false}) {
        g_launched.clear();
        g_launchAnswer = opens;
        EXPECT_EQ(LwOpenSupportPage(3, &LwHost::Global, "https://support.example/kaldo"), 0) << opens;
        EXPECT_EQ(g_launched, std::vector<std::string>{"https://support.example/kaldo"}) << opens;
        EXPECT_EQ(CurrentGlobalFunc(), &Sentinel) << opens;
    }
    g_launchAnswer = true;
}

TEST_F(SupportCommandTest, AnEmptyAddressOpensNothing)
{
    EXPECT_EQ(LwOpenSupportPage(3, &LwHost::Global, ""), 0);
    EXPECT_EQ(LwOpenSupportPage(3, &LwHost::Global, nullptr), 0);
    EXPECT_TRUE(g_launched.empty());
    EXPECT_EQ(CurrentGlobalFunc(), &Sentinel);
}

// The activation opens the build's setting: once when it is set, never when it is empty.
TEST_F(SupportCommandTest, TheActivationOpensTheSetting)
{
    EXPECT_EQ(Activate_q_KALDOSupport(3, &LwHost::Global, nullptr, nullptr), 0);
    const std::string setting = LwSupportAddress();
    if (setting.empty()) EXPECT_TRUE(g_launched.empty());
    else EXPECT_EQ(g_launched, std::vector<std::string>{setting});
    EXPECT_EQ(CurrentGlobalFunc(), &Sentinel);
}

// Without the module-wide objects the command does nothing.
TEST(SupportCommand, WithoutTheModuleNothingOpens)
{
    g_launched.clear();
    const Web::Launcher previous = Web::SetLauncher(&RecordLaunch);
    ASSERT_FALSE(LwModuleReady());
    EXPECT_EQ(LwOpenSupportPage(3, &LwHost::Global, "https://support.example/kaldo"), 1);
    Web::SetLauncher(previous);
    EXPECT_TRUE(g_launched.empty());
}

// In the module, run as a command by the host: answer 0 (its setting is empty here), no Modeler
// command, no message.
TEST(SupportCommand, InTheModule)
{
    TempHome home;
    LwHost::SetHome(home.Dir().c_str());
    LwHost host;
    std::string error;
    ASSERT_TRUE(host.Load(KALDO_LW_MODULE, error)) << error;
    void* value = host.Startup();
    {
        LwToolRun run(host);
        EXPECT_EQ(run.Command("MENU_KALDO5_KALDOSupport"), 0);
        EXPECT_TRUE(host.commands.empty());
        EXPECT_TRUE(host.Messages().empty());
    }
    host.Shutdown(value);
    host.Unload();
}
