/*
 * Checks the millisecond tick count and the performance counter against real sleeps and against
 * each other. The lower bounds are tight because a sleep does not end early; the upper ones are
 * wide because a busy machine may wake the thread late.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, TickCountRisesByTheMillisecondsThatPass)
{
    const std::uint32_t start = Platform::GetTickCount();
    std::uint32_t previous = start;
    for (int i = 0; i < 1000; ++i)
    {
        const std::uint32_t now = Platform::GetTickCount();
        // Unsigned difference: correct across the 32-bit wrap as well.
        ASSERT_LT(now - previous, 1000u) << "tick count went back";
        previous = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint32_t elapsed = Platform::GetTickCount() - start;
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 2000u);
}

TEST(Clock, PerformanceCounterAgreesWithItsFrequencyAndTheTickCount)
{
    const std::int64_t frequency = Platform::GetPerformanceFrequency();
    ASSERT_GE(frequency, 1000);
    const std::int64_t start = Platform::GetPerformanceCounter();
    const std::uint32_t startTicks = Platform::GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::int64_t counted = Platform::GetPerformanceCounter() - start;
    const std::uint32_t ticks = Platform::GetTickCount() - startTicks;
    const double seconds = static_cast<double>(counted) / frequency;
    EXPECT_GE(seconds, 0.030);
    EXPECT_LT(seconds, 2.0);
    // Ticks are whole milliseconds, so a 30 ms span may read 29 or 31; the tolerance of 2 also
    // takes in the gap between the paired reads.
    EXPECT_NEAR(seconds * 1000.0, ticks, 2.0);
}
