/*
 * Checks the unit bisector direction of a three-point corner and the factor returned with it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/foundation/CornerBisector.h"

TEST(CornerBisectorTest, CornerBisectorAndMitreFactor)
{
    Vec3<double> d;
    // The path turns by 90 degrees, so the factor is 1 / cos(45 degrees) = sqrt(2).
    double f = normalizeVector3PntFwd(d, Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(1, 1, 0));
    EXPECT_NEAR(f, std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(d.x, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(d.y, std::sqrt(0.5), 1e-15);
    // Straight on: factor 1, direction of the line.
    f = normalizeVector3PntFwd(d, Vec3<double>(0, 0, 0), Vec3<double>(1, 0, 0), Vec3<double>(3, 0, 0));
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(d, Vec3<double>(1, 0, 0));
}
