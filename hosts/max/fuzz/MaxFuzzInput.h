// The fuzz targets' input: bytes read in order (missing ones as 0) and the check that stops a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace max_fuzz {

inline void Check(bool condition)
{
    if (!condition) std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned U8() { return at < size ? data[at++] : 0u; }
    unsigned U16() { return U8() | (U8() << 8); }
    bool End() const { return at >= size; }
};

}  // namespace max_fuzz
