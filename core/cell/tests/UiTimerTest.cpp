#include "core/cell/gates/UiTimer.h"

#include <gtest/gtest.h>

TEST(UiTimer, HoldsTheClockOfItsMakingAndNoStep)
{
    const std::clock_t before = std::clock();
    UiTimer timer;
    const std::clock_t after = std::clock();
    EXPECT_GE(timer.m_last_clock, before);
    EXPECT_LE(timer.m_last_clock, after);
    EXPECT_EQ(timer.m_step, 0.0f);
    EXPECT_EQ(timer.Count(), 0);

    UiTimer at(12345);
    EXPECT_EQ(at.m_last_clock, std::clock_t(12345));
    EXPECT_EQ(at.m_step, 0.0f);
}
