// Base64: the alphabet tables, the decoded size of a text and the decoding.
#include "core/foundation/Base64.h"

// Turns Base64 text back into bytes in two passes over the same lookup table. Base64DecodedSize
// validates the whole text and computes its size, and Base64Decode calls it first, so its own loop
// writes only after the text has passed. The tables are inverses: 'T' is entry 19 of the first,
// and the second maps 'T' back to 19.
const char ENCODING_TABLE[64] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/',
};

const uint8_t DECODING_TABLE[256] = {
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 62,
    255, 255, 255, 63,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  255, 255, 255, 255, 255, 255, 255, 0,
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,
    23,  24,  25,  255, 255, 255, 255, 255, 255, 26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,
    39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
};

unsigned long long Base64DecodedSize(const char* text, size_t len)
{
    // A nonzero multiple of 4 is at least 4, which keeps the reads at len - 1 and len - 2 in
    // bounds.
    if (text == nullptr || len == 0 || len % 4 != 0) return 0;
    size_t pad = 0;
    if (text[len - 1] == '=') pad = (text[len - 2] == '=') ? 2 : 1;
    // The table gives 255 for '=' too, so padding anywhere but in the counted tail makes the text
    // malformed.
    for (size_t i = 0; i < len - pad; ++i)
        if (DECODING_TABLE[uint8_t(text[i])] == 255) return 0;
    return 3ull * (len / 4) - pad;
}

bool Base64Decode(const char* text, size_t len, void* data, unsigned long long n)
{
    // Malformed text also has size 0, so without the n == 0 test it would pass as a successful
    // empty decode.
    if (n == 0 || n != Base64DecodedSize(text, len)) return false;
    uint8_t* out = static_cast<uint8_t*>(data);
    unsigned long long written = 0;
    for (size_t g = 0; g < len; g += 4) {
        uint32_t v = 0;
        int chars = 0;
        for (int k = 0; k < 4; ++k) {
            const uint8_t d = DECODING_TABLE[uint8_t(text[g + k])];
            if (d == 255) break;  // padding: only in the last group
            // The first character lands in bits 18 to 23, the fourth in bits 0 to 5.
            v |= uint32_t(d) << (18 - 6 * k);
            ++chars;
        }
        const int bytes = chars - 1;  // 4 characters give 3 bytes, 3 give 2, 2 give 1
        // Takes bytes from the top down: "TQ==" has values 19 and 16, pad 2 and one byte, 19 * 4 +
        // 1 = 77.
        for (int k = 0; k < bytes; ++k) out[written++] = uint8_t(v >> (16 - 8 * k));
    }
    return written == n;
}
