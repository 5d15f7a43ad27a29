// Events, waits and overlapped completion, processes (waitable through pidfds), the elevated start
// of ShellExecuteExW over a scripted prompt, and the security, token and GUID calls of the
// installer's helper, recorded. Declared with their Windows names for the builds that are not
// Windows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "standins/win32/Win32.h"
#include "standins/win32/Win32Registry.h"

using ULONG = unsigned long;  // as the 3ds Max stand-in has it
using ULONG_PTR = std::uintptr_t;
using PVOID = void*;
using HLOCAL = void*;

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD ERROR_OPERATION_ABORTED = 995;
inline constexpr DWORD ERROR_IO_INCOMPLETE = 996;
inline constexpr DWORD ERROR_IO_PENDING = 997;
inline constexpr DWORD ERROR_CANCELLED = 1223;
inline constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};

struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;  // the bytes an operation that completed at once moved
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

// An event over an eventfd; a pending pipe operation whose OVERLAPPED names it also signals it
// while the operation could complete.
HANDLE CreateEventW(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Events and processes; WAIT_OBJECT_0 + the first signalled index, WAIT_TIMEOUT or WAIT_FAILED
// (all = TRUE is not supported).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds);
// Completes a pending connect or read (in its OVERLAPPED) on a pipe; without wait, one that could
// not complete yet gives ERROR_IO_INCOMPLETE.
BOOL GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);
BOOL CancelIo(HANDLE file);
void Sleep(DWORD milliseconds);

// ---- processes ----------------------------------------------------------------------------------

inline constexpr DWORD PROCESS_VM_READ = 0x0010;
inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD STILL_ACTIVE = 259;

// The pseudo handle of this process (never closed).
HANDLE GetCurrentProcess();
// A waitable handle of a running process (pidfd); null with ERROR_INVALID_PARAMETER otherwise.
HANDLE OpenProcess(DWORD access, BOOL inheritHandle, DWORD pid);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
// The process's program: its Windows path when it lies in the sandbox, else "Z:" and its POSIX
// path with "\" (the set answer for opened processes when one is set).
BOOL QueryFullProcessImageNameW(HANDLE process, DWORD flags, LPWSTR name, DWORD* size);

inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_NOASYNC = 0x00000100;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;
inline constexpr ULONG SEE_MASK_UNICODE = 0x00004000;
inline constexpr int SW_HIDE = 0;

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
// Starts a program: "runas" asks the scripted prompt first (win32_standin::ScriptElevation);
// declined, FALSE with ERROR_CANCELLED. The program (the script's, else the file's sandbox path)
// gets the parameters split at spaces and the elevated mark in its environment.
BOOL ShellExecuteExW(SHELLEXECUTEINFOW* info);

// ---- security, privileges, GUIDs (recorded) -----------------------------------------------------

using PSID = void*;
struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};
inline constexpr DWORD SECURITY_BUILTIN_DOMAIN_RID = 32;
inline constexpr DWORD DOMAIN_ALIAS_RID_ADMINS = 544;
BOOL AllocateAndInitializeSid(SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD s0, DWORD s1, DWORD s2, DWORD s3,
                              DWORD s4, DWORD s5, DWORD s6, DWORD s7, PSID* sid);
PVOID FreeSid(PSID sid);

enum ACCESS_MODE : int { NOT_USED_ACCESS = 0, GRANT_ACCESS = 1, SET_ACCESS = 2 };
enum TRUSTEE_FORM : int { TRUSTEE_IS_SID = 0, TRUSTEE_IS_NAME = 1 };
enum TRUSTEE_TYPE : int { TRUSTEE_IS_UNKNOWN = 0, TRUSTEE_IS_USER = 1, TRUSTEE_IS_WELL_KNOWN_GROUP = 5 };
enum MULTIPLE_TRUSTEE_OPERATION : int { NO_MULTIPLE_TRUSTEE = 0 };
inline constexpr DWORD NO_INHERITANCE = 0;
struct TRUSTEE_W {
    TRUSTEE_W* pMultipleTrustee;
    MULTIPLE_TRUSTEE_OPERATION MultipleTrusteeOperation;
    TRUSTEE_FORM TrusteeForm;
    TRUSTEE_TYPE TrusteeType;
    LPWSTR ptstrName;
};
struct EXPLICIT_ACCESS_W {
    DWORD grfAccessPermissions;
    ACCESS_MODE grfAccessMode;
    DWORD grfInheritance;
    TRUSTEE_W Trustee;
};
struct ACL;
using PACL = ACL*;
DWORD SetEntriesInAclW(ULONG count, EXPLICIT_ACCESS_W* entries, PACL oldAcl, PACL* newAcl);

using PSECURITY_DESCRIPTOR = void*;
inline constexpr std::size_t SECURITY_DESCRIPTOR_MIN_LENGTH = 40;
inline constexpr DWORD SECURITY_DESCRIPTOR_REVISION = 1;
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision);
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl, BOOL defaulted);
inline constexpr UINT LPTR = 0x0040;
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
HLOCAL LocalFree(HLOCAL memory);

inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
struct LUID {
    DWORD LowPart;
    LONG HighPart;
};
struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
BOOL LookupPrivilegeValueW(LPCWSTR system, LPCWSTR name, LUID* luid);
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength);

using RPC_STATUS = long;
using RPC_WSTR = unsigned short*;
using UUID = GUID;
inline constexpr RPC_STATUS RPC_S_OK = 0;
// Random version-4 GUIDs.
HRESULT CoCreateGuid(GUID* guid);
// The 36-character lower-case form, freed with RpcStringFreeW.
RPC_STATUS UuidToStringW(const UUID* uuid, RPC_WSTR* text);
RPC_STATUS RpcStringFreeW(RPC_WSTR* text);

// The system time as a file time (100 ns units since 1601): the clock's, or the set answer.
void GetSystemTimeAsFileTime(FILETIME* time);

namespace win32_standin {

// What "runas" does: the prompt's answer after `promptMs`, and what is started (empty: the file's
// sandbox path) with `leadingArgs` before the parameters and `env` ("NAME=value") added to the
// environment. A started program also gets KALDO_WIN32_ELEVATED=1 and the sandbox in
// KALDO_WIN32_SANDBOX.
struct ElevationScript {
    bool accept = true;
    int promptMs = 0;
    std::string program;
    std::vector<std::string> leadingArgs;
    std::vector<std::string> env;
};
void ScriptElevation(const ElevationScript& script);
// Prompts shown since Reset.
int ElevationPrompts();
// The scripted prompt of a "runas" start (ShellExecuteW's too): counts it, waits promptMs and
// gives the scripted answer.
bool AskElevation();
// What GetSystemTimeAsFileTime answers until Reset (the clock's time by default).
void SetSystemTimeAnswer(std::uint64_t fileTime);
// What ShellExecuteExW got last (texts UTF-8, null ones "<null>").
struct ShellExRecord {
    int calls = 0;
    ULONG mask = 0;
    bool ownerNull = true;
    std::string verb, file, parameters, directory;
    int show = -1;
};
const ShellExRecord& LastShellEx();
// This process was started elevated (its environment has the mark): refused paths do not apply.
bool Elevated();

// The security calls made since Reset.
struct SecurityRecord {
    int sidsMade = 0, sidsFreed = 0;
    std::vector<DWORD> subAuthorities;  // the last SID's
    BYTE authority[6] = {};
    int aclsMade = 0;
    std::vector<EXPLICIT_ACCESS_W> entries;  // the last ACL's (names not kept)
    int descriptorsWithDacl = 0;
    int tokenOpens = 0, privilegeLookups = 0, adjustments = 0;
    int guids = 0;
    int pipeOpensWithQos = 0, pipeOpensWithoutQos = 0;  // client opens: identification-only or not
    DWORD lastPipeCreateMode = 0, lastPipeCreateType = 0;
    bool lastPipeHadDacl = false;
};
SecurityRecord& Security();

// What QueryFullProcessImageNameW answers for processes opened with OpenProcess (null: the real
// program).
void SetProcessImageAnswer(const char* windowsPath);

// Called by Reset.
void ResetProcessState();

}  // namespace win32_standin
