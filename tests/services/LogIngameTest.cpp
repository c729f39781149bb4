/*
 * Feeds lines straight into the on-screen log list through OnLog, moves its clock with Update and
 * reads the result back from GetLines. Lines sent through the logger do not reach the list, so the
 * tests hand them over directly.
 */
#include "app/services/LogIngame.h"
#include "app/services/VrelLog.h"

#include <gtest/gtest.h>

TEST(LogIngame, StaysInertSoLoggedLinesDoNotReachIt)
{
    cl_VrelLog log;
    cl_logIngame onScreen;
    LOG_E("not shown");
    EXPECT_FALSE(onScreen.IsActive());
    EXPECT_TRUE(onScreen.GetLines().empty());
}

TEST(LogIngame, LinesAreNumberedAndStackedDownFromTheTop)
{
    cl_logIngame onScreen;
    EXPECT_TRUE(onScreen.OnLog("first", LOG_ERROR));
    EXPECT_TRUE(onScreen.OnLog("second", LOG_TRACE));
    // Level bits of 0 are accepted with true, yet add no entry: two lines remain from three calls.
    EXPECT_TRUE(onScreen.OnLog("no bits", 0));

    const auto& lines = onScreen.GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "LogIngame_msg00");
    EXPECT_EQ(lines[0].caption, "first");
    EXPECT_FLOAT_EQ(lines[0].top, 0.0f);
    EXPECT_EQ(lines[1].name, "LogIngame_msg01");
    EXPECT_FLOAT_EQ(lines[1].top, cl_logIngame::kLineHeight);
}

TEST(LogIngame, LinesOlderThanFiveSecondsGoAndTheRestMoveUp)
{
    cl_logIngame onScreen;
    onScreen.OnLog("old", LOG_INFO);
    onScreen.Update(3.0f);
    onScreen.OnLog("new", LOG_INFO);
    onScreen.Update(2.0f); // "old" is exactly 5 s old: still shown
    ASSERT_EQ(onScreen.GetLines().size(), 2u);

    // Ages become 5.5 s for "old" and 2.5 s for "new".
    onScreen.Update(0.5f);
    ASSERT_EQ(onScreen.GetLines().size(), 1u);
    EXPECT_EQ(onScreen.GetLines()[0].caption, "new");
    EXPECT_FLOAT_EQ(onScreen.GetLines()[0].top, 0.0f);
    EXPECT_FLOAT_EQ(onScreen.GetLines()[0].age, 2.5f);
}

TEST(LogIngame, LinesFillAtMostThreeQuartersOfTheScreenNewestAtTheBottom)
{
    cl_logIngame onScreen;
    for (int i = 0; i < 40; ++i)
        onScreen.OnLog("line " + std::to_string(i), LOG_INFO);

    const auto& lines = onScreen.GetLines();
    // 27 * 0.0275 is 0.7425, while a 28th line would reach 0.77. Of 40 lines the first 13 go, and
    // names keep counting past them.
    ASSERT_EQ(lines.size(), 27u) << "27 lines of 0.0275 stay below 0.75";
    EXPECT_EQ(lines.front().caption, "line 13");
    EXPECT_EQ(lines.back().caption, "line 39");
    EXPECT_EQ(lines.back().name, "LogIngame_msg39");
    EXPECT_LT(lines.back().top + cl_logIngame::kLineHeight, cl_logIngame::kMaxHeight);
}
