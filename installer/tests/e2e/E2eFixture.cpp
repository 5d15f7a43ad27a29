// kaldo_setup_e2e_fixture <sandbox>: the end-to-end sandbox (a test tool, never shipped): the
// installer's fixture files (program, payload, hosts, profile) made in the stand-in's sandbox.
// The driver then puts the built program at C:\Setup\kaldo_setup.exe and gives the registry as
// a fixture text of its own.
#include <cstdio>
#include <new>

#include "core/foundation/Log.h"
#include "platform/windows/WinSysIO.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/setup/SetupFixture.h"
#include "testing/setup/SetupHost.h"

namespace {
SysIO* MakeSysIO() { return new (std::nothrow) SetupSysIO; }
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !win32_standin::SetSandbox(argv[1])) {
        std::fprintf(stderr, "usage: kaldo_setup_e2e_fixture <sandbox folder>\n");
        return 2;
    }
    SetSysIOFactory(&MakeSysIO);
    g_log_path.SetString("/dev/null");
    SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_Installer));
    SetupFixture fixture;
    const bool made = fixture.Make();
    if (!made) std::fprintf(stderr, "kaldo_setup_e2e_fixture: the fixture could not be made\n");
    return made ? 0 : 1;
}
