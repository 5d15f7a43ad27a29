// Fuzz target: the text of a recorded wire draw that lw_wire_png reads (any bytes), rasterised at a
// size, pixel and view taken from the input. Reading refuses what is not a primitive; the picture
// keeps its size, and every pixel is white or black.
//
// Input: byte 0 the view axis (mod 3), byte 1 the pixel size as 2^-(b mod 16), bytes 2 and 3 the
// width and height (1 to 256); the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include "testing/lightwave/cli/LwWirePng.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if !defined(_WIN32)
    if (size < 4) return 0;
    const int axis = data[0] % 3;
    const double pixel = 1.0 / double(1u << (data[1] % 16));
    const int width = 1 + data[2], height = 1 + data[3];
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    std::vector<LwWireCall> calls;
    std::string error;
    if (!ReadWireText(text, calls, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const double centre[3] = {0, 0, 0};
    LwWireImage image;
    if (!RasteriseWire(calls, axis, pixel, centre, width, height, image)) std::abort();
    if (image.rgb.size() != std::size_t(width) * std::size_t(height) * 3) std::abort();
    for (std::uint8_t v : image.rgb)
        if (v != 0 && v != 255) std::abort();
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
