// The helper's launch between two processes, over the stand-in and under wine: this test program
// started again by "runas" as the helper (AdminHelperChild), one prompt a run, the declined and
// silent helpers, the wrong greetings, the end at exit, and (over the stand-in, which can refuse a
// step) an install into a protected 3ds Max folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/cell/args/Arg.h"
#include "core/cell/args/Arguments.h"
#include "installer/AdminClient.h"
#include "installer/AdminService.h"
#include "installer/tests/InstallerTestSupport.h"
#include "platform/windows/WinWide.h"

#if !defined(_WIN32)
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include "standins/win32/Win32Process.h"

extern char** environ;
#endif

namespace {

// The helper's arguments: this process's command line without the test runner's options.
std::unique_ptr<Arguments> HelperArguments()
{
#if defined(_WIN32)
    return std::make_unique<Arguments>(0, GetCommandLineW(), nullptr);
#else
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> words;
    std::string word;
    while (std::getline(in, word, '\0'))
        if (word.compare(0, 2, "--") != 0) words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return std::make_unique<Arguments>(int(argv.size()), argv.data(), nullptr);
#endif
}

// A helper that never ends by itself: its temporary HOME goes first, as it is killed.
[[noreturn]] void Linger()
{
    if (const char* home = std::getenv("HOME")) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}

HANDLE OpenPipe(const char* name)
{
    WinWideText wide((std::string("\\\\.\\pipe\\") + name).c_str());
    return CreateFileW(wide.Units(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

// Run only as the helper the launch tests start: as kaldo_setup's entry does (over the
// fixture's drive and registry), or as one of the hostile helpers.
TEST(AdminHelperChild, Serve)
{
    const char* mode = std::getenv("KALDO_ADMIN_CHILD");
    if (!mode) GTEST_SKIP() << "the helper of the launch tests";
#if !defined(_WIN32)
    // The stand-in's registry is this process's: the fixture's again, over the installer's sandbox.
    ASSERT_TRUE(win32_standin::Elevated());
    ASSERT_TRUE(win32_standin::SetSandbox(std::getenv("KALDO_WIN32_SANDBOX")));
    std::vector<SetupRegistryValue> values;
    ASSERT_TRUE(ParseSetupRegistry(SetupRegistryText(), values) && LoadSetupRegistry(values));
#endif
    SetInstallerProgramPath("C:\\Setup\\kaldo_setup.exe");
    const std::unique_ptr<Arguments> args = HelperArguments();
    const AdminServiceArg* admin = args->Find<AdminServiceArg>();
    ASSERT_NE(admin, nullptr);
    const std::string mine = mode;
    if (mine == "serve") {
        EXPECT_EQ(SetupEntry(*args), AdminEntry_HelperDone);
        return;
    }
    if (mine == "exit") return;
    if (mine == "never") Linger();
    HANDLE pipe = OpenPipe(admin->m_pipe_name.Text());
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    if (mine == "wrongpid") {
        HandlePipeEnd end(pipe);
        WriteAdminGreeting(end, std::uint32_t(GetCurrentProcessId()) + 1);
    }
    Linger();  // "silent": connected, no greeting
}

namespace {

bool Gone(DWORD pid)
{
#if defined(_WIN32)
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return true;
    const bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    CloseHandle(h);
    return ended;
#else
    char stat[64];
    std::snprintf(stat, sizeof stat, "/proc/%u/stat", unsigned(pid));
    std::ifstream in(stat);
    std::string line;
    if (!std::getline(in, line)) return true;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
#endif
}

bool EndsWithin(DWORD pid, int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        if (Gone(pid)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Gone(pid);
}

class AdminLaunchTest : public InstallerFixtureTest {
protected:
    void SetUp() override
    {
        InstallerFixtureTest::SetUp();
        SetAdminStarter(nullptr);
        previous = SetRefusalHandler(&AdminRefusal);
        Script("serve");
        ASSERT_TRUE(SysIO::MakeDir("C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins") ||
                    SysIO::IsDir("C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins"));
    }
    void TearDown() override
    {
        EndAdminService();
        SetAdminConnectWait(0);
        SetRefusalHandler(previous);
#if defined(_WIN32)
        SetEnvironmentVariableA("KALDO_ADMIN_CHILD", nullptr);
        SetEnvironmentVariableA("GTEST_FILTER", nullptr);
#endif
        InstallerFixtureTest::TearDown();
    }
    // What the launch starts: this test program as the helper in `mode`. Under wine "runas" asks
    // nothing, and the program is the test's own (whose folder is no payload: the helper takes
    // the fixture's).
    void Script(const char* mode, bool accept = true, int promptMs = 0)
    {
#if defined(_WIN32)
        (void)accept;
        (void)promptMs;
        SetEnvironmentVariableA("KALDO_ADMIN_CHILD", mode);
        SetEnvironmentVariableA("GTEST_FILTER", "AdminHelperChild.Serve");
        wchar_t self[MAX_PATH + 1] = {};
        const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
        DynamicString<char> path;
        ASSERT_TRUE(n > 0 && n <= MAX_PATH && WinUtf8Of(self, path));
        SetInstallerProgramPath(path.Text());
#else
        win32_standin::ElevationScript s;
        s.accept = accept;
        s.promptMs = promptMs;
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        s.program = n > 0 ? std::string(self, std::size_t(n)) : "";
        s.leadingArgs = {"--gtest_filter=AdminHelperChild.Serve"};
        s.env = {std::string("KALDO_ADMIN_CHILD=") + mode};
        win32_standin::ScriptElevation(s);
#endif
    }
    // A file step refused for lack of rights: over the stand-in the refused call, under wine the
    // request the refusal handler makes.
    static bool RefusedMakeDir(const std::string& path)
    {
#if defined(_WIN32)
        return AdminMakeDir(path.c_str());
#else
        win32_standin::RefusePathFor(win32_standin::RefuseMakeDir, path.c_str());
        return SysIO::MakeDir(path.c_str());
#endif
    }
    WinRefusalHandler previous = nullptr;
};

const char* const kPlugins = "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins";

std::string In(const char* name) { return std::string(kPlugins) + "\\" + name; }

}  // namespace

TEST_F(AdminLaunchTest, OnePromptStartsTheHelperThatServesTheRestOfTheRun)
{
    EXPECT_TRUE(RefusedMakeDir(In("a")));
    const DWORD pid = AdminHelperProcessId();
    EXPECT_TRUE(RefusedMakeDir(In("b")));
    EXPECT_FALSE(RefusedMakeDir("C:\\Windows\\x"));  // outside every root: answered 0
    EXPECT_TRUE(SysIO::IsDir(In("a").c_str()) && SysIO::IsDir(In("b").c_str()));
    EXPECT_FALSE(SysIO::IsDir("C:\\Windows\\x"));
    EXPECT_EQ(AdminHelperProcessId(), pid);  // the same helper
    ASSERT_NE(pid, 0u);
    EXPECT_TRUE(AdminPipeNameValid(AdminPipeName()));
#if !defined(_WIN32)
    EXPECT_EQ(win32_standin::ElevationPrompts(), 1);

    // The launch as the system got it.
    const win32_standin::ShellExRecord& shell = win32_standin::LastShellEx();
    EXPECT_EQ(shell.calls, 1);
    EXPECT_EQ(shell.mask, 0x4540u);
    EXPECT_EQ(shell.verb, "runas");
    EXPECT_TRUE(shell.ownerNull);
    EXPECT_EQ(shell.file, "C:\\Setup\\kaldo_setup.exe");
    EXPECT_EQ(shell.parameters,
              std::string("-admin_service ") + AdminPipeName() + " " + std::to_string(unsigned(GetCurrentProcessId())));
    EXPECT_EQ(shell.directory, "<null>");
    EXPECT_EQ(shell.show, SW_HIDE);
    // The pipe: Administrators only, the first instance, local clients only.
    const win32_standin::SecurityRecord& sec = win32_standin::Security();
    EXPECT_EQ(sec.subAuthorities, (std::vector<DWORD>{32, 544}));
    EXPECT_EQ(std::vector<int>(sec.authority, sec.authority + 6), (std::vector<int>{0, 0, 0, 0, 0, 5}));
    ASSERT_EQ(sec.entries.size(), 1u);
    EXPECT_EQ(sec.entries[0].grfAccessPermissions, GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(sec.entries[0].grfAccessMode, SET_ACCESS);
    EXPECT_EQ(sec.entries[0].grfInheritance, NO_INHERITANCE);
    EXPECT_EQ(sec.entries[0].Trustee.TrusteeForm, TRUSTEE_IS_SID);
    EXPECT_EQ(sec.entries[0].Trustee.TrusteeType, TRUSTEE_IS_WELL_KNOWN_GROUP);
    EXPECT_TRUE(sec.lastPipeHadDacl);
    EXPECT_EQ(sec.sidsMade, sec.sidsFreed);
    EXPECT_EQ(sec.lastPipeCreateMode, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE);
    EXPECT_EQ(sec.lastPipeCreateType, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS);
#endif

    // At exit the helper ends at its next read, and its pipe is gone.
    const std::string name = AdminPipeName();
    WinWideText wide(("\\\\.\\pipe\\" + name).c_str());
    EndAdminService();
    EXPECT_TRUE(EndsWithin(pid, 5000));
    EXPECT_FALSE(WaitNamedPipeW(wide.Units(), 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(AdminLaunchTest, AStartThatFailsFailsEveryLaterStepWithoutAnotherPrompt)
{
    struct Case {
        const char* what;
        const char* mode;
        bool accept;
        int promptMs;
    };
    const Case cases[] = {
#if !defined(_WIN32)  // wine asks nothing
        {"declined", "serve", false, 0},
        {"declined slowly", "serve", false, 300},
#endif
        {"never connects", "never", true, 0},
        {"ends before connecting", "exit", true, 0},
        {"connects without a greeting", "silent", true, 0},
        {"greets with another pid", "wrongpid", true, 0},
    };
    SetAdminConnectWait(1500);
    for (const Case& c : cases) {
#if !defined(_WIN32)
        win32_standin::ResetProcessState();
#endif
        Script(c.mode, c.accept, c.promptMs);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(RefusedMakeDir(In("a"))) << c.what;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(ms, 4000) << c.what;
        // A helper still running was terminated.
        if (c.accept && std::string(c.mode) != "exit") {
            EXPECT_FALSE(AdminHelperHeld()) << c.what;
        }
        EXPECT_FALSE(RefusedMakeDir(In("b"))) << c.what;
        EXPECT_FALSE(SysIO::IsDir(In("a").c_str()) || SysIO::IsDir(In("b").c_str())) << c.what;
#if !defined(_WIN32)
        EXPECT_EQ(win32_standin::ElevationPrompts(), 1) << c.what;
#endif
        EndAdminService();
    }
}

TEST_F(AdminLaunchTest, AHelperKilledWhileServingFailsTheNextStepAtOnce)
{
    EXPECT_TRUE(RefusedMakeDir(In("a")));
    const DWORD pid = AdminHelperProcessId();
    ASSERT_NE(pid, 0u);
#if defined(_WIN32)
    HANDLE helper = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(TerminateProcess(helper, 1));
    CloseHandle(helper);
#else
    ASSERT_EQ(kill(pid_t(pid), SIGKILL), 0);
#endif
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RefusedMakeDir(In("b")));
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count(),
              2000);
    EXPECT_FALSE(SysIO::IsDir(In("b").c_str()));
}

#if defined(KALDO_SETUP_PROGRAM)
// kaldo_setup itself as the helper, told of this process, which owns the pipe but runs another
// program: it opens the pipe, finds the server's program is not its own, and ends without a
// greeting (exit code 0).
TEST_F(AdminLaunchTest, KaldoSetupGreetsNoServerRunningAnotherProgram)
{
    const std::string name = TestPipeName("7C1D2E3F-4A5B-4C6D-8E9F-");
    WinWideText wide(("\\\\.\\pipe\\" + name).c_str());
    HANDLE pipe = CreateNamedPipeW(
        wide.Units(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const std::string me = std::to_string(unsigned(GetCurrentProcessId()));
#if defined(_WIN32)
    // The build's path, as wine shows it.
    std::string program = KALDO_SETUP_PROGRAM;
    if (!program.empty() && program[0] == '/') program = "Z:" + program;
    for (char& c : program)
        if (c == '/') c = '\\';
    WinWideText file(program.c_str());
    WinWideText line(("\"" + program + "\" -admin_service " + name + " " + me).c_str());
    std::vector<wchar_t> command(line.Units(), line.Units() + std::wcslen(line.Units()) + 1);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    ASSERT_TRUE(
        CreateProcessW(file.Units(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    CloseHandle(started.hThread);
    HANDLE helper = started.hProcess;
#else
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(std::string("KALDO_WIN32_SANDBOX=") + win32_standin::Sandbox());
    env.push_back("KALDO_WIN32_ELEVATED=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The program as it lies beside its payload (a link into the sandbox, so that it finds its folder).
    char linked[4096];
    ASSERT_TRUE(SysIO::MakeDir("C:\\Setup\\helper") || SysIO::IsDir("C:\\Setup\\helper"));
    ASSERT_TRUE(win32_standin::MapPath("C:\\Setup\\helper\\kaldo_setup.exe", linked, sizeof linked));
    unlink(linked);
    ASSERT_EQ(symlink(KALDO_SETUP_PROGRAM, linked), 0);
    std::string program = linked, flag = "-admin_service", pipeName = name, pid = me;
    char* argv[] = {program.data(), flag.data(), pipeName.data(), pid.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    HANDLE helper = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, DWORD(child));
    ASSERT_NE(helper, nullptr);
#endif
    // It connects (before it ends)...
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED ov = {};
    ov.hEvent = event;
    bool connected = ConnectNamedPipe(pipe, &ov) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (!connected && GetLastError() == ERROR_IO_PENDING) {
        HANDLE both[2] = {event, helper};
        DWORD n = 0;
        connected =
            WaitForMultipleObjects(2, both, FALSE, 20000) == WAIT_OBJECT_0 && GetOverlappedResult(pipe, &ov, &n, FALSE);
    }
    EXPECT_TRUE(connected);
    if (!connected) {
        DWORD n = 0;
        CancelIo(pipe);
        GetOverlappedResult(pipe, &ov, &n, TRUE);
    }
    // ...and sends no greeting.
    HelperPipeEnd end(pipe, helper, 20000);
    std::uint32_t greeting = 0;
    EXPECT_FALSE(ReadAdminGreeting(end, greeting));
    EXPECT_EQ(WaitForSingleObject(helper, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    EXPECT_TRUE(GetExitCodeProcess(helper, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(helper);
    CloseHandle(event);
    CloseHandle(pipe);
#if !defined(_WIN32)
    unlink(linked);
#endif
}
#endif

TEST_F(AdminLaunchTest, AProgramPathOfMaxPathUnitsIsNotLaunched)
{
    const std::string longPath = "C:\\" + std::string(252, 'p') + "\\k.exe";  // 260 units
    SetInstallerProgramPath(longPath.c_str());
    EXPECT_FALSE(RefusedMakeDir(In("a")));
    EXPECT_FALSE(AdminHelperHeld());
#if !defined(_WIN32)
    EXPECT_EQ(win32_standin::LastShellEx().calls, 0);
#endif
    SetInstallerProgramPath("C:\\Setup\\kaldo_setup.exe");
}

#if !defined(_WIN32)
namespace {

// The 3ds Max 2018 batch alone set to install after the three searches; its index.
int OnlyMax2018(Installer& installer)
{
    const SearchStop never = [] { return false; };
    installer.SearchLightWave(never);
    installer.SearchMax(never);
    installer.SearchCinema4D(never);
    int found = -1;
    Container<InstallBatch>& batches = installer.Batches();
    for (int i = 0; i < batches.Count(); ++i) {
        const bool max = std::string(batches[i]->m_name.Text()) == "Autodesk 3ds Max 2018";
        if (max && found < 0) found = i;
        batches[i]->m_filesMode = found >= 0 ? InstallMode_Install : InstallMode_Skip;
    }
    return found;
}

std::vector<std::string> InstallReport(Installer& installer, std::vector<std::string>* errors)
{
    InstallBatchProcessor proc(installer);
    EXPECT_TRUE(proc.Start());
    proc.WaitForEnd();
    if (errors) *errors = Lines(proc.m_errors);
    return Lines(proc.m_report);
}

}  // namespace

TEST_F(AdminLaunchTest, AnInstallIntoAProtectedMaxFolderGoesThroughOneHelper)
{
    ASSERT_GE(OnlyMax2018(*installer), 0);
    // Unprotected first: the report to match.
    SysIO::DelDirRecursive(kPlugins, nullptr);
    std::vector<std::string> errors;
    const std::vector<std::string> open = InstallReport(*installer, &errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(SysIO::IsFile(In("kaldo_max.dlo").c_str()));
    EXPECT_EQ(win32_standin::ElevationPrompts(), 0);

    // Again on a fresh fixture, the plug-in folder protected: its folder and copy are refused.
    fixture.Remove();
    ASSERT_TRUE(fixture.Make());
    SysIO::DelDirRecursive(kPlugins, nullptr);
    win32_standin::RefusePathFor(win32_standin::RefuseMakeDir, kPlugins);
    win32_standin::RefusePathFor(win32_standin::RefuseCopyTo, In("kaldo_max.dlo").c_str());
    EXPECT_EQ(InstallReport(*installer, &errors), open);
    EXPECT_TRUE(errors.empty());
    std::string bytes;
    ASSERT_TRUE(ReadSetupFile(In("kaldo_max.dlo"), bytes));
    EXPECT_EQ(bytes, "max plug-in");
    EXPECT_EQ(win32_standin::ElevationPrompts(), 1);
}

TEST_F(AdminLaunchTest, ADeclinedPromptIsTheOneErrorAndLaterBatchesStayUntouched)
{
    const int max = OnlyMax2018(*installer);
    ASSERT_GE(max, 0);
    Script("serve", false);
    SysIO::DelDirRecursive(kPlugins, nullptr);
    win32_standin::RefusePathFor(win32_standin::RefuseMakeDir, kPlugins);
    std::vector<std::string> errors;
    const std::vector<std::string> report = InstallReport(*installer, &errors);
    EXPECT_EQ(errors, std::vector<std::string>{std::string("Cannot create directory: ") + kPlugins});
    Container<InstallBatch>& batches = installer->Batches();
    for (int i = max + 1; i < batches.Count(); ++i) {
        for (int k = 0; k < batches[i]->m_transfers.Count(); ++k) {
            WinPath folder = batches[i]->m_transfers[k]->m_destination;
            batches[i]->ExpandPath(folder);
            for (const std::string& line : report) {
                EXPECT_EQ(line.find(folder.Text()), std::string::npos) << line;
            }
        }
    }
    EXPECT_EQ(win32_standin::ElevationPrompts(), 1);
}

#endif
