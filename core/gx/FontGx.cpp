// FontGx: the font blob reader (ReadFromMemory), text measuring, and layout into textured quads or
// an ARGB bitmap.
#include "core/gx/FontGx.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {
// Alpha 0 over white. The atlas is filled with this first, so pixels a blob leaves out stay
// transparent.
constexpr uint32_t kClearWhite = 0x00FFFFFFu;

// A little-endian reader over the blob; any read past the end fails all later ones.
struct BlobReader {
    const void* data;
    unsigned size;
    unsigned pos = 0;

    // pos doubles as the failure mark: once it holds kReadFailed no copy is tried again. Callers
    // can therefore chain reads with && and test the result once.
    bool Bytes(void* dst, unsigned n)
    {
        if (pos == FontGx::kReadFailed) return false;
        pos = FontGx::ReadNextMem(data, size, pos, dst, n);
        return pos != FontGx::kReadFailed;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U16(uint16_t& v)
    {
        uint8_t b[2];
        if (!Bytes(b, 2)) return false;
        // Built byte by byte, so neither the host's byte order nor the alignment of the blob
        // matters: 34 12 (hex) gives 0x1234.
        v = uint16_t(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint32_t& v)
    {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }
    bool I32(int32_t& v)
    {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = int32_t(u);
        return true;
    }
    bool F32(float& v)
    {
        uint32_t u = 0;
        if (!U32(u)) return false;
        // Copies the bit pattern; a NaN can come out, and the range tests on the glyph coordinates
        // have to catch it.
        std::memcpy(&v, &u, 4);
        return true;
    }
    unsigned Remaining() const { return pos == FontGx::kReadFailed || pos > size ? 0 : size - pos; }
    // The next n bytes in place (the pixel data, read in one piece), or null past the end.
    const uint8_t* Take(unsigned n)
    {
        // Compares with what is left instead of adding n to pos, so a huge n cannot wrap round and
        // pass.
        if (n > Remaining()) {
            pos = FontGx::kReadFailed;
            return nullptr;
        }
        const uint8_t* at = static_cast<const uint8_t*>(data) + pos;
        pos += n;
        return at;
    }
};

uint32_t LittleU32(const uint8_t* b)
{
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// False for NaN too, because both comparisons fail.
bool UnitRange(float v) { return v >= 0.0f && v <= 1.0f; }
// Metrics a layout adds up: no font has them beyond the largest atlas.
bool MetricRange(int32_t v) { return v >= -FontGx::kMaxAtlas && v <= FontGx::kMaxAtlas; }
}  // namespace

FontGx::FontGx() {}

FontGx::~FontGx()
{
    delete[] m_pixels;
    delete[] m_glyphs;
}

// Gives null when the font or its glyph table cannot be allocated. The material may hold null, and
// CreateTexture tests for that.
FontGx* FontGx::MakeNew()
{
    FontGx* font = NewNoted<FontGx>();
    if (!font) return nullptr;
    // The trailing () zeroes the table, so every glyph starts with present false.
    font->m_glyphs = new (std::nothrow) s_Character[kGlyphs]();
    if (!font->m_glyphs) {
        NoteAllocFailure();
        delete font;
        return nullptr;
    }
    font->m_material.SetObj(MaterialGx::MakeNew());
    return font;
}

// Returns the position after the n bytes, or kReadFailed with dst untouched. The first test keeps
// size - pos from wrapping: with size 10, pos 8 and n 4, 4 > 2 fails.
unsigned FontGx::ReadNextMem(const void* src, unsigned size, unsigned pos, void* dst, unsigned n)
{
    if (pos > size || n > size - pos) return kReadFailed;
    // memcpy must not be given null pointers even for zero bytes, hence the test.
    if (n) std::memcpy(dst, static_cast<const unsigned char*>(src) + pos, n);
    return pos + n;
}

// Drops pixels, size and glyphs, but leaves the metrics, the texture and the material alone.
void FontGx::Clear()
{
    delete[] m_pixels;
    m_pixels = nullptr;
    m_width = m_height = 0;
    if (m_glyphs) std::memset(static_cast<void*>(m_glyphs), 0, sizeof(s_Character) * kGlyphs);
}

// Versions 5 and 6 store packed pixels and integer glyph corners; 3 and 4 store whole pixels and
// float texture coordinates. Pixels and metrics stay in locals until every check has passed, while
// glyphs go straight into m_glyphs, so a failure has to wipe the table again.
bool FontGx::ReadFromMemory(const void* data, unsigned size)
{
    if (!m_glyphs) return false;
    // Whatever the blob, the font it held before is gone: a refused blob leaves an empty font.
    Clear();
    if (!data) return false;
    BlobReader r{data, size};
    char magic[4];
    int32_t version = 0, w = 0, h = 0;
    if (!r.Bytes(magic, 4) || std::memcmp(magic, "ASFO", 4) != 0) return false;
    if (!r.I32(version) || version < 3 || version > 6) return false;
    if (!r.I32(w) || !r.I32(h) || w < 1 || w > kMaxAtlas || h < 1 || h > kMaxAtlas) return false;
    // Both sides are already known to lie in 1..kMaxAtlas, which bounds the product.
    const unsigned count = unsigned(w) * unsigned(h);
    uint32_t* pixels = new (std::nothrow) uint32_t[count];
    if (!pixels) return NoteAllocFailure(), false;
    for (unsigned i = 0; i < count; ++i) pixels[i] = kClearWhite;

    int32_t fontHeight = 1, spacing = 1, lineStep = 1, reserved = 0;
    bool ok = true;
    if (version >= 5) {
        uint8_t encoding = 0;
        int32_t n = 0;
        // The order of the reads is the layout of the blob. encoding <= 3 guards the index into
        // kPerByte, and 0 <= n <= count guards the writes into pixels; n may be smaller than
        // count.
        ok = r.U8(encoding) && encoding <= 3 && r.I32(fontHeight) && r.I32(spacing) && r.I32(lineStep) &&
             (version < 6 || r.I32(reserved)) && r.I32(n) && n >= 0 && unsigned(n) <= count;
        if (ok) {
            // Pixels per byte for encodings 1 to 3, that is 1, 2 or 4 bits each. Encoding 0 has
            // four bytes per pixel and never divides by its entry.
            static const unsigned kPerByte[4] = {0, 8, 4, 2};
            // Rounded up to whole bytes: 10 pixels at 4 per byte need (10 + 3) / 4 = 3.
            const unsigned need =
                encoding == 0 ? unsigned(n) : (unsigned(n) + kPerByte[encoding] - 1) / kPerByte[encoding];
            // The size is tested by division before n * 4 is formed, so a large n cannot overflow
            // the product.
            if (encoding == 0 ? unsigned(n) > r.Remaining() / 4 : need > r.Remaining()) ok = false;
            const uint8_t* src = ok ? r.Take(encoding == 0 ? unsigned(n) * 4 : need) : nullptr;
            if (!src) {
                ok = false;
            } else if (encoding == 0) {
                for (unsigned i = 0; i < unsigned(n); ++i) pixels[i] = LittleU32(src + 4 * i);
            } else {
                const unsigned per = kPerByte[encoding], bits = 8 / per, mask = (1u << bits) - 1;
                for (unsigned b = 0; b < need; ++b) {
                    const uint8_t byte = src[b];
                    // The second test skips the padding of the last byte: with n = 10 and 4 per
                    // byte, byte 2 supplies pixels 8 and 9 only.
                    for (unsigned k = 0; k < per && b * per + k < unsigned(n); ++k) {
                        // The lowest bits come first: 0xE4 at 2 bits a pixel gives 0, 1, 2, 3.
                        const unsigned value = (byte >> (k * bits)) & mask;
                        // Spreads the value over 0..255: 2 bits times 0x55 (3 gives 255), 4 bits
                        // times 0x11 (15 gives 255).
                        const unsigned alpha =
                            encoding == 1 ? (value ? 255u : 0u) : value * (encoding == 2 ? 0x55u : 0x11u);
                        pixels[b * per + k] = (alpha << 24) | 0x00FFFFFFu;
                    }
                }
            }
        }
        uint16_t glyphs = 0;
        ok = ok && r.U16(glyphs);
        for (unsigned k = 0; ok && k < glyphs; ++k) {
            uint16_t code = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, yoff = 0;
            ok = r.U16(code) && r.U16(x0) && r.U16(y0) && r.U16(x1) && r.U16(y1) && r.U16(yoff);
            if (!ok) break;
            // x1 and y1 are inclusive, so they must lie below the atlas size; x0 and y0 are then
            // inside as well.
            if (x1 < x0 || y1 < y0 || x1 >= w || y1 >= h || !MetricRange(yoff)) {
                ok = false;
                break;
            }
            s_Character& g = m_glyphs[code];
            // The half pixel aims at the texel's centre: x0 = 3 in an atlas 8 wide gives 3.5 / 8 =
            // 0.4375. FillQuadToMemoryBitmap truncates 8 * 0.4375 back to 3.
            g.u_min = (float(x0) + 0.5f) / float(w);
            g.v_min = (float(y0) + 0.5f) / float(h);
            g.u_max = (float(x1) + 0.5f) / float(w);
            g.v_max = (float(y1) + 0.5f) / float(h);
            // Inclusive corners: 3 to 6 is 4 pixels wide. A code that occurs twice keeps its last
            // record.
            g.width = x1 - x0 + 1;
            g.height = y1 - y0 + 1;
            g.y_offset = yoff;
            g.present = true;
        }
    } else {
        int32_t flags = 0;
        ok = r.I32(flags) && r.I32(fontHeight) && r.I32(spacing) && r.I32(lineStep);
        // Bit 0 chooses four-byte ARGB pixels; otherwise each pixel is one alpha byte, laid over
        // white.
        const bool argb = (flags & 1) != 0;
        if (ok && (argb ? count > r.Remaining() / 4 : count > r.Remaining())) ok = false;
        const uint8_t* src = ok ? r.Take(argb ? count * 4 : count) : nullptr;
        if (!src) ok = false;
        for (unsigned i = 0; ok && i < count; ++i)
            pixels[i] = argb ? LittleU32(src + 4 * i) : (uint32_t(src[i]) << 24) | 0x00FFFFFFu;
        int32_t glyphs = 0;
        ok = ok && r.I32(glyphs) && glyphs >= 0 && glyphs <= kGlyphs;
        for (int32_t k = 0; ok && k < glyphs; ++k) {
            int32_t code = 0, yoff = 0, gw = 0, gh = 0;
            float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
            // The code is range-checked before it indexes m_glyphs; the rest of the record is
            // judged below, once it is complete.
            ok = r.I32(code) && code >= 0 && code <= 0xFFFF && r.F32(u0) && r.F32(v0) && r.F32(u1) && r.F32(v1) &&
                 r.I32(yoff) && r.I32(gw) && r.I32(gh);
            if (ok && version == 4) {
                // Version 4 records carry 16 more bytes; they are read past so that the next
                // record starts at the right place.
                char skip[16];
                ok = r.Bytes(skip, 16);
            }
            if (!ok) break;
            if (gw < 0 || gh < 0 || gw > w || gh > h || !MetricRange(yoff) || !UnitRange(u0) || !UnitRange(v0) ||
                !UnitRange(u1) || !UnitRange(v1) || u1 < u0 || v1 < v0) {
                ok = false;
                break;
            }
            s_Character& g = m_glyphs[code];
            g = s_Character{u0, v0, u1, v1, gw, gh, yoff, true};
        }
    }
    // Stands in for codes the blob lacks: '?' if present, otherwise the lowest code present. If it
    // stays -1 the font has no glyph and the blob is refused.
    int fallback = -1;
    if (ok) {
        if (m_glyphs[int('?')].present) fallback = '?';
        for (int c = 0; fallback < 0 && c < kGlyphs; ++c)
            if (m_glyphs[c].present) fallback = c;
    }
    // The spacing and the line step may be negative, the font height may not.
    if (ok && (fontHeight < 0 || !MetricRange(fontHeight) || !MetricRange(spacing) || !MetricRange(lineStep)))
        ok = false;
    // The local array is not yet owned by the font and must be freed here; Clear wipes the glyphs
    // already stored.
    if (!ok || fallback < 0) {
        delete[] pixels;
        Clear();
        return false;
    }
    // Copied with present false, so a filled-in code draws as the fallback yet can still be told
    // from a real glyph. Afterwards every entry of the table can be used without a test.
    s_Character def = m_glyphs[fallback];
    def.present = false;
    for (int c = 0; c < kGlyphs; ++c)
        if (!m_glyphs[c].present) m_glyphs[c] = def;
    // From here on the font owns the array.
    m_pixels = pixels;
    m_width = w;
    m_height = h;
    m_font_height = fontHeight;
    m_spacing = spacing;
    m_line_step = lineStep;
    m_reserved = reserved;
    return true;
}

// Uploads m_pixels, so it has to follow a successful ReadFromMemory. The material holds a plain
// pointer and is updated even when no texture could be made, so that it does not keep the previous
// one.
bool FontGx::CreateTexture()
{
    m_texture.SetObj(TextureGx::MakeNew());
    TextureGx* texture = m_texture.Obj();
    if (m_material) m_material->m_texture = texture;
    if (!texture) return false;
    return texture->Create32bitARGB(unsigned(m_width), unsigned(m_height), m_pixels);
}

// True means that the blob was read. A texture that cannot be made does not count as failure,
// since measuring and drawing into a bitmap work from the glyph table and m_pixels.
bool FontGx::InitFromMemory(const void* data, unsigned size)
{
    if (!ReadFromMemory(data, size)) return false;
    CreateTexture();
    return true;
}

// Width of the widest line, and the font height plus one line step for each break, a trailing one
// included. n limits the characters and -1 takes them all; null or empty text measures 0 by 0.
// Either output may be null.
void FontGx::GetTextExtent(const char* text, int* w, int* h, int n) const
{
    int width = 0, height = 0;
    if (text && *text) {
        height = m_font_height;
        int line = 0;
        bool any = false;
        for (int i = 0; text[i] && (n == -1 || i < n); ++i) {
            const char c = text[i];
            if (IsLineBreak(c)) {
                height += m_line_step;
                line = 0;
                any = false;
                continue;
            }
            // Spacing goes between two glyphs of a line, not before the first: widths 5 and 7 with
            // spacing 1 make 13.
            if (any) line += m_spacing;
            line += Glyph(c).width;
            any = true;
            if (line > width) width = line;
        }
    }
    if (w) *w = width;
    if (h) *h = height;
}

// Returns how many leading characters, breaks included, fit into maxW by maxH. Nothing fits when
// not even one line's height does.
int FontGx::CalcCharsThatFit(const char* text, int maxW, int maxH, int n) const
{
    if (!text || !*text || maxH < m_font_height || n == 0 || n < -1) return 0;
    int height = m_font_height, line = 0, widest = 0;
    bool any = false;
    int i = 0;
    for (; text[i] && (n == -1 || i < n); ++i) {
        const char c = text[i];
        if (IsLineBreak(c)) {
            height += m_line_step;
            line = 0;
            any = false;
        } else {
            if (any) line += m_spacing;
            line += Glyph(c).width;
            any = true;
            if (line > widest) widest = line;
        }
        // Tested after character i has been added, so i is the count without it. Widths 5, 7, 6
        // with spacing 1 in maxW 13: 5, 13, then 20, so the result is 2.
        if (height > maxH || widest > maxW) return i;
    }
    return i;
}

// Finds the pen start for the alignment; left and top need no measuring and skip it. Centred in
// 10..50, a text 20 wide starts at (10 + 50 - 20) / 2 = 20 and leaves 10 on either side.
void FontGx::CalculateLeftTopPositionRect(int* x, int* y, int x0, int y0, int x1, int y1, const char* text, int h,
                                          int v) const
{
    int w = 0, th = 0;
    if (h == FontAlign_Right || h == FontAlign_Centre || v == FontAlign_High || v == FontAlign_Middle)
        GetTextExtent(text, &w, &th, -1);
    *x = h == FontAlign_Right ? x1 - w : h == FontAlign_Centre ? (x0 + x1 - w) / 2 : x0;
    *y = v == FontAlign_High ? y1 - th : v == FontAlign_Middle ? (y0 + y1 - th) / 2 : y0;
}

// As the rectangle form, but around a point. Halves are cut to whole pixels: a text 21 wide starts
// 10 left of px.
void FontGx::CalculateLeftTopPositionPivot(int* x, int* y, int px, int py, const char* text, int h, int v) const
{
    int w = 0, th = 0;
    if (h == FontAlign_Right || h == FontAlign_Centre || v == FontAlign_High || v == FontAlign_Middle)
        GetTextExtent(text, &w, &th, -1);
    *x = h == FontAlign_Right ? px - w : h == FontAlign_Centre ? px - w / 2 : px;
    *y = v == FontAlign_High ? py - th : v == FontAlign_Middle ? py - th / 2 : py;
}

// Appends to m_vertices and does not empty it, so a caller wanting just this text clears it first,
// as UiBox::Refresh does. The corners are put in order because the clip test needs min before max.
bool FontGx::Draw(int x0, int y0, int x1, int y1, unsigned colour, const char* text, int h, int v, float z)
{
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    int x = 0, y = 0;
    CalculateLeftTopPositionRect(&x, &y, x0, y0, x1, y1, text, h, v);
    DrawToMemory(x, y, text, colour, z, x0, y0, x1, y1);
    return true;
}

// The clip rectangle is the text's own extent, so a glyph that its y_offset pushes beyond it is
// left out.
bool FontGx::Draw(int px, int py, unsigned colour, const char* text, int h, int v, float z)
{
    int x = 0, y = 0, w = 0, th = 0;
    CalculateLeftTopPositionPivot(&x, &y, px, py, text, h, v);
    GetTextExtent(text, &w, &th, -1);
    DrawToMemory(x, y, text, colour, z, x, y, x + w, y + th);
    return true;
}

bool FontGx::Draw(unsigned* bitmap, int bw, int bh, int x0, int y0, int x1, int y1, unsigned colour, const char* text,
                  int h, int v) const
{
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    int x = 0, y = 0;
    CalculateLeftTopPositionRect(&x, &y, x0, y0, x1, y1, text, h, v);
    DrawToMemoryBitmap(bitmap, bw, bh, x, y, text, colour, x0, y0, x1, y1);
    return true;
}

// Walks the text with a pen, where a break returns to x and goes down one line step.
// DrawToMemoryBitmap walks in the same way; a change to one belongs in the other, or screen and
// bitmap text will differ.
void FontGx::DrawToMemory(int x, int y, const char* text, unsigned colour, float z, int cx0, int cy0, int cx1, int cy1)
{
    if (!text) return;
    int penX = x, penY = y;
    for (int i = 0; text[i]; ++i) {
        const char c = text[i];
        if (IsLineBreak(c)) {
            penX = x;
            penY += m_line_step;
            continue;
        }
        const s_Character& g = Glyph(c);
        const int qx0 = penX, qy0 = penY + g.y_offset, qx1 = penX + g.width, qy1 = qy0 + g.height;
        // A glyph is drawn whole or not at all: with cx1 = 20, one from 16 to 22 is dropped. The
        // pen still moves on, so later glyphs keep their places.
        if (qx0 >= cx0 && qy0 >= cy0 && qx1 <= cx1 && qy1 <= cy1) FillQuad(qx0, qy0, qx1, qy1, &g, colour, z);
        penX += g.width + m_spacing;
    }
}

void FontGx::DrawToMemoryBitmap(unsigned* bitmap, int bw, int bh, int x, int y, const char* text, unsigned colour,
                                int cx0, int cy0, int cx1, int cy1) const
{
    if (!text || !bitmap) return;
    int penX = x, penY = y;
    for (int i = 0; text[i]; ++i) {
        const char c = text[i];
        if (IsLineBreak(c)) {
            penX = x;
            penY += m_line_step;
            continue;
        }
        const s_Character& g = Glyph(c);
        const int qx0 = penX, qy0 = penY + g.y_offset, qx1 = penX + g.width, qy1 = qy0 + g.height;
        if (qx0 >= cx0 && qy0 >= cy0 && qx1 <= cx1 && qy1 <= cy1)
            FillQuadToMemoryBitmap(bitmap, bw, bh, qx0, qy0, qx1, qy1, &g, colour);
        penX += g.width + m_spacing;
    }
}

// Two triangles, a b c and a c d, sharing the diagonal a to c: six vertices a glyph.
void FontGx::FillQuad(int x0, int y0, int x1, int y1, const s_Character* g, unsigned colour, float z)
{
    const float fx0 = float(x0), fy0 = float(y0), fx1 = float(x1), fy1 = float(y1);
    const s_GxVert_PosColUV a{fx0, fy0, z, colour, g->u_min, g->v_min};
    const s_GxVert_PosColUV b{fx1, fy0, z, colour, g->u_max, g->v_min};
    const s_GxVert_PosColUV c{fx1, fy1, z, colour, g->u_max, g->v_max};
    const s_GxVert_PosColUV d{fx0, fy1, z, colour, g->u_min, g->v_max};
    m_vertices.Add(a, 64);
    m_vertices.Add(b, 64);
    m_vertices.Add(c, 64);
    m_vertices.Add(a, 64);
    m_vertices.Add(c, 64);
    m_vertices.Add(d, 64);
}

void FontGx::FillQuadToMemoryBitmap(unsigned* bitmap, int bw, int bh, int x0, int y0, int x1, int y1,
                                    const s_Character* g, unsigned) const
{
    if (!bitmap || !m_pixels) return;
    // Undoes the half-pixel offset of the stored coordinates and gives the glyph's first column in
    // the atlas.
    const int ax0 = int(std::trunc(float(m_width) * g->u_min));
    const int ay0 = int(std::trunc(float(m_height) * g->v_min));
    for (int row = y0; row <= y1; ++row) {
        const int ay = ay0 + (row - y0);
        // Tests the bitmap and the atlas separately, since text may hang over the bitmap's edge
        // and a glyph may touch the atlas's. The indexing below relies on both tests.
        if (row < 0 || row >= bh || ay < 0 || ay >= m_height) continue;
        for (int col = x0; col <= x1; ++col) {
            const int ax = ax0 + (col - x0);
            if (col < 0 || col >= bw || ax < 0 || ax >= m_width) continue;
            const unsigned a = m_pixels[size_t(ay) * size_t(m_width) + size_t(ax)] >> 24;
            if (a == 0) continue;  // (ch * 256) / 256: the pixel stays as it is
            unsigned& d = bitmap[size_t(row) * size_t(bw) + size_t(col)];
            unsigned out = 0;
            // Moves all four channels, alpha included, towards 255 by the coverage a. For ch = 100
            // and a = 128: (100 * 128 + 255 * 128) / 256 = 177. Dividing by 256 makes full
            // coverage over 0 give 254.
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned ch = (d >> shift) & 0xFFu;
                out |= (((ch * (256u - a) + 255u * a) / 256u) & 0xFFu) << shift;
            }
            d = out;
        }
    }
}
