// The message pipe's Windows body between two ends (the stand-in's pipes, or Windows' under
// wine): a client started first, messages both ways in order, a second client kept waiting, the
// queued message going to the next client, prompt deletion, a message too long for its receiver,
// an idle pair's CPU time and its prompt wake, and two processes (this test program started again as the far end).
#include "platform/windows/Win32SysPipe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/WinApi.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "standins/win32/Win32StandIn.h"

extern char** environ;
#endif

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// A name of this process's own: pipe names are machine-wide.
std::wstring Name(const char* tag)
{
    std::wstring name = L"\\\\.\\pipe\\kaldo-syspipe-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    for (const char* p = tag; *p; ++p) name += wchar_t(*p);
    return name;
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    const auto start = Clock::now();
    while (!done()) {
        if (MsSince(start) > ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

BSysPipeData Msg(const std::string& text) { return BSysPipeData(text.data(), int(text.size())); }

std::string Text(const BSysPipeData& m) { return std::string(reinterpret_cast<const char*>(m.Data()), m.Length()); }

// The messages an end received within ms, until `count` came.
std::vector<std::string> Received(SysPipe& end, std::size_t count, int ms)
{
    std::vector<std::string> out;
    WaitFor(
        [&] {
            BSysPipeData m;
            while (end.Exclude(m)) out.push_back(Text(m));
            return out.size() >= count;
        },
        ms);
    return out;
}

// The queues' lock, for a test that must hold the pipe's thread off.
class HeldPipe : public Win32SysPipe {
public:
    using Win32SysPipe::Win32SysPipe;
    Mutex& QueueMutex() { return m_mutex; }
};

std::unique_ptr<Win32SysPipe> Started(const std::wstring& name, e_SysPipeType type, int size)
{
    auto end = std::make_unique<Win32SysPipe>(name.c_str(), type, size);
    EXPECT_TRUE(end->Start());
    return end;
}

double CpuMs()
{
#if defined(_WIN32)
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](const FILETIME& f) { return (double(f.dwHighDateTime) * 4294967296.0 + f.dwLowDateTime); };
    return (ticks(kernel) + ticks(user)) / 10000.0;
#else
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
#endif
}

}  // namespace

TEST(Win32SysPipeTest, AClientStartedFirstConnectsSoonAfterItsServerAndMessagesKeepTheirOrder)
{
    const std::wstring name = Name("first");
    auto client = Started(name, SysPipe_Client, 4096);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto created = Clock::now();
    auto server = Started(name, SysPipe_Server, 4096);
    ASSERT_TRUE(WaitFor([&] { return server->IsConnected() && client->IsConnected(); }, 3000));
    EXPECT_LT(MsSince(created), 1200);

    server->Add(Msg("one"));
    server->Add(Msg(""));
    server->Add(Msg("three"));
    client->Add(Msg("back"));
    EXPECT_EQ(Received(*client, 3, 3000), (std::vector<std::string>{"one", "", "three"}));
    EXPECT_EQ(Received(*server, 1, 3000), std::vector<std::string>{"back"});
}

TEST(Win32SysPipeTest, ASecondClientWaitsAndTheNextClientGetsWhatWasQueued)
{
    const std::wstring name = Name("second");
    auto server = std::make_unique<HeldPipe>(name.c_str(), SysPipe_Server, 4096);
    ASSERT_TRUE(server->Start());
    auto first = Started(name, SysPipe_Client, 4096);
    ASSERT_TRUE(WaitFor([&] { return server->IsConnected() && first->IsConnected(); }, 3000));
    auto second = Started(name, SysPipe_Client, 4096);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(second->IsConnected());  // the one instance is taken
    {
        // Queued while the first client goes: its write fails and the message waits.
        Lock hold(server->QueueMutex());
        server->Add(Msg("queued"));
        first.reset();
    }
    EXPECT_EQ(Received(*second, 1, 5000), std::vector<std::string>{"queued"});
    EXPECT_TRUE(server->IsConnected());
}

TEST(Win32SysPipeTest, DeletingAnEndReturnsPromptly)
{
    {
        // A server waits on its event for a client.
        auto server = Started(Name("alone"), SysPipe_Server, 256);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        server.reset();
        EXPECT_LT(MsSince(start), 100);
    }
    {
        // A client without a server rests between its tries.
        auto client = Started(Name("nobody"), SysPipe_Client, 256);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = Clock::now();
        client.reset();
        EXPECT_LT(MsSince(start), 1100);
    }
}

TEST(Win32SysPipeTest, AMessageLongerThanTheReceiversBufferBreaksItsConnectionAndIsNeverDelivered)
{
    const std::wstring name = Name("long");
    auto server = Started(name, SysPipe_Server, 64);
    auto client = Started(name, SysPipe_Client, 4096);
    ASSERT_TRUE(WaitFor([&] { return server->IsConnected() && client->IsConnected(); }, 3000));
    client->Add(Msg(std::string(100, 'x')));
    std::vector<std::string> got;
    // The pair connects again; then a short message goes through.
    const bool through = WaitFor(
        [&] {
            if (client->IsConnected()) client->Add(Msg("short"));
            BSysPipeData m;
            while (server->Exclude(m)) got.push_back(Text(m));
            return !got.empty() && got.back() == "short";
        },
        8000);
    EXPECT_TRUE(through);
    for (const std::string& m : got) EXPECT_EQ(m, "short");
}

TEST(Win32SysPipeTest, AnIdleConnectedPairWaitsInsteadOfPolling)
{
    const std::wstring name = Name("idle");
    auto server = Started(name, SysPipe_Server, 4096);
    auto client = Started(name, SysPipe_Client, 4096);
    ASSERT_TRUE(WaitFor([&] { return server->IsConnected() && client->IsConnected(); }, 3000));
    const double before = CpuMs();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(CpuMs() - before, 50.0);
    EXPECT_TRUE(server->IsConnected() && client->IsConnected());
    // A message queued to the resting pair wakes it: it comes well within the idle wait.
    const auto start = Clock::now();
    client->Add(Msg("wake"));
    BSysPipeData m;
    ASSERT_TRUE(WaitFor([&] { return server->Exclude(m); }, 3000));
    EXPECT_EQ(Text(m), "wake");
    EXPECT_LT(MsSince(start), 300);
}

// Run only as the far end of the two-process test: a client that answers each message with
// "echo:" and the message, until "bye".
TEST(Win32SysPipeChild, Echo)
{
    const char* tag = std::getenv("KALDO_SYSPIPE_CHILD");
    if (!tag) GTEST_SKIP() << "the far end of the two-process test";
#if !defined(_WIN32)
    // The stand-in's pipe names belong to a sandbox: the first process's.
    ASSERT_TRUE(win32_standin::SetSandbox(std::getenv("KALDO_WIN32_SANDBOX")));
#endif
    std::wstring name;
    for (const char* p = tag; *p; ++p) name += wchar_t(*p);
    auto client = Started(name, SysPipe_Client, 4096);
    const auto start = Clock::now();
    bool bye = false;
    while (!bye && MsSince(start) < 20000) {
        BSysPipeData m;
        if (!client->Exclude(m)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        bye = Text(m) == "bye";
        if (!bye) client->Add(Msg("echo:" + Text(m)));
    }
    EXPECT_TRUE(bye);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the last answers go out
}

TEST(Win32SysPipeTest, TwoProcessesTalkOverThePipe)
{
    const std::wstring name = Name("procs");
    std::string tag;
    for (wchar_t c : name) tag += char(c);
    auto server = Started(name, SysPipe_Server, 4096);
#if defined(_WIN32)
    SetEnvironmentVariableA("KALDO_SYSPIPE_CHILD", tag.c_str());
    SetEnvironmentVariableA("GTEST_FILTER", "Win32SysPipeChild.Echo");
    wchar_t self[MAX_PATH + 1] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH + 1), 0u);
    std::wstring command = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    const BOOL started =
        CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableA("KALDO_SYSPIPE_CHILD", nullptr);
    SetEnvironmentVariableA("GTEST_FILTER", nullptr);
    ASSERT_TRUE(started);
#else
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back("KALDO_SYSPIPE_CHILD=" + tag);
    env.push_back(std::string("KALDO_WIN32_SANDBOX=") + win32_standin::Sandbox());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=Win32SysPipeChild.Echo";
    char* argv[] = {self, filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
#endif
    ASSERT_TRUE(WaitFor([&] { return server->IsConnected(); }, 10000));
    server->Add(Msg("a"));
    server->Add(Msg(std::string(3000, 'b')));
    EXPECT_EQ(Received(*server, 2, 10000), (std::vector<std::string>{"echo:a", "echo:" + std::string(3000, 'b')}));
    server->Add(Msg("bye"));
#if defined(_WIN32)
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
#else
    int status = 1;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
}

TEST(Win32SysPipeTest, TheFactoryMakesAStartedWindowsPipe)
{
    const std::wstring name = Name("factory");
    std::unique_ptr<SysPipe> server(SysPipe::CreateNew(name.c_str(), SysPipe_Server, 1024));
    std::unique_ptr<SysPipe> client(SysPipe::CreateNew(name.c_str(), SysPipe_Client, 1024));
#if defined(_WIN32)
    ASSERT_TRUE(server && client);
    ASSERT_TRUE(WaitFor([&] { return server->IsConnected() && client->IsConnected(); }, 3000));
    client->Add(Msg("made"));
    EXPECT_EQ(Received(*server, 1, 3000), std::vector<std::string>{"made"});
#else
    EXPECT_EQ(server, nullptr);  // no message pipe but Windows'
    EXPECT_EQ(client, nullptr);
#endif
}
