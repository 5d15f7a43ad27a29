// Seeded families of floor outlines for the roof's comparison with CGAL and its benchmark, each
// anticlockwise seen from +z (a floor facing up): convex polygons, regular n-gons, jittered stars,
// the letters, combs, notched rectangles and orthogonal skylines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/VEC.h"

namespace roof_test {

using Outline = std::vector<Vec2<double>>;

// Uniform in [0, 1) from the generator's bits, the same on every platform.
inline double Unit(std::mt19937_64& rng) { return double(rng() >> 11) * 0x1.0p-53; }

// Points on the unit circle at sorted random angles, none closer than a hundredth of a turn.
inline Outline ConvexPolygon(int n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<double> a;
    const double gap = VEC_2PI / (100.0 * n);
    while (int(a.size()) < n) {
        const double t = VEC_2PI * Unit(rng);
        bool near = false;
        for (double b : a) near = near || std::fabs(std::remainder(t - b, VEC_2PI)) < gap;
        if (!near) a.push_back(t);
    }
    std::sort(a.begin(), a.end());
    Outline o;
    for (double t : a) o.push_back(Vec2<double>(std::cos(t), std::sin(t)));
    return o;
}

inline Outline RegularPolygon(int n, double phase = 0.1)
{
    Outline o;
    for (int k = 0; k < n; ++k) {
        const double t = phase + VEC_2PI * k / n;
        o.push_back(Vec2<double>(std::cos(t), std::sin(t)));
    }
    return o;
}

// A regular n-gon whose radii are jittered by the given fraction.
inline Outline JitteredStar(int n, double jitter, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    Outline o;
    for (int k = 0; k < n; ++k) {
        const double t = VEC_2PI * k / n;
        const double r = 1 + jitter * (2 * Unit(rng) - 1);
        o.push_back(Vec2<double>(r * std::cos(t), r * std::sin(t)));
    }
    return o;
}

// Letters of unit strokes.
inline std::vector<std::pair<std::string, Outline>> Letters()
{
    using V = Vec2<double>;
    return {
        {"L", {V(0, 0), V(2, 0), V(2, 1), V(1, 1), V(1, 3), V(0, 3)}},
        {"U", {V(0, 0), V(3, 0), V(3, 3), V(2, 3), V(2, 1), V(1, 1), V(1, 3), V(0, 3)}},
        {"H",
         {V(0, 0), V(1, 0), V(1, 1), V(2, 1), V(2, 0), V(3, 0), V(3, 3), V(2, 3), V(2, 2), V(1, 2), V(1, 3), V(0, 3)}},
        {"T", {V(1, 0), V(2, 0), V(2, 2), V(3, 2), V(3, 3), V(0, 3), V(0, 2), V(1, 2)}},
        {"plus",
         {V(1, 0), V(2, 0), V(2, 1), V(3, 1), V(3, 2), V(2, 2), V(2, 3), V(1, 3), V(1, 2), V(0, 2), V(0, 1), V(1, 1)}},
        {"Z", {V(0, 0), V(3, 0), V(3, 1), V(1.2, 1), V(3, 2.4), V(3, 3.4), V(0, 3.4), V(0, 2.4), V(1.8, 2.4), V(0, 1)}},
        {"arrow", {V(0, 1), V(2, 1), V(2, 0), V(4, 1.5), V(2, 3), V(2, 2), V(0, 2)}},
    };
}

// A bar with teeth of width w and gaps g along its top.
inline Outline Comb(int teeth, double w, double g, double depth)
{
    using V = Vec2<double>;
    const double len = teeth * w + (teeth - 1) * g;
    Outline o = {V(0, 0), V(len, 0)};
    for (int k = teeth - 1; k >= 0; --k) {
        const double x0 = k * (w + g), x1 = x0 + w;
        o.push_back(V(x1, 1 + depth));
        o.push_back(V(x0, 1 + depth));
        if (k > 0) {
            o.push_back(V(x0, 1));
            o.push_back(V(x0 - g, 1));
        }
    }
    return o;
}

// A w × h rectangle with a rectangular notch in its top side, at x (width nw, depth nd).
inline Outline Notched(double w, double h, double x, double nw, double nd)
{
    using V = Vec2<double>;
    return {V(0, 0), V(w, 0), V(w, h), V(x + nw, h), V(x + nw, h - nd), V(x, h - nd), V(x, h), V(0, h)};
}

// Unit columns of integer heights 1 to 5 standing on y = 0.
inline Outline Skyline(int columns, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<int> hs;
    for (int k = 0; k < columns; ++k) hs.push_back(1 + int(5 * Unit(rng)));
    Outline o = {Vec2<double>(0, 0), Vec2<double>(columns, 0)};
    for (int k = columns - 1; k >= 0; --k) {
        const double h = hs[size_t(k)];
        if (k == columns - 1 || hs[size_t(k + 1)] != hs[size_t(k)]) o.push_back(Vec2<double>(k + 1, h));
        if (k == 0 || hs[size_t(k - 1)] != hs[size_t(k)]) o.push_back(Vec2<double>(k, h));
    }
    return o;
}

}  // namespace roof_test
