#pragma once
// Corner bisector and mitre factor (the roof builder, polyline offsetting, coordinate systems).

#include <cmath>

#include "core/foundation/VEC.h"

// d = the bisector of the corner a, b, c (normalise(e1 + e2) with e1, e2 the unit edge directions);
// returns the mitre factor 1 / cos(angle(e1, e2) / 2) by which an offset at b must be lengthened.
template <class T>
T normalizeVector3PntFwd(Vec3<T>& d, const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c)
{
    Vec3<T> e1 = b - a;
    Vec3<T> e2 = c - b;
    e1.Normalize();
    e2.Normalize();
    d = e1 + e2;
    d.Normalize();
    return T(1) / T(std::cos(0.5 * double(e1.Angle(e2))));
}
