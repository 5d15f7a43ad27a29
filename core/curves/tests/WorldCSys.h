#pragma once
// The world coordinate system, for the curves tests, comparison tests and benchmarks (no gtest).

#include "core/foundation/CSys.h"

template <class T = double>
CSys<T> WorldCSys()
{
    CSys<T> cs;
    cs.I = Vec3<T>(1, 0, 0);
    cs.J = Vec3<T>(0, 1, 0);
    cs.K = Vec3<T>(0, 0, 1);
    cs.origin = Vec3<T>(0, 0, 0);
    return cs;
}
