// UTF-8 <-> UCS-2 and UTF-8 <-> UTF-16 conversion over plain buffers, written once for every
// unit width.
//
// "UCS-2" is one unit per character of the Basic Multilingual Plane; the unit is wchar_t in the
// wide builds (16 bits on Windows, 32 bits here) and char16_t in code that must behave like the
// Windows build whatever the platform.  The converters append each output unit through a sink
// (any callable taking one unit), so the string class and raw callers share one implementation.
#pragma once

#include <cstddef>
#include <cstdint>

// The value of one hexadecimal digit 0-9, a-f, A-F; -1 for any other character.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Trailing bytes after a UTF-8 lead byte (the reference converter's table).
extern const int UTF8trailingBytesCount[256];
// Subtracted from the accumulated value, indexed by the number of trailing bytes.
extern const uint32_t OFFSETS_FROM_UTF8[6];
// ORed into the lead byte, indexed by the number of bytes of a sequence.
extern const int FIRST_BYTE_MARK[7];

// The strict UTF-8 sequence at in[i] (i < n): its length, with its value in value; 0 when it is
// malformed or cut off by the end (overlong forms, encoded surrogates and values above U+10FFFF
// are malformed).
inline size_t Utf8DecodeOne(const unsigned char* in, size_t n, size_t i, uint32_t& value)
{
    const unsigned lead = in[i];
    const int t = UTF8trailingBytesCount[lead];
    if (i + size_t(t) >= n) return 0;
    if (t == 4 || t == 5) return 0;
    if (lead >= 0x80 && lead <= 0xC1) return 0;
    if (lead > 0xF4) return 0;
    for (int k = 2; k <= t; ++k)
        if (in[i + k] < 0x80 || in[i + k] > 0xBF) return 0;
    if (t >= 1) {
        const unsigned second = in[i + 1];
        unsigned lo = 0x80, hi = 0xBF;
        switch (lead) {
            case 0xE0:
                lo = 0xA0;
                break;
            case 0xED:
                hi = 0x9F;
                break;
            case 0xF0:
                lo = 0x90;
                break;
            case 0xF4:
                hi = 0x8F;
                break;
            default:
                break;
        }
        if (second < lo || second > hi) return 0;
    }
    value = 0;
    for (int k = 0; k <= t; ++k) value = value * 64 + in[i + k];
    value -= OFFSETS_FROM_UTF8[t];
    return size_t(t) + 1;
}

// Decodes n bytes of strict UTF-8.  Characters outside the Basic Multilingual Plane become "?".
// Returns false at the first malformed sequence, or one cut off by the end; the units of the
// characters before it have been passed to the sink by then.
template <class Unit, class Sink>
bool Utf8ToUcs2Units(const unsigned char* in, size_t n, Sink&& put)
{
    size_t i = 0;
    while (i < n) {
        uint32_t value;
        const size_t len = Utf8DecodeOne(in, n, i, value);
        if (len == 0) return false;
        if (value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF)) value = '?';
        put(Unit(value));
        i += len;
    }
    return true;
}

// Decodes n bytes of strict UTF-8 into UTF-16: a character beyond the Basic Multilingual Plane
// gives a surrogate pair (high unit first).  This is the form of text at the Windows calls; the
// UCS-2 form above would turn such a character into "?", a wildcard for the find calls.  Returns
// false at the first malformed sequence, as Utf8ToUcs2Units does.
template <class Unit, class Sink>
bool Utf8ToUtf16Units(const unsigned char* in, size_t n, Sink&& put)
{
    size_t i = 0;
    while (i < n) {
        uint32_t value;
        const size_t len = Utf8DecodeOne(in, n, i, value);
        if (len == 0) return false;
        if (value > 0xFFFF) {
            value -= 0x10000;
            put(Unit(0xD800 + (value >> 10)));
            put(Unit(0xDC00 + (value & 0x3FF)));
        } else {
            put(Unit(value));
        }
        i += len;
    }
    return true;
}

// Encodes n UTF-16 units as UTF-8.  A high surrogate must be followed by a low one; a lone
// surrogate, or a unit value above 0xFFFF (possible with 32-bit units), is malformed: the result
// is false, and the bytes of the characters before it have been passed to the sink by then.
template <class Unit, class Sink>
bool Utf16UnitsToUtf8(const Unit* in, size_t n, Sink&& put)
{
    for (size_t i = 0; i < n; ++i) {
        uint32_t ch = uint32_t(in[i]);
        if (ch > 0xFFFF || (ch >= 0xDC00 && ch <= 0xDFFF)) return false;
        if (ch >= 0xD800 && ch <= 0xDBFF) {
            if (i + 1 == n) return false;
            const uint32_t low = uint32_t(in[i + 1]);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            ch = (ch - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
            ++i;
        }
        const int bytes = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
        unsigned char out[4];
        for (int k = bytes - 1; k > 0; --k) {
            out[k] = (unsigned char)((ch & 0x3F) | 0x80);
            ch >>= 6;
        }
        out[0] = (unsigned char)(ch | unsigned(FIRST_BYTE_MARK[bytes]));
        for (int k = 0; k < bytes; ++k) put(char(out[k]));
    }
    return true;
}

// Encodes n units as UTF-8; a high surrogate followed by a low one is one character, a lone
// surrogate is written in the 3-byte form of its own value, and a value of 0x110000 or more
// (possible with 32-bit units) becomes "?".  Returns false when the last unit is a high
// surrogate; the bytes of the units before it have been passed to the sink by then.
template <class Unit, class Sink>
bool Ucs2UnitsToUtf8(const Unit* in, size_t n, Sink&& put)
{
    for (size_t i = 0; i < n; ++i) {
        uint32_t ch = uint32_t(in[i]);
        if (ch >= 0xD800 && ch <= 0xDBFF) {
            if (i + 1 == n) return false;
            const uint32_t low = uint32_t(in[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ch = (ch - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
                ++i;
            }
        }
        int bytes;
        if (ch < 0x80) bytes = 1;
        else if (ch < 0x800) bytes = 2;
        else if (ch < 0x10000) bytes = 3;
        else if (ch < 0x110000) bytes = 4;
        else {
            put(char('?'));
            continue;
        }
        unsigned char out[4];
        for (int k = bytes - 1; k > 0; --k) {
            out[k] = (unsigned char)((ch & 0x3F) | 0x80);
            ch >>= 6;
        }
        out[0] = (unsigned char)(ch | unsigned(FIRST_BYTE_MARK[bytes]));
        for (int k = 0; k < bytes; ++k) put(char(out[k]));
    }
    return true;
}

// Widens each char to one unit, sign-extended (no UTF-8 decoding): bytes of 128 and above give
// 0xFF80..0xFFFF in 16-bit units.
template <class Unit>
constexpr Unit AsciiUnit(char c)
{
    return Unit((signed char)c);
}
