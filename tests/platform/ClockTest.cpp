/*
 * Checks that the platform's clocks do not run backwards, that calendar time is in seconds, and
 * that a TestClock replaces the clocks for as long as it lives.
 */
#include "engine/core/Platform.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

using namespace Weft;

TEST(Clock, MonotonicSecondsNeverRunBackwards)
{
    double previous = Platform::getTimeSeconds();
    std::uint64_t previousTicks = Platform::getTicks();
    for (int i = 0; i < 10000; ++i)
    {
        const double now = Platform::getTimeSeconds();
        const std::uint64_t ticks = Platform::getTicks();
        ASSERT_GE(now, previous);
        ASSERT_GE(ticks, previousTicks);
        previous = now;
        previousTicks = ticks;
    }
}

TEST(Clock, CalendarTimeIsSecondsSinceTheEpoch)
{
    // Only differences matter to callers, but the value must be in seconds, not ticks.
    const double now = Platform::getAbsoluteTime();
    // The upper bound catches a wrong unit: milliseconds would give about 1.6e12.
    EXPECT_GT(now, 1.6e9);
    EXPECT_LT(now, 1e10);
}

TEST(Clock, TestClockDrivesAllThreeClocksUntilRemoved)
{
    {
        WeftTest::TestClock clock;
        EXPECT_EQ(Platform::getTicks(), 0u);
        EXPECT_EQ(Platform::getTimeSeconds(), 0.0);
        clock.advanceSeconds(1.5);
        // Ticks are nanoseconds, so 1.5 seconds are 1500000000 and a single tick is 1e-9 seconds.
        EXPECT_EQ(Platform::getTicks(), 1500000000u);
        EXPECT_DOUBLE_EQ(Platform::getTimeSeconds(), 1.5);
        EXPECT_DOUBLE_EQ(Platform::getAbsoluteTime(), 1.5);
        clock.setTicks(1);
        EXPECT_DOUBLE_EQ(Platform::getTimeSeconds(), 1e-9);
        clock.setCalendarSeconds(100.25);
        EXPECT_DOUBLE_EQ(Platform::getAbsoluteTime(), 100.25);
    }
    // The TestClock's scope has ended, so the real clocks must answer again.
    EXPECT_GT(Platform::getAbsoluteTime(), 1.6e9);
    EXPECT_GT(Platform::getTicks(), 0u);
}
