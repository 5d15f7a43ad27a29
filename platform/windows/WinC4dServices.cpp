// WinC4dServices: the shell's "open", the main module's file name and the system clock.
#include "platform/windows/WinC4dServices.h"

#include "platform/windows/WinApi.h"
#include "platform/windows/WinFileOps.h"
#include "platform/windows/WinWide.h"

bool WinOpenWithDefaultPrg(const char* document)
{
    static constexpr WCHAR kOpen[] = {'o', 'p', 'e', 'n', 0};
    return WinShellStart(kOpen, document, nullptr, false);
}

bool WinPathToCurrentExe(Path<char>& path)
{
    WCHAR units[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, units, MAX_PATH);
    // A name cut to the buffer is no path of the program.
    if (n == 0 || n >= MAX_PATH) return false;
    units[n] = 0;
    DynamicString<char> text;
    if (!WinUtf8Of(units, text)) return false;
    path.SetString(text.Text());
    return true;
}

double WinFileTimeToSeconds(std::uint64_t fileTime)
{
    constexpr std::int64_t kUnixEpoch = 116444736000000000;  // 1970-01-01 in file time
    const std::int64_t milliseconds = (std::int64_t(fileTime) - kUnixEpoch) / 10000;
    return double(milliseconds) / 1000.0;
}

double WinTicks()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return WinFileTimeToSeconds((std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime);
}
