// What the transform utilities' tests share beside the mesh fixtures: the world system and the
// vector check with its label.
#pragma once

#include "core/foundation/CSys.h"

#include <gtest/gtest.h>

inline CSys<double> World() { return CSys<double>::World(); }

// got within 1e-12 of want on each axis; what names the vector in a failure.
inline void ExpectNear(const Vec3<double>& got, const Vec3<double>& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}
