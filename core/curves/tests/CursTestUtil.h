// Shared checks of the curve-set tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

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

}  // namespace curs_test
