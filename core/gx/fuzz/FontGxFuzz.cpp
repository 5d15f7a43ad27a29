// The font blob reader on outside bytes. A refused blob leaves the font empty; an accepted one
// has an atlas within the limits, every glyph inside it, and lays out and paints text within the
// bitmap it is given. Reading the same bytes again gives the same font.
#include "core/cell/fuzz/FuzzCells.h"
#include "core/gx/FontGx.h"

#include <cstring>
#include <vector>

namespace {

bool GlyphSound(const FontGx::s_Character& g, const FontGx& font)
{
    return g.u_min >= 0 && g.u_min <= g.u_max && g.u_max <= 1 && g.v_min >= 0 && g.v_min <= g.v_max && g.v_max <= 1 &&
           g.width >= 0 && g.width <= font.m_width && g.height >= 0 && g.height <= font.m_height;
}

bool SameFont(const FontGx& a, const FontGx& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height || a.m_font_height != b.m_font_height ||
        a.m_spacing != b.m_spacing || a.m_line_step != b.m_line_step || a.m_reserved != b.m_reserved)
        return false;
    const size_t pixels = size_t(a.m_width) * size_t(a.m_height);
    if (pixels && std::memcmp(a.m_pixels, b.m_pixels, pixels * sizeof(uint32_t)) != 0) return false;
    return std::memcmp(a.m_glyphs, b.m_glyphs, sizeof(FontGx::s_Character) * FontGx::kGlyphs) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FontGx* font = FontGx::MakeNew();
    static FontGx* again = FontGx::MakeNew();
    FuzzCheck(font && again);
    const unsigned n = unsigned(size);
    if (!font->ReadFromMemory(data, n)) {
        FuzzCheck(font->m_pixels == nullptr && font->m_width == 0 && font->m_height == 0);
        return 0;
    }
    FuzzCheck(font->m_pixels != nullptr);
    FuzzCheck(font->m_width >= 1 && font->m_width <= FontGx::kMaxAtlas);
    FuzzCheck(font->m_height >= 1 && font->m_height <= FontGx::kMaxAtlas);
    for (int c = 0; c < FontGx::kGlyphs; ++c) FuzzCheck(GlyphSound(font->m_glyphs[c], *font));

    // Text of every byte, with line breaks, measured, fitted and painted into a small bitmap.
    char text[260];
    for (int i = 0; i < 256; ++i) text[i] = char(i == 0 ? 'A' : i);
    text[256] = 0;
    int w = 0, h = 0;
    font->GetTextExtent(text, &w, &h, -1);
    font->GetTextExtent(text, &w, &h, 7);
    (void)font->CalcCharsThatFit(text, 40, 20, -1);
    std::vector<unsigned> bitmap(32 * 16, 0);
    font->Draw(bitmap.data(), 32, 16, -5, -3, 30, 14, 0xFF000000u, text, FontAlign_Centre, FontAlign_Middle);
    font->Draw(bitmap.data(), 32, 16, 0, 0, 31, 15, 0xFF102030u,
               "Ag?\n\xff"
               "x",
               FontAlign_Right, FontAlign_High);

    FuzzCheck(again->ReadFromMemory(data, n));
    FuzzCheck(SameFont(*font, *again));
    return 0;
}
