// Colour functions on 32-bit ARGB colours.
#pragma once

#include "core/foundation/VEC.h"

class UiUtils {
public:
    // Each 8-bit channel the sum of the two, at most 255.
    static unsigned ClrAdd(unsigned a, unsigned b);
    static void ClrAdd(Vec2<unsigned>& out, const Vec2<unsigned>& a, const Vec2<unsigned>& b);
    // Each channel a + (b - a) * t in float, truncated; t from 0 to 1.
    static unsigned ClrLerp(unsigned a, unsigned b, float t);
};
