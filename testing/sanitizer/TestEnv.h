// The environment and temporary folders of the test hosts, on POSIX and on Windows.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#else
#include <stdlib.h>
#include <unistd.h>
#endif

// Sets an environment variable; null removes it.
inline void SetTestEnv(const char* name, const char* value)
{
#if defined(_WIN32)
    // The wide environment, which the Windows bodies read: UTF-8 never passes the code page.
    auto wide = [](const char* utf8) {
        return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8))).wstring();
    };
    _wputenv_s(wide(name).c_str(), value ? wide(value).c_str() : L"");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

inline int TestProcessId()
{
#if defined(_WIN32)
    return _getpid();
#else
    return int(getpid());
#endif
}

// Makes a new folder "<temp>/<prefix><random>" and returns its path; empty when it cannot.
inline std::string MakeTempFolder(const char* prefix)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t(seed()) << 32) ^ std::uint64_t(TestProcessId()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = base / (prefix + std::to_string(random() % 1000000000u));
        if (std::filesystem::create_directory(dir, ec) && !ec) return dir.generic_string();
    }
    return std::string();
}
