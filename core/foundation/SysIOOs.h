// The operating system's helpers that the portable part of SysIO calls (posix/ or windows/).
#pragma once

#include <cstring>

namespace sysio_os {
// The default program starter and web launcher.
bool StartProgram(const char* program, const char* const* argv);
bool OpenUrl(const char* url);
// dst is src or lies inside it (true when either cannot be resolved).
bool IsInside(const char* src, const char* dst);
// A bundle's name: scans never enter one, Execute starts the program inside.
inline bool EndsWithApp(const char* name)
{
    const size_t n = std::strlen(name);
    return n >= 4 && std::strcmp(name + n - 4, ".app") == 0;
}
}  // namespace sysio_os
