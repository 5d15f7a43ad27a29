// InstallToolkitClipMapFace: GeClipMap's face over a FontGx read from the built-in atlas.
#include "testing/c4d/C4dTestFace.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/gx/FontGx.h"
#include "standins/c4d/C4dView.h"

namespace {

FontGx* g_font = nullptr;

Int32 Width(const char* utf8)
{
    int w = 0;
    g_font->GetTextExtent(utf8, &w, nullptr, -1);
    return w;
}

// The font paints white over a cleared bitmap whose rows run bottom-up (as the atlas's): the text
// goes in at the mirrored row and every covered pixel, nonzero, takes the colour top-down.
void Paint(const char* utf8, Int32 x, Int32 y, uint8_t* canvas, Int32 w, Int32 h, const uint8_t rgba[4])
{
    if (w <= 0 || h <= 0) return;
    thread_local std::vector<unsigned> buffer;  // kept between calls
    std::vector<unsigned>& bitmap = buffer;
    bitmap.assign(std::size_t(w) * std::size_t(h), 0u);
    g_font->DrawToMemoryBitmap(bitmap.data(), w, h, x, h - y - g_font->m_font_height, utf8, 0xFFFFFFFFu, 0, 0, w, h);
    for (Int32 row = 0; row < h; ++row) {
        const unsigned* from = &bitmap[std::size_t(h - 1 - row) * std::size_t(w)];
        uint8_t* to = &canvas[std::size_t(row) * std::size_t(w) * 4];
        for (Int32 col = 0; col < w; ++col)
            if (from[col]) std::memcpy(to + 4 * col, rgba, 4);
    }
}

}  // namespace

bool InstallToolkitClipMapFace()
{
    if (!g_font) {
        FontGx* font = FontGx::MakeNew();
        if (!font) return false;
        if (!font->ReadFromMemory(FontGxArial10Data, FontGxArial10Size)) {
            delete font;
            return false;
        }
        g_font = font;
    }
    ClipMapFace face;
    face.width = Width;
    face.height = g_font->m_font_height;
    face.paint = Paint;
    GeClipMap::SetFace(face);
    return true;
}
