/*
 * Checks how FontGx turns a font blob into an atlas and a glyph table, and how text is then
 * measured, aligned and drawn as quads or into a bitmap. Most blobs come from the builders in
 * FontBlobs.h, so many expected numbers follow from Standard(): widths 7, 8, 13 and 5, spacing 1,
 * font height 18 and line step 19. Each test loads its own fonts and shares no state with the
 * others. The last test alone sets up a graphics backend, because it checks the atlas texture.
 */
#include "core/gx/FontGx.h"
#include "testing/gx/RecGx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FontBlobs.h"

namespace {
// Loads a blob for tests in which loading is not the subject. The check is an EXPECT because a
// gtest ASSERT returns without a value and would not compile in a function with a result. After a
// refused blob the caller goes on with the font as it is.
std::unique_ptr<FontGx> Load(const std::vector<unsigned char>& blob)
{
    std::unique_ptr<FontGx> font(FontGx::MakeNew());
    EXPECT_TRUE(font->ReadFromMemory(blob.data(), unsigned(blob.size())));
    return font;
}
}  // namespace

TEST(FontGxBlob, AllVersionsAndEncodingsParse)
{
    // Version 6 has one more 32-bit word than version 5 ahead of the pixel count, so the count
    // sits at byte 33 instead of 29.
    for (int version : {5, 6})
        for (int encoding : {0, 1, 2, 3}) {
            std::unique_ptr<FontGx> font(FontGx::MakeNew());
            const std::vector<unsigned char> blob = Blob56(version, Standard(), encoding);
            ASSERT_TRUE(font->ReadFromMemory(blob.data(), unsigned(blob.size()))) << version << " " << encoding;
            EXPECT_EQ(font->m_width, 64);
            EXPECT_EQ(font->m_font_height, 18);
            EXPECT_EQ(font->m_line_step, 19);
            // All-ones data is opaque white in every encoding.
            EXPECT_EQ(font->m_pixels[0] >> 24, encoding == 0 ? 0xFFu : 0xFFu) << encoding;
        }
    // Versions 3 and 4: flags, metrics, width x height pixels, then int32 glyph records.
    for (int version : {3, 4})
        for (int argb : {0, 1}) {
            const std::vector<unsigned char> blob = Blob34(version, argb != 0);
            std::unique_ptr<FontGx> font(FontGx::MakeNew());
            ASSERT_TRUE(font->ReadFromMemory(blob.data(), unsigned(blob.size()))) << version;
            EXPECT_EQ(font->m_font_height, 12);
            EXPECT_EQ(font->m_spacing, 2);
            // Pixel 7 is the last of the 4 x 2 atlas. The alpha form stores it as the byte 0x80
            // and the ARGB form as 0x80FFFFFF; both must give 0x80 in the top byte.
            EXPECT_EQ(font->m_pixels[7] >> 24, 0x80u);
            EXPECT_TRUE(font->m_glyphs[int('x')].present);
            EXPECT_EQ(font->m_glyphs[int('x')].y_offset, 3);
            EXPECT_EQ(font->m_glyphs[int('x')].width, 2);
            // The only glyph is the default.
            EXPECT_FALSE(font->m_glyphs[int('y')].present);
            EXPECT_EQ(font->m_glyphs[int('y')].width, 2);
        }
}

// Hands over a single byte of pixels with n set to what it holds, so each alpha can be traced to
// its bits. Smaller values are stretched to 8 bits: a step is 0x55 with 2 bits and 0x11 with 4
// bits.
TEST(FontGxBlob, PixelEncodingsUnpackFromTheLowEnd)
{
    const std::vector<unsigned char> one = {0x05};  // bits 0 and 2 set
    std::unique_ptr<FontGx> a = Load(Blob56(6, Standard(), 1, 64, 16, 8, &one));
    EXPECT_EQ(a->m_pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(a->m_pixels[1], 0x00FFFFFFu);
    EXPECT_EQ(a->m_pixels[2], 0xFFFFFFFFu);
    EXPECT_EQ(a->m_pixels[8], 0x00FFFFFFu);         // beyond n: transparent
    const std::vector<unsigned char> two = {0xE4};  // values 0, 1, 2, 3
    // 0xE4 is 11 10 01 00 in bits. Taken from the low pair upwards that is 0, 1, 2, 3, and times
    // 0x55 it gives the four alphas.
    std::unique_ptr<FontGx> b = Load(Blob56(6, Standard(), 2, 64, 16, 4, &two));
    EXPECT_EQ(b->m_pixels[0] >> 24, 0x00u);
    EXPECT_EQ(b->m_pixels[1] >> 24, 0x55u);
    EXPECT_EQ(b->m_pixels[2] >> 24, 0xAAu);
    EXPECT_EQ(b->m_pixels[3] >> 24, 0xFFu);
    const std::vector<unsigned char> four = {0xF1};  // low nibble first: 1, then 15
    std::unique_ptr<FontGx> c = Load(Blob56(6, Standard(), 3, 64, 16, 2, &four));
    EXPECT_EQ(c->m_pixels[0] >> 24, 0x11u);
    EXPECT_EQ(c->m_pixels[1] >> 24, 0xFFu);
}

TEST(FontGxBlob, RejectionsLeaveAnEmptyFont)
{
    std::vector<unsigned char> good = Blob56(6, Standard());
    struct Case {
        const char* name;
        std::vector<unsigned char> blob;
        bool null = false;  // handed over as a null pointer
    };
    // Entries 0 and 12 to 15 are patched by index below, so new cases belong at the end. Glyph
    // corners are inclusive: in a 64 x 16 atlas x1 may reach 63 and y1 may reach 15, so 64 and 16
    // are refused. Cutting 5 bytes leaves 7 of the last 12-byte glyph record.
    std::vector<Case> cases = {
        {"bad magic", good},
        {"version 7", Blob56(7, Standard())},
        {"version 2", Blob56(2, Standard())},
        {"width 0", Blob56(6, Standard(), 1, 0, 16)},
        {"height 4097", Blob56(6, Standard(), 1, 64, 4097, 0)},
        {"encoding 4", Blob56(6, Standard(), 4, 64, 16, 0)},
        {"more pixels than the atlas", Blob56(6, Standard(), 1, 64, 16, 64 * 16 + 8)},
        {"inverted glyph", Blob56(6, {{'A', 6, 0, 0, 9, 0}})},
        {"glyph outside the atlas", Blob56(6, {{'A', 60, 0, 64, 9, 0}})},
        {"glyph below the atlas", Blob56(6, {{'A', 0, 10, 3, 16, 0}})},
        {"no glyph", Blob56(6, {})},
        {"cut inside the glyph records", std::vector<unsigned char>(good.begin(), good.end() - 5)},
        {"font height -1", good},
        {"spacing 4097", good},
        {"line step -4097", good},
        {"y offset 4097 in version 3", Blob34(3, false)},
        {"y offset 4097 in version 5", Blob56(5, {{'A', 0, 0, 6, 9, 4097}})},
        {"y offset 65535 in version 6", Blob56(6, {{'A', 0, 0, 6, 9, 65535}})},
        {"null blob", good, true},
    };
    cases[0].blob[1] = 'X';
    // Font height, spacing and line step follow the encoding byte at 16; version 3's y offset
    // follows the glyph's four coordinates.
    auto put = [](std::vector<unsigned char>& blob, size_t at, int32_t v) {
        // Lowest byte first, as BlobWriter stores it. The cast to uint32_t keeps the sign out of
        // the shift; -1 becomes four 0xFF bytes.
        for (int i = 0; i < 4; ++i) blob[at + size_t(i)] = (unsigned char)(uint32_t(v) >> (8 * i));
    };
    put(cases[12].blob, 17, -1);
    put(cases[13].blob, 21, 4097);
    put(cases[14].blob, 25, -4097);
    // A version 3 glyph ends with y offset, width and height of 4 bytes each, and nothing follows,
    // so the y offset starts 12 bytes before the end. In version 4 another 16 bytes follow, and it
    // would be 28.
    put(cases[15].blob, cases[15].blob.size() - 12, 4097);
    // Each refusal also clears the font loaded before it.
    for (const Case& c : cases) {
        std::unique_ptr<FontGx> font(FontGx::MakeNew());
        // The good load gives the font pixels and an 'A' first. On a new font the checks for
        // emptiness could pass without anything being cleared.
        ASSERT_TRUE(font->ReadFromMemory(good.data(), unsigned(good.size())));
        EXPECT_FALSE(font->ReadFromMemory(c.null ? nullptr : c.blob.data(), c.null ? 0u : unsigned(c.blob.size())))
            << c.name;
        EXPECT_EQ(font->m_pixels, nullptr) << c.name;
        EXPECT_EQ(font->m_width, 0) << c.name;
        EXPECT_FALSE(font->m_glyphs[int('A')].present) << c.name;
        EXPECT_EQ(font->m_glyphs[int('A')].width, 0) << c.name;
    }
    // The largest y offset the header's metrics allow still loads.
    {
        const std::vector<unsigned char> edge = Blob56(6, {{'A', 0, 0, 6, 9, 4096}});
        std::unique_ptr<FontGx> font(FontGx::MakeNew());
        EXPECT_TRUE(font->ReadFromMemory(edge.data(), unsigned(edge.size())));
        EXPECT_EQ(font->m_glyphs[int('A')].y_offset, 4096);
    }
    // Every prefix of a good blob is rejected.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // The blob ends with its last glyph record and has no spare bytes, so even a cut of one
        // byte takes away something the reader needs.
        std::unique_ptr<FontGx> font(FontGx::MakeNew());
        EXPECT_FALSE(font->ReadFromMemory(good.data(), unsigned(cut))) << cut;
    }
    EXPECT_EQ(FontGx::ReadNextMem(good.data(), 10, 8, nullptr, 4), FontGx::kReadFailed);
    unsigned char two[2];
    // Offset 8 plus 2 bytes ends exactly at the size 10, which is allowed, and the result is the
    // new offset. The 4 bytes asked for above would end at 12.
    EXPECT_EQ(FontGx::ReadNextMem(good.data(), 10, 8, two, 2), 10u);
}

TEST(FontGxBlob, DamagedBlobsAreReadSafely)
{
    // A small blob with one bit flipped per byte, and every version rewritten: either parsed
    // with glyphs inside the atlas or rejected, never read out of bounds.
    for (int version : {3, 4, 5, 6}) {
        std::vector<unsigned char> blob = Blob56(6, Standard(), 1, 40, 10);
        // Only the version byte changes while the layout stays that of version 6. Versions 3 to 5
        // therefore read the same bytes as other fields, on top of the flipped bit.
        blob[4] = (unsigned char)version;
        for (size_t i = 0; i < blob.size(); ++i) {
            std::vector<unsigned char> damaged = blob;
            // Byte i has bit i % 8 flipped, so the four bytes of a 32-bit field are hit at four
            // different bits.
            damaged[i] ^= (unsigned char)(1u << (i % 8));
            std::unique_ptr<FontGx> font(FontGx::MakeNew());
            // A refusal is an accepted outcome. A font that does load must also draw, because
            // drawing follows the glyph rectangles into the atlas.
            if (!font->ReadFromMemory(damaged.data(), unsigned(damaged.size()))) continue;
            ASSERT_NE(font->m_pixels, nullptr);
            unsigned bitmap[64 * 16] = {};
            font->Draw(bitmap, 64, 16, 0, 0, 63, 15, 0, "AB?W", FontAlign_Left, FontAlign_Low);
        }
    }
}

TEST(FontGxBlob, GlyphsGetPixelCentreCoordinatesAndTheDefaultFillsTheRest)
{
    std::unique_ptr<FontGx> font = Load(Blob56(6, Standard()));
    const FontGx::s_Character& a = font->m_glyphs[int('A')];
    EXPECT_TRUE(a.present);
    EXPECT_EQ(a.width, 7);
    EXPECT_EQ(a.height, 10);
    EXPECT_EQ(a.y_offset, 2);
    // Coordinates point at pixel centres: (0 + 0.5) / 64 here and (9 + 0.5) / 16 for v_max.
    // Dividing by a power of two is exact in float, so plain equality holds.
    EXPECT_EQ(a.u_min, 0.5f / 64);
    EXPECT_EQ(a.v_max, 9.5f / 16);
    // '?' is the default: absent entries carry its geometry and stay absent.
    EXPECT_FALSE(font->m_glyphs[int('z')].present);
    EXPECT_EQ(font->m_glyphs[int('z')].width, 5);
    EXPECT_EQ(font->m_glyphs[0xFFE9].width, 5);
    // Without '?', the lowest present code.
    std::unique_ptr<FontGx> low = Load(Blob56(6, {{'W', 17, 0, 29, 9, 0}, {'B', 8, 0, 15, 9, 0}}));
    // 'B' (66) is lower than 'W' (87) although its record comes second: the code decides, not the
    // order of the records.
    EXPECT_EQ(low->m_glyphs[int('?')].width, 8);
    EXPECT_FALSE(low->m_glyphs[int('?')].present);
}

TEST(FontGxBlob, BytesAbove0x7FReachTheTopOfTheTable)
{
    std::vector<GlyphRec> glyphs = Standard();
    glyphs.push_back({0xFFE9, 40, 0, 42, 9, 0});  // 3 wide at the signed index of 0xE9
    std::unique_ptr<FontGx> font = Load(Blob56(6, glyphs));
    // As a signed 8-bit value 0xE9 is -23, and -23 in 16 bits is 0xFFE9, the index of the glyph
    // added above. In the same way 0x80 lands at 0xFF80.
    EXPECT_EQ(&font->Glyph(char(0xE9)), &font->m_glyphs[0xFFE9]);
    EXPECT_EQ(&font->Glyph(char(0x80)), &font->m_glyphs[0xFF80]);
    int w = 0, h = 0;
    font->GetTextExtent("\xE9", &w, &h, -1);
    EXPECT_EQ(w, 3);
    font->GetTextExtent("\xC3\xA9", &w, &h, -1);  // UTF-8 "é": two glyphs, both the default
    EXPECT_EQ(w, 5 + 1 + 5);
}

TEST(FontGxLayout, ExtentsAndCharsThatFit)
{
    std::unique_ptr<FontGx> font = Load(Blob56(6, Standard()));
    struct Case {
        const char* text;
        int n, w, h;
    };
    // The width is that of the widest line, with spacing only between glyphs: 7 + 1 + 8 = 16 for
    // "AB". Each further line adds 19 to the first line's 18, giving 37 and 56. '\r' and '\x01'
    // break the line as '\n' does, so "\r\n" makes two breaks. A count of -1 takes the whole text,
    // while 0 and -2 take no glyph but keep one line of height.
    const Case cases[] = {
        {"AB", -1, 16, 18}, {"A\nB", -1, 8, 37}, {"", -1, 0, 0},        {"AB", 1, 7, 18},
        {"AB", 0, 0, 18},   {"AB", -2, 0, 18},   {"A\r\nB", -1, 8, 56}, {"W\x01W", -1, 13, 37},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output left unwritten shows up even where 0 is expected.
        int w = -1, h = -1;
        font->GetTextExtent(c.text, &w, &h, c.n);
        EXPECT_EQ(w, c.w) << c.text << " " << c.n;
        EXPECT_EQ(h, c.h) << c.text << " " << c.n;
    }
    // "AB" is exactly 16 wide, so the limit is inclusive; at 15 only 'A' fits.
    EXPECT_EQ(font->CalcCharsThatFit("ABW", 16, 18, -1), 2);
    EXPECT_EQ(font->CalcCharsThatFit("ABW", 15, 18, -1), 1);
    EXPECT_EQ(font->CalcCharsThatFit("ABW", 100, 18, -1), 3);
    EXPECT_EQ(font->CalcCharsThatFit("ABW", 100, 18, 2), 2);
    EXPECT_EQ(font->CalcCharsThatFit("A\nB", 100, 36, -1), 1);
    // Two lines need 18 + 19 = 37. The result counts the line break as a character, which makes 3;
    // at 36 it stops before the break.
    EXPECT_EQ(font->CalcCharsThatFit("A\nB", 100, 37, -1), 3);
    EXPECT_EQ(font->CalcCharsThatFit("AB", 100, 17, -1), 0);
    EXPECT_EQ(font->CalcCharsThatFit("", 100, 100, -1), 0);
    EXPECT_EQ(font->CalcCharsThatFit("AB", 100, 100, 0), 0);
    EXPECT_EQ(font->CalcCharsThatFit("AB", 100, 100, -3), 0);
}

TEST(FontGxLayout, AlignmentQuadsAndClipping)
{
    std::unique_ptr<FontGx> font = Load(Blob56(6, Standard()));
    int x = 0, y = 0;
    font->CalculateLeftTopPositionRect(&x, &y, 0, 0, 100, 40, "W", FontAlign_Centre, FontAlign_Middle);
    // (100 - 13) / 2 is 43 and (40 - 18) / 2 is 11 in whole numbers. The pivot form below
    // subtracts half the width instead, so the same centre gives 44.
    EXPECT_EQ(x, 43);
    EXPECT_EQ(y, 11);
    font->CalculateLeftTopPositionRect(&x, &y, 0, 0, 100, 40, "W", FontAlign_Right, FontAlign_High);
    EXPECT_EQ(x, 87);
    EXPECT_EQ(y, 22);
    font->CalculateLeftTopPositionPivot(&x, &y, 50, 50, "W", FontAlign_Centre, FontAlign_Middle);
    EXPECT_EQ(x, 44);  // 50 - 13 / 2
    EXPECT_EQ(y, 41);

    // Quads: six vertices per glyph, (u_min, v_min) at the smaller corner; the pen moves by
    // width + spacing, and a glyph past the clip is not emitted but still advances.
    font->m_vertices.ReAlloc(0);
    // The clip ends at x 12. 'A' covers 0 to 7 and stays; 'W' would cover 8 to 21 and is dropped
    // whole, not cut; 'B' would start at 22.
    font->DrawToMemory(0, 0, "AWB", 0xFF00FF00u, 0.5f, 0, 0, 12, 30);
    ASSERT_EQ(font->m_vertices.m_count, 6);
    // Points into the font's own vertex array, so it must not be read after the next ReAlloc.
    const s_GxVert_PosColUV* v = font->m_vertices.m_array;
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 2.0f);  // y offset
    // Vertex 2 is the corner opposite vertex 0: x is 0 + width 7, and y is offset 2 + height 10.
    EXPECT_EQ(v[2].x, 7.0f);
    EXPECT_EQ(v[2].y, 12.0f);
    EXPECT_EQ(v[0].u, font->m_glyphs[int('A')].u_min);
    EXPECT_EQ(v[2].v, font->m_glyphs[int('A')].v_max);
    EXPECT_EQ(v[5].x, 0.0f);
    EXPECT_EQ(v[5].y, 12.0f);
    EXPECT_EQ(v[0].color, 0xFF00FF00u);
    EXPECT_EQ(v[0].z, 0.5f);
    font->m_vertices.ReAlloc(0);
    font->DrawToMemory(0, 0, "AWB", 0xFF00FF00u, 0.5f, 0, 0, 100, 30);
    ASSERT_EQ(font->m_vertices.m_count, 18);
    EXPECT_EQ(font->m_vertices.m_array[12].x, 22.0f);  // 7 + 1 + 13 + 1
    font->m_vertices.ReAlloc(0);
    // 'W' ends at 13, before the clip starts, yet moves the pen by 13 + 1, which puts 'A' at 14.
    font->DrawToMemory(0, 0, "WA", 0, 0, 14, 0, 30, 30);  // W lies left of the clip, A inside
    ASSERT_EQ(font->m_vertices.m_count, 6);
    EXPECT_EQ(font->m_vertices.m_array[0].x, 14.0f);
    // A line break returns to x and moves down by the line step.
    font->m_vertices.ReAlloc(0);
    font->DrawToMemory(3, 0, "A\nB", 0, 0, 0, 0, 100, 100);
    ASSERT_EQ(font->m_vertices.m_count, 12);
    EXPECT_EQ(font->m_vertices.m_array[6].x, 3.0f);
    EXPECT_EQ(font->m_vertices.m_array[6].y, 19.0f);
}

TEST(FontGxBitmap, TextIsBlendedInWhiteOverTheBitmap)
{
    // A 2 x 1 glyph: one opaque and one half-transparent pixel (encoding 0).
    BlobWriter pix;
    pix.U32(0xFFFFFFFFu);
    pix.U32(0x80FFFFFFu);
    const std::vector<GlyphRec> glyphs = {{'?', 0, 0, 1, 0, 0}};
    std::unique_ptr<FontGx> font = Load(Blob56(6, glyphs, 0, 2, 1, 2, &pix.bytes));
    unsigned bitmap[4 * 2];
    for (unsigned& p : bitmap) p = 0x3F102030u;
    // The colour passed is red, but the expected pixels are mixed with white: only the alpha of
    // the atlas counts here.
    font->DrawToMemoryBitmap(bitmap, 4, 2, 1, 0, "?", 0xFFFF0000u, 0, 0, 4, 2);
    EXPECT_EQ(bitmap[0], 0x3F102030u);  // left of the glyph
    // Each channel d becomes (d * (256 - a) + 255 * a) / 256, alpha included.
    auto blend = [](unsigned d, unsigned a) {
        unsigned out = 0;
        // Because the weights are 256 - a and 255, an opaque pixel stops short of 0xFF: for d =
        // 0x10 and a = 255, (16 + 65025) / 256 is 254. With a = 128 the same d gives (2048 +
        // 32640) / 256 = 135, which is 0x87.
        for (int s = 0; s < 32; s += 8) out |= ((((d >> s) & 0xFF) * (256 - a) + 255 * a) / 256) << s;
        return out;
    };
    EXPECT_EQ(bitmap[1], blend(0x3F102030u, 255));
    EXPECT_EQ(bitmap[1], 0xFEFEFEFEu);
    EXPECT_EQ(bitmap[2], blend(0x3F102030u, 128));
    EXPECT_EQ(bitmap[2], 0x9F878F97u);
    EXPECT_EQ(bitmap[3], 0x3F102030u);  // beyond the atlas
    EXPECT_EQ(bitmap[5], 0x3F102030u);  // the second row lies beyond the atlas
}

TEST(FontGxBuiltIn, TheCommittedBlobsParseWithTheirMetricsAndPaintUprightText)
{
    struct Case {
        const unsigned char* data;
        unsigned size;
        int height, step;
    };
    const Case cases[] = {{FontGxArial10Data, FontGxArial10Size, 18, 19},
                          {FontGxArial12bData, FontGxArial12bSize, 21, 22}};
    for (const Case& c : cases) {
        // A version 6 header takes 33 bytes before the pixel count, so the direct reads of c.data
        // below stay inside the blob.
        ASSERT_GT(c.size, 33u);
        EXPECT_EQ(std::memcmp(c.data, "ASFO", 4), 0);
        EXPECT_EQ(c.data[4], 6);   // version
        EXPECT_EQ(c.data[16], 1);  // 1-bit pixels
        std::unique_ptr<FontGx> font(FontGx::MakeNew());
        ASSERT_TRUE(font->ReadFromMemory(c.data, c.size));
        EXPECT_EQ(font->m_font_height, c.height);
        EXPECT_EQ(font->m_spacing, 1);
        EXPECT_EQ(font->m_line_step, c.step);
        EXPECT_LE(font->m_width * font->m_height, 256 * 256);  // a small atlas
        for (int ch = 32; ch <= 126; ++ch) EXPECT_TRUE(font->m_glyphs[ch].present) << ch;
        EXPECT_FALSE(font->m_glyphs[0xFF80].present);
        int w = 0, h = 0;
        font->GetTextExtent("Kaldo", &w, &h, -1);
        EXPECT_GT(w, 20);
        EXPECT_EQ(h, c.height);

        // "T" painted into a y-up bitmap: its bar is the widest row, above its stem.
        const int bw = 32, bh = 32;
        std::vector<unsigned> bitmap(bw * bh, 0xFF000000u);
        font->Draw(bitmap.data(), bw, bh, 0, 0, bw - 1, bh - 1, 0, "T", FontAlign_Centre, FontAlign_Middle);
        int widestRow = -1, widest = 0, lowest = -1, highest = -1;
        for (int row = 0; row < bh; ++row) {
            int ink = 0;
            // The bitmap starts black, so the low byte is 0 wherever nothing was painted.
            for (int col = 0; col < bw; ++col) ink += (bitmap[row * bw + col] & 0xFF) > 0x80;
            // Rows run from the bottom up, and the strict comparison keeps the lowest of equally
            // wide rows. widestRow thus equals highest only if the letter's top row is wider than
            // every row below it.
            if (ink > widest) {
                widest = ink;
                widestRow = row;
            }
            if (ink > 0 && lowest < 0) lowest = row;
            if (ink > 0) highest = row;
        }
        ASSERT_GT(widest, 3);
        EXPECT_EQ(widestRow, highest);
        EXPECT_LT(lowest, highest - 4);
    }
}

TEST(FontGxBuiltIn, InitFromMemoryMakesTheAtlasTexture)
{
    // Declared before the fonts so that it is destroyed after them.
    RecGxBackend backend;
    std::unique_ptr<FontGx> font(FontGx::MakeNew());
    ASSERT_TRUE(font->InitFromMemory(FontGxArial10Data, FontGxArial10Size));
    // The cast relies on the texture having been made by the recording backend above.
    RecTextureGx* texture = static_cast<RecTextureGx*>(font->m_texture.Obj());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(font->m_material->m_texture, texture);
    EXPECT_EQ(int(texture->width), font->m_width);
    EXPECT_EQ(texture->pixels.size(), size_t(font->m_width) * size_t(font->m_height));
    std::unique_ptr<FontGx> bad(FontGx::MakeNew());
    const unsigned char junk[8] = {'A', 'S', 'F', 'O', 9, 0, 0, 0};
    EXPECT_FALSE(bad->InitFromMemory(junk, sizeof(junk)));
    EXPECT_EQ(bad->m_texture.Obj(), nullptr);
}
