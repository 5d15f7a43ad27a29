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

// The last running area of every block of kStep entries of an ascending array, built once by a
// caller that draws many times over the same array: a search over this small table picks the
// block, a count inside the block the entry. Valid while the array keeps the entries it was built
// from (IsValid checks it); RandTriIndex falls back to the plain search otherwise.
template <class T>
struct RandTriTable {
    static constexpr int kStep = 64;
    DynamicArray<T> last;  // last[k] = cum[min(kStep k + kStep - 1, count - 1)]
    int count = 0;         // the entries of the array it was built from

    void Build(const DynamicArray<T>& cum)
    {
        last.m_count = 0;
        count = cum.m_count > 0 ? cum.m_count : 0;
        const int blocks = (count + kStep - 1) / kStep;
        for (int k = 0; k < blocks; ++k) {
            const int i = k * kStep + kStep - 1;
            last.Add(cum.m_array[i < count ? i : count - 1], blocks);
        }
    }
    bool IsValid(const DynamicArray<T>& cum) const
    {
        if (count != cum.m_count || last.m_count != (count + kStep - 1) / kStep) return false;
        for (int k = 0; k < last.m_count; ++k) {
            const int i = k * kStep + kStep - 1;
            if (!(last.m_array[k] == cum.m_array[i < count ? i : count - 1])) return false;
        }
        return true;
    }
    // findBinTreeFloatHigh(a, n, x) for the ascending a it was built from (n = count > 1).
    int FindHigh(const T* a, int n, const T& x) const
    {
        const int b = findBinTreeFloatHigh(last.m_array, last.m_count, x);
        if (b < 0 || !(last.m_array[b] > x)) return n - 1;
        // Ascending: the first entry above x is the block's start plus its entries not above x.
        const int first = b * kStep;
        const int end = first + kStep < n ? first + kStep : n;
        int i = first;
        for (int j = first; j < end; ++j) i += a[j] > x ? 0 : 1;
        return i;
    }
};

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
    // The same index through a table built from cum (the plain search when it was not).
    static int RandTriIndex(DynamicArray<T>& cum, const RandTriTable<T>& table)
    {
        const int n = cum.m_count;
        if (n <= 0) return -1;
        const double v = DrawRand().Unit() * double(cum.m_array[n - 1]);
        if (n == 1) return cum.m_array[0] > T(0) ? 0 : -1;
        if (table.count != n) return findBinTreeFloatHigh(cum.m_array, n, T(v));
        return table.FindHigh(cum.m_array, n, T(v));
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
