// Builds a toolkit font blob (version 6, 1-bit pixels) from a TrueType font with FreeType and
// writes it as a C++ source of the core's toolkit.
//
//   fontgen FONT.ttf PIXEL_SIZE NAME FONT_HEIGHT SPACING LINE_STEP OUT.cpp
//
// Printable ASCII (32 to 126) is rendered in monochrome. Each glyph's cell is its advance less the
// spacing wide and its ink high; its rows are stored bottom row first, so that with the toolkit's
// y axis (upward) the glyph's first atlas row is its lowest. The glyph's y offset is the height of
// its lowest row above the line's bottom (the descender line). Glyphs are packed in shelves into
// the narrowest power-of-two width whose atlas holds them in the fewest pixels.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Glyph {
    int code = 0;
    int w = 0, h = 0;        // cell size
    int yoff = 0;            // lowest row above the line's bottom
    std::vector<uint8_t> a;  // w * h, row 0 the lowest
    int x = 0, y = 0;        // place in the atlas
};

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}

// Shelf packing at width W with a 1-pixel gap; gives the height used.
int Pack(std::vector<Glyph>& glyphs, int W)
{
    int x = 0, y = 0, shelf = 0;
    for (Glyph& g : glyphs) {
        if (g.w > W) return -1;
        if (x + g.w > W) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    return y + shelf;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8) {
        std::fprintf(stderr, "usage: fontgen FONT.ttf PIXEL_SIZE NAME FONT_HEIGHT SPACING LINE_STEP OUT.cpp\n");
        return 2;
    }
    const char* fontPath = argv[1];
    const int pixelSize = std::atoi(argv[2]);
    const std::string name = argv[3];
    const int fontHeight = std::atoi(argv[4]);
    const int spacing = std::atoi(argv[5]);
    const int lineStep = std::atoi(argv[6]);
    const char* outPath = argv[7];

    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath, 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
        std::fprintf(stderr, "fontgen: cannot load %s\n", fontPath);
        return 1;
    }
    const int descent = int((-face->size->metrics.descender + 63) / 64);

    std::vector<Glyph> glyphs;
    for (int c = 32; c <= 126; ++c) {
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) {
            std::fprintf(stderr, "fontgen: no glyph %d\n", c);
            return 1;
        }
        const FT_GlyphSlot s = face->glyph;
        const FT_Bitmap& bm = s->bitmap;
        Glyph g;
        g.code = c;
        const int advance = int((s->advance.x + 32) / 64);
        g.w = std::max(1, std::max(advance - spacing, s->bitmap_left + int(bm.width)));
        const int rows = int(bm.rows);
        int bottom = descent + s->bitmap_top - rows;  // lowest ink row above the line's bottom
        int cut = 0;                                  // rows below the line's bottom are cut
        if (bottom < 0) {
            cut = -bottom;
            bottom = 0;
        }
        g.h = std::max(1, rows - cut);
        g.yoff = rows > 0 ? bottom : 0;
        g.a.assign(size_t(g.w) * size_t(g.h), 0);
        for (int r = 0; r < rows - cut; ++r) {
            const int srcRow = rows - 1 - cut - r;  // row 0 of the cell is the lowest ink row kept
            for (int col = 0; col < int(bm.width); ++col) {
                const int x = s->bitmap_left + col;
                if (x < 0 || x >= g.w) continue;
                const uint8_t byte = bm.buffer[srcRow * bm.pitch + col / 8];
                if (byte & (0x80 >> (col % 8))) g.a[size_t(r) * size_t(g.w) + size_t(x)] = 1;
            }
        }
        glyphs.push_back(g);
    }

    int bestW = 0, bestH = 0;
    for (int W = 32; W <= 4096; W *= 2) {
        const int H = Pack(glyphs, W);
        if (H < 0) continue;
        if (bestW == 0 || W * H < bestW * bestH) {
            bestW = W;
            bestH = H;
        }
    }
    Pack(glyphs, bestW);
    const int W = bestW, H = bestH;
    std::vector<uint8_t> atlas(size_t(W) * size_t(H), 0);
    for (const Glyph& g : glyphs)
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c)
                atlas[size_t(g.y + r) * size_t(W) + size_t(g.x + c)] = g.a[size_t(r) * size_t(g.w) + size_t(c)];

    std::vector<uint8_t> blob = {'A', 'S', 'F', 'O'};
    Put32(blob, 6);
    Put32(blob, uint32_t(W));
    Put32(blob, uint32_t(H));
    blob.push_back(1);  // 1 bit per pixel
    Put32(blob, uint32_t(fontHeight));
    Put32(blob, uint32_t(spacing));
    Put32(blob, uint32_t(lineStep));
    Put32(blob, 0);  // reserved
    const uint32_t n = uint32_t(W) * uint32_t(H);
    Put32(blob, n);
    for (uint32_t i = 0; i < n; i += 8) {
        uint8_t byte = 0;
        for (uint32_t k = 0; k < 8 && i + k < n; ++k)
            if (atlas[i + k]) byte |= uint8_t(1u << k);
        blob.push_back(byte);
    }
    Put16(blob, unsigned(glyphs.size()));
    for (const Glyph& g : glyphs) {
        Put16(blob, unsigned(g.code));
        Put16(blob, unsigned(g.x));
        Put16(blob, unsigned(g.y));
        Put16(blob, unsigned(g.x + g.w - 1));
        Put16(blob, unsigned(g.y + g.h - 1));
        Put16(blob, unsigned(g.yoff));
    }

    FILE* out = std::fopen(outPath, "w");
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", outPath);
        return 1;
    }
    std::fprintf(out, "// Generated by tools/fontgen from %s at %d pixels; do not edit.\n",
                 std::string(fontPath).substr(std::string(fontPath).find_last_of('/') + 1).c_str(), pixelSize);
    std::fprintf(out, "// Font data: DejaVu fonts, see DejaVu-LICENSE beside this file.\n");
    std::fprintf(out, "// Atlas %d x %d, 1-bit pixels, font height %d, spacing %d, line step %d.\n", W, H, fontHeight,
                 spacing, lineStep);
    std::fprintf(out, "#include \"core/gx/FontGx.h\"\n\n// clang-format off\n");
    std::fprintf(out, "const unsigned char %sData[] = {\n", name.c_str());
    for (size_t i = 0; i < blob.size(); ++i) {
        std::fprintf(out, "%s0x%02x,", i % 16 == 0 ? "    " : " ", blob[i]);
        if (i % 16 == 15 || i + 1 == blob.size()) std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n// clang-format on\n\nconst unsigned %sSize = sizeof(%sData);\n", name.c_str(),
                 name.c_str());
    std::fclose(out);
    std::printf("%s: atlas %d x %d, %zu bytes\n", name.c_str(), W, H, blob.size());
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
