// UTF-8 paths of the core as the UTF-16 text of the Windows calls, and back.
#pragma once

#include <cstring>
#include <string>

#include "core/foundation/DynamicString.h"
#include "core/foundation/TextEncoding.h"

// False when the text is null or not UTF-8: the call is then not made (never a "?" in a path).
inline bool WideOf(const char* utf8, std::wstring& out)
{
    out.clear();
    if (!utf8) return false;
    return Utf8ToUtf16Units<wchar_t>(reinterpret_cast<const unsigned char*>(utf8), std::strlen(utf8),
                                     [&](wchar_t u) { out.push_back(u); });
}

// False when the units are not valid UTF-16.
inline bool Utf8Of(const wchar_t* units, DynamicString<char>& out)
{
    std::string bytes;
    if (!Utf16UnitsToUtf8(units, std::wcslen(units), [&](char c) { bytes.push_back(c); })) return false;
    out.SetString(bytes.c_str(), int(bytes.size()));
    return true;
}
