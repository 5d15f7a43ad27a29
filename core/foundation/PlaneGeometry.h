#pragma once
// Planar geometry: corner normals and line-plane crossings (coordinate systems, curves, meshes).

#include <cmath>
#include <limits>

#include "core/foundation/VEC.h"

// Unit normal n of the corner a, o, b. False (n unwritten) when the angle at o is below 0.001 or
// above pi - 0.001; false when the normalised cross product is shorter than 1e-10 (n as computed).
// The float instance compares the angle in double.
template <class T>
bool CalculatePolNormTempl(const Vec3<T>& o, const Vec3<T>& a, const Vec3<T>& b, Vec3<T>& n)
{
    Vec3<T> e1 = a - o;
    Vec3<T> e2 = b - o;
    e1.Normalize();
    e2.Normalize();
    double angle = double(e1.Angle(e2));
    if (angle < 0.001 || angle > 3.1405926535897932) return false;
    n = e1.Cross(e2);
    n.Normalize();
    return !(double(n.Length()) < 1e-10);
}

// Crossing of the line p + t*d with the plane through q with normal n. Returns t, or the lowest finite
// value of T (out unwritten) when n.d is exactly 0.
template <class T>
T intersectLinePlaneNorm(Vec3<T>& out, const Vec3<T>& p, const Vec3<T>& d, const Vec3<T>& q, const Vec3<T>& n)
{
    T den = n.Dot(d);
    if (den == T(0)) return std::numeric_limits<T>::lowest();
    T t = n.Dot(q - p) / den;
    out = p + d * t;
    return t;
}
