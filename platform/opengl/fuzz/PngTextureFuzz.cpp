// The file texture's decode-and-flip step on outside bytes (no context). An accepted PNG is
// within the size limits and equals LodePNG's own RGBA decode with the rows turned bottom-up and
// the bytes as ARGB words; a refused one leaves the outputs untouched.
//
// The mutator changes files inside their chunks and writes the CRC-32s again, inflates and
// deflates the image data around its changes (a right Adler-32), or decodes, changes and encodes
// the image again (PngMutator.h); the cross-over joins one file's first chunks to another's last.
#include "core/cell/fuzz/FuzzCells.h"
#include "platform/opengl/GlTextureGx.h"
#include "platform/opengl/fuzz/PngMutator.h"

#include <lodepng.h>

#include <cstdlib>

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    return MutatePngFile(data, size, maxSize, seed, &FuzzMutateBytes);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* a, std::size_t aSize, const std::uint8_t* b,
                                                 std::size_t bSize, std::uint8_t* out, std::size_t maxSize,
                                                 unsigned int seed)
{
    return CrossPngFiles(a, aSize, b, bSize, out, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    unsigned* pixels = nullptr;
    unsigned w = 7, h = 9;
    if (!GlTextureGx::DecodePng(data, size, pixels, w, h)) {
        FuzzCheck(pixels == nullptr && w == 7 && h == 9);
        return 0;
    }
    FuzzCheck(pixels != nullptr);
    FuzzCheck(w >= 1 && w <= GlTextureGx::kMaxPngSide && h >= 1 && h <= GlTextureGx::kMaxPngSide);
    FuzzCheck(uint64_t(w) * h <= GlTextureGx::kMaxPngPixels);
    unsigned char* rgba = nullptr;
    unsigned rw = 0, rh = 0;
    FuzzCheck(lodepng_decode32(&rgba, &rw, &rh, data, size) == 0 && rw == w && rh == h);
    for (unsigned y = 0; y < h; ++y) {
        const unsigned* row = pixels + size_t(h - 1 - y) * w;
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* p = rgba + (size_t(y) * w + x) * 4;
            FuzzCheck(row[x] == (unsigned(p[3]) << 24 | unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]));
        }
    }
    std::free(rgba);
    delete[] pixels;
    return 0;
}
