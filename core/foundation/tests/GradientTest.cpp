#include <gtest/gtest.h>

#include "core/foundation/ColorVec.h"
#include "core/foundation/Gradient.h"

namespace {
using C = ColorVec<float>;
using G = Grad<float, C>;
const C kA(0, 0, 0, 1);
const C kB(1, 0.5f, 0.25f, 0);
const C kMean(0.5f, 0.25f, 0.125f, 0.5f);
}  // namespace

TEST(GradientTest, LinearAndConstantKeys)
{
    G g;
    g.Add(0, kA, INTERPOLATION_LINEAR, 0);
    g.Add(10, kB, INTERPOLATION_CONSTANT, 0);
    EXPECT_EQ(g.Calculate(5), kMean);
    EXPECT_EQ(g.Calculate(-1), kA);
    EXPECT_EQ(g.Calculate(10), kB);
    EXPECT_EQ(g.Calculate(99), kB);

    G h;  // keys added out of order end up sorted by position
    h.Add(10, kB, INTERPOLATION_CONSTANT, 7);
    h.Add(0, kA, INTERPOLATION_CONSTANT, 7);
    h.Add(5, kA, INTERPOLATION_LINEAR, 7);
    ASSERT_EQ(h.keys.Count(), 3);
    EXPECT_EQ(h.keys[0].position, 0);
    EXPECT_EQ(h.keys[1].position, 5);
    EXPECT_EQ(h.Calculate(2), kA);
    EXPECT_EQ(h.Calculate(7.5f), kMean);
}

TEST(GradientTest, EqualPositionGoesAfterAndWins)
{
    G g;
    g.Add(0, kA, INTERPOLATION_CONSTANT);
    g.Add(5, kA, INTERPOLATION_CONSTANT);
    g.Add(10, kB, INTERPOLATION_CONSTANT);
    g.Add(5, kB, INTERPOLATION_LINEAR);
    ASSERT_EQ(g.keys.Count(), 4);
    EXPECT_EQ(g.keys[2].value, kB);
    EXPECT_EQ(g.Calculate(5), kB);
    // An interpolation type other than 1 holds the value.
    G h;
    h.Add(0, kA, static_cast<e_InterpolationType>(7));
    h.Add(10, kB, INTERPOLATION_CONSTANT);
    EXPECT_EQ(h.Calculate(5), kA);
}

TEST(GradientTest, NoKeysGivesTheDefaultValue)
{
    G g;
    EXPECT_EQ(g.Calculate(1), C(0, 0, 0, 0));
}
