// Named pipes over AF_UNIX sockets: "\\.\pipe\<name>" is an abstract socket named after the
// sandbox and the name; message mode is SOCK_SEQPACKET, byte mode SOCK_STREAM. Connects and reads
// may be overlapped (Win32Process.h: the event, GetOverlappedResult); writes complete at once.
#pragma once

#include <string>

#include "standins/win32/Win32.h"
#include "standins/win32/Win32Process.h"
#include "standins/win32/Win32Registry.h"

inline constexpr DWORD PIPE_ACCESS_DUPLEX = 0x00000003;
inline constexpr DWORD FILE_FLAG_FIRST_PIPE_INSTANCE = 0x00080000;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;
inline constexpr DWORD PIPE_TYPE_BYTE = 0x00000000;
inline constexpr DWORD PIPE_TYPE_MESSAGE = 0x00000004;
inline constexpr DWORD PIPE_READMODE_BYTE = 0x00000000;
inline constexpr DWORD PIPE_READMODE_MESSAGE = 0x00000002;
inline constexpr DWORD PIPE_WAIT = 0x00000000;
inline constexpr DWORD PIPE_REJECT_REMOTE_CLIENTS = 0x00000008;
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD SECURITY_SQOS_PRESENT = 0x00100000;
inline constexpr DWORD SECURITY_IDENTIFICATION = 0x00010000;
inline constexpr DWORD ERROR_BROKEN_PIPE = 109;
inline constexpr DWORD ERROR_PIPE_BUSY = 231;
inline constexpr DWORD ERROR_NO_DATA = 232;
inline constexpr DWORD ERROR_PIPE_CONNECTED = 535;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_SEM_TIMEOUT = 121;

HANDLE CreateNamedPipeW(LPCWSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outSize, DWORD inSize,
                        DWORD timeoutMs, SECURITY_ATTRIBUTES* security);
// Waits for a client (blocking, or pending with ERROR_IO_PENDING when overlapped); a client that
// came before gives FALSE with ERROR_PIPE_CONNECTED.
BOOL ConnectNamedPipe(HANDLE pipe, OVERLAPPED* overlapped);
BOOL DisconnectNamedPipe(HANDLE pipe);
// TRUE when the pipe listens; a busy one (its instance connected) is waited for up to timeoutMs
// (ERROR_SEM_TIMEOUT); FALSE with ERROR_FILE_NOT_FOUND at once when there is none.
inline constexpr DWORD NMPWAIT_WAIT_FOREVER = 0xFFFFFFFFu;
BOOL WaitNamedPipeW(LPCWSTR name, DWORD timeoutMs);
inline constexpr DWORD FILE_FLAG_BACKUP_SEMANTICS = 0x02000000;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD FILE_NAME_NORMALIZED = 0x0;
inline constexpr DWORD VOLUME_NAME_DOS = 0x0;
// Opens the client end of "\\.\pipe\<name>"; with FILE_FLAG_BACKUP_SEMANTICS another path opens
// that folder (for GetFinalPathNameByHandleW); other paths: ERROR_FILE_NOT_FOUND.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                   DWORD flags, HANDLE templateFile);
// In message mode a message longer than the buffer fills it and fails with ERROR_MORE_DATA; the
// rest is read by the next call.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, DWORD* read, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD size, DWORD* written, OVERLAPPED* overlapped);
BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, DWORD* read, DWORD* available, DWORD* leftInMessage);
BOOL SetNamedPipeHandleState(HANDLE pipe, DWORD* mode, DWORD* maxCollection, DWORD* timeout);
BOOL GetNamedPipeClientProcessId(HANDLE pipe, DWORD* pid);
BOOL GetNamedPipeServerProcessId(HANDLE pipe, DWORD* pid);
// A folder handle's path with its links followed: "\\?\" and its Windows path.
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR path, DWORD size, DWORD flags);
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentProcessId();

namespace win32_standin {
// Records every pipe write as one line of upper-case hex bytes ("04 00 ..."), the writer's end
// first ("S " server, "C " client); null stops. The text is the caller's.
void SetPipeTranscript(std::string* lines);
}  // namespace win32_standin
