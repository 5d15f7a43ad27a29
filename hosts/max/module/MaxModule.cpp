// The module's load and unload routines (kaldo_max only): the load routine runs before any entry
// point is called, its reverse after the last.
#include "hosts/max/MaxMain.h"

namespace {

__attribute__((constructor)) void MaxModuleLoad() { MaxLoad(); }
__attribute__((destructor)) void MaxModuleUnload() { MaxUnload(); }

}  // namespace
