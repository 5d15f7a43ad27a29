// The fuzz targets' input: bytes read in order (missing ones as 0) and the check that stops a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>

namespace max_fuzz {

// Stops the run, naming the failed check's line.
inline void Check(bool condition, std::source_location at = std::source_location::current())
{
    if (condition) return;
    std::fprintf(stderr, "check failed at %s:%u\n", at.file_name(), unsigned(at.line()));
    std::abort();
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
