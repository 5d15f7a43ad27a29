// The thumbnail drawer every library shape draws into; each host supplies the drawing.
#pragma once

#include "core/foundation/VEC.h"

class Cur;

class BThumbDraw {
public:
    virtual ~BThumbDraw() = default;

    // Shape coordinates into the thumbnail's unit square: u = x * xScale + xOffset, v likewise.
    double xScale = 1;
    double yScale = 1;
    double xOffset = 0;
    double yOffset = 0;

    virtual void DRAW_LINE_SEG(Vec3<double>& a, Vec3<double>& b, int colour) = 0;
    virtual void DRAW_TEXT(const char* text, Vec3<double>& position, int colour) = 0;

    // Per segment n pieces of equal parameter steps, colour 3: n = 1 for a straight segment,
    // else 8 x (control points - degree); a segment that would give no piece draws nothing.
    void DRAW_CURVE(const Cur& curve);
};
