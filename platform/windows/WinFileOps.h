// Between the Windows bodies' two sources: the folder tests and scans (WinSysIO.cpp) that the
// installer's file operations (WinFileOps.cpp) build on, and those operations for its table.
#pragma once

#include <cstdint>

#include "core/foundation/SysIO.h"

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
bool WinExecute(const char* program, const char* args, bool elevated);
