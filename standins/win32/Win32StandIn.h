// The settable state behind the Win32 stand-in: the sandbox that holds the drives, paths every
// call refuses, the profile folder, the colour chooser's answer and the record it got, and the
// key state, the cursor, the messages sent and the program's resources. Tests and the setup host
// set it; Reset restores the defaults but keeps the sandbox and the window records.
#pragma once

#include <string>

#include "standins/win32/Win32.h"

namespace win32_standin {

// Drive X: is the folder <root>/X, "\\server\share" the folder <root>/UNC/server/share; a path
// without a drive is on C:, relative to its root. Creates root and <root>/C when missing; false
// when that fails. Null or "" clears it (then every file call fails with ENOENT).
// A copy without a sandbox (one linked into a plug-in module) takes KALDO_WIN32_SANDBOX's.
bool SetSandbox(const char* root);
const char* Sandbox();

// The POSIX path (UTF-8) of a Windows path (UTF-8, "\" or "/"): "." and ".." resolved,
// components found without case when they exist. False without a sandbox, for a component
// holding a character Windows does not allow in names (< > : " | ? * or below 32), or when the
// result does not fit out.
bool MapPath(const char* windowsPath, char* out, int size);

// Every file call on this path (compared without case) answers access denied: EACCES, or
// INVALID_HANDLE_VALUE for a search of it.
void RefusePath(const char* windowsPath);

// Refuses one kind of call on exactly this path (compared without case), as access denied:
// folders that cannot be made or removed, files that cannot be removed, copied onto or opened
// for writing, even when the tests run as root.
enum RefusedCall : int {
    RefuseMakeDir = 0,    // _wmkdir: EACCES
    RefuseRemoveDir = 1,  // _wrmdir: EACCES
    RefuseRemove = 2,     // _wremove: EACCES
    RefuseCopyTo = 3,     // CopyFileW onto it: ERROR_ACCESS_DENIED
    RefuseWrite = 4       // _wfopen for writing, MoveFileExW onto it: EACCES, FALSE
};
void RefusePathFor(RefusedCall call, const char* windowsPath);

// A file held open without sharing by another program: _wremove, _wrmdir and _wfopen give
// EACCES (the run-time's sharing violation), CopyFileW from or onto it and MoveFileExW over it
// ERROR_SHARING_VIOLATION.
void LockPath(const char* windowsPath);

// What ShellExecuteW got, oldest first; its texts as UTF-8 (null texts as "<null>").
struct ShellCall {
    bool ownerNull;
    std::string verb, file, parameters, directory;
    int show;
};
const ShellCall* ShellCalls(int& count);
// ShellExecuteW's answer until Reset (42, a start, by default; 32 or below is a failure).
void SetShellResult(long long result);
// Run by ShellExecuteW for every start it answers with success, after recording it: what the
// started program does (Modeler writing its menu file). Null (the default after Reset): nothing.
using ShellHook = void (*)(const ShellCall& call);
void SetShellHook(ShellHook hook);

// What MessageBoxW got, oldest first; a null caption as captionNull.
struct MessageBoxCall {
    bool ownerNull;
    std::string text, caption;
    bool captionNull;
    UINT type;
};
const MessageBoxCall* MessageBoxes(int& count);
// MessageBoxW's answer until Reset (IDOK by default).
void SetMessageBoxAnswer(int answer);

// From now on CoCreateInstance makes a file dialog that answers as scripted: confirm or cancel
// at Show; on confirm an item whose display name is `name` (UTF-8), or fails (null).
void ScriptFileDialog(bool confirm, const char* name);
// What the scripted dialogs got.
struct FileDialogRecord {
    int created;  // dialogs made since Reset
    bool save;    // the last one was the file-save object
    std::string title;
    int typeCount;
    std::string typeName, typeSpec;  // the first type's
    DWORD options;                   // what SetOptions got last (0 when never called)
    bool ownerNull;
    int shown;
    int released;    // dialogs and items released
    int namesFreed;  // display names freed through CoTaskMemFree
    SIGDN nameForm;  // the last form asked for
};
const FileDialogRecord& FileDialogs();

// The profile folder (UTF-8); null makes both profile queries fail. Default "C:\Users\me".
void SetProfile(const char* windowsPath);

// What the next choosers answer: confirm with the colour, or cancel (the default).
void SetChooserAnswer(bool confirm, COLORREF colour);
// The record the last chooser got.
struct ChooserRecord {
    int calls;  // choosers run since Reset
    bool wide;  // ChooseColorW rather than ChooseColorA
    DWORD structSize;
    bool ownerNull;
    COLORREF initial;  // rgbResult on entry
    DWORD flags;
    COLORREF custom[16];
};
const ChooserRecord& LastChooser();

// The state GetAsyncKeyState answers for a virtual key: down sets the sign bit, pressedSince
// the low bit. A key set so no longer follows the GLFW windows until Reset.
void SetKeyState(int key, bool down, bool pressedSince);

// What GetCursorPos answers (screen pixels) until Reset.
void SetCursor(int x, int y);

// One message SendMessageW got.
struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The messages sent since Reset or ClearSentMessages, oldest first.
const SentMessage* SentMessages(int& count);
void ClearSentMessages();

// A resource of the program's module: integer name id, type (ASCII), size bytes at data, which
// the caller keeps alive while registered. A second one of the same name and type replaces it.
void RegisterResource(int id, const char* type, const void* data, DWORD size);

// Ends the record of a GLFW window (the window is being destroyed); its handle then names no
// window. Nothing for a window without a record.
void RetireGlfwWindow(GLFWwindow* window);
// Live window records.
int WindowCount();

// The Windows path (UTF-8) of a sandbox path: <root>/X/... is X:\..., <root>/UNC/s/h/... is
// \\s\h\...; false for a path outside the sandbox or when it does not fit out.
bool WindowsPathOf(const char* posixPath, char* out, int size);

// What GetModuleFileNameW answers for every module until cleared (null): count units, taken as
// they are (no terminator needed, lone surrogates kept).
void SetModuleFileNameAnswer(const WCHAR* units, int count);
// DisableThreadLibraryCalls calls since Reset.
int DisableThreadLibraryCallsCount();

// No refused or locked paths, no attributes, no shell calls or boxes and their default answers, no
// scripted dialog, the default profile, choosers cancel, no key or cursor set, no messages, no
// resources, no module-name answer, no thread-call count; the sandbox and the window records stay.
void Reset();

}  // namespace win32_standin
