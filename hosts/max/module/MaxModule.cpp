// The module's load and unload routines (kaldo_max only): the load routine runs before any entry
// point is called, its reverse after the last, unless the process is ending.
#include "core/foundation/ProcessExit.h"
#include "hosts/max/MaxMain.h"

namespace {

__attribute__((constructor)) void MaxModuleLoad()
{
    MaxLoad();
    ProcessExit::Watch();
}

__attribute__((destructor)) void MaxModuleUnload()
{
    if (!ProcessExit::Started()) MaxUnload();
}

}  // namespace
