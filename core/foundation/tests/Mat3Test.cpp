#include <gtest/gtest.h>

#include "core/foundation/Mat3.h"

// The nine stored values read two ways: by the accessor, element (r, c) at 3c + r, DotMatrix is
// out = this * b; read row by row (as CSys builds its rotations) the same numbers are out = b * this.
TEST(Mat3Test, DotMatrixInBothReadings)
{
    Mat3<double> a, b, out;
    const double bv[9] = {0, 1, 0, 0, 0, 2, 3, 0, 0};
    for (int i = 0; i < 9; ++i) {
        a.m[i] = i + 1;
        b.m[i] = bv[i];
    }
    EXPECT_EQ(a(0, 1), 4);  // column 1 holds 4, 5, 6
    EXPECT_EQ(a(2, 0), 3);
    a(1, 2) = 80;
    EXPECT_EQ(a.m[7], 80);
    a(1, 2) = 8;

    a.DotMatrix(out, b);
    const double expect[9] = {4, 5, 6, 14, 16, 18, 3, 6, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(out.m[i], expect[i]) << i;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double byAccessor = 0, byRows = 0;
            for (int k = 0; k < 3; ++k) {
                byAccessor += a(r, k) * b(k, c);
                byRows += b.m[3 * c + k] * a.m[3 * k + r];  // row c of b times column r of a, rows stored
            }
            EXPECT_EQ(out(r, c), byAccessor) << r << c;
            EXPECT_EQ(out.m[3 * c + r], byRows) << r << c;
        }
    // The output may be either operand.
    Mat3<double> a2 = a, b2 = b;
    a2.DotMatrix(a2, b);
    b.DotMatrix(b2, b2);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(a2.m[i], expect[i]) << i;
        EXPECT_EQ(b2.m[i], i == 2 ? 2 : (i == 3 ? 6 : (i == 7 ? 3 : 0))) << i;
    }
}
