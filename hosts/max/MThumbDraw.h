// MThumbDraw: the 3ds Max build's thumbnail drawer, painting with GDI+ into a window during one
// paint of it. The constructor begins the paint and fills the square of the client width at the
// top left with dark grey; the destructor deletes the graphics and ends the paint. A shape point
// (x, y) lands at (x * xScale + xOffset) * size, (1 - y * yScale - yOffset) * size; line ends are
// truncated to pixels (a point that maps to no number draws nothing, far ones are held at the int
// range), texts stay real. GDI+ failures draw nothing.
#pragma once

#if defined(_WIN32)
#include <windows.h>
// After windows.h: GDI+ uses its min and max.
#include <gdiplus.h>
#else
#include "standins/win32/Win32Gdiplus.h"
#endif

#include "core/library/BThumbDraw.h"

class MThumbDraw : public BThumbDraw {
public:
    explicit MThumbDraw(HWND window);
    ~MThumbDraw() override;
    MThumbDraw(const MThumbDraw&) = delete;
    MThumbDraw& operator=(const MThumbDraw&) = delete;

    // A pen of the colour number's colour: 0 yellow, 1 green, 2 blue, 3 red, any other white.
    void DRAW_LINE_SEG(Vec3<double>& from, Vec3<double>& to, int colour) override;
    // Black 8-point "Arial" (the generic sans-serif family when it is missing); the colour number
    // is ignored.
    void DRAW_TEXT(const char* text, Vec3<double>& position, int colour) override;

    static Gdiplus::ARGB LineColour(int colour);
    int Size() const { return m_size; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint;
    Gdiplus::GpGraphics* m_graphics = nullptr;
    int m_size = 0;
    int m_x0 = 0;
    int m_y0 = 0;
};
