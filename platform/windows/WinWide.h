// Text at the Windows calls: the UTF-16 form of a UTF-8 text for one call, and the UTF-8 form of
// a UTF-16 text the system gave.
#pragma once

#include <cstring>
#include <new>

#include "core/foundation/DynamicString.h"
#include "core/foundation/TextEncoding.h"
#include "platform/windows/WinApi.h"

// Not Ok when the text is not UTF-8 (or memory ran out); the call is then not made.
class WinWideText {
public:
    explicit WinWideText(const char* utf8)
    {
        if (!utf8) return;
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
        const size_t n = std::strlen(utf8);
        size_t units = 0;
        if (!Utf8ToUtf16Units<WCHAR>(bytes, n, [&](WCHAR) { ++units; })) return;
        m_units = new (std::nothrow) WCHAR[units + 1];
        if (!m_units) return;
        size_t k = 0;
        Utf8ToUtf16Units<WCHAR>(bytes, n, [&](WCHAR u) { m_units[k++] = u; });
        m_units[k] = 0;
    }
    ~WinWideText() { delete[] m_units; }
    WinWideText(const WinWideText&) = delete;
    WinWideText& operator=(const WinWideText&) = delete;

    bool Ok() const { return m_units != nullptr; }
    const WCHAR* Units() const { return m_units; }

private:
    WCHAR* m_units = nullptr;
};

// The UTF-8 form of a zero-terminated UTF-16 text; false when it is not valid UTF-16.
inline bool WinUtf8Of(const WCHAR* units, DynamicString<char>& out)
{
    size_t n = 0;
    while (units[n]) ++n;
    size_t bytes = 0;
    if (!Utf16UnitsToUtf8(units, n, [&](char) { ++bytes; }) || bytes >= size_t(0x7FFFFFF0)) return false;
    out.ReAllocMem(int(bytes) + 1);  // sized once
    out.SetString("");
    return Utf16UnitsToUtf8(units, n, [&](char c) { out.Add(c, 0); });
}
