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
// into "default"; the market's chart writes down each change as it sees it).
TEST_F(MarketPropsRun, TheVaneTurnsAndTheSignSwingsWiderInTheGustsOfTheWind)
{
    const std::string gusts = Home() + "gusts.txt";
    UseProbe("", "");
    InsertAfter(m_scripts / "ch01/logic/market.scxml", "<transition event=\"probe.Tick\"><script>PanelProbe()",
                "\nif market_gusty ~= gusty_seen then gusty_seen = market_gusty\n"
                "local f = io.open(\"" + gusts + "\", \"a\") f:write(tostring(market_gusty) .. \"\\n\") f:close() end");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen first;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, first, picture)) << Written();

    // Twenty seconds of the market: four of the wind's five-second rounds, each with a gust.
    // The sign's middle is looked at all the time; the chart's changes say which phase it is in.
    // A gust's phase lasts from its "windy" until the gust's idle has faded out (0.6 s after
    // "default"); the calm's from a second after that on.
    long vaneMoved = 0;
    st_Screen screen, widest = first;
    struct st_Phase
    {
        bool gust;
        double low, high;
    };
    std::vector<st_Phase> phases;
    size_t changesSeen = 0;
    bool windy = false;
    // When the last gust's idle has faded out; the first second is left out as well.
    auto stillUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end)
    {
        ASSERT_EQ(game.Wait(0.02), -1) << Written();
        const std::string changes = ReadWholeFile(gusts);
        const size_t count = static_cast<size_t>(std::count(changes.begin(), changes.end(), '\n'));
        const auto now = std::chrono::steady_clock::now();
        if (count > changesSeen)
        {
            changesSeen = count;
            windy = changes.size() >= 5 && changes.compare(changes.size() - 5, 5, "true\n") == 0;
            if (!windy)
                stillUntil = now + std::chrono::milliseconds(600);
        }
        ASSERT_TRUE(Grab(m_display.Name(), screen));
        ASSERT_GT(FindPicture(screen).scale, 0.0) << "the market stays; " << Shot(screen, "lost");
        const long moved = Changed(first, screen, picture, VANE);
        if (moved > vaneMoved)
        {
            vaneMoved = moved;
            widest = screen;
        }
        const double middle = SignMiddle(screen, picture);
        const bool gust = windy || (changesSeen > 0 && now < stillUntil);
        const bool calm = !windy && now > stillUntil + std::chrono::milliseconds(400);
        if (middle < 0.0 || (!gust && !calm))
            continue;
        if (phases.empty() || phases.back().gust != gust)
            phases.push_back({gust, 1e9, -1e9});
        phases.back().low = std::min(phases.back().low, middle);
        phases.back().high = std::max(phases.back().high, middle);
    }
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string files = Shot(first, "first") + " and " + Shot(widest, "vane");
    EXPECT_GE(vaneMoved, 30) << "the vane's arrow moved; " << files;

    double calmWidest = 0.0, gustWidest = 0.0;
    std::string all;
    for (const st_Phase& phase : phases)
    {
        const double swing = phase.high - phase.low;
        (phase.gust ? gustWidest : calmWidest) = std::max(phase.gust ? gustWidest : calmWidest, swing);
        all += std::string(phase.gust ? " gust " : " calm ") + std::to_string(swing);
    }
    SCOPED_TRACE("how far the sign's middle swung, in picture pixels:" + all + "; " + files);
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
