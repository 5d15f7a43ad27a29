// The registry calls the installer's searches make (read only, HKEY_LOCAL_MACHINE), with their
// Windows names and signatures, over a registry held in memory that tests fill: two views, the
// 64-bit one and the 32-bit one (Wow6432Node), of keys with typed raw values.
#pragma once

#include "standins/win32/Win32.h"

using HKEY = struct HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
using BYTE = unsigned char;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;

inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t(0x80000002u));

inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;

inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_NO_MORE_ITEMS = 259;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Opens a key below an open key or HKEY_LOCAL_MACHINE (the path's components separated by "\",
// compared without case); ERROR_FILE_NOT_FOUND when missing, ERROR_ACCESS_DENIED when refused.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// The index-th subkey's name (ordered without case): ERROR_NO_MORE_ITEMS past the last,
// ERROR_MORE_DATA when the name and its terminator do not fit *nameUnits; *nameUnits becomes the
// name's length without the terminator.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameUnits, LPDWORD reserved, LPWSTR className,
                      LPDWORD classUnits, PFILETIME lastWrite);
// A value's type and raw bytes as stored (no terminator added): ERROR_FILE_NOT_FOUND when
// missing, ERROR_MORE_DATA (with *size the stored size, nothing copied) when they do not fit.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegCloseKey(HKEY key);

namespace win32_standin {

// Makes the key (and the keys above it) in a view; path below HKEY_LOCAL_MACHINE, "\" between
// components; in the 64-bit view "SOFTWARE\Wow6432Node\..." is the 32-bit view's "SOFTWARE\...".
void AddRegistryKey(bool view32, const char* path);
// Sets a value of the key (made when missing): its type and raw bytes, kept as given.
void SetRegistryValue(bool view32, const char* path, const char* name, DWORD type, const void* data, DWORD size);
// RegEnumKeyExW of this key at this index answers ERROR_ACCESS_DENIED.
void FailRegistryEnum(bool view32, const char* path, DWORD index);
// RegOpenKeyExW of this key answers ERROR_ACCESS_DENIED.
void RefuseRegistryKey(bool view32, const char* path);
// Keys opened and not yet closed.
int OpenRegistryKeys();
// No keys, values, failures or open keys (Reset does it too).
void ClearRegistry();

}  // namespace win32_standin
