/*
 * Checks the unit normal of a corner given by three points and the crossing of a line with a
 * plane, in double and float, including the degenerate inputs that must leave the output alone.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/foundation/PlaneGeometry.h"

namespace {
using V3 = Vec3<double>;
}

TEST(PlaneGeometryTest, CornerNormalAndItsAngleLimits)
{
    V3 n(9, 9, 9);
    EXPECT_TRUE(CalculatePolNormTempl(V3(0, 0, 0), V3(2, 0, 0), V3(0, 3, 0), n));
    EXPECT_EQ(n, V3(0, 0, 1));
    // Collinear on either side and a coincident point fail without writing n.
    const V3 bad[] = {V3(4, 0.001 * 0.999 * 4, 0), V3(-4, 0.0005, 0), V3(0, 0, 0)};
    for (const V3& b : bad) {
        n = V3(9, 9, 9);
        EXPECT_FALSE(CalculatePolNormTempl(V3(0, 0, 0), V3(1, 0, 0), b, n));
        EXPECT_EQ(n, V3(9, 9, 9));
    }
    Vec3<float> nf;
    EXPECT_TRUE(CalculatePolNormTempl(Vec3<float>(0, 0, 0), Vec3<float>(0, 1, 0), Vec3<float>(1, 0, 0), nf));
    // Swapping the two arms flips the normal.
    EXPECT_EQ(nf, Vec3<float>(0, 0, -1));
}

TEST(PlaneGeometryTest, LinePlaneCrossing)
{
    V3 out(9, 9, 9);
    // From z = 5, two steps of -2 reach the plane z = 1.
    EXPECT_DOUBLE_EQ(intersectLinePlaneNorm(out, V3(1, 1, 5), V3(0, 0, -2), V3(0, 0, 1), V3(0, 0, 1)), 2.0);
    EXPECT_EQ(out, V3(1, 1, 1));
    out = V3(9, 9, 9);
    // A parallel line returns the lowest value of the type.
    EXPECT_EQ(intersectLinePlaneNorm(out, V3(1, 1, 5), V3(1, 0, 0), V3(0, 0, 1), V3(0, 0, 1)), -1.7976931348623157e308);
    EXPECT_EQ(out, V3(9, 9, 9));
    Vec3<float> of;
    EXPECT_EQ(intersectLinePlaneNorm(of, Vec3<float>(0, 0, 0), Vec3<float>(1, 0, 0), Vec3<float>(0, 0, 1),
                                     Vec3<float>(0, 0, 1)),
              std::numeric_limits<float>::lowest());
}
