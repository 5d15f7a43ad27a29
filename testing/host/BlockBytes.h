// Byte-level views of memory blocks, for tests that assert exact stream forms.
#pragma once

#include "core/foundation/MemBlock.h"
#include "core/foundation/TextEncoding.h"

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

// Every byte of the block's content, in order.
inline std::vector<unsigned char> BlockBytes(const MemBlock& block)
{
    std::vector<unsigned char> out(size_t(block.ContentSize()));
    MemBlockReader reader(block);
    if (!out.empty()) reader.ReadNextRaw(out.data(), out.size());
    return out;
}

// Appends bytes to the block.
inline void FillBlock(MemBlock& block, const std::vector<unsigned char>& bytes)
{
    MemBlockWriter writer(block);
    if (!bytes.empty()) writer.AddRaw(bytes.data(), bytes.size());
}

// Bytes from hexadecimal text; anything but hex digits (spaces, dashes) is skipped.
inline std::vector<unsigned char> HexBytes(const char* hex)
{
    std::vector<unsigned char> out;
    unsigned v = 0;
    int half = 0;
    for (const char* p = hex; *p; ++p) {
        const int d = HexDigitValue(*p);
        if (d < 0) continue;
        v = v * 16 + unsigned(d);
        if (++half == 2) {
            out.push_back((unsigned char)v);
            v = 0;
            half = 0;
        }
    }
    return out;
}

// Lower-case hexadecimal text of bytes, no separators.
inline std::string HexOf(const std::vector<unsigned char>& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Appends an integer's little-endian bytes.
template <class T>
void PutLE(std::vector<unsigned char>& out, T value)
{
    using U = std::make_unsigned_t<T>;
    U u = U(value);
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back((unsigned char)(u & 0xFF));
        u = U(u >> 8);
    }
}
