#pragma once
// One span of a segment's arc-length table: a circular arc through the curve points at the span's
// start, middle and end parameters.

#include <cmath>

#include "core/foundation/VEC.h"

// Length of the circular arc through a, b and c: the chord when it or the sagitta of b is below
// 1e-10.
template <class T>
T Arc3PntLength(const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c)
{
    const T h = std::sqrt((a - c).Length2()) / T(2);
    if (h < T(1e-10)) return T(2) * h;
    const Vec3<T> d = c - a;
    const T s = std::sqrt(d.Cross(a - b).Length2() / d.Length2());
    if (s < T(1e-10)) return T(2) * h;
    const T e = s * s + h * h;
    return std::asin(T(2) * h * s / e) * (e / s);
}

template <class T>
class NurbsSegArc {
public:
    Vec3<T> p0, pm, p1;
    T t0, tm, t1;
    T length;
    T startLength = T(0);
    bool converged = false;

    NurbsSegArc(const Vec3<T>& a, const Vec3<T>& m, const Vec3<T>& b, T ta, T tmid, T tb)
        : p0(a), pm(m), p1(b), t0(ta), tm(tmid), t1(tb), length(Arc3PntLength(a, m, b))
    {
    }
    NurbsSegArc(const NurbsSegArc&) = default;
    virtual ~NurbsSegArc() = default;
};
