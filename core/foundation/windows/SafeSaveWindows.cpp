// The Windows steps of a save: FlushFileBuffers of the file, MoveFileExW written through (which
// also puts the folder's entry on the disk), hard links by CreateHardLinkW.
#include "core/foundation/SafeSave.h"

#include <windows.h>

#include <errno.h>
#include <io.h>
#include <stdio.h>

#include <string>

#include "core/foundation/SysIO.h"
#include "core/foundation/windows/WinText.h"

namespace {

// A handle that cannot be flushed at all (a console, a pipe) answers EINVAL: nothing more can be
// done for it, so it counts as synced.
bool Synced(int fd, SafeSave::SyncFunction sync)
{
    if (sync(fd) == 0) return true;
    return errno == EINVAL;
}

}  // namespace

namespace safe_save {

int DefaultSync(int fd)
{
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    if (FlushFileBuffers(h)) return 0;
    const DWORD error = GetLastError();
    errno = error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION ? EINVAL : EIO;
    return -1;
}

bool SyncStream(std::FILE* file, SafeSave::SyncFunction sync)
{
    if (std::fflush(file) != 0) return false;
    const int fd = _fileno(file);
    return fd >= 0 && Synced(fd, sync);
}

// The folder's entries go to the disk with the rename itself (MOVEFILE_WRITE_THROUGH).
bool SyncFolderOf(const char*, SafeSave::SyncFunction) { return true; }

bool RenameOver(const char* from, const char* to) { return SysIO::RenameFile(from, to); }

Kept KeepAs(const char* path, const char* old)
{
    RemoveFile(old);  // a stale one from a save that was cut short
    std::wstring widePath, wideOld;
    if (!WideOf(path, widePath) || !WideOf(old, wideOld)) return Kept::Failed;
    if (CreateHardLinkW(wideOld.c_str(), widePath.c_str(), nullptr)) return Kept::Linked;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kept::NoFile : Kept::Failed;
}

bool RemoveFile(const char* path) { return SysIO::RemoveFile(path) || errno == ENOENT; }

}  // namespace safe_save
