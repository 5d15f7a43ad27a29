// Log: appending formatted lines to the log file, with retries, and the per-user debug log path.
#include "core/foundation/Log.h"

#include <errno.h>
#include <fcntl.h>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "core/foundation/SysIO.h"
#include "core/foundation/SysIOOs.h"
#include "core/foundation/ThreadWrapper.h"

constinit Path<char> g_log_path;

namespace {

thread_local int t_attempts = 0;

// The log file opened for appending; never through a symbolic link where the system has them.
#if defined(_WIN32)
std::FILE* OpenForAppend(const char* path) { return SysIO::OpenFile(path, "ab"); }

void LocalTime(const std::time_t& now, std::tm& tm) { localtime_s(&tm, &now); }
#else
std::FILE* OpenForAppend(const char* path)
{
    // A platform table's paths are its own (the Windows paths of the Win32 stand-in).
    if (sysio_os::PlatformOpensFiles()) return SysIO::OpenFile(path, "ab");
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = fdopen(fd, "ab");
    if (!f) close(fd);
    return f;
}

void LocalTime(const std::time_t& now, std::tm& tm) { localtime_r(&now, &tm); }
#endif

constexpr int kAttempts = 4;
constexpr unsigned kWaitMs = 50;

void Append(const char* path, const char* prefix, const char* fmt, va_list args, bool newLine)
{
    t_attempts = 0;
    Path<char> target;
    if (path && *path) {
        target.SetString(path);
    } else if (g_log_path.Length() > 0) {
        target.SetString(g_log_path);
    } else if (!LogDebugPath(target)) {
        return;
    }

    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    size_t plen = prefix ? std::strlen(prefix) : 0;
    size_t total = plen + size_t(n) + (newLine ? 1 : 0);
    std::unique_ptr<char[]> line(new (std::nothrow) char[total + 1]);
    if (!line) return;
    if (plen) std::memcpy(line.get(), prefix, plen);
    std::vsnprintf(line.get() + plen, size_t(n) + 1, fmt, args);
    if (newLine) line[total - 1] = '\n';

    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) Thread::Sleep(kWaitMs, nullptr);
        ++t_attempts;
        file = OpenForAppend(target.Text());
        if (file) break;
    }
    if (!file) return;
    // One write of the whole line, so lines of several writers do not mix.
    std::setvbuf(file, nullptr, _IOFBF, total + 1);
    std::fwrite(line.get(), 1, total, file);
    std::fclose(file);
}

}  // namespace

bool LogDebugPath(Path<char>& path)
{
    if (!SysIO::PathToUsersOstrafenDir(path, true)) return false;
    path.JoinPath("kaldo_debug.log");
    return true;
}

int LogLastAttempts() { return t_attempts; }

template <bool NewLine>
void LogPrintf(const char* path, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Append(path, nullptr, fmt, args, NewLine);
    va_end(args);
}

template void LogPrintf<false>(const char*, const char*, ...);
template void LogPrintf<true>(const char*, const char*, ...);

void LogTimePrintf(const char* path, const char* fmt, ...)
{
    char stamp[64];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    LocalTime(now, tm);
    if (std::strftime(stamp, sizeof stamp, "[%Y-%m-%d %H:%M:%S] ", &tm) == 0) stamp[0] = 0;
    va_list args;
    va_start(args, fmt);
    Append(path, stamp, fmt, args, true);
    va_end(args);
}
