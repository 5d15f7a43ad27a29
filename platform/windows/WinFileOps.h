// Between the Windows bodies' two sources: the folder tests and scans (WinSysIO.cpp) that the
// installer's file operations (WinFileOps.cpp) build on, and those operations for its table.
#pragma once

#include <cstdint>

#include "core/foundation/SysIO.h"
#include "platform/windows/WinApi.h"

bool WinIsDir(const char* path);
bool WinIsFile(const char* path);
void WinScanFiles(Container<WFILE>& out, const char* folder, const char* mask, bool recursive);
void WinScanDirectories(Container<WDIR>& out, const char* folder, const char* mask, bool recursive);

// The installer's folder creation: every level after the drive, level by level; true when the
// last level made is a folder (or there was none to make).
bool WinInstallerMakeDir(const char* path);
bool WinDelDir(const char* path);
bool WinDelFile(const char* path);
int WinFileSize(const char* path, std::uint64_t& size);
bool WinCpyFile(const char* src, const char* dst, e_FileOvrMode mode);
bool WinCpyDirContent(const char* src, const char* dst, e_FileOvrMode mode, SysIOInfoCallback* callback);
bool WinDelDirRecursive(const char* path, SysIOInfoCallback* callback);
bool WinDelDirContentBySrc(const char* src, const char* dst, bool removeDirs, SysIOInfoCallback* callback);
int WinDetectExeBits(const char* path);
// The shell's start of a program or document: no owner, no working folder, the normal window;
// empty arguments as no parameter text, or as an empty one. True when the shell answers above 32.
bool WinShellStart(const WCHAR* verb, const char* program, const char* args, bool emptyArgsAsText);
// The installer's start (empty arguments: none) and the Cinema 4D build's (an empty text).
bool WinExecute(const char* program, const char* args, bool elevated);
bool WinPlugInExecute(const char* program, const char* args, bool elevated);
