// The Windows bodies of the system services: the per-user folders, the filter masks and names,
// the folder calls and scans, the modifier keys and the colour chooser, as a SysIOPlatform table
// that the host layer installs with SysIO::SetSysIOPlatform. Paths are UTF-8 in the core and
// UTF-16 at the Windows calls; a path that is not valid UTF-8 fails the call.
#pragma once

#include <cstdint>

#include "core/foundation/ColorVec.h"
#include "core/foundation/SysIO.h"

// The installer is built with wide text and asks for the profile by known folder and runs the
// wide chooser; the plug-ins ask by folder id and run the 8-bit chooser. The Cinema 4D build's
// table is the plug-ins' with its own services: folder and file removal, program starts (empty
// arguments as an empty text), the document's program, the main module's path, the system clock.
enum WinBuild : int { WinBuild_Installer = 0, WinBuild_PlugIn = 1, WinBuild_C4d = 2 };

// The Windows table of the build; it lives for the whole process.
const SysIOPlatform* WinSysIOPlatform(WinBuild build = WinBuild_Installer);

// A step of the installer's file operations that Windows refused for lack of rights (EACCES
// from the run-time's folder and file calls, ERROR_ACCESS_DENIED from CopyFileW).
enum WinRefusedStep : int {
    WinRefused_MakeDir = 0,     // path
    WinRefused_RemoveDir = 1,   // path
    WinRefused_CopyFile = 2,    // path is the source, second the destination
    WinRefused_DeleteFile = 3,  // path
};
// Carries out a refused step another way (the installer's elevated helper) and tells whether it
// was done. Without one a refusal is a failure of its step.
using WinRefusalHandler = bool (*)(WinRefusedStep step, const char* path, const char* second);
// Installs the handler of the installer's table; returns the previous one (null: none).
WinRefusalHandler SetRefusalHandler(WinRefusalHandler handler);

// The chooser's initial colour: each of red, green and blue clamped to [0, 1] (NaN as 0), times
// 255 and truncated, red in the low byte, the top byte zero.
std::uint32_t WinPackColor(const ColorVec<float>& colour);

// Fills a scan record with folder "\" name (no second separator after a folder that ends with
// one); false, leaving the record unspecified, when the name has more than 256 bytes or the full
// path more than 260, so the entry is skipped.
bool WinScanRecord(char (&fullPath)[261], char (&name)[257], const char* folder, const char* entryName);
