// Inside the stand-in: the event record that pending pipe operations signal, and the closing of
// the handles the pipe calls do not own.
#pragma once

#include <cstdint>
#include <string>

#include "standins/win32/Win32Process.h"

namespace win32_standin::detail {

constexpr std::uint32_t kEventMagic = 0x45564E54;  // "EVNT"

struct EventHandle {
    std::uint32_t magic = kEventMagic;
    int fd = -1;  // eventfd: readable while set
    bool manual = false;
    int watch = -1;  // a pending operation's socket: the event counts as set while it is readable
    short watchEvents = 0;
};

EventHandle* AsEvent(HANDLE handle);
// Closes an event, process or folder handle; false for none of those.
bool CloseOtherHandle(HANDLE handle);
// A folder opened for its final path (CreateFileW with FILE_FLAG_BACKUP_SEMANTICS).
HANDLE OpenFolderHandle(LPCWSTR name);
// A pipe client's open, recorded with its quality-of-service flags.
void RecordPipeOpen(DWORD flags);
void RecordPipeCreate(DWORD openMode, DWORD pipeMode, const SECURITY_ATTRIBUTES* security);

}  // namespace win32_standin::detail
