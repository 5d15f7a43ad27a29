// The Windows calls of the Windows bodies, with their Windows names and signatures, for builds
// that are not Windows: files and folders in a sandbox (Win32Files.cpp), the profile folder
// queries, the colour chooser and the key state from settable test state (Win32Shell.cpp;
// Win32StandIn.h sets them). Written from what the calling code expects; only what it calls.
// WCHAR text is UTF-16, as on Windows.
#pragma once

#include <cstdint>

using WCHAR = char16_t;
using BOOL = int;
using SHORT = std::int16_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using HRESULT = std::int32_t;
using COLORREF = DWORD;
using HANDLE = void*;
using HWND = struct HWND__*;
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;
using PWSTR = WCHAR*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr int MAX_PATH = 260;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// ---- files and folders (the runtime's wide calls; errno as the runtime sets it) -------------

inline constexpr unsigned short _S_IFMT = 0xF000;
inline constexpr unsigned short _S_IFDIR = 0x4000;
inline constexpr unsigned short _S_IFREG = 0x8000;

struct _stat {
    unsigned short st_mode;
    long long st_size;
};

// 0, or -1 with errno: EEXIST (17) when the folder exists, EACCES (13) when refused, ENOENT
// when the folder above is missing, EINVAL for a name Windows does not allow.
int _wmkdir(const WCHAR* path);
// 0, or -1 with errno ENOENT (missing), EACCES (refused) or EINVAL; follows links.
int _wstat(const WCHAR* path, struct _stat* buffer);

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    WCHAR cFileName[MAX_PATH];
};

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(std::intptr_t(-1));

// Searches "folder\mask" by the system's wildcard rules: "*" and "?" (one unit), letters
// compared without case, and a mask ending in ".*" also matching the name without that part
// (so "*.*" matches names without a dot). "." and ".." are entries like any other.
// INVALID_HANDLE_VALUE when the folder cannot be searched or nothing matches.
HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* findData);
BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findData);
BOOL FindClose(HANDLE findFile);

// ---- the profile folder ---------------------------------------------------------------------

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    unsigned char Data4[8];
};
using KNOWNFOLDERID = GUID;
using REFKNOWNFOLDERID = const KNOWNFOLDERID&;

inline constexpr KNOWNFOLDERID FOLDERID_Profile = {
    0x5E6C858F, 0x0E22, 0x4760, {0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73}};
inline constexpr DWORD KF_FLAG_DEFAULT = 0;

// The profile folder (only FOLDERID_Profile is known) in memory the caller frees with
// CoTaskMemFree; on failure *path is null.
HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD flags, HANDLE token, PWSTR* path);
void CoTaskMemFree(void* memory);

inline constexpr int CSIDL_PROFILE = 0x0028;
inline constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// The profile folder (only CSIDL_PROFILE is known) into path, MAX_PATH units.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);

// ---- the colour chooser ---------------------------------------------------------------------

inline constexpr DWORD CC_RGBINIT = 0x1;
inline constexpr DWORD CC_FULLOPEN = 0x2;
inline constexpr DWORD CC_ANYCOLOR = 0x100;

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
};
struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
};

// TRUE with the chosen colour in rgbResult when the user confirms; FALSE when cancelled or when
// the record is not valid (its size, or no custom colours).
BOOL ChooseColorW(CHOOSECOLORW* choose);
BOOL ChooseColorA(CHOOSECOLORA* choose);

// ---- keys -----------------------------------------------------------------------------------

inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;

// The sign bit: the key is down now; the low bit: it was pressed since the previous query.
SHORT GetAsyncKeyState(int key);
