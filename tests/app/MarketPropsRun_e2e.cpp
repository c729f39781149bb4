// Runs the real program into the demo's market square under a private X
// server and watches its animated props: the weather vane's graph turns it
// on the stall's roof, the stall's sign sways and tosses in the gusts of the
// market's wind, and the chest's lid swings open when the market's chart
// plays the chest's animation.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/HudProbeRun.h"
#include "support/MarketRunTest.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
/** A rectangle of picture pixels, right and bottom excluded. */
struct st_Area
{
    double left, top, right, bottom;
};

// Where the props stand in the picture (MarketPicturePoint of their places): the vane's arrow
// on its post at (600, 180, -720), the sign's board below its hook at (780, 230, -700) with
// room for its swing, and the chest at (700, 0, -600) with its lid below the sign.
const st_Area VANE = {815, 40, 870, 80}, SIGN = {895, 35, 1000, 100}, CHEST = {855, 100, 935, 205};

/** The screen pixels of the picture's area that differ by more than 24 in a channel. */
long Changed(const st_Screen& a, const st_Screen& b, const st_PictureOnScreen& picture, const st_Area& area)
{
    long changed = 0;
    for (int y = static_cast<int>(picture.Y(area.top)); y < static_cast<int>(picture.Y(area.bottom)); ++y)
        for (int x = static_cast<int>(picture.X(area.left)); x < static_cast<int>(picture.X(area.right)); ++x)
        {
            if (ChannelChange(a.At(x, y), b.At(x, y)) > 24)
                ++changed;
        }
    return changed;
}

/**
 * The middle, across, of what hangs before the sky in the sign's area, in picture pixels; -1
 * when nothing does. The sky is painted in one colour (110, 150, 200).
 */
double SignMiddle(const st_Screen& screen, const st_PictureOnScreen& picture)
{
    double sum = 0.0;
    long count = 0;
    for (int y = static_cast<int>(picture.Y(SIGN.top)); y < static_cast<int>(picture.Y(SIGN.bottom)); ++y)
        for (int x = static_cast<int>(picture.X(SIGN.left)); x < static_cast<int>(picture.X(SIGN.right)); ++x)
        {
            const uint32_t p = screen.At(x, y);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (std::abs(r - 110) + std::abs(g - 150) + std::abs(b - 200) > 60)
            {
                sum += (x - picture.left) / picture.scale;
                ++count;
            }
        }
    return count > 20 ? sum / count : -1.0;
}

class MarketPropsRun : public cl_HudProbeRunTest
{
protected:
    MarketPropsRun() : cl_HudProbeRunTest("props") {}
};
} // namespace

// The vane's graph moves its arrow; the sign sways a little in the calm and swings wider while
// the market's wind blows a gust (its valuesrc trigger puts the sign into "windy", and back
// into "default"). At each of its ticks (a tenth of a second of the game's time, at most one a
// frame) the market's chart writes down how many changes it has seen, whether the wind is gusty
// and how many ticks ago it last changed: the looks are sorted into the gusts and the calm by the
// game's own time, however slowly the program draws.
TEST_F(MarketPropsRun, TheVaneTurnsAndTheSignSwingsWiderInTheGustsOfTheWind)
{
    const std::string wind = Home() + "wind.txt";
    UseProbe("", "");
    InsertAfter(m_scripts / "ch01/logic/market.scxml", "<transition event=\"probe.Tick\"><script>PanelProbe()",
                "\nif market_gusty ~= gusty_seen then gusty_seen = market_gusty "
                "gusty_changes = (gusty_changes or 0) + 1 gusty_ticks = 0 else gusty_ticks = (gusty_ticks or 0) + 1 end\n"
                "local f = io.open(\"" + wind + "\", \"w\") f:write((gusty_changes or 0) .. \" \" .. "
                "tostring(market_gusty == true) .. \" \" .. gusty_ticks .. \" end\") f:close()");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen first;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, first, picture)) << Written();

    // Four of the wind's five-second rounds, each with a gust: until the chart has seen the fifth
    // gust begin. The sign's middle is looked at all the time. A gust's phase lasts from its
    // "windy" until the gust's idle has faded out (6 ticks after "default"); the calm's from the
    // tenth tick after "default" on, and from the market's tenth tick on before the first gust.
    struct st_Wind
    {
        int changes = -1;
        bool gusty = false;
        int ticks = 0;
    };
    const auto readWind = [&] {
        st_Wind now;
        char gusty[8] = {};
        char end[4] = {};
        const std::string text = ReadWholeFile(wind);
        // A line the chart is still writing reads short and counts as none.
        if (std::sscanf(text.c_str(), "%d %7s %d %3s", &now.changes, gusty, &now.ticks, end) != 4 ||
            std::string(end) != "end")
            now.changes = -1;
        now.gusty = std::string(gusty) == "true";
        return now;
    };
    long vaneMoved = 0;
    st_Screen screen, widest = first;
    struct st_Phase
    {
        bool gust;
        double low, high;
    };
    std::vector<st_Phase> phases;
    int changesSeen = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (changesSeen < 9 && std::chrono::steady_clock::now() < end)
    {
        ASSERT_EQ(game.Wait(0.02), -1) << Written();
        const st_Wind before = readWind();
        ASSERT_TRUE(Grab(m_display.Name(), screen));
        const st_Wind after = readWind();
        ASSERT_GT(FindPicture(screen).scale, 0.0) << "the market stays; " << Shot(screen, "lost");
        const long moved = Changed(first, screen, picture, VANE);
        if (moved > vaneMoved)
        {
            vaneMoved = moved;
            widest = screen;
        }
        // The look counts when the wind's phase was the same before and after it.
        if (before.changes < 0 || after.changes != before.changes || after.gusty != before.gusty)
            continue;
        changesSeen = after.changes;
        const double middle = SignMiddle(screen, picture);
        const bool gust = after.gusty || (after.changes > 0 && before.ticks < 6);
        const bool calm = !after.gusty && before.ticks >= 10;
        if (middle < 0.0 || (!gust && !calm))
            continue;
        if (phases.empty() || phases.back().gust != gust)
            phases.push_back({gust, 1e9, -1e9});
        phases.back().low = std::min(phases.back().low, middle);
        phases.back().high = std::max(phases.back().high, middle);
    }
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string files = Shot(first, "first") + " and " + Shot(widest, "vane");
    EXPECT_GE(changesSeen, 9) << "four rounds of the wind; " << Written();
    EXPECT_GE(vaneMoved, 30) << "the vane's arrow moved; " << files;

    // How far the sign's middle swung over all the looks of each kind: a gust seen in a few looks
    // only (on a busy machine) adds what they saw to the others.
    double gustLow = 1e9, gustHigh = -1e9, calmLow = 1e9, calmHigh = -1e9;
    std::string all;
    for (const st_Phase& phase : phases)
    {
        (phase.gust ? gustLow : calmLow) = std::min(phase.gust ? gustLow : calmLow, phase.low);
        (phase.gust ? gustHigh : calmHigh) = std::max(phase.gust ? gustHigh : calmHigh, phase.high);
        all += std::string(phase.gust ? " gust " : " calm ") + std::to_string(phase.high - phase.low);
    }
    const double gustWidest = std::max(0.0, gustHigh - gustLow), calmWidest = std::max(0.0, calmHigh - calmLow);
    SCOPED_TRACE("how far the sign's middle swung, in picture pixels:" + all + "; gusts " +
                 std::to_string(gustWidest) + " calm " + std::to_string(calmWidest) + "; " + files);
    ASSERT_GT(gustWidest, 0.0) << "the chart saw a gust";
    ASSERT_GT(calmWidest, 0.0) << "and the calm";
    EXPECT_GT(calmWidest, 1.0) << "the sign sways in the calm";
    EXPECT_GT(gustWidest, 1.4 * calmWidest) << "and swings wider in a gust";
}

// The market's chart plays the chest's animation "open" through "itemmanager"
// "PlayItemAnimation": the lid swings open, and in the chest's "default" state its idle shuts
// it again at the clip's end.
TEST_F(MarketPropsRun, PlayItemAnimationFromTheMarketsChartSwingsTheChestsLid)
{
    UseProbe("", "open = [[sendcmd(\"itemmanager\", \"PlayItemAnimation\", \"items_ch01_chest\", \"open\")]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen before;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, before, picture)) << Written();
    // Once the fade into the market is over the chest stands still.
    st_Screen screen;
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        const bool same = Changed(before, s, picture, CHEST) == 0;
        before = s;
        return same;
    }, 60.0, 0.5)) << Written();

    Step("open");
    ASSERT_TRUE(WaitUntil(game, [&] { return !Exists("do_open"); }, 30.0, 0.02)) << "the chart took the step\n"
                                                                                  << Written();
    long widest = 0;
    st_Screen open = before;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < end)
    {
        ASSERT_TRUE(Grab(m_display.Name(), screen));
        const long changed = Changed(before, screen, picture, CHEST);
        if (changed > widest)
        {
            widest = changed;
            open = screen;
        }
    }
    // Shut again: the default state's idle holds the clip's first frame.
    st_Screen shut;
    EXPECT_TRUE(LookUntil(game, shut, [&](const st_Screen& s) { return Changed(before, s, picture, CHEST) < 20; },
                          30.0, 0.2))
        << Shot(before, "chest-before") << " and " << Shot(shut, "chest-after");
    EXPECT_EQ(Quit(game), 0) << Written();
    EXPECT_GT(widest, 300) << "the lid swung open; " << Shot(before, "chest-before") << " and "
                           << Shot(open, "chest-open");
}
