#include "core/foundation/RandClass.h"

#include <gtest/gtest.h>

namespace {
// Runs f with the generator's state as at load, then puts the state back.
template <class F>
void FromLoadState(F f)
{
    const uint64_t saved = Rand::m_lcr_value;
    Rand::m_lcr_value = 0;
    f();
    Rand::m_lcr_value = saved;
}
}  // namespace

TEST(Rand, SequenceAfterLoad)
{
    FromLoadState([] {
        EXPECT_EQ(Rand::ValT<unsigned int>(), 335903614u);
        EXPECT_EQ(Rand::ValT<unsigned int>(), 436792849u);
        EXPECT_EQ(Rand::ValT<unsigned int>(), 2599843874u);
    });
    FromLoadState([] {
        const double first = Rand::ValT<double>();
        EXPECT_EQ(first, 335903614.0 / 4294967295.0);
        EXPECT_NEAR(first, 0.0782087, 1e-7);
        EXPECT_EQ(Rand::ValT<float>(), float(436792849u) * 0x1p-32f);  // types share one sequence
        EXPECT_EQ(Rand::ValT<int>(), -1695123422);
    });
}

TEST(Rand, FloatAndDoubleRanges)
{
    // Upper 32 bits of 2^32 - 1 make the float round to exactly 1.0 and the double reach 1.0.
    uint64_t state = 0;
    EXPECT_EQ(Rand::Step(state), 335903614u);
    EXPECT_EQ(float(4294967295u) * 0x1p-32f, 1.0f);
    EXPECT_EQ(double(4294967295u) / 4294967295.0, 1.0);
    FromLoadState([] {
        for (int i = 0; i < 10000; ++i) {
            const float f = Rand::ValT<float>();
            const double d = Rand::ValT<double>();
            ASSERT_GE(f, 0.0f);
            ASSERT_LE(f, 1.0f);
            ASSERT_GE(d, 0.0);
            ASSERT_LE(d, 1.0);
        }
    });
}
