// Paint windows and the GDI+ subset: solid rectangles and one-pixel lines rasterised into the
// window's surface, texts recorded.
#include "standins/win32/Win32Gdiplus.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/foundation/TextEncoding.h"
#include "standins/win32/Win32GdiStandIn.h"
#include "standins/win32/Win32GdiplusStandIn.h"

namespace Gdiplus {

// Holds only the handle. Fills and lines look it up again on each call, so a graphics whose window
// is gone gives InvalidParameter instead of reaching a stale surface.
class GpGraphics {
public:
    HWND window;
};
class GpPen {
public:
    ARGB colour;
};
class GpFontFamily {
public:
    std::string name;
};
// Keeps its own copy of the family name, so the family may be deleted before the font.
class GpFont {
public:
    std::string family;
    REAL size;
    INT style;
    Unit unit;
};

}  // namespace Gdiplus

namespace {

using namespace Gdiplus;

struct PaintWindow {
    int width, height;
    std::vector<std::uint32_t> pixels;
    // True between BeginPaint and EndPaint; the window's handle counts as a device context only
    // then.
    bool painting = false;
};

// A window's handle is the address of its PaintWindow. The unique_ptr keeps that address fixed
// while the vector grows.
std::vector<std::unique_ptr<PaintWindow>> g_windows;
win32_standin::PaintRecord g_record;
std::vector<win32_standin::PaintText> g_texts;
// The UTF-8 family name that creation reports as not found; empty means none.
std::string g_missing;

// Compares addresses without dereferencing the handle, so null or a foreign handle just gives
// null.
PaintWindow* Find(HWND window)
{
    for (auto& w : g_windows)
        if (reinterpret_cast<HWND>(w.get()) == window) return w.get();
    return nullptr;
}

// The device context has the same value as the window handle, but is found only while painting.
PaintWindow* FindDC(HDC dc)
{
    for (auto& w : g_windows)
        if (reinterpret_cast<HDC>(w.get()) == dc && w->painting) return w.get();
    return nullptr;
}

// The one bounds check for fills and lines, which may pass coordinates outside the surface. Rows
// run from the top: at width 10, the point (3, 2) is index 23. The colour replaces the old pixel
// without blending its alpha.
void Plot(PaintWindow& w, long long x, long long y, ARGB colour)
{
    if (x >= 0 && y >= 0 && x < w.width && y < w.height) w.pixels[std::size_t(y * w.width + x)] = colour;
}

std::string Utf8(const WCHAR* units, std::size_t n)
{
    std::string out;
    if (units) Utf16UnitsToUtf8(units, n, [&](char c) { out += c; });
    return out;
}

}  // namespace

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    PaintWindow* w = Find(window);
    // A handle not made by MakePaintWindow is offered to the native windows; their paints count in
    // the same record.
    if (!w && paint && win32_standin::NativeBeginPaint(window, paint)) {
        ++g_record.begun;
        return paint->hdc;
    }
    if (!w || !paint) return nullptr;
    ++g_record.begun;
    w->painting = true;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = reinterpret_cast<HDC>(w);
    // The whole window is always the area to paint, whatever was drawn before.
    paint->rcPaint = RECT{0, 0, w->width, w->height};
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    PaintWindow* w = Find(window);
    if (!w && paint && win32_standin::NativeEndPaint(window)) {
        ++g_record.ended;
        return TRUE;
    }
    // An end without a matching begin fails and is not counted.
    if (!w || !paint || !w->painting) return FALSE;
    ++g_record.ended;
    w->painting = false;
    return TRUE;
}

namespace Gdiplus {
namespace DllExports {

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics)
{
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    // Fails outside BeginPaint and EndPaint, with the output already null.
    PaintWindow* w = FindDC(hdc);
    if (!w) return InvalidParameter;
    *graphics = new GpGraphics{reinterpret_cast<HWND>(w)};
    // This counter covers brushes, pens, families and fonts as well as graphics: each creation
    // adds one, each deletion takes one away.
    ++g_record.graphicsLive;
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics) return InvalidParameter;
    delete graphics;
    --g_record.graphicsLive;
    return Ok;
}

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (!brush) return InvalidParameter;
    *brush = new GpSolidFill();
    (*brush)->m_colour = color;
    ++g_record.graphicsLive;
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    if (!brush) return InvalidParameter;
    // The cast back to the created type holds because GdipCreateSolidFill is the one creator of
    // brushes here.
    delete static_cast<GpSolidFill*>(brush);
    --g_record.graphicsLive;
    return Ok;
}

GpStatus GdipCreatePen1(ARGB color, REAL, GpUnit, GpPen** pen)
{
    if (!pen) return InvalidParameter;
    *pen = new GpPen{color};
    ++g_record.graphicsLive;
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen)
{
    if (!pen) return InvalidParameter;
    delete pen;
    --g_record.graphicsLive;
    return Ok;
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    PaintWindow* w = graphics ? Find(graphics->window) : nullptr;
    if (!w || !brush || width < 0 || height < 0) return InvalidParameter;
    // The right and bottom edges are excluded: x 2 with width 3 fills columns 2, 3 and 4. The sums
    // are 64-bit, so x + width cannot overflow an INT; a zero size draws nothing and gives Ok.
    for (long long r = y; r < (long long)y + height && r < w->height; ++r)
        for (long long c = x; c < (long long)x + width && c < w->width; ++c) Plot(*w, c, r, brush->m_colour);
    return Ok;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2)
{
    PaintWindow* w = graphics ? Find(graphics->window) : nullptr;
    if (!w || !pen) return InvalidParameter;
    // Bresenham, both ends drawn.
    long long x = x1, y = y1;
    // dy is kept negative, so err = dx + dy balances both axes. From (0, 0) to (3, 1), dx is 3, dy
    // is -1 and err starts at 2; the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
    const long long dx = std::llabs((long long)x2 - x1), dy = -std::llabs((long long)y2 - y1);
    const long long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long long err = dx + dy;
    // dx - dy is the sum of both distances, an upper bound on the steps; the loop normally leaves
    // at the end point.
    for (long long steps = 0; steps <= dx - dy; ++steps) {
        Plot(*w, x, y, pen->colour);
        if (x == x2 && y == y2) break;
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return Ok;
}

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection*, GpFontFamily** family)
{
    if (!family || !name) return InvalidParameter;
    *family = nullptr;
    std::size_t n = 0;
    while (name[n]) ++n;
    const std::string text = Utf8(name, n);
    // An exact, case-sensitive match. The test for empty keeps an empty name from matching when no
    // family is set as missing.
    if (!g_missing.empty() && text == g_missing) return FontFamilyNotFound;
    *family = new GpFontFamily{text};
    ++g_record.graphicsLive;
    return Ok;
}

// Does not consult the missing name, so this fallback works even while a named family is refused.
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family)
{
    if (!family) return InvalidParameter;
    *family = new GpFontFamily{"Sans Serif"};
    ++g_record.graphicsLive;
    return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family)
{
    if (!family) return InvalidParameter;
    delete family;
    --g_record.graphicsLive;
    return Ok;
}

GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, Unit unit, GpFont** font)
{
    if (!family || !font) return InvalidParameter;
    *font = new GpFont{family->name, emSize, style, unit};
    ++g_record.graphicsLive;
    return Ok;
}

GpStatus GdipDeleteFont(GpFont* font)
{
    if (!font) return InvalidParameter;
    delete font;
    --g_record.graphicsLive;
    return Ok;
}

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                        const GpStringFormat* format, const GpBrush* brush)
{
    if (!graphics || !text || !font || !layout || !brush) return InvalidParameter;
    std::size_t n = 0;
    // A negative length reads up to the terminator; otherwise exactly that many units are taken,
    // zeros included.
    if (length < 0)
        while (text[n]) ++n;
    else n = std::size_t(length);
    // Only recorded, no pixel changes; the last field tells whether the call came without a
    // format.
    g_texts.push_back(win32_standin::PaintText{Utf8(text, n), font->family, font->size, font->style, int(font->unit),
                                               layout->X, layout->Y, layout->Width, layout->Height, brush->m_colour,
                                               format == nullptr});
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus

namespace win32_standin {

HWND MakePaintWindow(int width, int height)
{
    if (width < 0 || height < 0) return nullptr;
    auto w = std::make_unique<PaintWindow>();
    w->width = width;
    w->height = height;
    // Each factor is widened before multiplying, so large sizes do not overflow int. A zero width
    // or height gives a valid window without pixels.
    w->pixels.assign(std::size_t(width) * std::size_t(height), 0u);
    g_windows.push_back(std::move(w));
    return reinterpret_cast<HWND>(g_windows.back().get());
}

const std::uint32_t* PaintPixels(HWND window)
{
    PaintWindow* w = Find(window);
    return w ? w->pixels.data() : nullptr;
}

const PaintRecord& Painting() { return g_record; }
const std::vector<PaintText>& PaintTexts() { return g_texts; }
// Null or an empty string makes every family available again.
void SetMissingFontFamily(const char* name) { g_missing = name ? name : ""; }

bool PaintWindowRect(HWND window, RECT& rect)
{
    PaintWindow* w = Find(window);
    if (!w) return false;
    rect = RECT{0, 0, w->width, w->height};
    return true;
}

// Frees the windows, so handles and pixel pointers obtained earlier must not be used afterwards.
void ResetPainting()
{
    g_windows.clear();
    g_record = PaintRecord{};
    g_texts.clear();
    g_missing.clear();
}

}  // namespace win32_standin
