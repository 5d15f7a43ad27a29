// Base64 (RFC 4648, section 4): the standard alphabet with "=" padding, on one line.
#pragma once

#include <cstddef>
#include <cstdint>

// The 64 characters of the alphabet, in value order.
extern const char ENCODING_TABLE[64];
// The value of each character in the alphabet; 255 for every other character.
extern const uint8_t DECODING_TABLE[256];

// Encodes the first min(count, 3) bytes of in into 4 characters at out (one byte: two
// characters and "=="; two bytes: three characters and "="), giving the number of bytes taken.
// A count of 0 writes nothing and gives 0.
template <class C>
unsigned long long Base64_EncodeChunk(C* out, void const* in, unsigned long long count)
{
    if (count == 0) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(in);
    const unsigned long long n = count < 3 ? count : 3;
    const uint32_t b0 = p[0];
    const uint32_t b1 = n > 1 ? p[1] : 0;
    const uint32_t b2 = n > 2 ? p[2] : 0;
    const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
    out[0] = C(ENCODING_TABLE[(v >> 18) & 63]);
    out[1] = C(ENCODING_TABLE[(v >> 12) & 63]);
    out[2] = n > 1 ? C(ENCODING_TABLE[(v >> 6) & 63]) : C('=');
    out[3] = n > 2 ? C(ENCODING_TABLE[v & 63]) : C('=');
    return n;
}

// Number of characters of the Base64 form of n bytes (without a terminator): 4 * ceil(n / 3).
constexpr unsigned long long Base64EncodedLength(unsigned long long n) { return (n + 2) / 3 * 4; }

// The number of bytes that the len characters at text decode to, or 0 when they are not
// well-formed Base64: the length must be a positive multiple of 4, every character in the
// alphabet, except that the last one, or the last two, may be "=".
unsigned long long Base64DecodedSize(const char* text, size_t len);

// Decodes the len characters at text into exactly n bytes at data.  False, with nothing
// written, when n is 0 or differs from Base64DecodedSize(text, len).
bool Base64Decode(const char* text, size_t len, void* data, unsigned long long n);
