// The module's load and unload routines (kaldo_max only): the load routine runs before any entry
// point is called, its reverse after the last.
#include <cstdlib>

#include "hosts/max/MaxMain.h"

namespace {

// Set by an exit handler once the process ends. A module kept mapped past the host's unload (the
// loader keeps it once a thread-local object with a destructor was made) gets its unload routine
// only after the exit handlers destroyed the static objects that routine would touch; everything
// goes with the process then, so nothing is undone.
bool s_exiting = false;
void NoteExit() { s_exiting = true; }

__attribute__((constructor)) void MaxModuleLoad()
{
    MaxLoad();
    std::atexit(&NoteExit);
}

__attribute__((destructor)) void MaxModuleUnload()
{
    if (!s_exiting) MaxUnload();
}

}  // namespace
