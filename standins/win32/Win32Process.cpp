/*
 * Provides Windows events, waits, processes, security calls and GUIDs on Linux. An event is an
 * eventfd and a process a pidfd, so a single poll can wait for either, and for the socket of a
 * pending pipe operation as well. Handles are pointers to small records told apart by their first
 * field, and closing one tries each kind in turn. The launch and security calls mostly note what
 * they were asked in shared records, while scripted answers decide how a prompt, the clock or an
 * image query turns out. That state is guarded by one non-recursive mutex, so it is released
 * before sleeping or calling anything that locks it again.
 */
#include "standins/win32/Win32Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32Pipes.h"
#include "standins/win32/Win32StandIn.h"
#include "standins/win32/Win32Waitable.h"

extern char** environ;

namespace {

using win32_standin::detail::EventHandle;
using win32_standin::detail::kEventMagic;

constexpr std::uint32_t kProcessMagic = 0x50524F43;  // "PROC"
constexpr std::uint32_t kFolderMagic = 0x464F4C44;   // "FOLD"
constexpr std::uint32_t kTokenMagic = 0x544F4B4E;    // "TOKN"
constexpr std::uint32_t kSidMagic = 0x53494421;      // "SID!"
// The same value as INVALID_HANDLE_VALUE. It is no address, so it has to be compared before a
// handle is looked into.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(std::intptr_t(-1));

struct ProcessHandle {
    std::uint32_t magic = kProcessMagic;
    pid_t pid = 0;
    // Refers to this very process even if its number is used again later, and becomes readable
    // when the process ends.
    int pidfd = -1;
    // Only a parent can collect an exit code with waitpid; for other processes exitCode stays 0.
    bool child = false;  // started here: reaped here
    // Stays true once set, so a child is waited for successfully only once.
    bool ended = false;
    int exitCode = 0;
};

// Holds no open descriptor, just the path as it was resolved on opening.
struct FolderHandle {
    std::uint32_t magic = kFolderMagic;
    std::string real;  // the folder's POSIX path, links followed
};

// Carries nothing but its mark, which is what AdjustTokenPrivileges checks.
struct TokenHandle {
    std::uint32_t magic = kTokenMagic;
};

// What a PSID points to here. It has not the layout of a Windows SID, so it may only be handed
// back to these calls.
struct SidRecord {
    std::uint32_t magic = kSidMagic;
    BYTE authority[6];
    std::vector<DWORD> subs;
};

// Null and the pseudo handle are ruled out before the mark is read. Each record type used here has
// to keep its mark as the first member, because the pointer may lead to any of the kinds.
template <class T, std::uint32_t Magic>
T* As(HANDLE h)
{
    if (!h || h == kCurrentProcess) return nullptr;
    auto* p = static_cast<T*>(h);
    return p->magic == Magic ? p : nullptr;
}

// Guards the variables below. It must not be locked twice by one thread, so code holding it may
// not call functions here that take it.
std::mutex g_mutex;
win32_standin::ElevationScript g_script;
bool g_timeAnswerSet = false;
// Zero works as no answer: GetSystemTimeAsFileTime then uses the real clock.
std::uint64_t g_timeAnswer = 0;
int g_prompts = 0;
win32_standin::ShellExRecord g_shellEx;
win32_standin::SecurityRecord g_security;
std::string g_imageAnswer;
// Tells an empty answer from none: an empty one makes the image query fail with
// ERROR_ACCESS_DENIED, none lets it look at the real process.
bool g_imageAnswerSet = false;

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

std::string Utf8(LPCWSTR units)
{
    // Keeps a null string distinguishable from an empty one in the records; ShellExecuteExW turns
    // it back into no parameters.
    if (!units) return "<null>";
    std::size_t n = 0;
    while (units[n]) ++n;
    std::string out;
    if (!Utf16UnitsToUtf8(units, n, [&](char c) { out += c; })) return "";
    return out;
}

// Copies text as UTF-16 with its terminator into out (size units); the units written without it,
// or -1 when they do not fit.
int PutUnits(const std::string& text, LPWSTR out, DWORD size)
{
    std::u16string units;
    Utf8ToUtf16Units<char16_t>(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                               [&](char16_t u) { units.push_back(u); });
    // Size counts the terminator: the four units of "C:\a" need a size of 5. When they do not fit,
    // nothing is written.
    if (!out || units.size() + 1 > size) return -1;
    std::memcpy(out, units.data(), units.size() * sizeof(WCHAR));
    out[units.size()] = 0;
    return int(units.size());
}

int PidFd(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

// Reaps an ended child of ours (or notes another process's end).
void NoteEnd(ProcessHandle& p)
{
    // Once a child is reaped its number may be given to another process, so it must not be waited
    // for again.
    if (p.ended) return;
    if (p.child) {
        int status = 0;
        // WNOHANG returns at once for a child that still runs, and the record is left as it was.
        if (waitpid(p.pid, &status, WNOHANG) != p.pid) return;
        // A child ended by a signal has no exit status and gets 1.
        p.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    p.ended = true;
}

// The pollable descriptor of a waitable handle, and what counts as signalled; -1 for none.
int WaitFd(HANDLE h, short& events, int& second)
{
    // An event can have two descriptors: its own, and the socket of the pipe operation it stands
    // for. Either one wakes the wait.
    second = -1;
    events = POLLIN;
    if (EventHandle* e = win32_standin::detail::AsEvent(h)) {
        second = e->watch;
        return e->fd;
    }
    if (ProcessHandle* p = As<ProcessHandle, kProcessMagic>(h)) return p->pidfd;
    return -1;
}

// Takes the signal of a handle found signalled: an auto-reset event's count.
void Consume(HANDLE h)
{
    if (EventHandle* e = win32_standin::detail::AsEvent(h)) {
        if (!e->manual) {
            // Reading takes the whole count, so a single wait gets the signal; a manual event
            // keeps it until ResetEvent. If the watched socket caused the wake, the count is zero
            // and the non-blocking read simply fails.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(e->fd, &count, sizeof count);
        }
    } else if (ProcessHandle* p = As<ProcessHandle, kProcessMagic>(h)) {
        NoteEnd(*p);
    }
}

// Gives an empty text when the link cannot be read, for example because the process has gone.
std::string ProgramOf(pid_t pid)
{
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/%d/exe", int(pid));
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return "";
    target[n] = 0;
    char win[4096];
    if (win32_standin::WindowsPathOf(target, win, sizeof win)) return win;
    std::string out = "Z:";
    for (const char* c = target; *c; ++c) out += *c == '/' ? '\\' : *c;
    return out;
}

// Runs of spaces make no empty parts, so "a  b " gives "a" and "b". Quotes have no special
// meaning: a quoted text with a space in it is split too.
std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> out;
    std::string part;
    for (char c : text) {
        if (c == ' ') {
            if (!part.empty()) out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

// ---- events and waits -------------------------------------------------------------------------------

EventHandle* win32_standin::detail::AsEvent(HANDLE h) { return As<EventHandle, kEventMagic>(h); }

HANDLE CreateEventW(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (name) {
        SetLastError(ERROR_INVALID_PARAMETER);  // only unnamed events
        return nullptr;
    }
    // A count above zero means signalled. EFD_NONBLOCK is needed because ResetEvent and Consume
    // also read events that are not set, and would hang there otherwise.
    const int fd = eventfd(initialState ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto* e = new EventHandle;
    e->fd = fd;
    e->manual = manualReset != 0;
    return e;
}

BOOL SetEvent(HANDLE event)
{
    EventHandle* e = win32_standin::detail::AsEvent(event);
    if (!e) return Fail(ERROR_INVALID_HANDLE);
    // Sets add up in the count, but one read takes them all: an auto-reset event set twice before
    // a wait releases one wait, as on Windows.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(e->fd, &one, sizeof one);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    EventHandle* e = win32_standin::detail::AsEvent(event);
    if (!e) return Fail(ERROR_INVALID_HANDLE);
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(e->fd, &count, sizeof count);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds)
{
    // Waiting for all handles at once is refused, as are more than 64 handles.
    if (count == 0 || count > 64 || !handles || all) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<pollfd> fds;
    // Leads from a poll entry back to its handle. For an event with a watched socket followed by a
    // process, the entries are event, socket and process and the owners 0, 0 and 1, so the process
    // ending gives WAIT_OBJECT_0 + 1.
    std::vector<DWORD> owner;
    for (DWORD i = 0; i < count; ++i) {
        short events = 0;
        int second = -1;
        const int fd = WaitFd(handles[i], events, second);
        if (fd < 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        fds.push_back({fd, events, 0});
        owner.push_back(i);
        if (second >= 0) {
            fds.push_back({second, POLLIN, 0});
            owner.push_back(i);
        }
    }
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        int wait = -1;
        if (milliseconds != INFINITE) {
            const auto spent =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            // Worked out anew on each round, so an interrupted poll does not lengthen the wait: of
            // 500 ms with 120 spent, 380 are left.
            wait = spent >= milliseconds ? 0 : int(milliseconds - spent);
        }
        const int n = poll(fds.data(), nfds_t(fds.size()), wait);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (n == 0) return WAIT_TIMEOUT;
        bool stale = false;
        // Entries are in the order of the handles, so the lowest signalled index is the one
        // reported.
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].revents == 0) continue;
            if (fds[k].revents & POLLNVAL) {
                // The watched socket of an operation whose pipe was closed.
                fds[k].fd = -1;
                // poll skips a negative descriptor, so the next round waits for the remaining ones
                // with the time that is left.
                stale = true;
                continue;
            }
            // Takes the signal of the reported handle only; others that are signalled as well keep
            // theirs for the next wait.
            Consume(handles[owner[k]]);
            return WAIT_OBJECT_0 + owner[k];
        }
        if (!stale) return WAIT_TIMEOUT;
    }
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The handle's mark picks the kind, and the mark is cleared before the record is deleted. False
// tells CloseHandle that it is none of these.
bool win32_standin::detail::CloseOtherHandle(HANDLE handle)
{
    if (EventHandle* e = AsEvent(handle)) {
        close(e->fd);
        e->magic = 0;
        delete e;
        return true;
    }
    if (ProcessHandle* p = As<ProcessHandle, kProcessMagic>(handle)) {
        // Reaps a child that has already ended. One that still runs is not stopped by closing its
        // handle.
        NoteEnd(*p);
        if (p->pidfd >= 0) close(p->pidfd);
        p->magic = 0;
        delete p;
        return true;
    }
    if (FolderHandle* f = As<FolderHandle, kFolderMagic>(handle)) {
        f->magic = 0;
        delete f;
        return true;
    }
    if (TokenHandle* t = As<TokenHandle, kTokenMagic>(handle)) {
        t->magic = 0;
        delete t;
        return true;
    }
    return false;  // INVALID_HANDLE_VALUE too, the pseudo handle's value
}

HANDLE win32_standin::detail::OpenFolderHandle(LPCWSTR name)
{
    char posix[4096], real[4096];
    const std::string text = Utf8(name);
    // realpath follows the links now and fails for a path that does not exist, so a link changed
    // later does not alter the handle's answer.
    if (!win32_standin::MapPath(text.c_str(), posix, sizeof posix) || !realpath(posix, real)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto* f = new FolderHandle;
    f->real = real;
    return f;
}

DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD)
{
    FolderHandle* f = As<FolderHandle, kFolderMagic>(file);
    char win[4096];
    if (!f || !win32_standin::WindowsPathOf(f->real.c_str(), win, sizeof win)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::string text = std::string("\\\\?\\") + win;
    const int n = PutUnits(text, path, size);
    // Success gives the length without the terminator, a short buffer the size needed with it. For
    // "\\?\C:\a", 8 units long, a size of 9 returns 8 and a size of 8 returns 9, so a result not
    // below the size means too small.
    if (n < 0) {
        std::u16string units;
        Utf8ToUtf16Units<char16_t>(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                   [&](char16_t u) { units.push_back(u); });
        return DWORD(units.size() + 1);
    }
    return DWORD(n);
}

// ---- processes ----------------------------------------------------------------------------------

HANDLE GetCurrentProcess() { return kCurrentProcess; }

HANDLE OpenProcess(DWORD, BOOL, DWORD pid)
{
    // Number 0 is refused here; for a process that does not exist the system call fails, and both
    // end in ERROR_INVALID_PARAMETER.
    const int fd = pid == 0 ? -1 : PidFd(pid_t(pid));
    if (fd < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* p = new ProcessHandle;
    p->pid = pid_t(pid);
    p->pidfd = fd;
    return p;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    ProcessHandle* p = As<ProcessHandle, kProcessMagic>(process);
    if (!p) return Fail(ERROR_INVALID_HANDLE);
    NoteEnd(*p);
    if (p->ended) return Fail(ERROR_ACCESS_DENIED);  // as Windows answers for an ended process
    // Sent through the pidfd, so it cannot hit another process that was given the same number.
    if (syscall(SYS_pidfd_send_signal, p->pidfd, SIGKILL, nullptr, 0) != 0) return Fail(ERROR_ACCESS_DENIED);
    pollfd one{p->pidfd, POLLIN, 0};
    // Waits until the process has really ended, so the NoteEnd that follows can reap a child.
    poll(&one, 1, -1);
    NoteEnd(*p);
    // Has to come after NoteEnd, which would overwrite the requested code with its own 1 for a
    // killed child.
    p->exitCode = int(exitCode);
    return TRUE;
}

DWORD GetProcessId(HANDLE process)
{
    if (process == kCurrentProcess) return DWORD(getpid());
    ProcessHandle* p = As<ProcessHandle, kProcessMagic>(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return DWORD(p->pid);
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    ProcessHandle* p = As<ProcessHandle, kProcessMagic>(process);
    if (!p || !exitCode) return Fail(ERROR_INVALID_HANDLE);
    pollfd one{p->pidfd, POLLIN, 0};
    // A look without waiting; until the end is noted the answer is STILL_ACTIVE.
    if (poll(&one, 1, 0) == 1) NoteEnd(*p);
    *exitCode = p->ended ? DWORD(p->exitCode) : STILL_ACTIVE;
    return TRUE;
}

BOOL QueryFullProcessImageNameW(HANDLE process, DWORD, LPWSTR name, DWORD* size)
{
    // The size goes in as the buffer's room with the terminator and comes out as the length
    // without it.
    if (!size) return Fail(ERROR_INVALID_PARAMETER);
    std::string text;
    if (process == kCurrentProcess) {
        text = ProgramOf(getpid());
    } else if (ProcessHandle* p = As<ProcessHandle, kProcessMagic>(process)) {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The scripted answer is for opened process handles only; the pseudo handle gets the real
        // program.
        text = g_imageAnswerSet ? g_imageAnswer : ProgramOf(p->pid);
    } else {
        return Fail(ERROR_INVALID_HANDLE);
    }
    if (text.empty()) return Fail(ERROR_ACCESS_DENIED);
    const int n = PutUnits(text, name, *size);
    if (n < 0) return Fail(ERROR_INSUFFICIENT_BUFFER);
    *size = DWORD(n);
    return TRUE;
}

// Notes the request, plays the prompt for "runas" and then starts a real child process. The
// request is recorded even when the prompt is declined or the program cannot be started.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info)
{
    if (!info || info->cbSize != sizeof(SHELLEXECUTEINFOW)) return Fail(ERROR_INVALID_PARAMETER);
    // Cleared first, so the caller finds no old handle after a failure or without
    // SEE_MASK_NOCLOSEPROCESS.
    info->hProcess = nullptr;
    win32_standin::ElevationScript script;
    const std::string verb = Utf8(info->lpVerb), file = Utf8(info->lpFile), parameters = Utf8(info->lpParameters);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_shellEx.calls;
        g_shellEx.mask = info->fMask;
        g_shellEx.ownerNull = info->hwnd == nullptr;
        g_shellEx.verb = verb;
        g_shellEx.file = file;
        g_shellEx.parameters = parameters;
        g_shellEx.directory = Utf8(info->lpDirectory);
        g_shellEx.show = info->nShow;
        // Copied so that the lock is not held through the prompt's delay and the start.
        script = g_script;
    }
    const bool elevate = verb == "runas";
    if (elevate) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            ++g_prompts;
        }
        if (script.promptMs > 0) Sleep(DWORD(script.promptMs));
        // A declined prompt ends here, before anything is started.
        if (!script.accept) return Fail(ERROR_CANCELLED);
    }
    char posix[4096];
    // A scripted program is run as it stands, without mapping, and replaces the requested file,
    // which is still the one recorded.
    std::string program = script.program;
    if (program.empty()) {
        if (!win32_standin::MapPath(file.c_str(), posix, sizeof posix)) return Fail(ERROR_FILE_NOT_FOUND);
        program = posix;
    }
    // The program comes first as argument zero, then the scripted arguments, then the caller's
    // parameters.
    std::vector<std::string> args{program};
    args.insert(args.end(), script.leadingArgs.begin(), script.leadingArgs.end());
    for (const std::string& a : SplitAtSpaces(parameters == "<null>" ? "" : parameters)) args.push_back(a);
    std::vector<std::string> env;
    // The parent's own two marks are left out, so the child gets only those added below: one
    // started without "runas" is not marked elevated even if its parent is. The lengths 21 and 20
    // include the equals sign.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "KALDO_WIN32_ELEVATED=", 21) != 0 && std::strncmp(*e, "KALDO_WIN32_SANDBOX=", 20) != 0)
            env.push_back(*e);
    if (elevate) env.push_back("KALDO_WIN32_ELEVATED=1");
    const char* box = win32_standin::Sandbox();
    // The child needs the same sandbox for its paths and pipe names to meet the parent's.
    env.push_back(std::string("KALDO_WIN32_SANDBOX=") + (box ? box : ""));
    env.insert(env.end(), script.env.begin(), script.env.end());
    // These point into the strings of args and env, which must not change any more before
    // posix_spawn.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // A started program has no console: its output goes nowhere (its errors stay).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return Fail(ERROR_FILE_NOT_FOUND);
    auto* p = new ProcessHandle;
    p->pid = pid;
    p->pidfd = PidFd(pid);
    // Makes NoteEnd reap it and read its exit code.
    p->child = true;
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = p;
    else CloseHandle(p);
    return TRUE;
}

// ---- security, privileges, GUIDs ----------------------------------------------------------------

BOOL AllocateAndInitializeSid(SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD s0, DWORD s1, DWORD s2, DWORD s3,
                              DWORD s4, DWORD s5, DWORD s6, DWORD s7, PSID* sid)
{
    if (!authority || !sid || count == 0 || count > 8) return Fail(ERROR_INVALID_PARAMETER);
    auto* r = new SidRecord;
    std::memcpy(r->authority, authority->Value, 6);
    const DWORD all[8] = {s0, s1, s2, s3, s4, s5, s6, s7};
    // Only the first count values are taken; the remaining parameters are ignored.
    r->subs.assign(all, all + count);
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_security.sidsMade;
    // Holds the SID made last, while the counter covers all of them.
    g_security.subAuthorities = r->subs;
    std::memcpy(g_security.authority, r->authority, 6);
    *sid = r;
    return TRUE;
}

// Null means freed; a pointer without the mark comes back unchanged. The count is kept apart from
// sidsMade so that the two can be compared.
PVOID FreeSid(PSID sid)
{
    if (auto* r = static_cast<SidRecord*>(sid); r && r->magic == kSidMagic) {
        r->magic = 0;
        delete r;
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_security.sidsFreed;
        return nullptr;
    }
    return sid;
}

DWORD SetEntriesInAclW(ULONG count, EXPLICIT_ACCESS_W* entries, PACL, PACL* newAcl)
{
    if (!newAcl || (count && !entries)) return ERROR_INVALID_PARAMETER;
    *newAcl = static_cast<PACL>(LocalAlloc(LPTR, 8 + 16 * count));
    if (!*newAcl) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_security.aclsMade;
    g_security.entries.assign(entries, entries + count);
    // The copies outlive the call, while the trustees belong to the caller and may be freed, so
    // their pointers are not kept.
    for (EXPLICIT_ACCESS_W& e : g_security.entries) e.Trustee.ptstrName = nullptr;
    return 0;
}

// A descriptor here: the revision, a mark, the DACL's presence, then the DACL's address.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision)
{
    if (!descriptor || revision != SECURITY_DESCRIPTOR_REVISION) return Fail(ERROR_INVALID_PARAMETER);
    std::memset(descriptor, 0, SECURITY_DESCRIPTOR_MIN_LENGTH);
    auto* b = static_cast<unsigned char*>(descriptor);
    b[0] = 1;
    b[1] = 'S';
    return TRUE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl, BOOL)
{
    auto* b = static_cast<unsigned char*>(descriptor);
    if (!b || b[1] != 'S') return Fail(ERROR_INVALID_PARAMETER);
    b[2] = present ? 1 : 0;
    // Only the address is stored, so the ACL has to live as long as the descriptor is used.
    // RecordPipeCreate reads it back from the same offset 8, and both copy bytes because the
    // caller's memory need not be aligned for a pointer.
    std::memcpy(b + 8, &acl, sizeof acl);
    // A DACL that is present but null is stored but not counted.
    if (present && acl) {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_security.descriptorsWithDacl;
    }
    return TRUE;
}

// The memory is zeroed whatever the flags say, and a request for 0 bytes gets one byte, so null
// means failure only.
HLOCAL LocalAlloc(UINT, std::size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }

HLOCAL LocalFree(HLOCAL memory)
{
    std::free(memory);
    return nullptr;
}

BOOL OpenProcessToken(HANDLE process, DWORD, HANDLE* token)
{
    if (process != kCurrentProcess || !token) return Fail(ERROR_INVALID_HANDLE);
    *token = new TokenHandle;
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_security.tokenOpens;
    return TRUE;
}

BOOL LookupPrivilegeValueW(LPCWSTR, LPCWSTR name, LUID* luid)
{
    if (!name || !luid) return Fail(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> lock(g_mutex);
    // The running count serves as the value, so two lookups differ even for the same name; the
    // name itself is not checked.
    luid->LowPart = DWORD(++g_security.privilegeLookups);
    luid->HighPart = 0;
    return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL, TOKEN_PRIVILEGES*, DWORD bufferLength, TOKEN_PRIVILEGES* previousState,
                           DWORD* returnLength)
{
    if (!As<TokenHandle, kTokenMagic>(token)) return Fail(ERROR_INVALID_HANDLE);
    // An empty previous state: handing it back later to restore it changes nothing.
    if (previousState && bufferLength >= sizeof(DWORD)) previousState->PrivilegeCount = 0;
    if (returnLength) *returnLength = sizeof(DWORD);
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_security.adjustments;
    // Callers on Windows look at the last error even after TRUE, since it tells whether all
    // privileges were assigned; 0 says they were.
    SetLastError(0);
    return TRUE;
}

HRESULT CoCreateGuid(GUID* guid)
{
    if (!guid) return E_INVALIDARG;
    unsigned char b[16];
    std::FILE* f = std::fopen("/dev/urandom", "rb");
    const bool ok = f && std::fread(b, 1, 16, f) == 16;
    if (f) std::fclose(f);
    if (!ok) return E_FAIL;
    // Marks a random GUID, version 4: 0xAB becomes 0x4B. The next line sets the variant in the
    // same way, 0xFF becoming 0xBF.
    b[6] = (unsigned char)((b[6] & 0x0F) | 0x40);
    b[8] = (unsigned char)((b[8] & 0x3F) | 0x80);
    // The bytes are put together from the highest down, so the printed text shows them in the
    // order of b and the version is the first digit of the third group.
    guid->Data1 = DWORD(b[0]) << 24 | DWORD(b[1]) << 16 | DWORD(b[2]) << 8 | b[3];
    guid->Data2 = WORD(b[4] << 8 | b[5]);
    guid->Data3 = WORD(b[6] << 8 | b[7]);
    std::memcpy(guid->Data4, b + 8, 8);
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_security.guids;
    return S_OK;
}

RPC_STATUS UuidToStringW(const UUID* uuid, RPC_WSTR* text)
{
    if (!uuid || !text) return 87;
    char s[40];
    std::snprintf(s, sizeof s, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", unsigned(uuid->Data1),
                  unsigned(uuid->Data2), unsigned(uuid->Data3), uuid->Data4[0], uuid->Data4[1], uuid->Data4[2],
                  uuid->Data4[3], uuid->Data4[4], uuid->Data4[5], uuid->Data4[6], uuid->Data4[7]);
    // 32 digits, 4 hyphens and the terminator. The caller owns the text and gives it back through
    // RpcStringFreeW, which matches this new[].
    auto* out = new unsigned short[37];
    for (int i = 0; i < 37; ++i) out[i] = (unsigned short)(unsigned char)s[i];
    *text = out;
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeW(RPC_WSTR* text)
{
    if (text) {
        delete[] * text;
        *text = nullptr;
    }
    return RPC_S_OK;
}

// ---- test state -------------------------------------------------------------------------------------

void win32_standin::detail::RecordPipeOpen(DWORD flags)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Both level bits are compared, not just one tested: a level of 0x00030000 contains the
    // identification bit but is counted as without.
    if ((flags & SECURITY_SQOS_PRESENT) && (flags & 0x00030000) == SECURITY_IDENTIFICATION)
        ++g_security.pipeOpensWithQos;
    else ++g_security.pipeOpensWithoutQos;
}

void win32_standin::detail::RecordPipeCreate(DWORD openMode, DWORD pipeMode, const SECURITY_ATTRIBUTES* security)
{
    bool dacl = false;
    if (security && security->lpSecurityDescriptor) {
        const auto* b = static_cast<const unsigned char*>(security->lpSecurityDescriptor);
        PACL acl = nullptr;
        std::memcpy(&acl, b + 8, sizeof acl);
        // Reads the layout written by InitializeSecurityDescriptor and SetSecurityDescriptorDacl,
        // so a change there has to be made here too. A null ACL counts as none.
        dacl = b[1] == 'S' && b[2] == 1 && acl != nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_security.lastPipeCreateMode = openMode;
    g_security.lastPipeCreateType = pipeMode;
    g_security.lastPipeHadDacl = dacl;
}

void win32_standin::ScriptElevation(const ElevationScript& script)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script = script;
}

// Plays the same prompt as "runas" in ShellExecuteExW and counts it alike, but starts nothing. The
// delay runs on a copy of the script, outside the lock.
bool win32_standin::AskElevation()
{
    ElevationScript script;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_prompts;
        script = g_script;
    }
    if (script.promptMs > 0) Sleep(DWORD(script.promptMs));
    return script.accept;
}

void win32_standin::SetSystemTimeAnswer(std::uint64_t fileTime)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_timeAnswerSet = true;
    g_timeAnswer = fileTime;
}

void GetSystemTimeAsFileTime(FILETIME* time)
{
    if (!time) return;
    std::uint64_t units = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_timeAnswerSet) units = g_timeAnswer;
    }
    if (units == 0) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // 1601 to 1970 in 100 ns units.
        units = std::uint64_t(now.tv_sec) * 10000000u + std::uint64_t(now.tv_nsec) / 100u + 116444736000000000u;
    }
    // The count is split into two halves: the start of 1970, 116444736000000000, is
    // 0x019DB1DED53E8000 and gives a high part of 0x019DB1DE and a low part of 0xD53E8000.
    time->dwLowDateTime = DWORD(units & 0xFFFFFFFFu);
    time->dwHighDateTime = DWORD(units >> 32);
}

int win32_standin::ElevationPrompts()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_prompts;
}

// A reference to the live record, handed out without the lock: the next launch or reset changes
// what it shows.
const win32_standin::ShellExRecord& win32_standin::LastShellEx() { return g_shellEx; }

bool win32_standin::Elevated()
{
    // Read once and kept for the life of the process, so neither a later change of the environment
    // nor ResetProcessState alters it.
    static const bool elevated = [] {
        const char* mark = std::getenv("KALDO_WIN32_ELEVATED");
        return mark && std::strcmp(mark, "1") == 0;
    }();
    return elevated;
}

// The live record again, and writable, so a caller can also clear single counters.
win32_standin::SecurityRecord& win32_standin::Security() { return g_security; }

void win32_standin::SetProcessImageAnswer(const char* windowsPath)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Null goes back to the real program; an empty text is still an answer.
    g_imageAnswerSet = windowsPath != nullptr;
    g_imageAnswer = windowsPath ? windowsPath : "";
}

// Puts scripts, answers and records back to their defaults. Handles that are still open stay valid
// and have to be closed by their owners.
void win32_standin::ResetProcessState()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script = ElevationScript();
    g_prompts = 0;
    g_shellEx = ShellExRecord();
    g_security = SecurityRecord();
    g_imageAnswerSet = false;
    g_imageAnswer.clear();
    g_timeAnswerSet = false;
    g_timeAnswer = 0;
}
