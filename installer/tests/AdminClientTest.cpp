// The installer's side over the stand-in: a refused file step goes to the helper, started once
// per run; a declined start fails that step and every later one without a second start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "installer/AdminClient.h"
#include "installer/AdminService.h"
#include "installer/tests/InstallerTestSupport.h"
#include "platform/windows/WinWide.h"

namespace {

// Drives the installer's side of the file steps over a named pipe whose helper is a thread of this
// process, so a test can look at what was asked. A refused SysIO call reaches AdminRefusal, the
// client gets its pipe end from StartHelper, and RunAdminSession passes the requests to a
// RecordingExecutor that touches no files. The starter takes no arguments, so it finds the
// fixture's HelperRun through g_run, which SetUp sets before a step can be refused.
const std::string g_pipeName = TestPipeName("0F0E0D0C-0B0A-0908-0706-");
const char* const kName = g_pipeName.c_str();

struct Call {
    e_AdminCommand command;
    std::string path, second;
};

class RecordingExecutor : public AdminExecutor {
public:
    bool Execute(e_AdminCommand command, const char* path, const char* second) override
    {
        // A std::string cannot be built from null, so a request with one path is stored with an
        // empty second.
        calls.push_back({command, path, second ? second : ""});
        return true;
    }
    std::vector<Call> calls;
};

// The helper of one run: a thread serving the pipe the starter made.
struct HelperRun {
    HANDLE server = INVALID_HANDLE_VALUE;
    // TearDown must join this before the fixture is destroyed: destroying a joinable std::thread
    // ends the program.
    std::thread thread;
    RecordingExecutor executor;
    // The client gets a raw pointer to this, so it has to stay alive as long as steps may be
    // handed over.
    std::unique_ptr<HandlePipeEnd> end;
    int starts = 0;
    bool decline = false;
};
HelperRun* g_run = nullptr;

AdminPipeEnd* StartHelper()
{
    HelperRun& run = *g_run;
    // Counted before the decline, so a declined attempt shows up as a start too.
    ++run.starts;
    if (run.decline) return nullptr;
    WinWideText wide((std::string("\\\\.\\pipe\\") + kName).c_str());
    // The pipe has to exist before the thread starts, because the helper opens it by name.
    run.server = CreateNamedPipeW(wide.Units(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 0,
                                  0, nullptr);
    if (run.server == INVALID_HANDLE_VALUE) return nullptr;
    AdminRoots roots;
    roots.roots = {"C:\\Prot\\plugins"};
    roots.payload = "C:\\Setup";
    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    // The roots are copied, as the thread outlives this call; run is held by reference, which the
    // join in TearDown allows.
    run.thread = std::thread([&run, roots, me] { RunAdminSession(kName, me, roots, run.executor, 0); });
    // The result is ignored: a helper that connected before this call makes it return FALSE,
    // though the pipe is connected.
    ConnectNamedPipe(run.server, nullptr);
    if (!CheckAdminGreeting(run.server, me)) return nullptr;
    run.end = std::make_unique<HandlePipeEnd>(run.server);
    return run.end.get();
}

class AdminClientTest : public InstallerFixtureTest {
protected:
    void SetUp() override
    {
        InstallerFixtureTest::SetUp();
        g_run = &run;
        SetAdminStarter(&StartHelper);
        previous = SetRefusalHandler(&AdminRefusal);
    }
    void TearDown() override
    {
        SetRefusalHandler(previous);
        SetAdminStarter(nullptr);
        // The installer's end closes at exit: the helper ends at its next read.
        if (run.server != INVALID_HANDLE_VALUE) CloseHandle(run.server);
        // Joining before the handle is closed would hang, with the helper still waiting in its
        // read.
        if (run.thread.joinable()) run.thread.join();
        g_run = nullptr;
        InstallerFixtureTest::TearDown();
    }
    HelperRun run;
    WinRefusalHandler previous = nullptr;
};

}  // namespace

#if !defined(_WIN32)
TEST_F(AdminClientTest, RefusedStepsGoToOneHelper)
{
    ASSERT_TRUE(SysIO::MakeDir("C:\\Prot") && SysIO::MakeDir("C:\\Prot\\plugins"));
    win32_standin::RefusePath("C:\\Prot\\plugins\\k");
    win32_standin::RefusePath("C:\\Prot\\plugins\\old.dlo");
    // The recording helper makes nothing, so the folder check after the handed-over step fails.
    EXPECT_FALSE(SysIO::MakeDir("C:\\Prot\\plugins\\k"));
    EXPECT_TRUE(SysIO::DelFile("C:\\Prot\\plugins\\old.dlo"));
    EXPECT_TRUE(SysIO::MakeDir("C:\\Prot\\plugins\\free"));  // not refused: done here
    EXPECT_TRUE(SysIO::DelDir("C:\\Prot\\plugins\\k"));
    EXPECT_EQ(run.starts, 1);
    // Three of the four steps were refused; the folder "free" must leave no record.
    ASSERT_EQ(run.executor.calls.size(), 3u);
    EXPECT_EQ(run.executor.calls[0].command, AdminCommand_MakeDir);
    EXPECT_EQ(run.executor.calls[0].path, "C:\\Prot\\plugins\\k");
    EXPECT_EQ(run.executor.calls[1].command, AdminCommand_DeleteFile);
    EXPECT_EQ(run.executor.calls[2].command, AdminCommand_RemoveDir);
}

TEST_F(AdminClientTest, ADeclinedStartFailsEveryLaterStepWithoutAnotherStart)
{
    run.decline = true;
    ASSERT_TRUE(SysIO::MakeDir("C:\\Prot"));
    win32_standin::RefusePath("C:\\Prot\\a");
    win32_standin::RefusePath("C:\\Prot\\b");
    EXPECT_FALSE(SysIO::MakeDir("C:\\Prot\\a"));
    EXPECT_FALSE(SysIO::MakeDir("C:\\Prot\\b"));
    // Asked directly, without a refused call first, the request still meets the remembered
    // failure.
    EXPECT_FALSE(AdminMakeDir("C:\\Prot\\b"));
    EXPECT_EQ(run.starts, 1);
    EXPECT_FALSE(SysIO::IsDir("C:\\Prot\\a"));
}
#endif
