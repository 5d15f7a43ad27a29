#pragma once
// Small geometric routines of the segment code: the control points a drag moves, straight lines
// crossing in a view, the turn of two vectors in a view, and the first largest array item.

#include <cmath>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// Side of an offset or a perpendicular: right of the direction of travel, left, none.
enum e_Orient : int { ORIENT_CW = 0, ORIENT_ACW = 1, ORIENT_NONE = -1 };

// How a NURBS segment is divided at cuts: exactly at kinks, or into approximating cubic pieces.
enum e_SegDivType : int { SEGDIV_EXACT = 0, SEGDIV_BEZIER = 1 };

// The index of the first largest item; -1 for an empty array.
template <class A>
int ArrayFindMax(const A& a)
{
    if (a.m_count <= 0) return -1;
    int best = 0;
    for (int k = 1; k < a.m_count; ++k)
        if (a.m_array[k] > a.m_array[best]) best = k;
    return best;
}

// The one or two control points of a segment of count control points that move when its point
// in knot span `span` is dragged, N being the basis values there: global gets their indices in the
// segment, local their positions in N (two entries each; equal when one point moves). The end
// control points of a curve are never chosen.
template <class T>
void FindRepositionP12bestIndexes(DynamicArray<int>& global, DynamicArray<int>& local, const DynamicArray<T>& N,
                                  int span, int count)
{
    auto put = [](DynamicArray<int>& a, int x, int y) {
        a.m_count = 0;
        a.Add(x, 2);
        a.Add(y, 2);
    };
    if (count == 2) {
        put(global, 0, 1);
        put(local, 0, 1);
        return;
    }
    const int d = ArrayFindMax(N);
    const int f = span - N.m_count + 1 + d;
    if (f == 0) {
        put(global, 1, 1);
        put(local, d + 1, d + 1);
    } else if (f == count - 1) {
        put(global, f - 1, f - 1);
        put(local, d - 1, d - 1);
    } else if (f == 1) {
        put(global, 1, 2);
        put(local, d, d + 1);
    } else if (f == count - 2) {
        put(global, f - 1, f);
        put(local, d - 1, d);
    } else if (d == 0) {
        put(global, f, f + 1);
        put(local, 0, 1);
    } else if (d != N.m_count - 1 && N.m_array[d + 1] > N.m_array[d - 1]) {
        put(global, f, f + 1);
        put(local, d, d + 1);
    } else {
        put(global, f - 1, f);
        put(local, d - 1, d);
    }
}

// The crossing of the lines a0-a1 and b0-b1 in the plane of the view axis (0: z and y, 1: x and
// z, 2: x and y), carried along a in all three coordinates. False (out unchanged) for lines
// parallel in that plane.
template <class V = void>
bool intersectStraightLinesAxis(Vec3<double>& out, const Vec3<double>& a0, const Vec3<double>& a1,
                                const Vec3<double>& b0, const Vec3<double>& b1, int axis)
{
    const int x = xpaxis[axis], y = ypaxis[axis];
    const Vec3<double> d = a1 - a0, e = b1 - b0;
    const double det = d[x] * e[y] - d[y] * e[x];
    if (std::fabs(det) <= 1e-10) return false;
    const double s = ((b0[x] - a0[x]) * e[y] - (b0[y] - a0[y]) * e[x]) / det;
    out = a0 + d * s;
    return true;
}

// Turn from a to b in the plane of the view axis: 1 anticlockwise, 0 clockwise, -1 none.
template <class T>
e_Orient CheckACWpAxis(const Vec3<T>& a, const Vec3<T>& b, int axis)
{
    const int x = xpaxis[axis], y = ypaxis[axis];
    const T c = a[x] * b[y] - a[y] * b[x];
    if (c > T(0)) return ORIENT_ACW;
    if (c < T(0)) return ORIENT_CW;
    return ORIENT_NONE;
}

// More arc segments than this make no points.
constexpr int kMaxArcSegments = 100000;

// Points of the arc of radius about the origin in the XY plane from the +X axis through angle:
// minSegments segments per quarter turn (rounded down), never fewer than minSegments (at least 1)
// in all. Empty when that needs more than kMaxArcSegments segments or the angle is not finite.
template <class T>
VectorArray<Vec3<T>, T> ArcAnglePnt(T angle, T radius, int minSegments)
{
    VectorArray<Vec3<T>, T> out;
    const int minSeg = minSegments < 1 ? 1 : minSegments;
    const double quarters = std::fabs(double(minSeg) * double(angle) / (3.14159265358979323846 / 2.0));
    if (!std::isfinite(quarters) || quarters > double(kMaxArcSegments)) return out;
    int k = int(quarters);
    if (k < minSeg) k = minSeg;
    if (k > kMaxArcSegments) return out;
    for (int i = 0; i <= k; ++i) {
        const T a = angle * T(i) / T(k);
        out.Add(Vec3<T>(radius * std::cos(a), radius * std::sin(a), T(0)), k + 1);
    }
    return out;
}

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_SEGMENT_GEOMETRY_EXTERN(T)                                                                              \
    extern template void FindRepositionP12bestIndexes(DynamicArray<int>&, DynamicArray<int>&, const DynamicArray<T>&, \
                                                      int, int);                                                      \
    extern template e_Orient CheckACWpAxis(const Vec3<T>&, const Vec3<T>&, int);
KALDO_SEGMENT_GEOMETRY_EXTERN(float)
KALDO_SEGMENT_GEOMETRY_EXTERN(double)
#undef KALDO_SEGMENT_GEOMETRY_EXTERN
extern template bool intersectStraightLinesAxis<void>(Vec3<double>&, const Vec3<double>&, const Vec3<double>&,
                                                      const Vec3<double>&, const Vec3<double>&, int);
