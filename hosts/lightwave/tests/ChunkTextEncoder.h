// The tests' own chunk-text encoder for tag fixtures, written apart from the project's writer so
// that a writer and a reader cannot share a fault. Integers 0..63 are one digit (0x40 + v); other
// integers a length character (0x20 + digits) and base-64 digits of the 32-bit pattern, low
// first; doubles with an integer value 0..31 are 0x20 + v, others 11 digits of the bit pattern.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ChunkText {
public:
    ChunkText& Int(int v)
    {
        std::uint32_t u = static_cast<std::uint32_t>(v);
        if (u < 64) {
            m_text += char(0x40 + u);
            return *this;
        }
        std::string digits;
        while (u != 0) {
            digits += char(0x40 + (u & 63));
            u >>= 6;
        }
        m_text += char(0x20 + digits.size());
        m_text += digits;
        return *this;
    }
    ChunkText& Double(double x)
    {
        for (int i = 0; i < 32; ++i)
            if (x == double(i)) {
                m_text += char(0x20 + i);
                return *this;
            }
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        for (int k = 0; k < 11; ++k) {
            m_text += char(0x40 + (bits & 63));
            bits >>= 6;
        }
        return *this;
    }
    ChunkText& Ints(std::initializer_list<int> vs)
    {
        for (int v : vs) Int(v);
        return *this;
    }
    ChunkText& Doubles(std::initializer_list<double> xs)
    {
        for (double x : xs) Double(x);
        return *this;
    }
    // A raw character, for damaged texts.
    ChunkText& Raw(const std::string& s)
    {
        m_text += s;
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
