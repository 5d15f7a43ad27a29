// UiUtils: the colour sums and blends of the widgets.
#include "core/gx/UiHelpers.h"

// Handles packed 32-bit colours one byte at a time, so that no channel carries into its neighbour,
// and turns float geometry into whole pixels within fixed bounds.
unsigned UiUtils::ClrAdd(unsigned a, unsigned b)
{
    unsigned out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        unsigned s = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu);
        if (s > 255u) s = 255u;
        out |= s << shift;
    }
    return out;
}

void UiUtils::ClrAdd(Vec2<unsigned>& out, const Vec2<unsigned>& a, const Vec2<unsigned>& b)
{
    out.x = ClrAdd(a.x, b.x);
    out.y = ClrAdd(a.y, b.y);
}

// Halfway (t 0.5) from channel 0x00 to 0xFF is 127.5, stored as 127.
unsigned UiUtils::ClrLerp(unsigned a, unsigned b, float t)
{
    unsigned out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFFu), cb = float((b >> shift) & 0xFFu);
        float v = ca + (cb - ca) * t;
        if (v < 0.0f) v = 0.0f;
        if (v > 255.0f) v = 255.0f;
        out |= (unsigned(v) & 0xFFu) << shift;
    }
    return out;
}

bool UiUtils::IsPixelValue(float v) { return v >= -kUiMaxPixels && v <= kUiMaxPixels; }

int UiUtils::ToPixel(float v)
{
    // Only NaN differs from itself. It has to be caught first: it passes neither range test below,
    // and converting it to int is undefined.
    if (!(v == v)) return 0;
    if (v >= float(kUiMaxPixelInt)) return kUiMaxPixelInt;
    if (v <= -float(kUiMaxPixelInt)) return -kUiMaxPixelInt;
    return int(v);
}
