// Printable chunk numbers from outside text (host tags): integers and doubles decoded in the order
// the input's first byte gives, until the text is used up or damaged. Every value read writes
// back and reads again to the same bits.
#include "core/foundation/ChunkString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 65536) return 0;
    const unsigned order = data[0];
    ChunkString<char> text;
    text.Alloc(' ', int(size - 1));
    if (size > 1) std::memcpy(text.Buffer(), data + 1, size - 1);

    ChunkString<char> copy;
    int kinds[64];
    int ints[64];
    double doubles[64];
    int n = 0;
    for (; n < 64; ++n) {
        const int before = text.m_read_pos;
        const bool asDouble = (order >> (n % 8)) & 1;
        bool ok;
        if (asDouble) {
            ok = text.ChunkReadDouble(doubles[n]);
            if (ok) copy.ChunkWriteDouble(doubles[n]);
        } else {
            ok = text.ChunkReadInt(ints[n]);
            if (ok) copy.ChunkWriteInt(ints[n]);
        }
        if (!ok) break;
        Check(text.m_read_pos > before && text.m_read_pos <= text.Count());
        kinds[n] = asDouble;
    }
    for (int i = 0; i < n; ++i) {
        if (kinds[i]) {
            double x = 0;
            Check(copy.ChunkReadDouble(x));
            Check(std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(doubles[i]) ||
                  (x == 0.0 && doubles[i] == 0.0));
        } else {
            int v = 0;
            Check(copy.ChunkReadInt(v));
            Check(v == ints[i]);
        }
    }
    return 0;
}
