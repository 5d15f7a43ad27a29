// Shared checks of the curve-set tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/CursCheck.h"

namespace curs_test {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;

inline Pos P(std::initializer_list<V3> v)
{
    Pos out;
    for (const V3& p : v) out.Add(p, 8);
    return out;
}

inline void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The pool invariant (CheckCurs: indices valid, pool positions equal to the control points,
// joints shared by index, no null curve), failing with the broken place.
inline void ExpectPoolInvariant(const Curs& s)
{
    DynamicString<char> why;
    EXPECT_TRUE(CheckCurs(s, &why)) << why.Text();
}

// FNV-1a over curve sets' segments (degrees, control points and weights, knot ends, points along
// each), index lists and numbers: output hashes that a speed-up must leave as they are.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n)
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Int(long v) { Bytes(&v, sizeof v); }
    void Real(double v) { Bytes(&v, sizeof v); }
    void Point(const V3& p)
    {
        Real(p.x);
        Real(p.y);
        Real(p.z);
    }
    void Curves(const Curs& c)
    {
        Int(c.curs.Count());
        for (int i = 0; i < c.curs.Count(); ++i) {
            const Cur* cur = c.curs[i];
            Int(cur != nullptr);
            if (cur == nullptr) continue;
            Int(cur->segs.Count());
            Int(cur->IsClosed());
            for (int k = 0; k < cur->segs.Count(); ++k) {
                const BaseSegment<double>& s = *cur->segs[k];
                Int(s.Degree());
                Int(s.Count());
                for (int j = 0; j < s.Count(); ++j) {
                    V3 p;
                    s.CalcCP(p, j);
                    Point(p);
                    Real(s.Weight(j));
                }
                Real(s.StartT());
                Real(s.EndT());
                for (double f : {0.0, 0.3, 0.5, 0.7, 1.0}) {
                    V3 p;
                    s.CalcPnt(p, s.StartT() + f * (s.EndT() - s.StartT()));
                    Point(p);
                }
            }
        }
    }
    void List(const DynamicArray<int>& l)
    {
        Int(l.m_count);
        for (int k = 0; k < l.m_count; ++k) Int(l.m_array[k]);
    }
};

// Uniform in [lo, hi) from the generator's bits alone (the same on every library).
inline double Uniform(std::mt19937_64& g, double lo, double hi) { return lo + (hi - lo) * double(g() >> 11) * 0x1p-53; }

// Prints each case's hash and answers their combination.
inline std::uint64_t Report(const std::vector<std::pair<std::string, std::uint64_t>>& cases)
{
    Hash total;
    for (const auto& [name, h] : cases) {
        std::printf("%-28s %016llx\n", name.c_str(), static_cast<unsigned long long>(h));
        total.Int(long(h));
    }
    std::printf("%-28s %016llx\n", "total", static_cast<unsigned long long>(total.h));
    return total.h;
}

// The totals were recorded with g++'s floating-point results; clang's differ in the last bits.
inline void ExpectTotal(unsigned long long total, unsigned long long want)
{
#if defined(__clang__)
    GTEST_SKIP() << "the totals were recorded with g++'s floating-point results";
#endif
    EXPECT_EQ(total, want);
}

}  // namespace curs_test
