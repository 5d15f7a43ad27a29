/*
 * An exit handler, registered by Watch, sets the flag that Started reads; nothing resets it.
 */
#include "core/foundation/ProcessExit.h"

#include <cstdlib>

namespace {

bool s_started = false;
void NoteExit() { s_started = true; }

}  // namespace

void ProcessExit::Watch() { std::atexit(&NoteExit); }

bool ProcessExit::Started() { return s_started; }
