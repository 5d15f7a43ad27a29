#include "installer/AdminClient.h"

namespace {

// The launch of the elevated copy is not built yet: the start fails and the step with it.
AdminPipeEnd* LaunchHelper() { return nullptr; }

constinit AdminStarter g_starter = &LaunchHelper;
constinit bool g_started = false;
constinit AdminPipeEnd* g_end = nullptr;

bool Request(e_AdminCommand command, const char* path, const char* second)
{
    if (!StartAdminService()) return false;
    return SendAdminRequest(*g_end, command, path, second);
}

}  // namespace

bool StartAdminService()
{
    if (!g_started) {
        g_started = true;
        g_end = g_starter ? g_starter() : nullptr;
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

void SetAdminStarter(AdminStarter starter)
{
    g_starter = starter ? starter : &LaunchHelper;
    g_started = false;
    g_end = nullptr;
}
