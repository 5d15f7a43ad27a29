/*
 * Drives RoundToStep through a table of values and steps and checks three results per row: the
 * returned flag, the value rewritten in place and the multiple count. The comparisons are exact,
 * so a row passes only if the rounded value has the very bits of the literal, as with -0.08 by
 * 0.05 giving -2 and -0.1.
 */
#include <gtest/gtest.h>

#include "core/foundation/StepRound.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct StepCase {
    double value, step, expect;
    int32_t count;
    bool snapped;
};

// Nearest multiple, halves away from zero; every guarded case keeps the value and counts 0.
const StepCase kCases[] = {
    {0.025, 0.05, 0.05, 1, true},
    {-0.025, 0.05, -0.05, -1, true},
    {0.07, 0.05, 0.05, 1, true},
    {-0.08, 0.05, -0.1, -2, true},
    {0.0, 0.05, 0.0, 0, true},
    {2.3, 1.0, 2.0, 2, true},
    {2.5, 1.0, 3.0, 3, true},
    {-2.5, 1.0, -3.0, -3, true},
    {1.125, 0.25, 1.25, 5, true},
    {1.3, 0.5, 1.5, 3, true},
    {1.2, 0.5, 1.0, 2, true},
    {2147483647.0, 1.0, 2147483647.0, 2147483647, true},
    {-2147483648.0, 1.0, -2147483648.0, -2147483647 - 1, true},
    // Steps that leave the value.
    {0.3, 0.0, 0.3, 0, false},
    {0.3, -1.0, 0.3, 0, false},
    {0.3, 1e-10, 0.3, 0, false},
    {0.3, kNaN, 0.3, 0, false},
    {0.3, kInf, 0.3, 0, false},
    // Quotients past 32 bits, and values that are not finite.
    {2147483648.0, 1.0, 2147483648.0, 0, false},
    {1e9, 0.1, 1e9, 0, false},
    {-kInf, 0.05, -kInf, 0, false},
};
}  // namespace

TEST(StepRoundTest, NearestMultipleAndGuards)
{
    for (const StepCase& c : kCases) {
        double v = c.value;
        // Starts at a number no row expects, so a guarded case must really write its 0.
        int32_t k = 77;
        EXPECT_EQ(RoundToStep(v, c.step, &k), c.snapped) << c.value << " step " << c.step;
        EXPECT_EQ(v, c.expect) << c.value << " step " << c.step;
        EXPECT_EQ(k, c.count) << c.value << " step " << c.step;
    }
    // NaN equals nothing, itself included, so it can't be a table row; this call also omits the
    // count.
    double v = kNaN;
    EXPECT_FALSE(RoundToStep(v, 0.05));
    EXPECT_TRUE(std::isnan(v));
}
