// The thumbnail drawer over GDI+.
#include "hosts/max/MThumbDraw.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/windows/WinWide.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Draws a thumbnail's line segments and texts with GDI+ while one window paint is open. The
// constructor opens the paint, makes the graphics object and fills the background square; the
// destructor closes them in reverse. Between the two, both drawing methods map shape coordinates
// through the scales and offsets to the square, with y flipped because window rows count
// downwards. Both depend on the graphics object and do nothing without it. Pens, brushes and fonts
// are made and deleted within a single call, so nothing but the graphics and the paint record
// outlives it.
constexpr ARGB kSquare = 0xFF444444u;
constexpr ARGB kText = 0xFF000000u;

// Truncated toward zero and held at the int range; false for NaN.
bool ToPixel(double v, int& out)
{
    // Tested first because NaN fails both range comparisons below and would reach the int
    // conversion, which is undefined for it.
    if (std::isnan(v)) return false;
    v = std::trunc(v);
    // Converting a double outside the int range is undefined, so the ends are held: 3e9 gives
    // INT_MAX, while 2.9 gives 2 and -2.9 gives -2.
    out = v <= double(INT_MIN) ? INT_MIN : v >= double(INT_MAX) ? INT_MAX : int(v);
    return true;
}

}  // namespace

MThumbDraw::MThumbDraw(HWND window) : m_window(window)
{
    // Zeroed so that the destructor's EndPaint reads defined fields even if BeginPaint fills
    // nothing in.
    std::memset(&m_paint, 0, sizeof m_paint);
    HDC dc = BeginPaint(window, &m_paint);
    GdipCreateFromHDC(dc, &m_graphics);
    RECT client = {};
    GetClientRect(window, &client);
    m_size = std::abs(int(client.right) - int(client.left));
    // The size is already set here, so Size() answers even when the graphics could not be made.
    if (!m_graphics) return;
    GpSolidFill* brush = nullptr;
    if (GdipCreateSolidFill(kSquare, &brush) == Ok && brush) {
        GdipFillRectangleI(m_graphics, brush, m_x0, m_y0, m_size, m_size);
        GdipDeleteBrush(brush);
    }
}

MThumbDraw::~MThumbDraw()
{
    // The graphics draws on the device context that EndPaint gives back, so it has to go first.
    if (m_graphics) GdipDeleteGraphics(m_graphics);
    EndPaint(m_window, &m_paint);
}

ARGB MThumbDraw::LineColour(int colour)
{
    // Values are 0xAARRGGBB with alpha FF, so every line is opaque.
    switch (colour) {
        case 0:
            return 0xFFFFFF00u;
        case 1:
            return 0xFF00FF00u;
        case 2:
            return 0xFF0000FFu;
        case 3:
            return 0xFFFF0000u;
        default:
            return 0xFFFFFFFFu;
    }
}

void MThumbDraw::DRAW_LINE_SEG(Vec3<double>& from, Vec3<double>& to, int colour)
{
    if (!m_graphics) return;
    int x1, y1, x2, y2;
    // With scale 1, offset 0 and size 200, the point (0.25, 0.25) lands at pixel (50, 150). All
    // four coordinates must convert before a pen is made, so the early return leaks nothing.
    if (!ToPixel(m_x0 + (from.x * xScale + xOffset) * m_size, x1) ||
        !ToPixel(m_y0 + (1 - from.y * yScale - yOffset) * m_size, y1) ||
        !ToPixel(m_x0 + (to.x * xScale + xOffset) * m_size, x2) ||
        !ToPixel(m_y0 + (1 - to.y * yScale - yOffset) * m_size, y2))
        return;
    GpPen* pen = nullptr;
    if (GdipCreatePen1(LineColour(colour), 1.0f, UnitWorld, &pen) != Ok || !pen) return;
    GdipDrawLineI(m_graphics, pen, x1, y1, x2, y2);
    GdipDeletePen(pen);
}

void MThumbDraw::DRAW_TEXT(const char* text, Vec3<double>& position, int)
{
    if (!m_graphics || !text) return;
    const WinWideText wide(text);
    if (!wide.Ok()) return;
    static const WCHAR kArial[] = {'A', 'r', 'i', 'a', 'l', 0};
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(kArial, nullptr, &family) != Ok || !family) {
        // Reset before the fallback, so that a family is used and later deleted only if a call
        // reported success for it.
        family = nullptr;
        if (GdipGetGenericFontFamilySansSerif(&family) != Ok) family = nullptr;
    }
    GpFont* font = nullptr;
    if (family) GdipCreateFont(family, 8.0f, FontStyleRegular, UnitPoint, &font);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(kText, &brush);
    if (font && brush) {
        // A layout rectangle of zero width and height sets no limits in GDI+: the text starts at
        // this corner and is neither wrapped nor cut.
        const RectF layout{REAL(m_x0 + (position.x * xScale + xOffset) * m_size),
                           REAL(m_y0 + (1 - position.y * yScale - yOffset) * m_size), 0.0f, 0.0f};
        INT length = 0;
        while (wide.Units()[length]) ++length;
        GdipDrawString(m_graphics, wide.Units(), length, font, &layout, nullptr, brush);
    }
    // Reached also when the font or the brush could not be made, so whatever was created is still
    // released.
    if (brush) GdipDeleteBrush(brush);
    if (font) GdipDeleteFont(font);
    if (family) GdipDeleteFontFamily(family);
}
