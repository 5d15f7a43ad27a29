// The start-up and frame loop: the frame pacing over an injected clock, the close flag, the
// entry's branches without a window and the log it begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cell/args/Arg.h"
#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/gx/GxBackend.h"
#include "installer/AdminService.h"
#include "installer/InstallerApp.h"
#include "installer/tests/InstallerPageSupport.h"
#include "testing/setup/SetupFixture.h"

namespace {

long long s_now = 0;
int s_work = 0;
std::vector<int> s_sleeps;

long long FakeClock() { return s_now; }
void FakeSleep(int ms)
{
    s_sleeps.push_back(ms);
    s_now += ms;
}

// A gate cell whose frame takes s_work ms and closes the window after its third frame.
class BusyCell : public GCell {
public:
    BusyCell() : GCell(HddGateKey("busy.kaldo")) {}
    void Frame() override
    {
        s_now += s_work;
        if (++frames == 3)
            if (WndGx* w = WndGx::WndM()) w->SetNeedClose(true);
    }
    int frames = 0;
};

class FrameLoopTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        s_now = 1000;
        s_sleeps.clear();
        App::SetFrameTiming(&FakeClock, &FakeSleep);
        busy = new BusyCell();
    }
    void TearDown() override
    {
        App::SetFrameTiming(nullptr, nullptr);
        PageTest::TearDown();
    }
    BusyCell* busy = nullptr;
};

}  // namespace

TEST(FramePacing, TheRestOfTheBudgetInWholeMilliseconds)
{
    const struct {
        long long elapsed;
        int sleep;
    } cases[] = {{0, 16}, {10, 6}, {16, 0}, {17, 0}, {20, 0}, {-1, 17}, {-983, 999}, {-984, 1000}, {-5000, 1000}};
    for (const auto& c : cases) EXPECT_EQ(App::FrameSleepMs(c.elapsed), c.sleep) << c.elapsed;
}

TEST_F(FrameLoopTest, TenMillisecondsOfWorkSleepSixAndTwentySleepNone)
{
    s_work = 10;
    App::MainLoop(*window);
    EXPECT_EQ(busy->frames, 3);
    EXPECT_EQ(s_sleeps, (std::vector<int>{6, 6, 6}));
    // The Installer framed alongside: its welcome page is built.
    EXPECT_NE(dynamic_cast<InstallPanel0_Welcome*>(installer->Page()), nullptr);

    window->SetNeedClose(false);
    busy->frames = 0;
    s_sleeps.clear();
    s_work = 20;
    App::MainLoop(*window);
    EXPECT_EQ(busy->frames, 3);
    EXPECT_TRUE(s_sleeps.empty());
}

TEST_F(FrameLoopTest, AClosedWindowRunsNoFrame)
{
    window->SetNeedClose(true);
    App::MainLoop(*window);
    EXPECT_EQ(busy->frames, 0);
    EXPECT_EQ(installer->ChildCount(), 0);
}

namespace {

int s_inits = 0;
bool CountInit()
{
    ++s_inits;
    return true;
}
// A backend that starts but makes no window.
const s_GxBackend kNoWindow = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CountInit, nullptr};

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = SetGxBackend(&kNoWindow);
        s_inits = 0;
    }
    void TearDown() override
    {
        SetGxBackend(m_previous);
        g_log_path.SetString("/dev/null");
    }
    static int Run(std::vector<const char*> argv)
    {
        argv.insert(argv.begin(), "kaldo_setup");
        return RunInstaller(new Arguments(int(argv.size()), argv.data(), nullptr));
    }

private:
    const s_GxBackend* m_previous = nullptr;
};

}  // namespace

// One test: both runs write the user's one log file, which parallel test processes would share.
TEST_F(EntryTest, TheHelperKeepsTheLogAndTheInstallerWithoutAWindowStartsItAnew)
{
    Path<char> log;
    ASSERT_TRUE(SysIO::PathToUsersOstrafenLogFile(log, true));
    ASSERT_TRUE(WriteSetupFile(log.Text(), "kept\n"));
    EXPECT_EQ(Run({"-admin_service", "..\\x", "42"}), 0);
    EXPECT_EQ(Run({"-admin_service", "0F0E0D0C-0B0A-0908-0706-050403020100", "1"}), 0);
    EXPECT_EQ(s_inits, 0);
    // The helper keeps no log: the installer's stays as it was.
    std::string text;
    ASSERT_TRUE(ReadSetupFile(log.Text(), text));
    EXPECT_EQ(text, "kept\n");

    // Without a window: no installer, exit 0, and the log begun anew.
    ASSERT_TRUE(WriteSetupFile(log.Text(), "the previous run\n"));
    EXPECT_EQ(Run({}), 0);
    EXPECT_EQ(s_inits, 1);
    EXPECT_EQ(GCell::s_gcelltable.Count(), 0);
    ASSERT_TRUE(ReadSetupFile(log.Text(), text));
    // "[YYYY-MM-DD HH:MM:SS] " then the version line, alone: the previous run's lines are gone. The
    // system services are the test host's when it made them first (the program's say "KALDO",
    // which the end-to-end run checks).
    const std::string line = std::string("] KALDO version: 5.51 (") + sys.ObjDefer()->PlatfFullName() + ")\n";
    ASSERT_EQ(text.size(), 20u + line.size()) << text;
    EXPECT_EQ(text[0], '[');
    EXPECT_EQ(text.substr(20), line);
}

TEST(SetupDecision, OnlyAWellFormedHelperLineReachesTheHelper)
{
    Cell::StartCellTable();
    RegisterAllCells();
    const struct {
        std::vector<const char*> argv;
        e_SetupDecision decision;
    } cases[] = {
        {{"kaldo_setup"}, SetupDecision_Installer},
        {{"kaldo_setup", "-debug"}, SetupDecision_Installer},
        {{"kaldo_setup", "-admin_service", "0F0E0D0C-0B0A-0908-0706-050403020100", "1234"}, SetupDecision_Helper},
        {{"kaldo_setup", "-admin_service", "0F0E0D0C-0B0A-0908-0706-050403020100", "0"}, SetupDecision_Refused},
        {{"kaldo_setup", "-admin_service", "..\\x", "42"}, SetupDecision_Refused},
        {{"kaldo_setup", "-admin_service", "0F0E0D0C-0B0A-0908-0706-05040302010", "42"}, SetupDecision_Refused},
    };
    for (const auto& c : cases) {
        const Arguments args(int(c.argv.size()), const_cast<const char**>(c.argv.data()), nullptr);
        const AdminServiceArg* helper = nullptr;
        EXPECT_EQ(DecideSetupEntry(args, &helper), c.decision) << c.argv.size() << " " << c.argv.back();
        EXPECT_EQ(helper != nullptr, c.decision == SetupDecision_Helper);
    }
    Cell::EmptyCellTable();
}
