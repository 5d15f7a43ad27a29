// kaldo_setup: the installer program's entry. Started with "-admin_service <name> <pid>" it is
// the elevated helper and ends when its session does; otherwise it is the installer with its
// window. It always ends with exit code 0.
#include "core/cell/args/Arguments.h"
#include "installer/InstallerApp.h"
#include "platform/windows/WinApi.h"

#if defined(KALDO_SETUP_WINDOW)
#include "core/gx/GxBackend.h"
#include "platform/opengl/window/GlWndGx.h"
#endif

#if defined(KALDO_SETUP_PAGE_DUMP)
void InstallPageDump();
void InstallE2eScenario();
void WriteE2eResults();
#endif

int main(int argc, char** argv)
{
#if defined(KALDO_SETUP_PAGE_DUMP)
    InstallPageDump();
    InstallE2eScenario();
#endif
#if defined(KALDO_SETUP_WINDOW)
    SetGxBackend(&GlWndGxBackend());
#endif
#if defined(_WIN32)
    (void)argc;
    (void)argv;
    const int code = RunInstaller(new Arguments(0, GetCommandLineW(), nullptr));
#else
    const int code = RunInstaller(new Arguments(argc, const_cast<const char**>(argv), nullptr));
#endif
#if defined(KALDO_SETUP_PAGE_DUMP)
    WriteE2eResults();
#endif
    return code;
}
