// Font blobs of the toolkit tests, written field by field.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct GlyphRec {
    unsigned code, x0, y0, x1, y1, yoff;
};

// Writes font blobs field by field.
struct BlobWriter {
    std::vector<unsigned char> bytes;
    void U8(unsigned v) { bytes.push_back((unsigned char)v); }
    void U16(unsigned v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) U8((v >> (8 * i)) & 0xFF);
    }
    void F32(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
};

// A version 5/6 blob with encoding 1 and all pixels given: one column of glyph cells laid out
// left to right in a 64 x 16 atlas.
inline std::vector<unsigned char> Blob56(int version, const std::vector<GlyphRec>& glyphs, int encoding = 1, int w = 64,
                                         int h = 16, int n = -1, const std::vector<unsigned char>* pixelBytes = nullptr)
{
    BlobWriter b;
    for (char c : {'A', 'S', 'F', 'O'}) b.U8((unsigned char)c);
    b.U32(uint32_t(version));
    b.U32(uint32_t(w));
    b.U32(uint32_t(h));
    b.U8(unsigned(encoding));
    b.U32(18);  // font height
    b.U32(1);   // spacing
    b.U32(19);  // line step
    if (version == 6) b.U32(0);
    const int pixels = n < 0 ? w * h : n;
    b.U32(uint32_t(pixels));
    if (pixelBytes) {
        b.bytes.insert(b.bytes.end(), pixelBytes->begin(), pixelBytes->end());
    } else {
        static const int kPerByte[4] = {0, 8, 4, 2};
        const int count = encoding == 0  ? pixels * 4
                          : encoding > 3 ? 0
                                         : (pixels + kPerByte[encoding] - 1) / kPerByte[encoding];
        for (int i = 0; i < count; ++i) b.U8(0xFF);
    }
    b.U16(unsigned(glyphs.size()));
    for (const GlyphRec& g : glyphs) {
        b.U16(g.code);
        b.U16(g.x0);
        b.U16(g.y0);
        b.U16(g.x1);
        b.U16(g.y1);
        b.U16(g.yoff);
    }
    return b.bytes;
}

// 'A' 7 wide, 'B' 8, 'W' 13, '?' 5, all 10 high.
inline std::vector<GlyphRec> Standard()
{
    return {{'A', 0, 0, 6, 9, 2}, {'B', 8, 0, 15, 9, 0}, {'W', 17, 0, 29, 9, 0}, {'?', 31, 0, 35, 9, 0}};
}

// A version 3 or 4 blob: a 4 x 2 atlas of 8-bit alpha (or ARGB) pixels and the one glyph 'x'.
inline std::vector<unsigned char> Blob34(int version, bool argb)
{
    BlobWriter b;
    for (char c : {'A', 'S', 'F', 'O'}) b.U8((unsigned char)c);
    b.U32(uint32_t(version));
    b.U32(4);
    b.U32(2);
    b.U32(argb ? 1 : 0);
    b.U32(12);
    b.U32(2);
    b.U32(13);
    for (int i = 0; i < 8; ++i) {
        if (argb) b.U32(0x80FFFFFFu);
        else b.U8(0x80);
    }
    b.U32(1);
    b.U32('x');
    b.F32(0.0f);
    b.F32(0.0f);
    b.F32(0.5f);
    b.F32(1.0f);
    b.U32(3);  // y offset
    b.U32(2);  // width
    b.U32(2);  // height
    if (version == 4)
        for (int i = 0; i < 16; ++i) b.U8(0xEE);
    return b.bytes;
}
