// A preview bitmap against a committed RGB picture.
#pragma once

#include <lodepng.h>

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "standins/c4d/C4dApi.h"

// The pixels of the 120 x 120 bitmap that differ from the picture at path; the largest size_t when
// the picture cannot be read or is of another size.
inline std::size_t PixelsDifferingFromPng(const BaseBitmap& b, const char* path)
{
    unsigned char* image = nullptr;
    unsigned w = 0, h = 0;
    if (lodepng_decode24_file(&image, &w, &h, path) != 0 || w != 120 || h != 120) {
        std::free(image);
        return std::numeric_limits<std::size_t>::max();
    }
    std::size_t differ = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            UInt16 r = 0, g = 0, bl = 0;
            b.GetPixel(x, y, &r, &g, &bl);
            const unsigned char* p = image + (std::size_t(y) * 120 + std::size_t(x)) * 3;
            differ += p[0] != r || p[1] != g || p[2] != bl;
        }
    std::free(image);
    return differ;
}
