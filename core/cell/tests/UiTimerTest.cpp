/*
 * Runs a timer on a fake tick source, so its steps are known exactly, then puts the earlier source
 * back and reads real ticks.
 */
#include "core/cell/gates/UiTimer.h"

#include <gtest/gtest.h>

static double s_now = 0.0;
static double FakeTicks() { return s_now; }

TEST(UiTimer, HoldsTheClockOfItsMakingAndStepsOnTheMonotonicClock)
{
    s_now = 100.0;
    SysIO::TicksSource old = SysIO::SetTicksSource(&FakeTicks);
    UiTimer timer;
    EXPECT_EQ(timer.m_last_ticks, 100.0);
    EXPECT_EQ(timer.m_step, 0.0f);
    EXPECT_EQ(timer.Count(), 0);
    s_now = 100.25;
    // 100.25 - 100.0 is exact in binary, so no tolerance is needed.
    EXPECT_EQ(timer.Advance(SysIO::Ticks()), 0.25f);
    EXPECT_EQ(timer.m_last_ticks, 100.25);
    SysIO::SetTicksSource(old);

    UiTimer at(12345.0);
    EXPECT_EQ(at.m_last_ticks, 12345.0);
    EXPECT_EQ(at.m_step, 0.0f);
    // The default source is the monotonic clock again.
    const double a = SysIO::Ticks();
    EXPECT_GE(SysIO::Ticks(), a);
    EXPECT_GT(a, 0.0);
}
