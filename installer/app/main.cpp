// kaldo_setup: the installer program's entry. Started with "-admin_service <name> <pid>" it is
// the elevated helper and ends when its session does; otherwise it is the installer, whose
// window comes later. It always ends with exit code 0.
#include "core/cell/args/Arguments.h"
#include "core/cell/model/Cell.h"
#include "installer/AdminClient.h"
#include "installer/AdminService.h"
#include "installer/InstallerCells.h"
#include "installer/WSysIO.h"
#include "platform/windows/WinApi.h"

int main(int argc, char** argv)
{
    // The system services without the hand-over of refused steps: in the helper a refusal is a
    // plain failure.
    InstallWSysIOServices();
    Cell::StartCellTable();
    RegisterAllCells();
#if defined(_WIN32)
    (void)argc;
    (void)argv;
    Arguments args(0, GetCommandLineW(), nullptr);
#else
    Arguments args(argc, const_cast<const char**>(argv), nullptr);
#endif
    // The helper is found before anything else: no log, no window.
    if (SetupEntry(args) == AdminEntry_HelperDone) return 0;
    SetRefusalHandler(&AdminRefusal);
    return 0;
}
