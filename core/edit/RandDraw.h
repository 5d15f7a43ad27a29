// The random draws of the random UV utility and the clone code: one source for the process, a
// function giving a draw r in [0, max] and its range's maximum max > 0. By default the C
// library's rand with RAND_MAX (never seeded here: the sequence goes on from where the process
// left it); a host or a test puts its own in. Kept apart from the foundation's Rand (the jitter's
// own reproducible generator).
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/mesh/QuadPolygon.h"

#include <cmath>

struct RandDraw {
    long long r = 0;
    long long max = 1;
    // r / max in [0, 1].
    double Unit() const { return double(r) / double(max); }
    // r / (max + 1) in [0, 1).
    double UnitOpen() const { return double(r) / (double(max) + 1); }
};

using RandDrawSource = RandDraw (*)();

// Installs the source (null: the C library's again); gives the previous one.
RandDrawSource SetRandDrawSource(RandDrawSource source);
// One draw from the installed source; a draw outside [0, max] or a max below 1 is clamped into range.
RandDraw DrawRand();

// ---- random points over the draw source (the spray and the surface clones) ----

template <class T>
struct BRand {
    // A point of the disc of radius R in the plane z = 0, uniform over its area: the angle from
    // the first draw (0 down towards -2 pi), the radius sqrt(R^2 u) from the second.
    static void RandCirclePnt(Vec3<T>& p, T R)
    {
        const double u1 = DrawRand().UnitOpen();
        const double u2 = DrawRand().UnitOpen();
        const double theta = -2.0 * kPi * u1;
        const double rho = std::sqrt(double(R) * double(R) * u2);
        p = Vec3<T>(T(rho * std::cos(theta)), T(rho * std::sin(theta)), T(0));
    }
    // An index into the cumulative areas cum, weighted by area: the first entry above the draw
    // times the total (the last for a draw at the total). -1 without entries or with one of area
    // 0; a single entry of positive area is always taken.
    static int RandTriIndex(DynamicArray<T>& cum)
    {
        const int n = cum.m_count;
        if (n <= 0) return -1;
        const double v = DrawRand().Unit() * double(cum.m_array[n - 1]);
        if (n == 1) return cum.m_array[0] > T(0) ? 0 : -1;
        return findBinTreeFloatHigh(cum.m_array, n, T(v));
    }
    // A uniform point of the triangle tri of points: pairs of draws (a, b) with a + b above 1 are
    // drawn again, never mirrored.
    static void RandTrianglePnt(Vec3<T>& p, const Vec3<T>* points, Vec3<int>& tri)
    {
        double a = 0, b = 0;
        do {
            a = DrawRand().Unit();
            b = DrawRand().Unit();
        } while (a + b > 1.0);
        p = points[tri.x] * T(a) + points[tri.y] * T(b) + points[tri.z] * T(1.0 - a - b);
    }

    static constexpr double kPi = 3.14159265358979323846;
};

// Half the length of (P0 - P1) x (P2 - P1) over the triangle's three points.
template <class T>
T AreaTriangle(const Vec3<T>* points, Vec3<int>& tri)
{
    const Vec3<T>& p0 = points[tri.x];
    const Vec3<T>& p1 = points[tri.y];
    const Vec3<T>& p2 = points[tri.z];
    return (p0 - p1).Cross(p2 - p1).Length() * T(0.5);
}
