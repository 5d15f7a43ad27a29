// The elevated helper's ends of the pipe over Windows handles: the helper's session (the name's
// check, the open with identification-only impersonation, the check of the pipe's server, the
// greeting, the requests) and the installer's check of a connected helper's greeting.
#pragma once

#include <cstdint>
#include <vector>

#include "core/foundation/DynamicArray.h"
#include "installer/AdminPipe.h"

// A Windows handle (HANDLE), so this header needs no Windows one.
using AdminHandle = void*;

// Blocking whole-buffer reads and writes on a pipe handle (not owned).
class HandlePipeEnd : public AdminPipeEnd {
public:
    explicit HandlePipeEnd(AdminHandle pipe) : m_pipe(pipe) {}
    bool ReadAll(void* data, std::size_t n) override;
    bool WriteAll(const void* data, std::size_t n) override;

private:
    AdminHandle m_pipe;
};

// Carries out the requests with the file operations of the system services (no refusal handler
// is installed in the helper, so a refusal is a plain failure). With roots, a target below a root
// reached through a link (a reparse point), or whose folder's final path leaves the root, is
// refused.
class AdminFileExecutor : public AdminExecutor {
public:
    explicit AdminFileExecutor(const AdminRoots* roots = nullptr) : m_roots(roots) {}
    bool Execute(e_AdminCommand command, const char* path, const char* second) override;

private:
    const AdminRoots* m_roots;
};

// Whether `target`, inside one of the roots, is reached without a reparse point below its root
// and its folder's final path lies under the root's; paths outside every root pass (the rules of
// AdminRequestAllowed decide those).
bool AdminTargetUnlinked(const AdminRoots& roots, const char* target);

// A change of the helper's token privileges: enables the named ones (UTF-8) and puts the earlier
// state back when destroyed. An empty list touches nothing (the helper's: it needs no privilege).
class TokenPrivileges {
public:
    explicit TokenPrivileges(const DynamicArray<const char*>& names);
    ~TokenPrivileges();
    TokenPrivileges(const TokenPrivileges&) = delete;
    TokenPrivileges& operator=(const TokenPrivileges&) = delete;
    bool Changed() const { return m_changed; }

private:
    AdminHandle m_token = nullptr;
    std::vector<unsigned char> m_previous;  // a TOKEN_PRIVILEGES as the system returned it
    bool m_changed = false;
};

// The helper's run after its start values: false without a greeting (a name that is not a GUID's
// text, no pipe, a server other than `installerPid`, one that cannot be opened or whose program
// is not the helper's own). Serves until the session ends.
bool RunAdminSession(const char* pipeName, std::uint32_t installerPid, const AdminRoots& roots, AdminExecutor& executor,
                     int pauseMs = 10);

// The helper's roots, worked out by the helper itself: the destination folders of the copies of
// the host searches' batches (read-only registry), and the payload beside its program. False
// when the program's folder cannot be taken.
bool AdminRootsFromSearches(AdminRoots& out);

// The helper's whole run: its roots from the searches, then the session; enables no privilege
// and installs no refusal handler, so a refused step is a plain failure. False without a greeting.
bool RunAdminService(const char* pipeName, std::uint32_t installerPid);

// The program's first steps: with the helper's argument among the command line's it runs the
// helper (before any log is set up) and answers AdminEntry_HelperDone, the exit code being 0;
// otherwise AdminEntry_NoWindow until the window is built.
enum e_SetupEntry : int { AdminEntry_HelperDone = 0, AdminEntry_NoWindow = 1 };
e_SetupEntry SetupEntry(int argc, const char** argv);
class Arguments;
class AdminServiceArg;
e_SetupEntry SetupEntry(const Arguments& args);

// The entry's decision over the command line's argument cells: the helper only for a
// well-formed "-admin_service <GUID> <pid>" (a GUID's text, a process id other than 0; helper
// gets the argument); another "-admin_service" ends the program with nothing started; anything
// else is the installer.
enum e_SetupDecision : int { SetupDecision_Installer = 0, SetupDecision_Helper = 1, SetupDecision_Refused = 2 };
e_SetupDecision DecideSetupEntry(const Arguments& args, const AdminServiceArg** helper);

// The installer's side once a helper connected to `pipe`: reads the greeting and checks its pid
// against the launched process's and the pipe's client; false on any mismatch.
bool CheckAdminGreeting(AdminHandle pipe, std::uint32_t launchedPid);
