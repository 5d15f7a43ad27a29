#include <gtest/gtest.h>

#include "core/foundation/Mat3.h"

TEST(Mat3Test, DotMatrixMultipliesFromTheLeft)
{
    Mat3<double> a, r, out;
    for (int i = 0; i < 9; ++i) {
        a.m[i] = i + 1;                                 // rows (1 2 3) (4 5 6) (7 8 9)
        r.m[i] = (i == 1 || i == 3 || i == 8) ? 1 : 0;  // swaps rows 0 and 1
    }
    a.DotMatrix(out, r);  // out = r * a
    const double expect[9] = {4, 5, 6, 1, 2, 3, 7, 8, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out.m[i], expect[i]) << i;
    // The output may be the matrix itself.
    a.DotMatrix(a, r);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a.m[i], expect[i]) << i;
}
