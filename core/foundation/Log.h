// The diagnostic log: lines appended to a plain text file, one open, write and close per call.
// No levels, no buffering, no rotation; a file that cannot be opened after four attempts (three
// waits of 50 ms) loses the line silently.
//
// A null or empty path means g_log_path when it is set, else the per-user debug log
// (the user folder / "kaldo_debug.log"). Files are opened append-only, created 0600, and never
// through a symbolic link.
#pragma once

#include "core/sort/Compiler.h"

#include "core/foundation/Path.h"

// The log file of the builds whose start-up sets one up; empty until then.
extern constinit Path<char> g_log_path;

// Appends the formatted text; LogPrintf<true> adds one "\n" after it, whatever the text ends with.
template <bool NewLine>
void LogPrintf(const char* path, const char* fmt, ...) KALDO_PRINTF_FORMAT(2, 3);

// Appends the local time as "[%Y-%m-%d %H:%M:%S] ", the formatted text and "\n", in one write.
void LogTimePrintf(const char* path, const char* fmt, ...) KALDO_PRINTF_FORMAT(2, 3);

// The per-user debug log (folder created); false when no home folder is known.
bool LogDebugPath(Path<char>& path);

// Open attempts made by the last log call of this thread (for tests of the retries).
int LogLastAttempts();
