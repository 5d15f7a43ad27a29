// The Windows calls of the Windows bodies and of the OpenGL window, with their Windows names and
// signatures, for builds that are not Windows: files and folders in a sandbox, the profile folder
// queries, the colour chooser and the key state from settable test state (Win32StandIn.cpp;
// Win32StandIn.h sets them); windows as one record per GLFW window, messages, the cursor and
// resources (Win32Windows.cpp). Written from what the calling code expects; only what it calls.
// WCHAR text is UTF-16, as on Windows.
#pragma once

#include <cstdint>
#include <cstdio>

using WCHAR = char16_t;
using BOOL = int;
using SHORT = std::int16_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using HRESULT = std::int32_t;
using COLORREF = DWORD;
using HANDLE = void*;
using HWND = struct HWND__*;
using HMODULE = struct HINSTANCE__*;
using HRSRC = struct HRSRC__*;
using HGLOBAL = void*;
using LPVOID = void*;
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

// fopen's modes, the text in UTF-16; null with errno as for _wmkdir when the path is refused
// or does not map.
std::FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
// 0, or -1 with errno (ENOENT when there is no such file).
int _wremove(const WCHAR* path);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
// Moves a file; an existing destination is replaced only with MOVEFILE_REPLACE_EXISTING (both
// in the sandbox, rename(2) there). FALSE when the move failed, both left as they were.
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR newName, DWORD flags);

// 0, or -1 with errno: ENOENT (missing), EACCES (refused, locked, or a folder that is not
// empty: ENOTEMPTY), EINVAL. A symbolic link to a folder (a junction) is removed as a link.
int _wrmdir(const WCHAR* path);
// As _wstat, with a 64-bit size.
struct _stat64 {
    unsigned short st_mode;
    long long st_size;
};
int _wstat64(const WCHAR* path, struct _stat64* buffer);

inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
void SetLastError(DWORD error);
// Copies a file's data (a destination folder fails with ERROR_ACCESS_DENIED, as on Windows);
// FALSE with the last error set: ERROR_FILE_EXISTS (failIfExists), ERROR_ACCESS_DENIED
// (refused, or a read-only destination), ERROR_SHARING_VIOLATION (either file locked),
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_INVALID_NAME.
BOOL CopyFileW(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists);

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
// The entry's own attributes (a link's, not its target's); INVALID_FILE_ATTRIBUTES when missing.
DWORD GetFileAttributesW(LPCWSTR fileName);
// Keeps the read-only, hidden and system bits of a file (a read-only file cannot be removed,
// replaced or opened for writing); FALSE for a missing one.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

// ---- modules ---------------------------------------------------------------------------------

// A module's handle is the base address of the loaded shared object (as dladdr reports it).
using HINSTANCE = HMODULE;
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
inline constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
// Counts its calls (DisableThreadLibraryCallsCount); TRUE.
BOOL DisableThreadLibraryCalls(HMODULE module);
// The module's file as a Windows path: the sandbox's name of the loaded file (a file outside the
// sandbox has none: 0). Copies at most size units; a name that does not fit is cut to size - 1
// units with a terminator, answers size and sets ERROR_INSUFFICIENT_BUFFER. Else its length.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR name, DWORD size);
// FROM_ADDRESS only: the module holding the address; FALSE for an address in no module.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR address, HMODULE* module);
DWORD GetLastError();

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

// ---- the shell, message boxes and COM (Win32Shell.cpp) ----------------------------------------

inline constexpr int SW_SHOWNORMAL = 1;
// Recorded (win32_standin::ShellCalls); answers the set result as an HINSTANCE (default 42).
// Verb "runas" asks the scripted prompt first (win32_standin::ScriptElevation); declined:
// SE_ERR_ACCESSDENIED, still recorded.
HMODULE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
inline constexpr int SE_ERR_ACCESSDENIED = 5;

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// Recorded (win32_standin::MessageBoxes); answers the set answer (default IDOK).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

using REFCLSID = const GUID&;
using REFIID = const GUID&;
using IUnknown = void;
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT HRESULT_CANCELLED = HRESULT(0x800704C7u);

// The shell's file dialog objects and the interface asked of them.
inline constexpr GUID CLSID_FileOpenDialog = {
    0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
inline constexpr GUID CLSID_FileSaveDialog = {
    0xC0B4E2F3, 0xBA21, 0x4773, {0x8D, 0xBA, 0x33, 0x5E, 0xC9, 0x46, 0xEB, 0x8B}};
inline constexpr GUID IID_IFileDialog = {0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};

enum SIGDN : int { SIGDN_DESKTOPABSOLUTEPARSING = int(0x80028000u) };
using FILEOPENDIALOGOPTIONS = DWORD;
inline constexpr DWORD FOS_PICKFOLDERS = 0x20;
struct COMDLG_FILTERSPEC {
    LPCWSTR pszName;
    LPCWSTR pszSpec;
};

// The members the choosers call, in the interfaces' order of use.
struct IShellItem {
    virtual HRESULT GetDisplayName(SIGDN form, LPWSTR* name) = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IShellItem() = default;
};
struct IFileDialog {
    virtual HRESULT Show(HWND owner) = 0;
    virtual HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* types) = 0;
    virtual HRESULT SetOptions(FILEOPENDIALOGOPTIONS options) = 0;
    virtual HRESULT GetOptions(FILEOPENDIALOGOPTIONS* options) = 0;
    virtual HRESULT SetTitle(LPCWSTR title) = 0;
    virtual HRESULT GetResult(IShellItem** item) = 0;
    virtual unsigned long Release() = 0;

protected:
    ~IFileDialog() = default;
};

// REGDB_E_CLASSNOTREG unless a test scripted a dialog (win32_standin::ScriptFileDialog); then a
// recording dialog for either class and IID_IFileDialog.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);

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

inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;

// The sign bit: the key is down now; the low bit: it was pressed since the previous query.
// What a test set (Win32StandIn.h); otherwise the buttons, shift, control and alt as the GLFW
// windows with records (below) report them, any of them down counting.
SHORT GetAsyncKeyState(int key);

// ---- windows, messages and the cursor (Win32Windows.cpp) -------------------------------------

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using RECT = tagRECT;
using LPPOINT = POINT*;
using LPRECT = RECT*;

inline constexpr int GWLP_USERDATA = -21;

inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// x in the low word, y in the high word, each as 16 bits.
inline constexpr LPARAM MAKELPARAM(int low, int high) { return LPARAM(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16)); }

struct GLFWwindow;
// The window of a GLFW window: one record per GLFW window, made on the first ask and kept until
// win32_standin::RetireGlfwWindow; null for null. (GLFW's own on Windows.)
HWND glfwGetWin32Window(GLFWwindow* window);

// The client area is the GLFW window's content area: (0, 0) to its size; its screen origin is
// the GLFW window's position (a paint window's and a native window's their own). FALSE for a
// window without a live record.
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
// The newest live record whose client area contains the screen point; null when none does.
HWND WindowFromPoint(POINT point);
// The set cursor (Win32StandIn.h), else the pointer as the newest record's GLFW window sees it;
// FALSE without either.
BOOL GetCursorPos(LPPOINT point);
// Only GWLP_USERDATA is kept (0 before it is set); the previous value is returned. 0 for any
// other slot or a window without a live record. A native window (Win32Gdi.h) also keeps its extra
// bytes, at multiples of 8.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Recorded (Win32StandIn.h: SentMessages); delivered only to a native window (Win32Gdi.h), whose
// procedure's answer it gives, else 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- resources of the program's module (Win32Windows.cpp) ------------------------------------

// An integer resource name: the number in the pointer's low word.
inline LPWSTR MAKEINTRESOURCEW(int id) { return reinterpret_cast<LPWSTR>(std::uintptr_t(WORD(id))); }

// Over the table the program registers (Win32StandIn.h: RegisterResource); only integer names,
// types compared without case. Null, or 0 for the size, when not found.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
DWORD SizeofResource(HMODULE module, HRSRC resource);

#include "standins/win32/Win32Dialogs.h"
