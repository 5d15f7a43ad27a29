#pragma once
// One span of a segment's arc-length table: a circular arc through the curve points at the span's
// start, middle and end parameters.

#include <cmath>

#include "core/foundation/VEC.h"

// Length of the circular arc through a and c whose sagitta is the distance s of b from their
// line, h being half the chord: asin(2hs / e) · e / s with e = s² + h²; the chord when h or s is
// below 1e-10. Up to a semicircle that is 2h (1 + k²) atan(k) / k for k = s / h, which for the flat
// arcs of a table (k² <= 1e-3) is summed as its series in k² = 4 |d × (a - b)|² / |d|⁴, d = c - a:
// one root, no arcsine.
template <class T>
T Arc3PntLength(const Vec3<T>& a, const Vec3<T>& b, const Vec3<T>& c)
{
    const Vec3<T> d = c - a;
    const T dd = d.Length2();
    const T chord = std::sqrt(dd);
    const T h = chord / T(2);
    if (h < T(1e-10)) return T(2) * h;
    const T cross2 = d.Cross(a - b).Length2();
    const T s2 = cross2 / dd;
    if (!(s2 >= T(1e-20))) return T(2) * h;
    const T q = T(4) * s2 / dd;
    if (q <= T(1e-3)) {
        // 1 + sum over n >= 1 of (-1)^(n+1) 2 q^n / (4 n² - 1), to q^5 (the rest below 2e-20),
        // in pairs to keep the chain short.
        const T q2 = q * q;
        const T lo = T(2.0 / 3) - T(2.0 / 15) * q, mid = T(2.0 / 35) - T(2.0 / 63) * q;
        return chord * (T(1) + q * (lo + q2 * (mid + q2 * T(2.0 / 99))));
    }
    const T s = std::sqrt(s2);
    const T e = s2 + h * h;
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

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_NURBS_SEG_ARC_EXTERN(T)     \
    extern template class NurbsSegArc<T>; \
    extern template T Arc3PntLength(const Vec3<T>&, const Vec3<T>&, const Vec3<T>&);
KALDO_NURBS_SEG_ARC_EXTERN(float)
KALDO_NURBS_SEG_ARC_EXTERN(double)
#undef KALDO_NURBS_SEG_ARC_EXTERN
