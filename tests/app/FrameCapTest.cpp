#include "app/FrameCap.h"

#include <gtest/gtest.h>

struct st_CapCase
{
    const char* text;
    int cap;
};

TEST(FrameCap, PreferenceTextMapsToCap)
{
    const st_CapCase cases[] = {
        {"1", 10},      {"5", 10},    {"10", 10},   {"11", 11},  {"100", 100}, {"999", 999},
        {"1000", 1000}, {"5000", 1000}, {"0", 0},   {"-3", 0},   {"abc", 0},   {"", 0},
        {"60fps", 60},
    };
    for (const st_CapCase& c : cases)
        EXPECT_EQ(cl_FrameCap::FromText(c.text), c.cap) << "fpscap \"" << c.text << "\"";
}

struct st_SleepCase
{
    int cap;
    uint32_t start;
    uint32_t now;
    uint32_t sleep;
};

TEST(FrameCap, SleepsTheRestOfTheBudgetInWholeMilliseconds)
{
    const st_SleepCase cases[] = {
        {100, 1000, 1007, 3},  // 7 ms of a 10 ms budget
        {100, 1000, 1009, 1},  // 9.5 ms read as 9 by the timer
        {100, 1000, 1010, 0},  // budget used up exactly
        {100, 1000, 1025, 0},  // a slow frame never sleeps
        {10, 0, 0, 100},       // the lowest cap
        {1000, 0, 0, 1},       // the highest cap
        {1000, 0, 1, 0},
        {30, 0, 3, 30},        // 33.3 ms budget, 30.3 cut to 30
        {0, 0, 0, 0},          // no cap
        {100, 0xFFFFFFFEu, 3, 5},  // the timer wrapped during the frame
    };
    for (const st_SleepCase& c : cases)
        EXPECT_EQ(cl_FrameCap::SleepMilliseconds(c.cap, c.start, c.now), c.sleep)
            << "cap " << c.cap << " from " << c.start << " to " << c.now;
}
