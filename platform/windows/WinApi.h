// The Windows calls of the Windows bodies: the real headers on Windows, the stand-in elsewhere
// (standins/win32), so the same code compiles against both.
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <commdlg.h>
#include <direct.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <wchar.h>
#else
#include "standins/win32/Win32.h"
#endif
