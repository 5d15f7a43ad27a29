// The POSIX steps of a save: fsync of the file and of its folder, the rename (SysIO::RenameFile),
// hard links.
#include "core/foundation/SafeSave.h"
#include "core/foundation/SysIO.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

namespace {

// A file or folder that cannot be synced at all (a device, a pipe, a file system without the
// call) answers EINVAL or EROFS: nothing more can be done for it, so it counts as synced.
bool Synced(int fd, SafeSave::SyncFunction sync)
{
    if (sync(fd) == 0) return true;
    return errno == EINVAL || errno == EROFS;
}

}  // namespace

namespace safe_save {

int DefaultSync(int fd) { return ::fsync(fd); }

bool SyncStream(std::FILE* file, SafeSave::SyncFunction sync)
{
    if (std::fflush(file) != 0) return false;
    const int fd = ::fileno(file);
    return fd >= 0 && Synced(fd, sync);
}

bool SyncFolderOf(const char* path, SafeSave::SyncFunction sync)
{
    const std::string p(path ? path : "");
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for reading (write and search rights only) cannot be
    // synced by us; the rename is done all the same.
    if (fd < 0) return true;
    const bool ok = Synced(fd, sync);
    ::close(fd);
    return ok;
}

bool RenameOver(const char* from, const char* to) { return SysIO::RenameFile(from, to); }

Kept KeepAs(const char* path, const char* old)
{
    ::unlink(old);  // a stale one from a save that was cut short
    if (::link(path, old) == 0) return Kept::Linked;
    if (errno != ENOENT) return Kept::Failed;
    // A path the file layer maps elsewhere (a Windows path in its stand-in) is not seen by link:
    // the old file is kept by renaming it, so a failed save can put it back.
    if (std::FILE* f = SysIO::OpenFile(path, "rb")) {
        std::fclose(f);
        SysIO::RemoveFile(old);
        return SysIO::RenameFile(path, old) ? Kept::Linked : Kept::Failed;
    }
    return Kept::NoFile;
}

bool RemoveFile(const char* path) { return SysIO::RemoveFile(path) || errno == ENOENT; }

}  // namespace safe_save
