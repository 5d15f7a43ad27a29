// The painting calls of a window and a subset of the GDI+ flat interface, stood in
// (Win32Gdiplus.cpp): BeginPaint and EndPaint on the stand-in's paint windows, and graphics that
// rasterise solid rectangles and one-pixel lines into the window's surface (clipped to it) and
// record their texts. On Windows <windows.h> and <gdiplus.h> declare them.
#pragma once

#include <cstdint>

#include "standins/win32/Win32.h"

using HDC = struct HDC__*;
using BYTE = std::uint8_t;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// The device context of a paint window (null for any other window); EndPaint ends it.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

namespace Gdiplus {

using ARGB = DWORD;
using REAL = float;
using INT = int;
enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2, FontFamilyNotFound = 14 };
using GpStatus = Status;
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
using GpUnit = Unit;
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1 };

struct RectF {
    REAL X, Y, Width, Height;
};

class GpGraphics;
class GpBrush {
public:
    ARGB m_colour = 0;
};
class GpSolidFill : public GpBrush {};
class GpPen;
class GpFontFamily;
class GpFontCollection;
class GpFont;
class GpStringFormat;

namespace DllExports {

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, Unit unit, GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);
// Recorded (win32_standin::PaintTexts); nothing is rasterised.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const RectF* layout,
                        const GpStringFormat* format, const GpBrush* brush);

}  // namespace DllExports
}  // namespace Gdiplus
