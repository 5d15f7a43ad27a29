#include "installer/AdminService.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "core/cell/args/Arg.h"
#include "core/cell/args/Arguments.h"
#include "core/foundation/Log.h"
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

bool AdminFileExecutor::Execute(e_AdminCommand command, const char* path, const char* second)
{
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

bool RunAdminSession(const char* pipeName, std::uint32_t installerPid, const AdminRoots& roots, AdminExecutor& executor,
                     int pauseMs)
{
    if (!AdminPipeNameValid(pipeName)) return false;
    const std::string path = std::string("\\\\.\\pipe\\") + pipeName;
    WinWideText wide(path.c_str());
    if (!wide.Ok()) return false;
    HANDLE pipe = CreateFileW(wide.Units(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return false;
    DWORD server = 0;
    bool greeted = false;
    if (GetNamedPipeServerProcessId(pipe, &server) && server == installerPid) {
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
    // The helper writes no log: the searches' notes go nowhere.
    const Path<char> log = g_log_path;
#if defined(_WIN32)
    g_log_path.SetString("NUL");
#else
    g_log_path.SetString("/dev/null");
#endif
    AdminRoots roots;
    const bool found = AdminRootsFromSearches(roots);
    g_log_path = log;
    if (!found) return false;
    AdminFileExecutor files;
    return RunAdminSession(pipeName, installerPid, roots, files);
}

e_SetupEntry SetupEntry(int argc, const char** argv)
{
    Arguments args(argc, argv, nullptr);
    if (const AdminServiceArg* admin = args.Find<AdminServiceArg>()) {
        RunAdminService(admin->m_pipe_name.Text(), admin->m_process_id);
        return AdminEntry_HelperDone;
    }
    return AdminEntry_NoWindow;
}
