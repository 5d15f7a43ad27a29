// Wide host texts and the core's UTF-8: the conversion at every host call. wchar_t holds UTF-16
// on Windows and UTF-32 here; a lone surrogate or a value beyond Unicode becomes U+FFFD, so the
// UTF-8 side is always valid. A text of the host may lack its terminator: the counted forms read
// exactly the units given.
#pragma once

#include "core/foundation/DynamicString.h"

// UTF-8 of count units (stops at a zero unit).
DynamicString<char> Utf8OfWide(const wchar_t* units, int count);
DynamicString<char> Utf8OfWide(const wchar_t* text);
// UTF-8 of count UTF-16 units (stops at a zero unit): pairs joined, a lone surrogate U+FFFD.
DynamicString<char> Utf8OfUtf16(const char16_t* units, int count);
// The wide form of UTF-8 (a malformed byte becomes U+FFFD).
DynamicString<wchar_t> WideOfUtf8(const char* text);

// The wide form of UTF-8 for one host call: a short text converted into the object itself (no
// allocation), a longer one as WideOfUtf8 makes it. Text stays valid while the object lives.
class WideText {
public:
    explicit WideText(const char* text);
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    const wchar_t* Text() const { return m_large.Count() > 0 ? m_large.Text() : m_small; }

private:
    static constexpr int kSmall = 64;
    wchar_t m_small[kSmall];
    DynamicString<wchar_t> m_large;
};
