// A module's note of the process's end. A module kept mapped past its host's unload (the loader
// keeps one once a thread-local object with a destructor was made) gets its unload routine only at
// exit, after the exit handlers destroyed the static objects that routine would touch.
#pragma once

namespace ProcessExit {

// From the module's load routine: an exit handler of the module notes the process's end.
void Watch();
// True once that handler ran: everything goes with the process, nothing is to be undone.
bool Started();

}  // namespace ProcessExit
