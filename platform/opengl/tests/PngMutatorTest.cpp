// The PNG mutator of PngTextureFuzz: what each kind of mutation changes, and that the files it
// writes pass LodePNG's CRC-32 and Adler-32 checks.
#include "platform/opengl/fuzz/PngMutator.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The image in its own colour mode, without LodePNG's choice of a smaller one; a palette mode
// gets colours (i, i, i, 255) for its indices.
Bytes Encode(unsigned w, unsigned h, LodePNGColorType type, unsigned depth, const Bytes& image, unsigned interlace = 0)
{
    LodePNGState state;
    lodepng_state_init(&state);
    state.encoder.auto_convert = 0;
    for (LodePNGColorMode* mode : {&state.info_raw, &state.info_png.color}) {
        mode->colortype = type;
        mode->bitdepth = depth;
        for (unsigned i = 0; type == LCT_PALETTE && i < (1u << depth); ++i) {
            EXPECT_EQ(lodepng_palette_add(mode, std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255), 0u);
        }
    }
    state.info_png.interlace_method = interlace;
    unsigned char* png = nullptr;
    size_t size = 0;
    EXPECT_EQ(lodepng_encode(&png, &size, image.data(), w, h, &state), 0u);
    Bytes out(png, png + size);
    std::free(png);
    lodepng_state_cleanup(&state);
    return out;
}

// A 4 x 3 RGBA image of distinct pixels.
Bytes Picture()
{
    Bytes rgba(4 * 3 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 37 + 11);
    return Encode(4, 3, LCT_RGBA, 8, rgba);
}

Bytes Mutated(const Bytes& input, PngMutation kind, unsigned seed)
{
    Bytes out = input;
    const std::size_t max = 4 * input.size() + 512;
    out.resize(max);
    const std::size_t n = MutatePngFile(out.data(), input.size(), max, seed, &FuzzFlipOneByte, kind);
    EXPECT_LE(n, max);
    out.resize(n);
    return out;
}

// Every chunk whole, with its CRC right, and nothing after the last.
bool CrcsRight(const Bytes& png, int* chunks = nullptr)
{
    if (png.size() < 8 || lodepng_chunk_check_crc(png.data() + 8) != 0) return false;
    std::size_t at = 8;
    int n = 0;
    while (png.size() - at >= 12) {
        const std::size_t length = lodepng_chunk_length(png.data() + at);
        if (length > png.size() - at - 12 || lodepng_chunk_check_crc(png.data() + at) != 0) return false;
        at += 12 + length;
        ++n;
    }
    if (chunks) *chunks = n;
    return at == png.size();
}

// The IDAT stream inflated; false when it is no zlib stream with a right Adler-32.
bool Inflated(const Bytes& png, Bytes& out)
{
    Bytes stream;
    for (std::size_t at = 8; png.size() - at >= 12;) {
        const std::size_t length = lodepng_chunk_length(png.data() + at);
        if (lodepng_chunk_type_equals(png.data() + at, "IDAT"))
            stream.insert(stream.end(), png.data() + at + 8, png.data() + at + 8 + length);
        at += 12 + length;
    }
    unsigned char* raw = nullptr;
    size_t size = 0;
    LodePNGDecompressSettings settings;
    lodepng_decompress_settings_init(&settings);
    const bool ok = lodepng_zlib_decompress(&raw, &size, stream.data(), stream.size(), &settings) == 0;
    out.assign(raw, raw + size);
    std::free(raw);
    return ok;
}

bool Decodes(const Bytes& png)
{
    unsigned char* rgba = nullptr;
    unsigned w = 0, h = 0;
    const unsigned error = lodepng_decode32(&rgba, &w, &h, png.data(), png.size());
    std::free(rgba);
    return error == 0;
}

int Differences(const Bytes& a, const Bytes& b)
{
    int n = int(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

}  // namespace

TEST(PngMutator, KeepsChecksumsRight)
{
    const Bytes png = Picture();
    int chunks = 0;
    ASSERT_TRUE(CrcsRight(png, &chunks));
    ASSERT_EQ(chunks, 3);  // IHDR, IDAT, IEND
    Bytes lines;
    ASSERT_TRUE(Inflated(png, lines));
    ASSERT_EQ(lines.size(), 3u * (1 + 4 * 4));

    for (unsigned seed = 1; seed <= 40; ++seed) {
        // One data byte flipped (or written into IEND), or a side of the header set, and that
        // chunk's length and CRC written again.
        const Bytes data = Mutated(png, PngMutation::kChunkData, seed);
        int n = 0;
        EXPECT_TRUE(CrcsRight(data, &n)) << seed;
        EXPECT_EQ(n, 3) << seed;
        EXPECT_LE(data.size() - png.size(), 1u) << seed;
        const int changed = Differences(data, png);
        EXPECT_GE(changed, 2) << seed;
        EXPECT_LE(changed, 8) << seed;

        // One filtered byte flipped inside the inflated stream, deflated again in one to three
        // IDATs with a right Adler-32.
        Bytes again;
        const Bytes scan = Mutated(png, PngMutation::kScanlines, seed);
        EXPECT_TRUE(CrcsRight(scan, &n)) << seed;
        EXPECT_GE(n, 3) << seed;
        EXPECT_LE(n, 5) << seed;
        ASSERT_TRUE(Inflated(scan, again)) << seed;
        EXPECT_EQ(Differences(again, lines), 1) << seed;

        // Decoded, changed and encoded again: a PNG LodePNG reads.
        const Bytes image = Mutated(png, PngMutation::kImage, seed);
        EXPECT_TRUE(Decodes(image)) << seed;
        EXPECT_NE(image, png) << seed;

        // Chunks duplicated, dropped, moved, split or inserted: their CRCs stay right.
        const Bytes list = Mutated(png, PngMutation::kChunkList, seed);
        EXPECT_TRUE(CrcsRight(list, &n)) << seed;
        EXPECT_NE(list, png) << seed;

        // A length, a type or a CRC: the file changes, within its limit.
        EXPECT_NE(Mutated(png, PngMutation::kChunkFrame, seed), png) << seed;

        // Raw bytes: the byte mutator alone, nothing written again.
        EXPECT_EQ(Differences(Mutated(png, PngMutation::kRawBytes, seed), png), 1) << seed;
    }

    // Most mutations of any kind still pass the checksums.
    int right = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) right += CrcsRight(Mutated(png, PngMutation::kAny, seed));
    EXPECT_GE(right, 140);

    // Bytes without the signature go to the byte mutator whole.
    Bytes text(png);
    text[1] = 'p';
    EXPECT_EQ(Differences(Mutated(text, PngMutation::kChunkData, 1), text), 1);
    Bytes one(1);
    EXPECT_EQ(MutatePngFile(one.data(), 0, 1, 1, &FuzzFlipOneByte), 1u);
}

TEST(PngMutator, ImageModesAndCrossOver)
{
    // A palette image, a 16-bit grey one and an interlaced one come back as PNGs LodePNG reads,
    // whatever the mutation picks.
    const Bytes palette = Encode(3, 2, LCT_PALETTE, 4, {0x01, 0x23, 0x45, 0x67});
    const Bytes grey = Encode(5, 1, LCT_GREY, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Bytes interlaced = Encode(9, 9, LCT_RGB, 8, Bytes(9 * 9 * 3, 0x33), 1);
    for (const Bytes* input : {&palette, &grey, &interlaced})
        for (unsigned seed = 1; seed <= 60; ++seed) EXPECT_TRUE(Decodes(Mutated(*input, PngMutation::kImage, seed)));

    // The cross-over: the first file's header, then the second one's last chunks; or the first
    // with the second one's ancillary chunk after its header, or nothing when it has none.
    const Bytes a = Picture();
    png_mutator::File texts;
    ASSERT_TRUE(png_mutator::Parse(grey.data(), grey.size(), texts));
    texts.chunks.insert(texts.chunks.begin() + 1, png_mutator::MakeChunk("tEXt", {'k', 0, 'v'}));
    const Bytes withText = png_mutator::Write(texts);
    Bytes out(a.size() + withText.size());
    int inserted = 0, none = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        for (const Bytes* b : {&grey, &withText}) {
            const std::size_t n = CrossPngFiles(a.data(), a.size(), b->data(), b->size(), out.data(), out.size(), seed);
            if (n == 0 && b == &grey) {
                ++none;
                continue;
            }
            ASSERT_GT(n, 8u);
            const Bytes crossed(out.begin(), out.begin() + std::ptrdiff_t(n));
            EXPECT_TRUE(CrcsRight(crossed)) << seed;
            EXPECT_EQ(Differences(Bytes(crossed.begin(), crossed.begin() + 33), Bytes(a.begin(), a.begin() + 33)), 0);
            EXPECT_EQ(Differences(Bytes(crossed.end() - 12, crossed.end()), Bytes(grey.end() - 12, grey.end())), 0);
            if (n == a.size() + 15) {
                EXPECT_TRUE(Decodes(crossed)) << seed;
                ++inserted;
            }
        }
    }
    EXPECT_GE(inserted, 20);
    EXPECT_GE(none, 20);
    EXPECT_LT(none, 40);
    // Either not a PNG, or no room: nothing.
    EXPECT_EQ(CrossPngFiles(a.data(), a.size(), a.data(), 7, out.data(), out.size(), 1), 0u);
    EXPECT_EQ(CrossPngFiles(a.data(), a.size(), grey.data(), grey.size(), out.data(), 20, 1), 0u);
}
