#include "installer/AdminService.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "core/cell/args/Arg.h"
#include "core/cell/args/Arguments.h"
#include "core/foundation/SysIO.h"
#include "installer/InstallBatch.h"
#include "installer/InstallerCells.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinWide.h"

static_assert(std::is_same_v<AdminHandle, HANDLE>);

bool HandlePipeEnd::ReadAll(void* data, std::size_t n)
{
    auto* out = static_cast<unsigned char*>(data);
    while (n > 0) {
        DWORD got = 0;
        const DWORD ask = n > 0x10000 ? 0x10000 : DWORD(n);
        if (!ReadFile(m_pipe, out, ask, &got, nullptr) || got == 0) return false;
        out += got;
        n -= got;
    }
    return true;
}

bool HandlePipeEnd::WriteAll(const void* data, std::size_t n)
{
    const auto* in = static_cast<const unsigned char*>(data);
    while (n > 0) {
        DWORD put = 0;
        const DWORD ask = n > 0x10000 ? 0x10000 : DWORD(n);
        if (!WriteFile(m_pipe, in, ask, &put, nullptr) || put == 0) return false;
        in += put;
        n -= put;
    }
    return true;
}

namespace {

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The folder's path with its links followed, without "\\?\"; empty when it cannot be opened.
std::string FinalPath(const std::string& folder)
{
    WinWideText wide(folder.c_str());
    if (!wide.Ok()) return "";
    HANDLE h = CreateFileW(wide.Units(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    WCHAR units[1024];
    const DWORD n = GetFinalPathNameByHandleW(h, units, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= 1024) return "";
    units[n] = 0;
    DynamicString<char> text;
    if (!WinUtf8Of(units, text)) return "";
    std::string out = text.Text();
    if (out.compare(0, 4, "\\\\?\\") == 0) out.erase(0, 4);
    return out;
}

bool IsReparsePoint(const std::string& path)
{
    WinWideText wide(path.c_str());
    if (!wide.Ok()) return true;
    const DWORD attributes = GetFileAttributesW(wide.Units());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The program of a process, as the system names it; empty when it cannot be taken.
std::string ProgramOf(HANDLE process)
{
    WCHAR units[1024];
    DWORD size = 1024;
    if (!QueryFullProcessImageNameW(process, 0, units, &size) || size >= 1024) return "";
    units[size] = 0;
    DynamicString<char> text;
    return WinUtf8Of(units, text) ? std::string(text.Text()) : std::string();
}

}  // namespace

bool AdminTargetUnlinked(const AdminRoots& roots, const char* target)
{
    for (const std::string& root : roots.roots) {
        if (!AdminPathInside(target, root)) continue;
        // Each level below the root, the target included, is no link.
        const std::string path = target;
        for (std::size_t i = root.size(); i <= path.size(); ++i) {
            if (i < path.size() && path[i] != '\\' && path[i] != '/') continue;
            if (i > root.size() + 1 && IsReparsePoint(path.substr(0, i))) return false;
        }
        // The folder that holds the target is where it says it is.
        std::size_t cut = path.find_last_of("\\/");
        while (cut != std::string::npos && cut + 1 == path.size()) cut = path.find_last_of("\\/", cut - 1);
        if (cut == std::string::npos || cut < root.size()) return true;  // the root itself
        const std::string parent = path.substr(0, cut);
        const std::string finalParent = FinalPath(parent), finalRoot = FinalPath(root);
        if (finalParent.empty()) return true;  // no folder there: the step fails on its own
        return !finalRoot.empty() && AdminPathInside(finalParent.c_str(), finalRoot);
    }
    return true;
}

bool AdminFileExecutor::Execute(e_AdminCommand command, const char* path, const char* second)
{
    const char* target = command == AdminCommand_CopyFile ? second : path;
    if (m_roots && (!target || !AdminTargetUnlinked(*m_roots, target))) return false;
    switch (command) {
        case AdminCommand_MakeDir:
            return SysIO::MakeDir(path) || SysIO::IsDir(path);
        case AdminCommand_RemoveDir:
            return SysIO::DelDir(path);
        case AdminCommand_CopyFile:
            return SysIO::CpyFile(path, second, FileOvr_Overwrite);
        case AdminCommand_DeleteFile:
            return SysIO::DelFile(path);
        default:
            return false;
    }
}

TokenPrivileges::TokenPrivileges(const DynamicArray<const char*>& names)
{
    const int n = names.Count();
    if (n == 0) return;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return;
    m_token = token;
    const std::size_t bytes = sizeof(TOKEN_PRIVILEGES) + sizeof(LUID_AND_ATTRIBUTES) * std::size_t(n);
    std::vector<unsigned char> wanted(bytes, 0);
    auto* privileges = reinterpret_cast<TOKEN_PRIVILEGES*>(wanted.data());
    privileges->PrivilegeCount = 0;
    for (int i = 0; i < n; ++i) {
        WinWideText name(names[i]);
        LUID luid;
        if (!name.Ok() || !LookupPrivilegeValueW(nullptr, name.Units(), &luid)) continue;
        LUID_AND_ATTRIBUTES* slot = privileges->Privileges + privileges->PrivilegeCount++;
        slot->Luid = luid;
        slot->Attributes = SE_PRIVILEGE_ENABLED;
    }
    m_previous.assign(bytes, 0);
    DWORD size = 0;
    SetLastError(0);
    m_changed = AdjustTokenPrivileges(token, FALSE, privileges, DWORD(bytes),
                                      reinterpret_cast<TOKEN_PRIVILEGES*>(m_previous.data()), &size) &&
                GetLastError() == 0;
}

TokenPrivileges::~TokenPrivileges()
{
    if (m_changed)
        AdjustTokenPrivileges(m_token, FALSE, reinterpret_cast<TOKEN_PRIVILEGES*>(m_previous.data()), 0, nullptr,
                              nullptr);
    if (m_token) CloseHandle(m_token);
}

bool RunAdminSession(const char* pipeName, std::uint32_t installerPid, const AdminRoots& roots, AdminExecutor& executor,
                     int pauseMs)
{
    if (!AdminPipeNameValid(pipeName)) return false;
    const std::string path = std::string("\\\\.\\pipe\\") + pipeName;
    WinWideText wide(path.c_str());
    if (!wide.Ok()) return false;
    WaitNamedPipeW(wide.Units(), NMPWAIT_WAIT_FOREVER);
    HANDLE pipe = CreateFileW(wide.Units(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return false;
    DWORD server = 0;
    bool greeted = false;
    bool peer = GetNamedPipeServerProcessId(pipe, &server) && server == installerPid;
    if (peer) {
        // The server is the process named, and runs this same program.
        HANDLE installer = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, installerPid);
        const std::string own = ProgramOf(GetCurrentProcess());
        peer = installer && !own.empty() && Lowered(ProgramOf(installer)) == Lowered(own);
        if (installer) CloseHandle(installer);
    }
    if (peer) {
        HandlePipeEnd end(pipe);
        greeted = WriteAdminGreeting(end, std::uint32_t(GetCurrentProcessId()));
        if (greeted) ServeAdminSession(end, roots, executor, pauseMs);
    }
    CloseHandle(pipe);
    return greeted;
}

bool CheckAdminGreeting(AdminHandle pipe, std::uint32_t launchedPid)
{
    HandlePipeEnd end(pipe);
    std::uint32_t pid = 0;
    DWORD client = 0;
    if (!ReadAdminGreeting(end, pid)) return false;
    return pid == launchedPid && GetNamedPipeClientProcessId(pipe, &client) && client == launchedPid;
}

namespace {

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

}  // namespace

bool AdminRootsFromSearches(AdminRoots& out)
{
    out = AdminRoots();
    WinPath program;
    if (!InstallerProgramFolder(program)) return false;
    out.payload = WithoutTrailingSeparators(program.Text());
    Installer installer;
    const SearchStop never = [] { return false; };
    installer.SearchLightWave(never);
    installer.SearchMax(never);
    installer.SearchCinema4D(never);
    Container<InstallBatch>& batches = installer.Batches();
    for (int i = 0; i < batches.Count(); ++i) {
        InstallBatch& batch = *batches[i];
        for (int k = 0; k < batch.m_transfers.Count(); ++k) {
            const FileTransfer& transfer = *batch.m_transfers[k];
            if (transfer.m_type != 0 && transfer.m_type != 1) continue;
            WinPath folder = transfer.m_destination;
            batch.ExpandPath(folder);
            const std::string root = WithoutTrailingSeparators(folder.Text());
            if (!AdminPathIsPlain(root.c_str())) continue;
            if (std::find(out.roots.begin(), out.roots.end(), root) == out.roots.end()) out.roots.push_back(root);
            if (transfer.m_removeFolder) out.removable.push_back(root);
        }
    }
    return true;
}

bool RunAdminService(const char* pipeName, std::uint32_t installerPid)
{
    if (!AdminPipeNameValid(pipeName)) return false;
    // The helper keeps no log: the searches write no notes.
    AdminRoots roots;
    const bool notes = SetSearchNotes(false);
    const bool found = AdminRootsFromSearches(roots);
    SetSearchNotes(notes);
    if (!found) return false;
    // No privilege is needed to write into the host folders. ("class": Windows' headers also
    // have a TokenPrivileges, an enumerator.)
    const DynamicArray<const char*> none;
    const class TokenPrivileges privileges(none);
    AdminFileExecutor files(&roots);
    return RunAdminSession(pipeName, installerPid, roots, files);
}

e_SetupEntry SetupEntry(int argc, const char** argv)
{
    const Arguments args(argc, argv, nullptr);
    return SetupEntry(args);
}

e_SetupDecision DecideSetupEntry(const Arguments& args, const AdminServiceArg** helper)
{
    if (helper) *helper = nullptr;
    const AdminServiceArg* admin = args.Find<AdminServiceArg>();
    if (!admin) return SetupDecision_Installer;
    if (!AdminPipeNameValid(admin->m_pipe_name.Text()) || admin->m_process_id == 0) return SetupDecision_Refused;
    if (helper) *helper = admin;
    return SetupDecision_Helper;
}

e_SetupEntry SetupEntry(const Arguments& args)
{
    const AdminServiceArg* admin = nullptr;
    switch (DecideSetupEntry(args, &admin)) {
        case SetupDecision_Helper:
            RunAdminService(admin->m_pipe_name.Text(), admin->m_process_id);
            return AdminEntry_HelperDone;
        case SetupDecision_Refused:
            return AdminEntry_HelperDone;
        default:
            return AdminEntry_NoWindow;
    }
}
