// The installer's side of the elevated helper: the one connection of the run (process-wide, no
// lock: one thread at a time), the four requests, and the refusal handler of the file operations
// that hands a refused step to them.
#pragma once

#include "installer/AdminPipe.h"
#include "platform/windows/WinSysIO.h"

// Makes sure the helper was started (once per run); true when its connection may be used. After
// a failed start no second one is tried and every request fails.
bool StartAdminService();
// One request each; true on the helper's success, false on failure or when no answer came.
bool AdminMakeDir(const char* path);
bool AdminDelDir(const char* path);
bool AdminCpyFile(const char* source, const char* destination);
bool AdminDelFile(const char* path);

// The refusal handler: steps 0 to 3 become requests 0 to 3.
bool AdminRefusal(WinRefusedStep step, const char* path, const char* second);

// How the helper is started: a connected, checked end (owned by the caller of the hook until
// the run ends), or null when the start failed. The default launches the elevated copy of the
// program; tests set their own. Setting one forgets the run's connection.
using AdminStarter = AdminPipeEnd* (*)();
void SetAdminStarter(AdminStarter starter);
