// The library's entry points and module-wide objects: the module handle, the one scene, and the
// load routine that builds the process-wide objects when the library loads (and its reverse at
// unload).
#pragma once

#include "core/sort/Compiler.h"
#include "standins/max/MaxSdk.h"

// Written once by DllMain on process attach.
extern HINSTANCE g_hinstance;

extern "C" {
KALDO_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
KALDO_EXPORT const MCHAR* LibDescription();
KALDO_EXPORT int LibNumberClasses();
KALDO_EXPORT ClassDesc* LibClassDesc(int index);
KALDO_EXPORT ULONG LibVersion();
KALDO_EXPORT int LibInitialize();
KALDO_EXPORT int LibShutdown();
}

// What the library builds when it loads, in this order: the parameter-id table, the system
// services' factory, the Windows table and the OpenGL backend of the toolkit, the options record's
// hooks, the shape library's factory, the language file's look-up, the wraps' node look-up of MaxElements, MaxSync, the MAXScript
// functions, then every class descriptor. MaxUnload undoes it in reverse (and frees the language table). Both run from the
// module's load and unload routines; the statically linked tests call them themselves.
void MaxLoad();
void MaxUnload();
