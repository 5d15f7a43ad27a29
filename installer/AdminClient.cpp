/*
 * Passes file steps that Windows refused to an elevated copy of the installer program, over a
 * named pipe. The first request starts it: a pipe with a fresh name is made, the program is
 * launched with that name and this process's id, and the connection is accepted only after its
 * greeting has been checked. Later requests reuse the connection, which Run holds while g_end
 * borrows its pipe end. A launch is made once, even if it fails, until EndAdminService clears the
 * state. SetAdminStarter puts another source of the pipe end in place of the launch.
 */
#include "installer/AdminClient.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "installer/AdminService.h"
#include "installer/InstallBatch.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

#if defined(_WIN32)
#include <aclapi.h>
#include <rpc.h>
#endif

namespace {

constexpr ULONG kLaunchMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI | SEE_MASK_UNICODE;
static_assert(kLaunchMask == 0x4540);

// The run's connection; closed at the program's end.
struct Connection {
    // NotStarted allows a launch, Failed blocks another one until Close, and Connected means that
    // end is set.
    enum State { NotStarted, Connected, Failed } state = NotStarted;
    std::string name;
    HANDLE pipe = nullptr;
    HANDLE process = nullptr;
    std::unique_ptr<HelperPipeEnd> end;

    ~Connection() { Close(); }
    // end goes first, as it uses pipe and process without owning them. A helper still running is
    // not stopped here; only its handles are closed.
    void Close()
    {
        end.reset();
        if (pipe) CloseHandle(pipe);
        if (process) CloseHandle(process);
        pipe = nullptr;
        process = nullptr;
        name.clear();
        state = NotStarted;
    }
    // Stops a helper that was launched but did not pass the handshake. The pipe and the Failed
    // state stay, so no second launch follows.
    void Terminate()
    {
        if (!process) return;
        DWORD code = 0;
        if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE) TerminateProcess(process, 0);
        CloseHandle(process);
        process = nullptr;
    }
};

Connection& Run()
{
    static Connection connection;
    return connection;
}

constinit AdminStarter g_starter = &LaunchAdminHelper;
// True once the outcome of the start is settled, even when g_end is null; a failed start is then
// not repeated at each request.
constinit bool g_started = false;
constinit AdminPipeEnd* g_end = nullptr;
constinit int g_connectWaitMs = 15000;

bool Request(e_AdminCommand command, const char* path, const char* second)
{
    if (!StartAdminService()) return false;
    return SendAdminRequest(*g_end, command, path, second);
}

// A new GUID's text, as UuidToStringW writes it.
bool NewPipeName(std::string& name)
{
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return false;
    RPC_WSTR text = nullptr;
    if (UuidToStringW(&guid, &text) != RPC_S_OK || !text) return false;
    name.clear();
    for (const unsigned short* u = text; *u; ++u) name += char(*u < 0x80 ? *u : '?');
    RpcStringFreeW(&text);
    return AdminPipeNameValid(name.c_str());
}

// The pipe, open to the built-in Administrators group only; INVALID_HANDLE_VALUE on failure.
HANDLE CreateHelperPipe(const std::string& name)
{
    SID_IDENTIFIER_AUTHORITY nt = {{0, 0, 0, 0, 0, 5}};
    PSID admins = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &admins))
        return INVALID_HANDLE_VALUE;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    EXPLICIT_ACCESS_W access = {};
    access.grfAccessPermissions = GENERIC_READ | GENERIC_WRITE;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = NO_INHERITANCE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(admins);
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (SetEntriesInAclW(1, &access, nullptr, &acl) == 0) {
        descriptor = LocalAlloc(LPTR, SECURITY_DESCRIPTOR_MIN_LENGTH);
        // The descriptor only points to acl, so both must live until the pipe has been created;
        // they are freed after that.
        if (descriptor && InitializeSecurityDescriptor(descriptor, SECURITY_DESCRIPTOR_REVISION) &&
            SetSecurityDescriptorDacl(descriptor, TRUE, acl, FALSE)) {
            SECURITY_ATTRIBUTES attributes = {};
            attributes.nLength = sizeof attributes;
            attributes.lpSecurityDescriptor = descriptor;
            attributes.bInheritHandle = FALSE;
            WinWideText path(("\\\\.\\pipe\\" + name).c_str());
            // FIRST_PIPE_INSTANCE makes the call fail when the name already exists, and the
            // instance limit of 1 keeps a second server end from being made. OVERLAPPED is needed
            // for waits that can time out or watch the process.
            if (path.Ok())
                pipe = CreateNamedPipeW(path.Units(),
                                        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                        0, 0, 0, &attributes);
        }
    }
    if (descriptor) LocalFree(descriptor);
    if (acl) LocalFree(acl);
    FreeSid(admins);
    return pipe;
}

// Starts the program elevated with the helper's arguments; its process handle, or null.
HANDLE LaunchElevated(const std::string& name)
{
    DynamicString<char> program;
    if (!InstallerProgramFile(program)) return nullptr;
    WinWideText file(program.Text());
    if (!file.Ok()) return nullptr;
    std::size_t units = 0;
    while (file.Units()[units]) ++units;
    if (units >= std::size_t(MAX_PATH)) return nullptr;  // not a path the system's buffer holds
    char parameters[128];
    std::snprintf(parameters, sizeof parameters, "-admin_service %s %u", name.c_str(), unsigned(GetCurrentProcessId()));
    // The runas verb asks the system for elevation; if the user declines, ShellExecuteExW fails
    // and the result is null.
    WinWideText wideParameters(parameters), verb("runas");
    if (!wideParameters.Ok() || !verb.Ok()) return nullptr;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = kLaunchMask;
    info.hwnd = nullptr;
    info.lpVerb = verb.Units();
    info.lpFile = file.Units();
    info.lpParameters = wideParameters.Units();
    info.lpDirectory = nullptr;
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info)) return nullptr;
    return info.hProcess;
}

// Waits for the helper's connection or its end: 1 connected, 0 ended first, -1 otherwise.
int AwaitConnection(HANDLE pipe, HANDLE process, DWORD waitMs)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!event) return -1;
    OVERLAPPED overlapped = {};
    overlapped.hEvent = event;
    int outcome = -1;
    // A client may connect between the pipe's creation and this call; that arrives as a failure
    // with ERROR_PIPE_CONNECTED and counts as connected.
    if (ConnectNamedPipe(pipe, &overlapped) || GetLastError() == ERROR_PIPE_CONNECTED) {
        outcome = 1;
    } else if (GetLastError() == ERROR_IO_PENDING) {
        HANDLE both[2] = {event, process};
        // When both handles are signalled the lower index is reported, so a connection wins over
        // the helper's end.
        const DWORD which = WaitForMultipleObjects(2, both, FALSE, waitMs);
        DWORD ignored = 0;
        if (which == WAIT_OBJECT_0) {
            outcome = GetOverlappedResult(pipe, &overlapped, &ignored, FALSE) ? 1 : -1;
        } else {
            outcome = which == WAIT_OBJECT_0 + 1 ? 0 : -1;
            CancelIo(pipe);
            // The overlapped structure is on this stack frame, so the cancelled operation must
            // have finished before the function returns.
            GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
        }
    }
    CloseHandle(event);
    return outcome;
}

}  // namespace

// Pipe and process are borrowed and must outlive the object; only the event is its own. A failed
// event creation shows up as a failed Transfer.
HelperPipeEnd::HelperPipeEnd(void* pipe, void* process, std::uint32_t waitMs)
    : m_pipe(pipe), m_process(process), m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)), m_waitMs(waitMs)
{
}

HelperPipeEnd::~HelperPipeEnd()
{
    if (m_event) CloseHandle(m_event);
}

bool HelperPipeEnd::ReadAll(void* data, std::size_t n) { return Transfer(data, n, false); }
bool HelperPipeEnd::WriteAll(const void* data, std::size_t n) { return Transfer(const_cast<void*>(data), n, true); }

// Moves all n bytes or reports failure, in pieces of at most 65536: 150000 bytes go as 65536,
// 65536 and 18928 if each piece moves whole. The wait applies to each piece, not to the sum. After
// a failure part of the data may have moved.
bool HelperPipeEnd::Transfer(void* data, std::size_t n, bool write)
{
    if (!m_event) return false;
    auto* bytes = static_cast<unsigned char*>(data);
    while (n > 0) {
        OVERLAPPED overlapped = {};
        overlapped.hEvent = m_event;
        const DWORD ask = n > 0x10000 ? 0x10000 : DWORD(n);
        const BOOL done = write ? WriteFile(m_pipe, bytes, ask, nullptr, &overlapped)
                                : ReadFile(m_pipe, bytes, ask, nullptr, &overlapped);
        DWORD moved = 0;
        if (!done) {
            if (GetLastError() != ERROR_IO_PENDING) return false;
            HANDLE both[2] = {m_event, m_process};
            if (WaitForMultipleObjects(m_process ? 2 : 1, both, FALSE, m_waitMs) != WAIT_OBJECT_0) {
                // The helper ended, or the wait ran out: the operation is cancelled and waited for.
                CancelIo(m_pipe);
                GetOverlappedResult(m_pipe, &overlapped, &moved, TRUE);
                return false;
            }
        }
        // Zero bytes moved would leave n unchanged and loop for ever, so it counts as failure.
        if (!GetOverlappedResult(m_pipe, &overlapped, &moved, FALSE) || moved == 0) return false;
        bytes += moved;
        n -= moved;
    }
    return true;
}

AdminPipeEnd* LaunchAdminHelper()
{
    Connection& run = Run();
    if (run.state == Connection::Connected) return run.end.get();
    if (run.state == Connection::Failed) return nullptr;
    // Without a name or a pipe nothing was shown: a later step may try again.
    std::string name;
    if (!NewPipeName(name)) return nullptr;
    HANDLE pipe = CreateHelperPipe(name);
    if (pipe == INVALID_HANDLE_VALUE) return nullptr;
    run.name = name;
    run.pipe = pipe;
    run.state = Connection::Failed;  // one launch a run, whatever comes of it
    HANDLE process = LaunchElevated(name);
    if (!process) return nullptr;
    run.process = process;
    // The clock starts after the elevation prompt has been answered, so the user's time there is
    // not taken from the wait.
    const auto start = std::chrono::steady_clock::now();
    const int connected = AwaitConnection(pipe, process, DWORD(g_connectWaitMs));
    if (connected == 0) return nullptr;  // ended before it connected; its handle stays
    if (connected < 0) {
        run.Terminate();
        return nullptr;
    }
    // The greeting within what is left of the wait, from the process launched, at the pipe's
    // client end.
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // With 15000 allowed and 4000 spent, 11000 ms are left; an overrun gives 1 and not a negative
    // number that would wrap to a huge DWORD.
    const DWORD left = spent >= g_connectWaitMs ? 1 : DWORD(g_connectWaitMs - spent);
    auto end = std::make_unique<HelperPipeEnd>(pipe, process, left);
    std::uint32_t pid = 0;
    DWORD client = 0;
    const DWORD launched = GetProcessId(process);
    // Three process ids must agree: the one in the greeting, the launched one and the one the
    // system gives for the pipe's client.
    if (!ReadAdminGreeting(*end, pid) || pid != launched || !GetNamedPipeClientProcessId(pipe, &client) ||
        client != launched) {
        run.Terminate();
        return nullptr;
    }
    // A request such as a large copy may take any time. The helper's end still breaks the wait,
    // since Transfer watches the process too.
    end->SetWait(INFINITE);
    run.end = std::move(end);
    run.state = Connection::Connected;
    return run.end.get();
}

void SetAdminConnectWait(int milliseconds) { g_connectWaitMs = milliseconds > 0 ? milliseconds : 15000; }

const char* AdminPipeName() { return Run().name.c_str(); }

bool AdminHelperHeld() { return Run().process != nullptr; }

std::uint32_t AdminHelperProcessId() { return Run().process ? std::uint32_t(GetProcessId(Run().process)) : 0; }

// Closing destroys the end that g_end points to, so the pointer is cleared with it. The state
// returns to NotStarted, and a new launch is possible.
void EndAdminService()
{
    Run().Close();
    g_started = false;
    g_end = nullptr;
}

bool StartAdminService()
{
    if (!g_started) {
        g_end = g_starter ? g_starter() : nullptr;
        // The default start may be tried again only when it showed nothing.
        g_started = g_starter != &LaunchAdminHelper || Run().state != Connection::NotStarted;
    }
    return g_end != nullptr;
}

bool AdminMakeDir(const char* path) { return Request(AdminCommand_MakeDir, path, nullptr); }
bool AdminDelDir(const char* path) { return Request(AdminCommand_RemoveDir, path, nullptr); }
bool AdminCpyFile(const char* source, const char* destination)
{
    return Request(AdminCommand_CopyFile, source, destination);
}
bool AdminDelFile(const char* path) { return Request(AdminCommand_DeleteFile, path, nullptr); }

// second matters only for the copy; the other steps ignore it. A step outside the four is answered
// false without starting the helper.
bool AdminRefusal(WinRefusedStep step, const char* path, const char* second)
{
    switch (step) {
        case WinRefused_MakeDir:
            return AdminMakeDir(path);
        case WinRefused_RemoveDir:
            return AdminDelDir(path);
        case WinRefused_CopyFile:
            return AdminCpyFile(path, second);
        case WinRefused_DeleteFile:
            return AdminDelFile(path);
    }
    return false;
}

// The old end is dropped first, so that the next request goes to the new starter. Null restores
// the default.
void SetAdminStarter(AdminStarter starter)
{
    EndAdminService();
    g_starter = starter ? starter : &LaunchAdminHelper;
}
