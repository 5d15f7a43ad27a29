// A set screen box from its corners, for the button tests.
#pragma once

#include "core/foundation/Bbox.h"

inline BBox2D<double, false> Box(double x0, double y0, double x1, double y1)
{
    BBox2D<double, false> b;
    b.set = true;
    b.min = Vec2<double>(x0, y0);
    b.max = Vec2<double>(x1, y1);
    return b;
}
