// The helper's session over a real pipe (the stand-in's, or Windows' under wine) with the test as
// the installer: the greeting and its checks, requests carried out in the sandbox and refused
// outside the roots, the peers it ends without greeting, the end when the installer closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "installer/AdminClient.h"
#include "installer/AdminService.h"
#include "installer/tests/InstallerTestSupport.h"
#include "platform/windows/WinWide.h"

#if !defined(_WIN32)
#include <unistd.h>

#include "standins/win32/Win32Process.h"
#endif

namespace {

// Both constants live at file level, and the string is defined first because kName points into its
// buffer. All the tests here use this one name, so a server left open by one test would stand in
// the way of the next.
const std::string g_pipeName = TestPipeName("6B29FC40-CA47-1067-B31D-");
const char* const kName = g_pipeName.c_str();

// Makes the installer's end of the pipe: byte mode and a single instance.
// FILE_FLAG_FIRST_PIPE_INSTANCE makes the call fail when a pipe of this name already exists, so a
// test closes its server before it makes another. Gives INVALID_HANDLE_VALUE on failure; the
// caller closes the handle.
HANDLE MakeServer()
{
    WinWideText wide((std::string("\\\\.\\pipe\\") + kName).c_str());
    return CreateNamedPipeW(wide.Units(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 0, 0,
                            nullptr);
}

// True only when every byte was written and the close succeeded too, since buffered bytes may not
// reach the file before fclose.
bool WriteText(const char* path, const std::string& text)
{
    std::FILE* f = SysIO::OpenFile(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands left of the && so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

// A missing file and an empty one both give "". Comparing the result with a text that is not empty
// therefore also checks that the file exists.
std::string ReadText(const char* path)
{
    std::string out;
    std::FILE* f = SysIO::OpenFile(path, "rb");
    if (!f) return out;
    char buf[256];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

class AdminServiceTest : public InstallerFixtureTest {
protected:
    // One root and one payload folder: copies are to read below C:\Pay and write below
    // C:\Prot\plugins. The removable list is left as constructed.
    AdminRoots Roots() const
    {
        AdminRoots r;
        r.roots = {"C:\\Prot\\plugins"};
        r.payload = "C:\\Pay";
        return r;
    }
};

}  // namespace

TEST_F(AdminServiceTest, ServesTheInstallerThatStartedIt)
{
    ASSERT_TRUE(SysIO::MakeDir("C:\\Pay") && SysIO::MakeDir("C:\\Windows"));
    ASSERT_TRUE(WriteText("C:\\Pay\\k.dlo", "payload") && WriteText("C:\\Windows\\keep", "keep"));
    HANDLE server = MakeServer();
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // The helper runs as a thread of this process, so one id serves for both sides: as the
    // server's process for RunAdminSession and as the launched process for CheckAdminGreeting.
    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    AdminFileExecutor files;
    bool greeted = false;
    // The session blocks while it waits for requests, so it needs a thread of its own. The thread
    // writes greeted, and the test reads it only after the join.
    std::thread helper([&] { greeted = RunAdminSession(kName, me, Roots(), files, 0); });
    // The result is not looked at: if the helper has opened the pipe already, the call returns
    // FALSE with ERROR_PIPE_CONNECTED, and the connection is just as good.
    ConnectNamedPipe(server, nullptr);
    ASSERT_TRUE(CheckAdminGreeting(server, me));

    HandlePipeEnd end(server);
    // C:\Prot lies above the root, yet making it is allowed: the way down to a root can be built
    // one folder at a time.
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_MakeDir, "C:\\Prot", nullptr));
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_MakeDir, "C:\\Prot\\plugins", nullptr));
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_MakeDir, "C:\\Prot\\plugins", nullptr));  // already there
    EXPECT_FALSE(SendAdminRequest(end, AdminCommand_MakeDir, "C:\\Prot\\a\\b", nullptr));    // no parents made
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_CopyFile, "C:\\Pay\\k.dlo", "C:\\Prot\\plugins\\k.dlo"));
    EXPECT_EQ(ReadText("C:\\Prot\\plugins\\k.dlo"), "payload");
    // "newer" is shorter than "payload" (5 bytes against 7), so a copy that wrote over the old
    // bytes without truncating would leave "newerad" and be noticed below.
    ASSERT_TRUE(WriteText("C:\\Pay\\k.dlo", "newer"));
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_CopyFile, "C:\\Pay\\k.dlo", "C:\\Prot\\plugins\\k.dlo"));
    EXPECT_EQ(ReadText("C:\\Prot\\plugins\\k.dlo"), "newer");  // overwritten
    EXPECT_FALSE(SendAdminRequest(end, AdminCommand_DeleteFile, "C:\\Windows\\keep", nullptr));
    // As text this path begins with the root, but its two ".." lead back to C:\Windows\keep. A
    // plain comparison of the beginning would let it through.
    EXPECT_FALSE(SendAdminRequest(end, AdminCommand_DeleteFile, "C:\\Prot\\plugins\\..\\..\\Windows\\keep", nullptr));
    EXPECT_FALSE(
        SendAdminRequest(end, AdminCommand_CopyFile, "C:\\Windows\\keep", "C:\\Prot\\plugins\\keep"));  // not payload
    // The answers alone do not prove that nothing happened, so the file is read back and the
    // refused copy's target looked for.
    EXPECT_EQ(ReadText("C:\\Windows\\keep"), "keep");
    EXPECT_FALSE(SysIO::IsFile("C:\\Prot\\plugins\\keep"));
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_DeleteFile, "C:\\Prot\\plugins\\k.dlo", nullptr));
    EXPECT_FALSE(SysIO::IsFile("C:\\Prot\\plugins\\k.dlo"));
    // k.dlo is deleted and "keep" never arrived, so a folder with files in it cannot be the reason
    // for this refusal.
    EXPECT_FALSE(SendAdminRequest(end, AdminCommand_RemoveDir, "C:\\Prot\\plugins", nullptr));  // a root stays

    // The installer closes its end: the helper ends at its next read.
    CloseHandle(server);
    // The join has to follow the close. The other way round it would wait for a helper that is
    // itself waiting for a request.
    helper.join();
    EXPECT_TRUE(greeted);
}

TEST_F(AdminServiceTest, OtherPeersGetNoGreeting)
{
    AdminFileExecutor files;
    // A name that is not a GUID's text ends the helper before it opens anything.
    EXPECT_FALSE(RunAdminSession("..\\x", 1, Roots(), files, 0));
    // The name is well formed this time, but no server has been made yet. Both calls return
    // without a peer, so they can run on the test's own thread.
    EXPECT_FALSE(RunAdminSession(kName, 1, Roots(), files, 0));  // no pipe

    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    {
        // The pipe's server is not the process the helper was told of.
        HANDLE server = MakeServer();
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
        // Starts as true so that the false expected below must come from the session's result.
        bool greeted = true;
        // The helper is told me + 1 while the pipe's server is process me, so it ends without
        // writing a greeting.
        std::thread helper([&] { greeted = RunAdminSession(kName, me + 1, Roots(), files, 0); });
        ConnectNamedPipe(server, nullptr);
        EXPECT_FALSE(CheckAdminGreeting(server, me));
        // Here the join comes before the close: the helper has to end by itself, with the server's
        // handle still open.
        helper.join();
        EXPECT_FALSE(greeted);
        CloseHandle(server);
    }
    {
        // A greeting from a process other than the one launched.
        HANDLE server = MakeServer();
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
        // This helper is told the right process and does greet; the refusal is the installer's,
        // which expects process me + 1.
        std::thread helper([&] { RunAdminSession(kName, me, Roots(), files, 0); });
        ConnectNamedPipe(server, nullptr);
        EXPECT_FALSE(CheckAdminGreeting(server, me + 1));
        // Having found nothing wrong, the helper waits for requests, so the handle is closed first
        // to end it and the join comes after.
        CloseHandle(server);
        helper.join();
    }
}

TEST_F(AdminServiceTest, RootsAreTheSearchesDestinations)
{
    AdminRoots roots;
    ASSERT_TRUE(AdminRootsFromSearches(roots));
    EXPECT_EQ(roots.payload, "C:\\Setup");
    // The fixture's 3ds Max 2018: its plug-in folder is a root, the host's own folder is not.
    const std::string plugins = "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins";
    EXPECT_NE(std::find(roots.roots.begin(), roots.roots.end(), plugins), roots.roots.end());
    // A copy has to satisfy two conditions: its source lies below the payload folder and its
    // target below a root.
    EXPECT_TRUE(AdminRequestAllowed(roots, AdminCommand_CopyFile, "C:\\Setup\\x", (plugins + "\\k.dlo").c_str()));
    // The plug-in folder is a root but not among the removable ones, so files in it may change
    // while the folder itself stays.
    EXPECT_FALSE(AdminRequestAllowed(roots, AdminCommand_RemoveDir, plugins.c_str(), nullptr));
    EXPECT_FALSE(AdminRequestAllowed(roots, AdminCommand_DeleteFile,
                                     "C:\\Program Files\\Autodesk\\3ds Max 2018\\3dsmax.exe", nullptr));
    EXPECT_FALSE(AdminRequestAllowed(roots, AdminCommand_DeleteFile, "C:\\Windows\\keep", nullptr));
    // A folder the installer removes whole before copying may go itself.
    ASSERT_FALSE(roots.removable.empty());
    for (const std::string& whole : roots.removable)
        EXPECT_TRUE(AdminRequestAllowed(roots, AdminCommand_RemoveDir, whole.c_str(), nullptr)) << whole;
    // Compares each pair once: three roots would give (0,1), (0,2) and (1,2). No root may be
    // listed twice.
    for (std::size_t i = 0; i < roots.roots.size(); ++i)
        for (std::size_t k = i + 1; k < roots.roots.size(); ++k) EXPECT_NE(roots.roots[i], roots.roots[k]);
    for (const std::string& root : roots.roots) EXPECT_TRUE(AdminPathIsPlain(root.c_str())) << root;
}

#if !defined(_WIN32)
// Pins the bytes of the protocol, so a change to the greeting, to the order of a request's blocks
// or to how paths are encoded shows up here.
TEST_F(AdminServiceTest, TheTranscriptShowsTheWireBytes)
{
    std::string lines;
    // Set before the pipe is made so that the greeting is recorded from its first byte.
    win32_standin::SetPipeTranscript(&lines);
    HANDLE server = MakeServer();
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    AdminFileExecutor files;
    std::thread helper([&] { RunAdminSession(kName, me, Roots(), files, 0); });
    ConnectNamedPipe(server, nullptr);
    ASSERT_TRUE(CheckAdminGreeting(server, me));
    HandlePipeEnd end(server);
    // A copy without a target is still sent, with an empty second path, and gets a refusal as its
    // answer. The session goes on, as the next request shows.
    EXPECT_FALSE(SendAdminRequest(end, AdminCommand_CopyFile, "C:\\a", nullptr));
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_MakeDir, "C:\\Prot", nullptr));
    CloseHandle(server);
    helper.join();
    // The recorder holds a pointer to a local string, so it is taken away before the string ends,
    // and after the join, when the helper can no longer write.
    win32_standin::SetPipeTranscript(nullptr);
    char pid[64];
    // The process id goes over the wire with its lowest byte first: an id of 0x1234 gives " 34 12
    // 00 00".
    std::snprintf(pid, sizeof pid, " %02X %02X %02X %02X", me & 0xFF, (me >> 8) & 0xFF, (me >> 16) & 0xFF, me >> 24);
    // Each block is two writes: its length, then its payload.
    const std::string expected = std::string("C 04 00 00 00 00 00 00 00\nC") + pid +
                                 "\n"
                                 "S 04 00 00 00 00 00 00 00\nS 02 00 00 00\n"
                                 "S 0A 00 00 00 00 00 00 00\nS 43 00 3A 00 5C 00 61 00 00 00\n"
                                 "S 02 00 00 00 00 00 00 00\nS 00 00\n"
                                 "C 01 00 00 00 00 00 00 00\nC 00\n"
                                 "S 04 00 00 00 00 00 00 00\nS 00 00 00 00\n"
                                 "S 10 00 00 00 00 00 00 00\nS 43 00 3A 00 5C 00 50 00 72 00 6F 00 74 00 00 00\n"
                                 "C 01 00 00 00 00 00 00 00\nC 01\n";
    // C lines are the helper's writes, S lines the installer's. Paths travel as 16-bit units with
    // their terminator: "C:\a" is (4 + 1) * 2 = 10 bytes, length 0A, and "C:\Prot" (7 + 1) * 2 =
    // 16, length 10. Only the copy sends a second path; the folder request goes straight from its
    // path to the answer.
    EXPECT_EQ(lines, expected);
}
#endif

TEST_F(AdminServiceTest, HelperModeComesBeforeTheLog)
{
    // The log gets known content first, so that a run which opened it for writing would be
    // noticed.
    ASSERT_TRUE(WriteText(kTestLog, "earlier run\n"));
    // The arguments are the program, the mode, the pipe's name and the installer's process id as
    // text. This name fails the check on names.
    const char* helper[] = {"kaldo_setup.exe", "-admin_service", "..\\x", "42"};
    // HelperDone says only that the helper's mode was taken and has ended. A session that never
    // began gives it too, here and in the next call.
    EXPECT_EQ(SetupEntry(4, helper), AdminEntry_HelperDone);
    const char* none[] = {"kaldo_setup.exe", "-admin_service", kName, "42"};  // no such pipe
    EXPECT_EQ(SetupEntry(4, none), AdminEntry_HelperDone);
    EXPECT_EQ(ReadText(kTestLog), "earlier run\n");  // no truncation, no banner
    const char* plain[] = {"kaldo_setup.exe"};
    // Without the mode argument the same entry takes the installer's own way, so the two results
    // above do come from the argument.
    EXPECT_EQ(SetupEntry(1, plain), AdminEntry_NoWindow);
}

#if !defined(_WIN32)
TEST_F(AdminServiceTest, AHelperReachesNothingThroughALinkBelowItsRoot)
{
    ASSERT_TRUE(SysIO::MakeDir("C:\\Pay") && SysIO::MakeDir("C:\\Windows") && SysIO::MakeDir("C:\\Prot") &&
                SysIO::MakeDir("C:\\Prot\\plugins") && SysIO::MakeDir("C:\\Prot\\plugins\\real"));
    ASSERT_TRUE(WriteText("C:\\Pay\\k.dlo", "payload") && WriteText("C:\\Windows\\keep", "keep"));
    // A junction inside the root that leads to C:\Windows.
    char windows[4096], link[4096];
    // symlink is a call of the host system and knows nothing of the sandbox's drive letters, so
    // both paths are mapped to real ones first.
    ASSERT_TRUE(win32_standin::MapPath("C:\\Windows", windows, sizeof windows));
    ASSERT_TRUE(win32_standin::MapPath("C:\\Prot\\plugins\\j", link, sizeof link));
    ASSERT_EQ(symlink(windows, link), 0);
    const AdminRoots roots = Roots();
    // This executor is handed the roots, and its Execute refuses linked targets by itself, without
    // a session in front of it. roots is declared first and so outlives it.
    AdminFileExecutor files(&roots);
    struct Case {
        e_AdminCommand command;
        const char* path;
        const char* second;
    };
    // The rows cover each command, the link itself as the folder to remove, and a path through the
    // link in other letter case.
    const Case refused[] = {
        {AdminCommand_DeleteFile, "C:\\Prot\\plugins\\j\\keep", nullptr},
        {AdminCommand_CopyFile, "C:\\Pay\\k.dlo", "C:\\Prot\\plugins\\j\\keep"},
        {AdminCommand_MakeDir, "C:\\Prot\\plugins\\j\\new", nullptr},
        {AdminCommand_RemoveDir, "C:\\Prot\\plugins\\j", nullptr},
        {AdminCommand_DeleteFile, "C:\\Prot\\plugins\\J\\KEEP", nullptr},
    };
    for (const Case& c : refused) {
        // The target is the second path where there is one, since a copy's first path is its
        // source: the second row checks C:\Prot\plugins\j\keep, not C:\Pay\k.dlo.
        EXPECT_FALSE(AdminTargetUnlinked(roots, c.second ? c.second : c.path)) << c.path;
        EXPECT_FALSE(files.Execute(c.command, c.path, c.second)) << c.path;
    }
    // A copy that had followed the link would have left "payload" here.
    EXPECT_EQ(ReadText("C:\\Windows\\keep"), "keep");
    EXPECT_FALSE(SysIO::IsDir("C:\\Windows\\new"));
    // Plain folders below the root, and the levels above it, pass.
    EXPECT_TRUE(files.Execute(AdminCommand_CopyFile, "C:\\Pay\\k.dlo", "C:\\Prot\\plugins\\real\\k.dlo"));
    EXPECT_TRUE(files.Execute(AdminCommand_MakeDir, "C:\\Prot\\plugins\\real\\sub", nullptr));
    EXPECT_TRUE(AdminTargetUnlinked(roots, "C:\\Prot"));
    // This path is below no root and passes all the same: the function looks for links only, and
    // whether a path is permitted is decided by AdminRequestAllowed.
    EXPECT_TRUE(AdminTargetUnlinked(roots, "C:\\Other\\x"));
    // unlink takes away the link and leaves the folder it leads to, so no link stays behind in the
    // sandbox.
    unlink(link);
}

TEST_F(AdminServiceTest, TheHelperAdjustsNoPrivilegeOpensForIdentificationAndHandsNoRefusalOn)
{
    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    // A refusal inside the helper is a plain failure: it installs no handler, so no second
    // helper is asked for.
    const WinRefusalHandler before = SetRefusalHandler(nullptr);
    const std::string plugins = "C:\\Program Files\\Autodesk\\3ds Max 2018\\plugins";
    // The folder may be there already, in which case MakeDir may fail, so either outcome will do.
    ASSERT_TRUE(SysIO::MakeDir(plugins.c_str()) || SysIO::IsDir(plugins.c_str()));
    // Only the path ending in \k is refused; its neighbour \m shows below that the session
    // outlives the refusal.
    win32_standin::RefusePathFor(win32_standin::RefuseMakeDir, (plugins + "\\k").c_str());
    HANDLE server = MakeServer();
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    bool greeted = false;
    // RunAdminService is the whole helper and is passed no roots, which is why the requests use
    // the plug-in folder of the fixture's 3ds Max.
    std::thread helper([&] { greeted = RunAdminService(kName, me); });
    ConnectNamedPipe(server, nullptr);
    ASSERT_TRUE(CheckAdminGreeting(server, me));
    HandlePipeEnd end(server);
    EXPECT_FALSE(SendAdminRequest(end, AdminCommand_MakeDir, (plugins + "\\k").c_str(), nullptr));
    EXPECT_TRUE(SendAdminRequest(end, AdminCommand_MakeDir, (plugins + "\\m").c_str(), nullptr));
    CloseHandle(server);
    helper.join();
    EXPECT_TRUE(greeted);
    // One call does two things: it puts the earlier handler back and returns the current one,
    // which is null if the helper set none.
    EXPECT_EQ(SetRefusalHandler(before), nullptr);
    EXPECT_EQ(win32_standin::ElevationPrompts(), 0);
    const win32_standin::SecurityRecord& sec = win32_standin::Security();
    EXPECT_EQ(sec.tokenOpens, 0);
    EXPECT_EQ(sec.adjustments, 0);
    // The session opens the pipe once, and that open names its security quality of service.
    EXPECT_EQ(sec.pipeOpensWithQos, 1);
    EXPECT_EQ(sec.pipeOpensWithoutQos, 0);
    SysIO::DelDir((plugins + "\\m").c_str());
}

TEST_F(AdminServiceTest, APrivilegeChangeIsPutBackAtTheEnd)
{
    DynamicArray<const char*> names;
    for (const char* n : {"SeTakeOwnershipPrivilege", "SeDebugPrivilege", "SeCreateSymbolicLinkPrivilege",
                          "SeBackupPrivilege", "SeRestorePrivilege"})
        names.Add(n);
    {
        // The word "class" is needed because the Windows headers also have an enumerator called
        // TokenPrivileges, which would hide the class name.
        const class TokenPrivileges change(names);
        EXPECT_TRUE(change.Changed());
        EXPECT_EQ(win32_standin::Security().tokenOpens, 1);
        // Each of the five names is looked up, but all of them are changed in one adjustment.
        EXPECT_EQ(win32_standin::Security().privilegeLookups, 5);
        EXPECT_EQ(win32_standin::Security().adjustments, 1);
    }
    // The second adjustment is the destructor's, which is why the object lives in a block of its
    // own.
    EXPECT_EQ(win32_standin::Security().adjustments, 2);
}

TEST_F(AdminServiceTest, AServerRunningAnotherProgramGetsNoGreeting)
{
    const std::uint32_t me = std::uint32_t(GetCurrentProcessId());
    // The process id will match this time; only the answer about which program that process runs
    // is different, and that alone must end the helper.
    win32_standin::SetProcessImageAnswer("C:\\Users\\me\\Downloads\\other.exe");
    HANDLE server = MakeServer();
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    AdminFileExecutor files;
    bool greeted = true;
    std::thread helper([&] { greeted = RunAdminSession(kName, me, Roots(), files, 0); });
    ConnectNamedPipe(server, nullptr);
    EXPECT_FALSE(CheckAdminGreeting(server, me));
    helper.join();
    EXPECT_FALSE(greeted);
    CloseHandle(server);
    // The answer would otherwise hold for later tests in the same process.
    win32_standin::SetProcessImageAnswer(nullptr);
}
#endif
