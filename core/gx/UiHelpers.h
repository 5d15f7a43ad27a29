// Colour functions on 32-bit ARGB colours, and the pixel rules of widget geometry.
#pragma once

#include "core/foundation/VEC.h"

// Widget geometry from stored data (window files, dropped and pasted cells): every coordinate and
// size finite and within kUiMaxPixels either way; a widget whose values are not is refused when
// it is read. More than a window's limit (WndGx::kMaxWindowPixels), because a scroll view's
// content may reach far past its window; 2^24 keeps every whole pixel exact in a float.
inline constexpr float kUiMaxPixels = 16777216.0f;
// Layouts add such values up, so what they make may still be large: integer drawing takes whole
// pixels within kUiMaxPixelInt either way, so that a sum or difference of two is still an int.
inline constexpr int kUiMaxPixelInt = 0x3FFFFFFF;

class UiUtils {
public:
    // v finite and within kUiMaxPixels either way.
    static bool IsPixelValue(float v);
    // The whole pixel of v for integer drawing: truncated toward zero, NaN as 0, held within
    // kUiMaxPixelInt either way.
    static int ToPixel(float v);

    // Each 8-bit channel the sum of the two, at most 255.
    static unsigned ClrAdd(unsigned a, unsigned b);
    static void ClrAdd(Vec2<unsigned>& out, const Vec2<unsigned>& a, const Vec2<unsigned>& b);
    // Each channel a + (b - a) * t in float, truncated; t from 0 to 1.
    static unsigned ClrLerp(unsigned a, unsigned b, float t);
};
