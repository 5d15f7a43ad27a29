// The services only the Cinema 4D Windows build carries in its table (WinBuild_C4d): the document
// opened with its program, the running program's path and the system clock in seconds.
#pragma once

#include <cstdint>

#include "core/foundation/Path.h"

// The shell's "open" of the document; true when the shell answers above 32.
bool WinOpenWithDefaultPrg(const char* document);
// The process's main module (the host's executable, not the plug-in), at most 260 units; false,
// the path unchanged, when it cannot be read in full.
bool WinPathToCurrentExe(Path<char>& path);
// A file time (100 ns units since 1601) as seconds since 1970, cut to whole milliseconds.
double WinFileTimeToSeconds(std::uint64_t fileTime);
// The system time (GetSystemTimeAsFileTime) through WinFileTimeToSeconds.
double WinTicks();
