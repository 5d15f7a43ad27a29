// Named pipes over AF_UNIX sockets: "\\.\pipe\<name>" is an abstract socket named after the
// sandbox and the name; message mode is SOCK_SEQPACKET, byte mode SOCK_STREAM. Blocking calls only.
#pragma once

#include <string>

#include "standins/win32/Win32.h"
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

struct OVERLAPPED;
struct SECURITY_ATTRIBUTES;

HANDLE CreateNamedPipeW(LPCWSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD outSize, DWORD inSize,
                        DWORD timeoutMs, SECURITY_ATTRIBUTES* security);
// Blocks until a client opens the pipe (overlapped is not supported: null only); an existing
// client gives FALSE with ERROR_PIPE_CONNECTED.
BOOL ConnectNamedPipe(HANDLE pipe, OVERLAPPED* overlapped);
BOOL DisconnectNamedPipe(HANDLE pipe);
// Opens the client end of "\\.\pipe\<name>" (other paths: ERROR_FILE_NOT_FOUND).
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
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentProcessId();

namespace win32_standin {
// Records every pipe write as one line of upper-case hex bytes ("04 00 ..."), the writer's end
// first ("S " server, "C " client); null stops. The text is the caller's.
void SetPipeTranscript(std::string* lines);
}  // namespace win32_standin
