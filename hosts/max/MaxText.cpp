// The conversions between the host's wide texts and UTF-8.
#include "hosts/max/MaxText.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "core/foundation/TextEncoding.h"

namespace {

void PutUtf8(DynamicString<char>& out, std::uint32_t c)
{
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form. Lone surrogates from both
    // decoding loops below are replaced here.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    // Four bytes at most plus a zero that ends the string for AddString. U+20AC, for example,
    // takes the three-byte branch and becomes E2 82 AC.
    char bytes[5] = {};
    if (c < 0x80) {
        bytes[0] = char(c);
    } else if (c < 0x800) {
        bytes[0] = char(0xC0 | (c >> 6));
        bytes[1] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[0] = char(0xE0 | (c >> 12));
        bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = char(0x80 | (c & 0x3F));
    } else {
        bytes[0] = char(0xF0 | (c >> 18));
        bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[3] = char(0x80 | (c & 0x3F));
    }
    out.AddString(bytes);
}

// The wide units of n bytes of UTF-8, each handed to put (a malformed byte as U+FFFD); never more
// units than bytes.
template <class Put>
void EachWideUnit(const char* text, size_t n, Put put)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n) {
        std::uint32_t c = 0;
        const size_t used = Utf8DecodeOne(bytes, n, i, c);
        // Nothing could be decoded at i. Skipping a single byte keeps the loop moving and lets
        // decoding resume at the next one.
        if (used == 0) {
            c = 0xFFFD;
            ++i;
        } else {
            i += used;
        }
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0x10000) {
                // Splits a value above 0xFFFF into a surrogate pair: U+1F600 leaves 0xF600, whose
                // upper bits give D83D and whose lower ten bits give DE00. Four bytes thus become
                // two units, within the bound promised above.
                put(wchar_t(0xD800 + ((c - 0x10000) >> 10)));
                put(wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
                continue;
            }
        }
        put(wchar_t(c));
    }
}

}  // namespace

DynamicString<char> Utf8OfWide(const wchar_t* units, int count)
{
    DynamicString<char> out("");
    if (!units) return out;
    for (int i = 0; i < count && units[i]; ++i) {
        std::uint32_t c = std::uint32_t(units[i]);
        // The check on i + 1 keeps the look-ahead inside count, as the text may have no
        // terminator. A high surrogate without a low one stays as it is for PutUtf8 to replace,
        // and the unit after it is read on its own.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = std::uint32_t(units[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Joins the pair into one value, D83D DE00 into 0x1F600; the extra step of i then
                // skips the low half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        PutUtf8(out, c);
    }
    return out;
}

DynamicString<char> Utf8OfUtf16(const char16_t* units, int count)
{
    DynamicString<char> out("");
    if (!units) return out;
    for (int i = 0; i < count && units[i]; ++i) {
        std::uint32_t c = units[i];
        // No test of the unit size is needed here, unlike in Utf8OfWide, because these units are
        // UTF-16 on every platform.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = units[i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        PutUtf8(out, c);
    }
    return out;
}

// A null text becomes count 0, and the counted form answers it with an empty string.
DynamicString<char> Utf8OfWide(const wchar_t* text) { return Utf8OfWide(text, text ? int(std::wcslen(text)) : 0); }

DynamicString<wchar_t> WideOfUtf8(const char* text)
{
    DynamicString<wchar_t> out;
    const size_t n = text ? std::strlen(text) : 0;
    // Never more units than bytes: the buffer is sized once.
    if (n < size_t(0x7FFFFFF0)) out.ReAllocMem(int(n) + 1);
    out.SetString(L"");
    if (n > 0) EachWideUnit(text, n, [&](wchar_t u) { out.Add(u, 1); });
    return out;
}

WideText::WideText(const char* text)
{
    m_small[0] = 0;
    const size_t n = text ? std::strlen(text) : 0;
    // The limit is in bytes: 63 bytes give at most 63 units and leave room for the zero in
    // m_small. From 64 bytes on the text goes to m_large, even if it would have made fewer units.
    if (n >= size_t(kSmall)) {
        m_large = WideOfUtf8(text);
        return;
    }
    int at = 0;
    EachWideUnit(text, n, [&](wchar_t u) { m_small[at++] = u; });
    m_small[at] = 0;
}
