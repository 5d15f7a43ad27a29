#pragma once
// The zeros of the triangulation's tests, scaled by a polygon's box, and the point-in-triangle test
// within a band: what the ear clipping and the convex split share.

#include <algorithm>
#include <cmath>

#include "core/foundation/VEC.h"

namespace triangulation {
// Internal linkage: a file that includes it keeps its own copy, inlined as its own helpers.
namespace {

// The zero of the ear clipping and the point-in-triangle band, as a share of the polygon's size.
constexpr double kTriZero = 1e-10;

// The zero tests of one polygon, scaled by its box diagonal D: a distance is zero up to kTriZero·D,
// an area up to kTriZero·D². At a diagonal of 1 they are the absolute 1e-10 they replace; a polygon
// of 2^-20 keeps its corners, one of 2^20 takes no rounding for a turn.
struct TriZero {
    double len = 0.0, area = 0.0;
};

// The box of count points: false when one of them is not finite or the box's squared diagonal is not.
template <class T>
bool PointsBox(const Vec2<T>* q, int count, Vec2<T>& lo, Vec2<T>& hi)
{
    lo = hi = q[0];
    double sum = 0.0;  // not finite when a coordinate is not
    for (int k = 0; k < count; ++k) {
        lo.x = std::min(lo.x, q[k].x), lo.y = std::min(lo.y, q[k].y);
        hi.x = std::max(hi.x, q[k].x), hi.y = std::max(hi.y, q[k].y);
        sum += double(q[k].x) + double(q[k].y);
    }
    const double w = double(hi.x) - double(lo.x), h = double(hi.y) - double(lo.y), d2 = w * w + h * h;
    return sum - sum == 0.0 && d2 - d2 == 0.0;
}

inline TriZero ZeroOfBox(double w, double h)
{
    const double d2 = w * w + h * h;
    return TriZero{kTriZero * std::sqrt(d2), kTriZero * d2};
}

template <class T>
TriZero ZeroOfTriangle(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c)
{
    const double w = double(std::max({a.x, b.x, c.x})) - double(std::min({a.x, b.x, c.x}));
    const double h = double(std::max({a.y, b.y, c.y})) - double(std::min({a.y, b.y, c.y}));
    return ZeroOfBox(w, h);
}

// Distance from p to the segment a-b, formed from differences to a: a projected point in absolute
// coordinates would carry the rounding of the coordinates' magnitude.
template <class T>
double EdgeDistance(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b)
{
    const double ex = double(b.x) - double(a.x), ey = double(b.y) - double(a.y);
    const double dx = double(p.x) - double(a.x), dy = double(p.y) - double(a.y);
    const double ee = ex * ex + ey * ey;
    double t = ee > 0.0 ? (dx * ex + dy * ey) / ee : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double rx = dx - t * ex, ry = dy - t * ey;
    return std::sqrt(rx * rx + ry * ry);
}

// Inside within the band of len about the boundary.
template <class T>
bool InsideTriangle(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw, double len)
{
    const Vec2<T>* v[4] = {&a, &b, &c, &a};
    for (int k = 0; k < 3; ++k) {
        const Vec2<T>& s = *v[k];
        const Vec2<T>& e = *v[k + 1];
        const T cr = (e - s).Cross(p - s);
        const bool outside = acw ? cr < T(0) : cr > T(0);
        if (outside && !(EdgeDistance(p, s, e) <= len)) return false;
    }
    return true;
}

}  // namespace
}  // namespace triangulation
