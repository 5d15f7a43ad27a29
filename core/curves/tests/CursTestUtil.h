// Shared checks of the curve-set tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/curves/Curs.h"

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

// Indices valid, pool positions equal to the control points, joints shared by index.
inline void ExpectPoolInvariant(const Curs& s)
{
    for (int i = 0; i < s.curs.Count(); ++i) {
        const Cur* c = s.curs[i];
        ASSERT_NE(c, nullptr);
        for (int j = 0; j < c->segs.Count(); ++j) {
            const BaseSegment<double>& g = *c->segs[j];
            for (int k = 0; k < g.Count(); ++k) {
                ASSERT_GE(g[k], 0) << "curve " << i << " segment " << j;
                ASSERT_LT(g[k], s.pnts.Count());
                V3 cp;
                g.CalcCP(cp, k);
                ExpectNear(s.pnts.pos.m_array[g[k]], cp, 1e-9);
            }
            if (j > 0) {
                const BaseSegment<double>& prev = *c->segs[j - 1];
                EXPECT_EQ(prev[prev.Count() - 1], g[0]) << "curve " << i << " joint " << j;
            }
        }
    }
}

}  // namespace curs_test
