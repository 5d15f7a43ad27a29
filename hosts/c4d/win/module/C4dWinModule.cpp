// The load and unload routines of kaldo_c4d_win alone: the load runs before any entry point is
// called, the unload after the last, unless the process is ending.
#include "core/foundation/ProcessExit.h"
#include "hosts/c4d/win/C4dWinSide.h"

namespace {

__attribute__((constructor)) void C4dWinModuleLoad()
{
    C4dWinLoad();
    ProcessExit::Watch();
}

__attribute__((destructor)) void C4dWinModuleUnload()
{
    if (!ProcessExit::Started()) C4dWinUnload();
}

}  // namespace
