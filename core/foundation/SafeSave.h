// Saving a user's file without ever losing the previous one: the new content goes to
// "<path>.tmp" beside the target and is renamed over it only when every write and the close
// succeeded. A failed save removes the temporary file and leaves the target byte for byte as it
// was. A target that exists and is not a regular file (a device, a pipe) is written directly:
// there is nothing to rename over it. A symbolic link is followed: the file it names is replaced.
//
// The steps of a save, so that a power cut leaves either the old file or the whole new one:
//
//   write "<path>.tmp", flush, sync it to the disk (fsync), close   Finish
//   rename it over the target, sync the folder (the rename itself)   Replace
//
// Commit does both. A failed file sync is a failed save (old file kept). A failed folder sync
// comes after the rename: the save reports failure although the new file is in place, because
// it may not survive a power cut. Files and folders that cannot be synced at all (EINVAL: a file
// system without the call) count as synced.
//
// Several files saved as one (ReplaceAll): all are finished first, then renamed in order; when a
// rename fails, the targets renamed before it get their old files back, so a failure leaves every
// old file. Only a kill or power cut between two renames can mix them. The old file of each
// target but the last is kept as "<path>.old" (a hard link) until the group is in place.
#pragma once

#include "core/foundation/DynamicString.h"

#include <cstdio>

class SafeSave {
public:
    SafeSave() = default;
    // A save still open or finished but not yet in place is abandoned.
    ~SafeSave() { Abandon(); }
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // The stream to write the new content to ("wb"), or null when it cannot be opened or a save
    // is already open.
    std::FILE* Open(const char* path);
    std::FILE* File() const { return m_file; }
    bool IsOpen() const { return m_file != nullptr; }

    // Ends the save: Finish, then Replace. True only when both succeeded.
    bool Commit(bool written);
    // Flushes, syncs and closes the stream; when written is true (every write succeeded) and
    // every step succeeded the new file waits beside the target for Replace. Otherwise the
    // temporary file is removed and the result is false.
    bool Finish(bool written);
    // Puts a finished file in place: renames it over the target, then syncs the folder. False
    // when nothing waits, when the rename failed (target untouched, temporary file removed) or
    // when the folder sync failed (target replaced).
    bool Replace();
    // Ends a failed save in any state: the stream is closed and the temporary file removed.
    void Abandon();

    // Puts the finished files of saves[0..n-1] in place as one (above). False, with every
    // temporary file removed and every target as it was, when one is not finished or a rename
    // fails; false with every new file in place when a folder sync fails.
    static bool ReplaceAll(SafeSave* const* saves, int n);

    // "<path>.tmp" and "<path>.old".
    static DynamicString<char> TempPath(const char* path);
    static DynamicString<char> OldPath(const char* path);

    // The step that syncs an open file or folder to the disk (POSIX fsync by default); 0 on
    // success, else -1 with errno set. Tests put in a failing one. Returns the previous step;
    // null restores the default.
    using SyncFunction = int (*)(int fd);
    static SyncFunction SetSyncFunction(SyncFunction sync);

private:
    void Reset();

    std::FILE* m_file = nullptr;
    bool m_finished = false;
    DynamicString<char> m_target;
    DynamicString<char> m_temp;  // empty when the target is written directly
};

// The platform's steps of a save (posix/SafeSavePosix.cpp; the Windows body later).
namespace safe_save {
// Flushes the stream's buffers to the file and syncs it; false when the data may not be on the
// disk.
bool SyncStream(std::FILE* file, SafeSave::SyncFunction sync);
// Syncs the folder that holds path (its directory entries: renames and new names).
bool SyncFolderOf(const char* path, SafeSave::SyncFunction sync);
// rename(2): replaces to atomically by from.
bool RenameOver(const char* from, const char* to);
// What KeepAs did with the file at a path: linked it under the old name, found no file there
// (nothing to keep), or could not link it (a file system without hard links).
enum class Kept { Linked, NoFile, Failed };
// Keeps the file at path reachable as old (a hard link; a stale old is removed first).
Kept KeepAs(const char* path, const char* old);
// Removes path; true when it is gone.
bool RemoveFile(const char* path);
// The default sync step.
int DefaultSync(int fd);
}  // namespace safe_save
