// ChunkString: numbers as short runs of printable characters, for host tags that hold text only
// (the LightWave adapter keeps its NURBS data in polygon tags this way).
//
// The text is a plain sequence of encoded values followed by one terminating zero. Characters
// 0x20..0x3F are small doubles on their own or the length of an integer; 0x40..0x7F are base-64
// digits (the character minus 0x40), least significant digit first. The form is stored in
// scene files, so every constant here is fixed:
//
//   integer 0..63      one digit                 0 -> 40, 63 -> 7F
//   other integers     0x20 + n, then n digits   64 -> 22 40 41, -1 -> 26 7F 7F 7F 7F 7F 43
//   double 0.0..31.0   0x20 + value              0.0 and -0.0 -> 20, 31.0 -> 3F
//   other doubles      11 digits of the IEEE bit pattern, low bits first
//
// Values are read back in the order they were written. Before filling or reading a new tag the
// caller empties the string and the read position (ResetChunk).
#pragma once

#include "core/foundation/DynamicString.h"

#include <cstdint>
#include <type_traits>

template <class C = char>
class ChunkString : public DynamicString<C> {
    static_assert(std::is_same_v<C, char>, "ChunkString: char text only");

public:
    ChunkString() = default;

    // Appends one encoded value and a terminating zero.
    void ChunkWriteInt(int v);
    void ChunkWriteDouble(double x);
    // The same as ChunkWriteDouble of each value in turn, the room found once.
    void ChunkWriteDoubles(const double* x, int n);

    // Decode one value at the read position and move past it. False on damaged text; the
    // target is then unchanged (see the .cpp for where the position stays).
    bool ChunkReadInt(int& v);
    bool ChunkReadDouble(double& x);

    // Empty text (count 0) and read position 0; the buffer stays allocated.
    void ResetChunk()
    {
        this->SetCount(0);
        m_read_pos = 0;
    }

    // Index of the next character to decode.
    int32_t m_read_pos = 0;

    // Digits of the 11-character form of a double.
    static constexpr int kDoubleDigits = 11;

private:
    void Append(const char* chars, int n, int room);
    bool IsReadable() const;
};

extern template class ChunkString<char>;
