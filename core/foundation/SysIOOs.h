// The operating system's helpers that the portable part of SysIO calls (posix/ or windows/).
#pragma once

#include <cstdint>
#include <cstring>
#include <ctime>

namespace sysio_os {
// Whether the installed platform table opens the core's files (its paths are then its own).
bool PlatformOpensFiles();
// The default program starter and web launcher.
bool StartProgram(const char* program, const char* const* argv);
bool OpenUrl(const char* url);
// dst is src or lies inside it (true when either cannot be resolved).
bool IsInside(const char* src, const char* dst);
// A file's status (FileStatus_*: a folder is Missing), with its size and modification time
// (seconds since 1970) when Ok.
int FileFacts(const char* path, std::uint64_t& size, long& time);
// The calendar fields of the present moment in UTC.
void UtcNow(std::tm& tm);
// A bundle's name: scans never enter one, Execute starts the program inside.
inline bool EndsWithApp(const char* name)
{
    const size_t n = std::strlen(name);
    return n >= 4 && std::strcmp(name + n - 4, ".app") == 0;
}
}  // namespace sysio_os
