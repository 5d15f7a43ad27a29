// N-gon quality scores of the convex split: closeness to a regular n-gon and to right angles.

#include "core/mesh/NGonRatio.h"

#include <cmath>
#include <limits>

namespace {

// Any i is accepted because both neighbours wrap. With n = 4, i = 0, first = 6 and an 8-entry
// chain, at(-1) becomes k = 3 and reads chain entry (6 + 3) % 8 = 1. Both n and the chain count
// are divisors here, so callers must rule out 0 first.
double CornerAngle(const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain, const Interval1D& ngon,
                   int i)
{
    const int c = chain.m_count, n = ngon.length;
    auto at = [&](int k) { return pts.m_array[chain.m_array[(ngon.first + (k % n + n) % n) % c]]; };
    const Vec2<double> cur = at(i);
    return (at(i - 1) - cur).Angle(at(i + 1) - cur);
}

}  // namespace

double NGonRatioUniform(const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain,
                        const Interval1D& ngon)
{
    const int n = ngon.length;
    if (n <= 0 || chain.m_count <= 0) return std::numeric_limits<double>::max();
    // Interior angle of the regular n-gon: pi/3 for n = 3, pi/2 for n = 4.
    const double target = VEC_PI - VEC_2PI / n;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += std::fabs(CornerAngle(pts, chain, ngon, i) - target);
    if (sum == 0.0) return std::numeric_limits<double>::max();
    return n / sum;
}

double NGonRatioQUADTRI_90DEG(const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain,
                              const Interval1D& ngon)
{
    const int n = ngon.length;
    if ((n != 3 && n != 4) || chain.m_count <= 0) return 0.0;
    double dev;
    // A triangle can hold just one right angle, so its best corner decides. An equilateral one
    // deviates by pi/6 at each corner and scores 6/pi, about 1.91.
    if (n == 3) {
        dev = std::fabs(CornerAngle(pts, chain, ngon, 0) - VEC_PI / 2);
        for (int i = 1; i < 3; ++i) {
            const double d = std::fabs(CornerAngle(pts, chain, ngon, i) - VEC_PI / 2);
            if (d < dev) dev = d;
        }
    } else {
        dev = 0.0;
        for (int i = 0; i < 4; ++i) dev += std::fabs(CornerAngle(pts, chain, ngon, i) - VEC_PI / 2);
        dev /= 4.0;
    }
    if (dev == 0.0) return std::numeric_limits<double>::max();
    return 1.0 / dev;
}
