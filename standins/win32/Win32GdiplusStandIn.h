// The state behind the stand-in's painting (Win32Gdiplus.h): paint windows with a surface of
// ARGB pixels, the texts drawn, the font families that are missing. win32_standin::Reset clears it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "standins/win32/Win32Gdiplus.h"

namespace win32_standin {

// A window of width x height client pixels (GetClientRect answers them), surface all zero.
HWND MakePaintWindow(int width, int height);
// Its surface, row by row from the top (0xAARRGGBB); null for another window.
const std::uint32_t* PaintPixels(HWND window);
struct PaintRecord {
    int begun;         // BeginPaint calls
    int ended;         // EndPaint calls
    int graphicsLive;  // graphics, brushes, pens, families and fonts not deleted yet
};
const PaintRecord& Painting();
struct PaintText {
    std::string text;    // UTF-8
    std::string family;  // the font's family, "Sans Serif" for the generic one
    float size;
    int style, unit;
    float x, y, width, height;
    std::uint32_t colour;  // the brush's
    bool formatNull;
};
const std::vector<PaintText>& PaintTexts();
// GdipCreateFontFamilyFromName fails for this family (UTF-8, compared exactly).
void SetMissingFontFamily(const char* name);
// The client rectangle of a paint window; false for another window (Win32Windows.cpp asks).
bool PaintWindowRect(HWND window, RECT& rect);
void ResetPainting();

}  // namespace win32_standin
