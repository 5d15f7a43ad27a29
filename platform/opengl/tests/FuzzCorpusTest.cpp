// Writes the seed corpus of PngTextureFuzz when KALDO_FUZZ_CORPUS names the source tree
// (KALDO_FUZZ_CORPUS=$PWD ./build/test/platform/opengl/opengl_tests --gtest_filter='FuzzCorpus.*');
// skipped otherwise.
#include "testing/host/FuzzSeeds.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdlib>
#include <string>

namespace {

// The PNG comes back in a buffer that lodepng allocates with malloc, so it is copied out and freed
// here. A failed encode is reported with EXPECT, because ASSERT cannot be used in a function that
// returns a value.
SeedBytes Encode(unsigned w, unsigned h, LodePNGColorType type, unsigned depth, const SeedBytes& image)
{
    unsigned char* png = nullptr;
    size_t size = 0;
    EXPECT_EQ(lodepng_encode_memory(&png, &size, image.data(), w, h, type, depth), 0u);
    SeedBytes out(png, png + size);
    std::free(png);
    return out;
}

}  // namespace

TEST(FuzzCorpus, PngTextures)
{
    const char* root = FuzzSeedRoot();
    // GTEST_SKIP returns from the test, so without a root nothing is encoded or written.
    if (!root) GTEST_SKIP() << "KALDO_FUZZ_CORPUS is not set: the seed corpora are not written";
    const std::string corpus = "platform/opengl/fuzz/corpus/PngTextureFuzz";
    struct Seed {
        const char* name;
        SeedBytes bytes;
    } const seeds[] = {
        {"rgba-2x2", Encode(2, 2, LCT_RGBA, 8, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128})},
        {"rgb-3x1", Encode(3, 1, LCT_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"grey1-9x2", Encode(9, 2, LCT_GREY, 1, {0xA5, 0x80, 0x5A, 0x00})},
        {"grey-alpha16-1x1", Encode(1, 1, LCT_GREY_ALPHA, 16, {1, 2, 3, 4})},
        {"rgba16-2x1", Encode(2, 1, LCT_RGBA, 16, SeedBytes(16, 0x7F))},
        {"tall-1x64", Encode(1, 64, LCT_GREY, 8, SeedBytes(64, 0x10))},
    };
    for (const Seed& s : seeds) ASSERT_TRUE(WriteFuzzSeedWithDamage(root, corpus, s.name, s.bytes, 8)) << s.name;
    // A header claiming 20000 x 1 over 1 x 1 data.
    SeedBytes wide = seeds[0].bytes;
    // Eight signature bytes, a four-byte length and a four-byte type put the big-endian width at
    // bytes 16 to 19 and the height at 20 to 23; 0x4E20 is 20000.
    wide[16] = 0, wide[17] = 0, wide[18] = 0x4E, wide[19] = 0x20;
    wide[20] = 0, wide[21] = 0, wide[22] = 0, wide[23] = 1;
    // The IHDR chunk starts at byte 8. Its checksum must match the edited sides, or a decoder
    // would stop at the checksum before looking at the size.
    lodepng_chunk_generate_crc(wide.data() + 8);
    ASSERT_TRUE(WriteFuzzSeed(root, corpus, "header-20000x1", wide));
}
