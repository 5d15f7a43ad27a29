// Saving a user's file without ever losing the previous one: the new content goes to
// "<path>.tmp" beside the target and is renamed over it only when every write and the close
// succeeded. A failed save removes the temporary file and leaves the target byte for byte as it
// was. A target that exists and is not a regular file (a device, a pipe) is written directly:
// there is nothing to rename over it. A symbolic link is followed: the file it names is replaced.
#pragma once

#include "core/foundation/DynamicString.h"

#include <cstdio>

class SafeSave {
public:
    SafeSave() = default;
    // A save still open is abandoned.
    ~SafeSave() { Abandon(); }
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // The stream to write the new content to ("wb"), or null when it cannot be opened or a save
    // is already open.
    std::FILE* Open(const char* path);
    std::FILE* File() const { return m_file; }
    bool IsOpen() const { return m_file != nullptr; }

    // Ends the save: flushes and closes the stream, then, when written is true (every write
    // succeeded) and the close succeeded, puts the new file in place. True only then.
    bool Commit(bool written);
    // Ends a failed save: the stream is closed and the temporary file removed.
    void Abandon();

    // "<path>.tmp".
    static DynamicString<char> TempPath(const char* path);

private:
    std::FILE* m_file = nullptr;
    DynamicString<char> m_target;
    DynamicString<char> m_temp;  // empty when the target is written directly
};
