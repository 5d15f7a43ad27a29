// Mutations of PNG files that keep their checksums right, so that fuzzing gets past LodePNG's
// CRC-32 and Adler-32 checks into the header checks, the inflate cap and the flip (the custom
// mutator and cross-over of PngTextureFuzz). A file is parsed into its chunks, one thing is
// changed, and the file is written again with each chunk's length and CRC-32 recomputed:
//   kChunkData   one chunk's data through the byte mutator
//   kChunkFrame  one chunk's length one off or far off, its type changed, or its CRC left wrong
//   kChunkList   a chunk duplicated, removed, moved or split, or a small known chunk inserted
//   kScanlines   the IDAT stream inflated, its filtered scanlines (filter bytes included) through
//                the byte mutator, deflated again with a right Adler-32, in one to three IDATs
//   kImage       decoded by LodePNG, then its size, colour type, bit depth, interlacing, pixels
//                or the encoder's filters and block type changed, and encoded again
//   kRawBytes    the whole file through the byte mutator, nothing recomputed
// Bytes without the PNG signature, results beyond the size limit and mutations that change
// nothing go through the byte mutator whole.
#pragma once

#include "core/cell/fuzz/ByteMutator.h"
#include "core/foundation/Crc.h"

#include <lodepng.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

enum class PngMutation : int { kChunkData, kChunkFrame, kChunkList, kScanlines, kImage, kRawBytes, kAny };

namespace png_mutator {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Images above this many pixels are not decoded by the mutator (kImage), which keeps it fast.
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 14;
// The inflated IDAT stream kScanlines works on, at most.
inline constexpr std::size_t kMaxScanlineBytes = std::size_t(1) << 18;

struct Chunk {
    std::uint8_t type[4] = {0, 0, 0, 0};
    Bytes data;
    std::int64_t lengthSkew = 0;  // added to the length written
    bool badCrc = false;          // the CRC written one bit off

    bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

struct File {
    std::vector<Chunk> chunks;
    Bytes tail;  // whatever follows the last whole chunk
};

inline std::uint32_t GetBE(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline void PutBE(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

inline Chunk MakeChunk(const char* name, Bytes data)
{
    Chunk c;
    std::memcpy(c.type, name, 4);
    c.data = std::move(data);
    return c;
}

// The chunks after the signature; false without the signature or without one whole chunk.
inline bool Parse(const std::uint8_t* data, std::size_t size, File& file)
{
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    std::size_t at = 8;
    while (size - at >= 12) {
        const std::uint32_t length = GetBE(data + at);
        if (length > size - at - 12) break;
        Chunk c;
        std::memcpy(c.type, data + at + 4, 4);
        c.data.assign(data + at + 8, data + at + 8 + length);
        file.chunks.push_back(std::move(c));
        at += 12 + std::size_t(length);
    }
    file.tail.assign(data + at, data + size);
    return !file.chunks.empty();
}

inline Bytes Write(const File& file)
{
    Bytes out(kSignature, kSignature + 8);
    for (const Chunk& c : file.chunks) {
        PutBE(out, std::uint32_t(std::int64_t(c.data.size()) + c.lengthSkew));
        const std::size_t typeAt = out.size();
        out.insert(out.end(), c.type, c.type + 4);
        out.insert(out.end(), c.data.begin(), c.data.end());
        PutBE(out, CalcCrc32(out.data() + typeAt, 4 + c.data.size()) ^ (c.badCrc ? 1u : 0u));
    }
    out.insert(out.end(), file.tail.begin(), file.tail.end());
    return out;
}

// The colour types and bit depths a PNG may have.
struct ColourMode {
    LodePNGColorType type;
    unsigned depth;
};
inline constexpr ColourMode kModes[] = {
    {LCT_GREY, 1},    {LCT_GREY, 2},       {LCT_GREY, 4},        {LCT_GREY, 8},    {LCT_GREY, 16},
    {LCT_RGB, 8},     {LCT_RGB, 16},       {LCT_PALETTE, 1},     {LCT_PALETTE, 2}, {LCT_PALETTE, 4},
    {LCT_PALETTE, 8}, {LCT_GREY_ALPHA, 8}, {LCT_GREY_ALPHA, 16}, {LCT_RGBA, 8},    {LCT_RGBA, 16},
};

// Frees what LodePNG allocated with malloc.
struct LodeBuffer {
    unsigned char* data = nullptr;
    std::size_t size = 0;
    ~LodeBuffer() { std::free(data); }
};

struct LodeState {
    LodePNGState state;
    LodeState() { lodepng_state_init(&state); }
    ~LodeState() { lodepng_state_cleanup(&state); }
    LodeState(const LodeState&) = delete;
    LodeState& operator=(const LodeState&) = delete;
};

class Mutator : public FuzzMutatorBase {
public:
    using FuzzMutatorBase::FuzzMutatorBase;

    // Mostly in place (a chunk's or a stream's size is what its reader checks first), otherwise
    // growing by at most room or shrinking.
    void MutateMostlyInPlace(Bytes& bytes, std::size_t room)
    {
        const std::size_t size = bytes.size();
        const bool inPlace = size > 0 && Pick(4) != 0;
        MutateBytes(bytes, inPlace ? 0 : room);
        if (inPlace) bytes.resize(size, 0);
    }

    bool ChunkData(File& file, std::size_t room)
    {
        // The header more often than its share: it holds what the size checks look at. IDAT bytes
        // mutated here fail the Adler-32 (kScanlines keeps it), so other chunks mostly.
        std::size_t i = file.chunks[0].Is("IHDR") && Pick(4) == 0 ? 0 : Pick(file.chunks.size());
        for (int tries = 0; tries < 4 && file.chunks[i].Is("IDAT") && Pick(8) != 0; ++tries)
            i = Pick(file.chunks.size());
        Bytes& data = file.chunks[i].data;
        if (file.chunks[i].Is("IHDR") && data.size() == 13 && Pick(3) == 0) {
            // A width or height at or around the limits, or at the ends of its range.
            static const std::uint32_t sides[] = {0,    1,    16383,       16384,       16385,
                                                  4096, 8192, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
            const std::uint32_t side = sides[Pick(sizeof(sides) / sizeof(sides[0]))];
            const std::size_t at = 4 * Pick(2);
            for (std::size_t k = 0; k < 4; ++k) data[at + k] = std::uint8_t(side >> (24 - 8 * k));
            return true;
        }
        MutateMostlyInPlace(data, room);
        return true;
    }

    bool ChunkFrame(File& file)
    {
        Chunk& c = file.chunks[Pick(file.chunks.size())];
        switch (Pick(4)) {
            case 0: {
                const std::int64_t skews[] = {1, -1, 4, std::int64_t(m_random() % 0x10000)};
                c.lengthSkew = skews[Pick(4)];
                break;
            }
            case 1:
                c.type[Pick(4)] ^= 0x20;  // critical or ancillary, public or private, ...
                break;
            case 2: {
                static const char* const types[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "abCd", "ABCD"};
                std::memcpy(c.type, types[Pick(8)], 4);
                break;
            }
            default:
                c.badCrc = true;
                break;
        }
        return true;
    }

    // A few tries, since a pick may not apply (no room, a chunk swapped with itself).
    bool ChunkList(File& file, std::size_t room)
    {
        for (int tries = 0; tries < 4; ++tries)
            if (ChunkListOnce(file, room)) return true;
        return false;
    }

    bool ChunkListOnce(File& file, std::size_t room)
    {
        std::vector<Chunk>& chunks = file.chunks;
        const std::size_t i = Pick(chunks.size());
        switch (Pick(5)) {
            case 0:
                if (chunks[i].data.size() + 12 > room) return false;
                chunks.insert(chunks.begin() + std::ptrdiff_t(i), chunks[i]);
                return true;
            case 1:
                chunks.erase(chunks.begin() + std::ptrdiff_t(i));
                return true;
            case 2: {
                const std::size_t j = Pick(chunks.size());
                if (i == j) return false;
                std::swap(chunks[i], chunks[j]);
                return true;
            }
            case 3: {
                // A chunk split in two at a random point, both halves of its type.
                if (chunks[i].data.size() < 2 || room < 12) return false;
                const std::size_t cut = 1 + Pick(chunks[i].data.size() - 1);
                Chunk second = chunks[i];
                second.data.erase(second.data.begin(), second.data.begin() + std::ptrdiff_t(cut));
                chunks[i].data.resize(cut);
                chunks.insert(chunks.begin() + std::ptrdiff_t(i) + 1, std::move(second));
                return true;
            }
            default: {
                const Chunk known[] = {
                    MakeChunk("PLTE", {0, 0, 0, 255, 255, 255, 255, 0, 0}),
                    MakeChunk("tRNS", {0, 0x80, 0, 0x40, 0, 0x20}),
                    MakeChunk("tRNS", {0x80}),
                    MakeChunk("gAMA", {0, 0, 0xB1, 0x8F}),
                    MakeChunk("bKGD", {0, 1, 0, 2, 0, 3}),
                    MakeChunk("sBIT", {5, 6, 5, 1}),
                    MakeChunk("tEXt", {'k', 0, 'v'}),
                    MakeChunk("IEND", {}),
                    MakeChunk("abCd", {1, 2, 3}),
                };
                const Chunk& c = known[Pick(sizeof(known) / sizeof(known[0]))];
                if (c.data.size() + 12 > room) return false;
                chunks.insert(chunks.begin() + std::ptrdiff_t(std::min(chunks.size(), 1 + i)), c);
                return true;
            }
        }
    }

    // The IDAT stream inflated, mutated and deflated again.
    bool Scanlines(File& file)
    {
        Bytes stream;
        std::size_t first = file.chunks.size();
        for (std::size_t i = 0; i < file.chunks.size(); ++i) {
            if (!file.chunks[i].Is("IDAT")) continue;
            first = std::min(first, i);
            stream.insert(stream.end(), file.chunks[i].data.begin(), file.chunks[i].data.end());
        }
        if (first == file.chunks.size()) return false;
        LodePNGDecompressSettings inflate;
        lodepng_decompress_settings_init(&inflate);
        inflate.max_output_size = kMaxScanlineBytes;
        LodeBuffer raw;
        if (lodepng_zlib_decompress(&raw.data, &raw.size, stream.data(), stream.size(), &inflate) != 0) return false;
        Bytes lines(raw.data, raw.data + raw.size);
        MutateMostlyInPlace(lines, std::min<std::size_t>(64, kMaxScanlineBytes - lines.size()));
        LodePNGCompressSettings deflate;
        lodepng_compress_settings_init(&deflate);
        deflate.btype = unsigned(Pick(3));
        LodeBuffer packed;
        if (lodepng_zlib_compress(&packed.data, &packed.size, lines.data(), lines.size(), &deflate) != 0) return false;
        std::vector<Chunk> chunks;
        for (std::size_t i = 0; i < file.chunks.size(); ++i) {
            if (i == first) {
                // One to three IDATs, split at random points.
                std::size_t at = 0;
                const std::size_t pieces = 1 + Pick(3);
                for (std::size_t p = 0; p < pieces; ++p) {
                    const std::size_t end = p + 1 == pieces ? packed.size : at + Pick(packed.size - at + 1);
                    chunks.push_back(MakeChunk("IDAT", Bytes(packed.data + at, packed.data + end)));
                    at = end;
                }
            } else if (!file.chunks[i].Is("IDAT")) {
                chunks.push_back(std::move(file.chunks[i]));
            }
        }
        file.chunks.swap(chunks);
        return true;
    }

    // Decoded to RGBA, changed, and encoded again by LodePNG: the whole file is replaced. A few
    // tries, since LodePNG may write the very bytes it read.
    bool Image(File& file, Bytes& out)
    {
        const Bytes in = Write(file);
        for (int tries = 0; tries < 4; ++tries)
            if (ImageOnce(in, out) && out != in) return true;
        out.clear();
        return false;
    }

    bool ImageOnce(const Bytes& in, Bytes& out)
    {
        LodeState decode;
        unsigned w = 0, h = 0;
        if (lodepng_inspect(&w, &h, &decode.state, in.data(), in.size()) != 0 || w == 0 || h == 0 ||
            std::uint64_t(w) * h > kMaxImagePixels)
            return false;
        decode.state.info_raw.colortype = LCT_RGBA;
        decode.state.info_raw.bitdepth = 16;
        decode.state.decoder.zlibsettings.max_output_size = kMaxScanlineBytes;
        LodeBuffer decoded;
        if (lodepng_decode(&decoded.data, &w, &h, &decode.state, in.data(), in.size()) != 0) return false;
        Bytes pixels(decoded.data, decoded.data + std::size_t(w) * h * 8);

        LodeState encode;
        lodepng_color_mode_copy(&encode.state.info_png.color, &decode.state.info_png.color);
        encode.state.info_png.interlace_method = decode.state.info_png.interlace_method;
        encode.state.encoder.auto_convert = 0;
        encode.state.encoder.filter_palette_zero = unsigned(Pick(2));
        static const LodePNGFilterStrategy filters[] = {LFS_ZERO, LFS_ONE,    LFS_TWO,    LFS_THREE,
                                                        LFS_FOUR, LFS_MINSUM, LFS_ENTROPY};
        encode.state.encoder.filter_strategy = filters[Pick(7)];
        encode.state.encoder.zlibsettings.btype = unsigned(Pick(3));
        switch (Pick(5)) {
            case 0: {  // another size: rows and columns cut or added
                const unsigned sides[] = {1, 2, 3, 7, 8, 9, 16, 31, 64, 127};
                unsigned nw = w, nh = h;
                switch (Pick(3)) {
                    case 0:
                        nw = sides[Pick(10)];
                        break;
                    case 1:
                        nh = sides[Pick(10)];
                        break;
                    default:
                        std::swap(nw, nh);
                        break;
                }
                Bytes resized(std::size_t(nw) * nh * 8, 0x80);
                for (unsigned y = 0; y < std::min(h, nh); ++y)
                    std::memcpy(resized.data() + std::size_t(y) * nw * 8, pixels.data() + std::size_t(y) * w * 8,
                                std::size_t(std::min(w, nw)) * 8);
                pixels.swap(resized);
                w = nw;
                h = nh;
                break;
            }
            case 1: {  // another colour type or bit depth
                const ColourMode& m = kModes[Pick(sizeof(kModes) / sizeof(kModes[0]))];
                lodepng_color_mode_cleanup(&encode.state.info_png.color);
                lodepng_color_mode_init(&encode.state.info_png.color);
                encode.state.info_png.color.colortype = m.type;
                encode.state.info_png.color.bitdepth = m.depth;
                break;
            }
            case 2:
                encode.state.info_png.interlace_method ^= 1u;
                break;
            case 3: {  // the pixels, the buffer's size kept
                const std::size_t n = pixels.size();
                MutateBytes(pixels, 0);
                pixels.resize(n, 0);
                break;
            }
            default:  // the encoder's choices alone
                break;
        }
        LodePNGColorMode& target = encode.state.info_png.color;
        if (target.colortype == LCT_PALETTE) {
            FitToPalette(pixels, target);
            encode.state.info_raw.colortype = LCT_RGBA;
            encode.state.info_raw.bitdepth = 8;
        } else {
            encode.state.info_raw.colortype = LCT_RGBA;
            encode.state.info_raw.bitdepth = 16;
        }
        LodeBuffer png;
        if (lodepng_encode(&png.data, &png.size, pixels.data(), w, h, &encode.state) != 0) return false;
        out.assign(png.data, png.data + png.size);
        return true;
    }

    PngMutation Choose()
    {
        const std::size_t r = Pick(100);
        if (r < 25) return PngMutation::kChunkData;
        if (r < 30) return PngMutation::kChunkFrame;
        if (r < 40) return PngMutation::kChunkList;
        if (r < 65) return PngMutation::kScanlines;
        if (r < 95) return PngMutation::kImage;
        return PngMutation::kRawBytes;
    }

private:
    // RGBA 16 pixels made RGBA 8 (the high bytes), each colour in the palette: the palette gets
    // the first distinct colours up to its depth's count, later colours take an entry of it.
    void FitToPalette(Bytes& pixels, LodePNGColorMode& mode)
    {
        const std::size_t n = pixels.size() / 8;
        for (std::size_t i = 0; i < n * 4; ++i) pixels[i] = pixels[2 * i];
        pixels.resize(n * 4);
        const std::size_t most = std::size_t(1) << std::min(mode.bitdepth, 8u);
        for (std::size_t i = 0; i < n; ++i) {
            std::uint8_t* p = pixels.data() + i * 4;
            std::size_t k = 0;
            while (k < mode.palettesize && std::memcmp(mode.palette + k * 4, p, 4) != 0) ++k;
            if (k < mode.palettesize) continue;
            if (mode.palettesize < most && lodepng_palette_add(&mode, p[0], p[1], p[2], p[3]) == 0) continue;
            if (mode.palettesize == 0) return;
            std::memcpy(p, mode.palette + (Pick(mode.palettesize)) * 4, 4);
        }
    }
};

}  // namespace png_mutator

// Mutates the PNG file in data (size bytes, room for maxSize) and gives its new size.
inline std::size_t MutatePngFile(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed,
                                 FuzzByteMutator bytes, PngMutation kind = PngMutation::kAny)
{
    using namespace png_mutator;
    Mutator m(seed, bytes, maxSize);
    if (kind == PngMutation::kAny) kind = m.Choose();
    File file;
    if (kind == PngMutation::kRawBytes || size > maxSize || !Parse(data, size, file)) return m.Raw(data, size);
    // The room a mutated part may grow by, so that the file stays within maxSize.
    const std::size_t room = maxSize - size;
    bool changed = false;
    Bytes out;
    switch (kind) {
        case PngMutation::kChunkData:
            changed = m.ChunkData(file, room);
            break;
        case PngMutation::kChunkFrame:
            changed = m.ChunkFrame(file);
            break;
        case PngMutation::kChunkList:
            changed = m.ChunkList(file, room);
            break;
        case PngMutation::kScanlines:
            changed = m.Scanlines(file) || m.ChunkData(file, room);
            break;
        default:
            changed = m.Image(file, out) || m.ChunkData(file, room);
            break;
    }
    if (out.empty()) out = Write(file);
    if (!changed || out.size() > maxSize || (out.size() == size && std::memcmp(out.data(), data, size) == 0))
        return m.Raw(data, size);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

// Crosses two PNG files into out (room for maxSize): mostly the first one with an ancillary chunk
// of the second inserted between its header and its last chunk (a file LodePNG may still read),
// otherwise the first one's chunks up to a cut, then the second one's from a cut, so a header of
// one meets the data of the other. Gives the size, or 0 when either does not parse, the second
// has no ancillary chunk to give or the result does not fit (libFuzzer then mutates otherwise).
inline std::size_t CrossPngFiles(const std::uint8_t* a, std::size_t aSize, const std::uint8_t* b, std::size_t bSize,
                                 std::uint8_t* out, std::size_t maxSize, unsigned int seed)
{
    using namespace png_mutator;
    File first, second;
    if (!Parse(a, aSize, first) || !Parse(b, bSize, second)) return 0;
    std::minstd_rand random(seed ? seed : 1);
    std::vector<std::size_t> ancillary;  // lower-case first letter
    for (std::size_t i = 0; i < second.chunks.size(); ++i)
        if (second.chunks[i].type[0] & 0x20) ancillary.push_back(i);
    if (random() % 4 != 0) {
        if (ancillary.empty()) return 0;
        const png_mutator::Chunk& c = second.chunks[ancillary[random() % ancillary.size()]];
        // After the header, before the last chunk (IEND in a whole file).
        const std::size_t at = first.chunks.size() > 1 ? 1 + random() % (first.chunks.size() - 1) : 1;
        first.chunks.insert(first.chunks.begin() + std::ptrdiff_t(at), c);
    } else {
        const std::size_t cutA = 1 + random() % first.chunks.size();
        const std::size_t cutB = random() % second.chunks.size();
        first.chunks.resize(cutA);
        first.chunks.insert(first.chunks.end(), second.chunks.begin() + std::ptrdiff_t(cutB), second.chunks.end());
        first.tail.clear();
    }
    const Bytes bytes = Write(first);
    if (bytes.size() > maxSize) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    return bytes.size();
}
