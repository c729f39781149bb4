// Runs the real program into the demo's market square under a private X
// server (1280 x 1024, so the HUD's bands are 32 pixels high) and plays with
// the HUD's panels there: the trader's topics in the dialog panel, the
// inventory bar at the bottom edge and the party's portraits; also the black
// bands, the software pointer (its corner at the X pointer, smaller while a
// button is held), the hot-spot markers while Space is held and a script's
// custom overlay. The test asks
// the game for a step by creating a file that the market's chart looks for
// every tenth of a second; the charts write files where the test waits for
// what they heard.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/HudProbeRun.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace fs = boost::filesystem;

class HudPanelsRun : public cl_HudProbeRunTest
{
protected:
    HudPanelsRun() : cl_HudProbeRunTest("panels") {}
};

namespace
{
// The HUD's text height (the application's font size) and the dialog panel's spaces, relative.
const double CHAR_HEIGHT = 0.03375, LINE = 0.8 * CHAR_HEIGHT, EDGE = 0.02, GAP = 0.01;

/** The player's speech colour (120, 180, 255), the highlight of a hovered option. */
bool PlayersColour(int r, int g, int b)
{
    return std::abs(r - 120) < 30 && std::abs(g - 180) < 30 && b > 220;
}

/** The dialog panel of three options at 1280 x 1024 with its bands of T: its lines' pixel rows. */
struct st_DialogRows
{
    explicit st_DialogRows(double bandHeight, int width, int height) : width(width), height(height)
    {
        const double bottom = 1.0 - bandHeight;
        top = bottom - (2.0 * EDGE + 3.0 * LINE + 2.0 * GAP);
        this->bottom = bottom;
    }
    /** The option's row, inset by two pixels from the line's edges. */
    st_Box Line(int index) const
    {
        const double lineTop = top + EDGE + index * (LINE + GAP);
        return {static_cast<int>(0.07 * width), static_cast<int>(lineTop * height) + 2,
                static_cast<int>(0.6 * width), static_cast<int>((lineTop + LINE) * height) - 2};
    }
    double LineMiddle(int index) const { return (top + EDGE + index * (LINE + GAP) + LINE * 0.5) * height; }
    double GapMiddle(int index) const { return (top + EDGE + (index + 1) * (LINE + GAP) - GAP * 0.5) * height; }

    int width, height;
    double top = 0.0, bottom = 0.0;
};
}  // namespace

TEST_F(HudPanelsRun, TheTradersTopicsSlideUpAreLitUnderThePointerAndTakenByAClick)
{
    UseProbe("", "talk = [[sendcmd(\"game\", \"StartDialog\", \"characters_ch01_trader\")]]",
             {{"ch01/logic/weather.scxml", {"<script>", Touch(m_root / "weather_taken")}},
              {"ch01/logic/trader.scxml", {"<transition event=\"character.DialogExit\"><script>",
                                           Touch(m_root / "dialog_exit")}}});
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    const int band = static_cast<int>(std::lround(screen.height * (1.0 - (1.25 / (4.0 / 3.0))) * 0.5));
    const st_DialogRows rows(static_cast<double>(band) / screen.height, screen.width, screen.height);
    const auto written = [&](const st_Screen& s, int line) { return Count(s, rows.Line(line), White) > 40; };
    const auto allShown = [&](const st_Screen& s) { return written(s, 0) && written(s, 1) && written(s, 2); };
    const auto noneShown = [&](const st_Screen& s) {
        return !written(s, 0) && !written(s, 1) && !written(s, 2) &&
               Count(s, rows.Line(1), PlayersColour) < 20;
    };

    Step("talk");
    ASSERT_TRUE(LookUntil(game, screen, allShown, 30.0)) << Shot(screen, "topics") << "\n" << Written();
    std::string seen = Shot(screen, "topics");
    // On the bottom band: black below the panel's bottom edge, the options above it.
    // (The pointer waits in the band's left corner.)
    EXPECT_EQ(Count(screen, {64, screen.height - band + 1, screen.width, screen.height},
                    [](int r, int g, int b) { return r + g + b > 30; }),
              0)
        << seen;
    EXPECT_GT(band, 20);
    const st_Box whole = {0, 0, screen.width, static_cast<int>(rows.top * screen.height) - 2};
    EXPECT_LT(Count(screen, whole, PlayersColour), 20) << "nothing lit yet; " << seen;

    // The pointer far right on the second line lights it alone.
    const double right = 0.85 * screen.width;
    Pointer(right, rows.LineMiddle(1));
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, rows.Line(1), PlayersColour) > 40; },
                          20.0))
        << Shot(screen, "lit") << "\n" << Written();
    seen = Shot(screen, "lit");
    EXPECT_LT(Count(screen, rows.Line(0), PlayersColour), 10) << seen;
    EXPECT_LT(Count(screen, rows.Line(2), PlayersColour), 10) << seen;
    EXPECT_TRUE(written(screen, 0) && written(screen, 2)) << seen;

    // A right click between two lines is over the panel: the dialogue goes on.
    Pointer(right, rows.GapMiddle(0));
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, rows.Line(1), PlayersColour) < 10; },
                          20.0))
        << Shot(screen, "gap");
    Click(3);
    EXPECT_FALSE(WaitUntil(game, [&] { return Exists("dialog_exit"); }, 3.0)) << "the right click ended it";
    EXPECT_TRUE(LookUntil(game, screen, allShown, 5.0)) << Shot(screen, "after-gap") << Written();

    // A click on the second line takes the weather: its chart hears it, the panel shuts while she
    // speaks, and the next options follow her line.
    Pointer(right, rows.LineMiddle(1));
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, rows.Line(1), PlayersColour) > 40; },
                          20.0));
    // Her line shows as a subtitle in her speech colour (230, 170, 60), inside the picture. On a
    // busy machine it may come and go while the panel is still seen sliding away: every look from
    // the click on counts.
    const auto tradersColour = [](int r, int g, int b) {
        return std::abs(r - 230) < 20 && std::abs(g - 170) < 20 && std::abs(b - 60) < 30;
    };
    const st_Box picture_ = {0, band, screen.width, screen.height - band};
    st_Screen spoken;
    bool subtitled = false;
    const auto listen = [&](const st_Screen& s) {
        if (!subtitled && Count(s, picture_, tradersColour) > 100)
        {
            spoken = s;
            subtitled = true;
        }
    };
    // A repeated click finds the panel shut and takes nothing.
    ASSERT_TRUE(ClickUntil(game, 1, [&] { return Exists("weather_taken"); }, 30.0)) << Written();
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        listen(s);
        return noneShown(s);
    }, 10.0))
        << Shot(screen, "shut");
    const auto shut = std::chrono::steady_clock::now();
    EXPECT_TRUE(subtitled || LookUntil(game, screen, [&](const st_Screen& s) {
        listen(s);
        return subtitled;
    }, 10.0))
        << Shot(screen, "subtitle");
    if (subtitled)
    {
        EXPECT_LT(Count(spoken, {0, 0, spoken.width, band}, tradersColour) +
                      Count(spoken, {0, spoken.height - band, spoken.width, spoken.height}, tradersColour),
                  5)
            << "kept off the bands; " << Shot(spoken, "subtitle");
        // It stands above her: below its last line begins her hat, over her dark green coat.
        const st_Box line = Bounds(spoken, picture_, tradersColour);
        const st_Box her = Bounds(spoken, picture_, [](int r, int g, int b) {
            return std::abs(r - 14) < 10 && std::abs(g - 32) < 10 && std::abs(b - 18) < 10;
        });
        ASSERT_LT(her.left, her.right) << "the trader is seen; " << Shot(spoken, "subtitle");
        EXPECT_LE(line.bottom, her.top) << Shot(spoken, "subtitle");
        EXPECT_LT(line.left, her.right) << "beside her, not across the market; " << Shot(spoken, "subtitle");
    }
    ASSERT_TRUE(LookUntil(game, screen, allShown, 30.0)) << Shot(screen, "again") << "\n" << Written();
    EXPECT_GT(std::chrono::duration<double>(std::chrono::steady_clock::now() - shut).count(), 1.0)
        << "the options came back before her line ended";

    // A right click away from the panel ends the dialogue through its exit topic.
    Pointer(right, 0.4 * screen.height);
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, rows.Line(1), PlayersColour) < 10; },
                          20.0));
    ASSERT_TRUE(ClickUntil(game, 3, [&] { return Exists("dialog_exit"); }, 30.0)) << Written();
    EXPECT_TRUE(LookUntil(game, screen, noneShown, 20.0)) << Shot(screen, "ended");
    EXPECT_EQ(Quit(game), 0) << Written();
}

// With "subtitle" false her line is heard but written nowhere: from the click on the weather until
// the options come back after it, not a pixel of her speech colour shows.
TEST_F(HudPanelsRun, WithSubtitlesOffTheTradersLineShowsNoText)
{
    UseProbe("", "talk = [[sendcmd(\"game\", \"StartDialog\", \"characters_ch01_trader\")]]",
             {{"ch01/logic/weather.scxml", {"<script>", Touch(m_root / "weather_taken")}}});
    Prefer("subtitle", "true", "false");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    const int band = static_cast<int>(std::lround(screen.height * (1.0 - (1.25 / (4.0 / 3.0))) * 0.5));
    const st_DialogRows rows(static_cast<double>(band) / screen.height, screen.width, screen.height);
    const auto written = [&](const st_Screen& s, int line) { return Count(s, rows.Line(line), White) > 40; };
    const auto allShown = [&](const st_Screen& s) { return written(s, 0) && written(s, 1) && written(s, 2); };
    const auto tradersColour = [](int r, int g, int b) {
        return std::abs(r - 230) < 20 && std::abs(g - 170) < 20 && std::abs(b - 60) < 30;
    };
    const st_Box whole = {0, 0, screen.width, screen.height};

    Step("talk");
    ASSERT_TRUE(LookUntil(game, screen, allShown, 30.0)) << Shot(screen, "quiet-topics") << "\n" << Written();
    Pointer(0.85 * screen.width, rows.LineMiddle(1));
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, rows.Line(1), PlayersColour) > 40; },
                          20.0))
        << Shot(screen, "quiet-lit");
    ASSERT_TRUE(ClickUntil(game, 1, [&] { return Exists("weather_taken"); }, 30.0)) << Written();
    // The panel shuts while she speaks and comes back after her line; every look counts her colour.
    long most = 0;
    st_Screen loudest;
    const auto listen = [&](const st_Screen& s) {
        const long count = Count(s, whole, tradersColour);
        if (count > most)
        {
            most = count;
            loudest = s;
        }
    };
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        listen(s);
        return !written(s, 0) && !written(s, 1) && !written(s, 2);
    }, 10.0))
        << Shot(screen, "quiet-shut");
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        listen(s);
        return allShown(s);
    }, 30.0))
        << Shot(screen, "quiet-again") << "\n" << Written();
    EXPECT_LT(most, 20) << (most > 0 ? Shot(loudest, "quiet-subtitle") : std::string());
    EXPECT_EQ(Quit(game), 0) << Written();
}

namespace
{
/** The pure cyan of the key's icon. */
bool KeyCyan(int r, int g, int b)
{
    return r < 40 && g > 215 && b > 215;
}

/** The lamp's yellow icon over the cobbles, at more than about half its alpha. */
bool LampYellow(int r, int g, int b)
{
    return r > 190 && g > 190 && b < 60;
}
}  // namespace

TEST_F(HudPanelsRun, TheBarOpensAtTheBottomEdgeGrowsTheHoveredKeyAndANewItemPopsWhileClosed)
{
    UseProbe("sendcmd(\"inventory\", \"AddItem\", \"items_ch01_key\")",
             "lamp = [[sendcmd(\"inventory\", \"AddItem\", \"items_ch01_lamp\")]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    const int width = screen.width, height = screen.height;
    const st_Box everywhere = {0, 0, width, height};
    // The bar stands on (0.875 - char height - band) + 0.125; an icon is a sixteenth of the width, square.
    const double band = (1.0 - 1.25 / (4.0 / 3.0)) * 0.5;
    const double barBottom = (1.0 - CHAR_HEIGHT - band) * height;
    const double icon = width / 16.0;
    Pointer(0.5 * width, 0.5 * height);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, KeyCyan) == 0; }, 20.0))
        << Shot(screen, "closed");

    // At the bottom edge, away from the icon: the bar opens with the key's icon at its middle.
    Pointer(0.1 * width, height - 2);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, KeyCyan) > 0.5 * icon * icon; },
                          20.0))
        << Shot(screen, "open") << "\n" << Written();
    std::string seen = Shot(screen, "open");
    st_Spot key = FindSpot(screen, {8, 0});
    EXPECT_NEAR(key.x, width / 2.0, 4.0) << seen;
    EXPECT_NEAR(key.y, barBottom - icon / 2.0, 6.0) << seen;
    const long normal = Count(screen, everywhere, KeyCyan);
    EXPECT_LT(normal, icon * icon) << seen;
    const st_Box textRow = {0, static_cast<int>(barBottom) + 2, width, static_cast<int>((1.0 - band) * height) - 1};
    EXPECT_LT(Count(screen, textRow, White), 20) << "no hover text yet; " << seen;

    // Over the icon it grows to twice its size, and its text shows above the bottom band.
    Pointer(width / 2.0, height - 2);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, KeyCyan) > 3 * normal; },
                          20.0))
        << Shot(screen, "grown");
    seen = Shot(screen, "grown");
    key = FindSpot(screen, {8, 0});
    EXPECT_NEAR(key.x, width / 2.0, 6.0) << "grown around its middle; " << seen;
    EXPECT_LT(Count(screen, everywhere, KeyCyan), 4.5 * normal) << seen;
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, textRow, White) > 100; }, 10.0))
        << Shot(screen, "text");

    // Moving up above the bar closes it.
    Pointer(width / 2.0, 0.5 * height);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, KeyCyan) == 0; }, 20.0))
        << Shot(screen, "closed-again");

    // The lamp taken while the bar is closed pops up for about one and a half seconds, over the bar.
    const st_Box bar = {0, static_cast<int>(barBottom - 0.25 * height), width, static_cast<int>(barBottom) + 4};
    EXPECT_EQ(Count(screen, bar, LampYellow), 0) << Shot(screen, "before-lamp");
    Step("lamp");
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, bar, LampYellow) > 200; }, 20.0, 0.01))
        << Shot(screen, "lamp") << "\n" << Written();
    const auto first = std::chrono::steady_clock::now();
    seen = Shot(screen, "lamp");
    // Its slot is the second of two, right of the middle; it rises and shifts left from there.
    EXPECT_GT(Count(screen, {width / 2 - static_cast<int>(icon), bar.top, width / 2 + static_cast<int>(icon), bar.bottom},
                    LampYellow),
              200)
        << seen;
    auto last = first;
    ASSERT_TRUE(WaitUntil(game,
                          [&] {
                              if (!Grab(m_display.Name(), screen))
                                  return false;
                              if (Count(screen, bar, LampYellow) > 200)
                              {
                                  last = std::chrono::steady_clock::now();
                                  return false;
                              }
                              return std::chrono::steady_clock::now() - last > std::chrono::milliseconds(500);
                          },
                          20.0, 0.01))
        << Shot(screen, "lamp-gone");
    const double shown = std::chrono::duration<double>(last - first).count();
    EXPECT_GT(shown, 0.4) << "the lamp's pop";
    // Game time may run slower than the clock on a busy machine (a tick takes at most 0.1 s).
    EXPECT_LT(shown, 5.0) << "the lamp's pop";
    EXPECT_EQ(Count(screen, everywhere, KeyCyan), 0) << "the key stays hidden; " << Shot(screen, "after-pop");
    EXPECT_EQ(Quit(game), 0) << Written();
}

namespace
{
/** The portraits' frames: gold for the controlled character, pure magenta for a hovered other one. */
bool Gold(int r, int g, int b)
{
    return r > 215 && std::abs(g - 190) < 25 && b < 80;
}

bool Magenta(int r, int g, int b)
{
    return r > 230 && g < 30 && b > 230;
}
}  // namespace

TEST_F(HudPanelsRun, ASecondMemberShowsTwoPortraitsInsideTheBandsLitUnderThePointerAndActivatedByAClick)
{
    UseProbe("", "joss = [[sendcmd(\"game\", \"AddCharacterToParty\", \"characters_ch01_joss\")]]",
             {{"ch01/logic/joss.scxml", {"<transition event=\"character.Activate\"><script>",
                                         Touch(m_root / "joss_activated")}}});
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    const int width = screen.width, height = screen.height;
    const double band = (1.0 - 1.25 / (4.0 / 3.0)) * 0.5;
    // The container at (0.02, band + 0.02); each portrait a sixteenth of the width, square on this screen.
    const double left = 0.02 * width, top = (band + 0.02) * height, size = width / 16.0;
    const st_Box player = {static_cast<int>(left) - 2, static_cast<int>(top) - 2, static_cast<int>(left + size) + 2,
                           static_cast<int>(top + size) + 2};
    const st_Box joss = {player.left + static_cast<int>(size) + 6, player.top, player.right + static_cast<int>(size),
                         player.bottom};
    EXPECT_EQ(Count(screen, player, Gold), 0) << "a party of one shows no portraits; " << Shot(screen, "party-alone");

    Step("joss");
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, player, Gold) > 4 * size; }, 30.0))
        << Shot(screen, "party-two") << "\n" << Written();
    std::string seen = Shot(screen, "party-two");
    // Inside the bands: nothing of the portraits in the top band's rows.
    EXPECT_EQ(Count(screen, {0, 0, width, static_cast<int>(band * height) - 1}, Gold), 0) << seen;
    const long josses = Count(screen, joss, [](int r, int g, int b) { return std::abs(r - 60) < 12 && std::abs(g - 60) < 12 && std::abs(b - 70) < 12; });
    EXPECT_GT(josses, 100) << "Joss's portrait beside the player's; " << seen;
    EXPECT_EQ(Count(screen, joss, Magenta), 0) << seen;
    EXPECT_EQ(Count(screen, joss, Gold), 0) << "only the controlled character is marked; " << seen;

    // Over Joss: his portrait lights up; a click sends him "character.Activate".
    Pointer(joss.left + size * 0.3, joss.top + size * 0.3);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, joss, Magenta) > 2 * size; }, 20.0))
        << Shot(screen, "party-lit") << "\n" << Written();
    EXPECT_GT(Count(screen, player, Gold), 4 * size) << Shot(screen, "party-lit");
    EXPECT_TRUE(ClickUntil(game, 1, [&] { return Exists("joss_activated"); }, 30.0)) << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}

TEST_F(HudPanelsRun, TheBandsThePointerAndAScriptsOverlayShowWhereTheyBelong)
{
    UseProbe("",
             "probe = [[sendcmd(\"gui\", \"addCustomOverlay\", \"probe\", \"BaseWhiteNoLighting\", 0.25, 0.25, 0.5, 0.5)]],"
             "unprobe = [[sendcmd(\"gui\", \"removeCustomOverlay\", \"probe\")]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    const int width = screen.width, height = screen.height;
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 1024);

    // At 5:4 the picture keeps 4:3 between black bands of 32 pixels above and below.
    // (The pointer waits right of the middle, off the bands.)
    Pointer(0.9 * width, 0.5 * height);
    const st_Box top = {0, 0, width, 32}, bottom = {0, height - 32, width, height};
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, top, Lit) + Count(s, bottom, Lit) == 0; },
                          20.0))
        << Shot(screen, "bands") << "\n" << Written();
    std::string seen = Shot(screen, "bands");
    EXPECT_GT(Count(screen, {0, 32, width, 40}, Lit), width) << "the picture starts below the band; " << seen;
    EXPECT_GT(Count(screen, {0, height - 40, width, height - 32}, Lit), width) << "and ends above it; " << seen;

    // Over the key its name stands centred just above the bottom band.
    const st_Box textRow = {0, static_cast<int>((1.0 - CHAR_HEIGHT) * height) - 36, width, height - 32};
    const auto text = [&](const st_Screen& s) { return Bounds(s, textRow, White); };
    Pointer(picture.X(KEY_X), picture.Y(KEY_Y));
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, textRow, White) > 100; }, 20.0))
        << Shot(screen, "key-text") << "\n" << Written();
    seen = Shot(screen, "key-text");
    const st_Box name = text(screen);
    EXPECT_NEAR((name.left + name.right) / 2.0, width / 2.0, 6.0) << seen;
    EXPECT_GT(name.top, height - 32 - 0.06 * height) << seen;
    Pointer(0.9 * width, 0.5 * height);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, textRow, White) < 20; }, 20.0))
        << Shot(screen, "no-text");

    // A script's overlay of a white material whitens the middle of the screen.
    const st_Box centre = {width / 4 + 2, height / 4 + 2, 3 * width / 4 - 2, 3 * height / 4 - 2};
    const long area = static_cast<long>(centre.right - centre.left) * (centre.bottom - centre.top);
    Step("probe");
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, centre, White) == area; }, 20.0))
        << Shot(screen, "probe") << "\n" << Written();
    EXPECT_LT(Count(screen, {0, 32, width / 4 - 2, height - 32}, White), area / 20) << Shot(screen, "probe");

    // Over the white the software pointer's outline shows, its top-left corner at the X pointer.
    // Its arrow's left edge is measured: the look of the spot (plain, or take with its badge to the
    // right) may change under the pointer while the player walks.
    const auto outline = [&](const st_Screen& s) {
        return Bounds(s, centre, [](int r, int g, int b) { return !White(r, g, b); });
    };
    const auto edge = [&](const st_Screen& s) {
        const st_Box corner = outline(s);
        return Bounds(s, {corner.left, centre.top, corner.left + 6, centre.bottom},
                      [](int r, int g, int b) { return !White(r, g, b); });
    };
    Pointer(640, 512);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return outline(s).left == 640 || outline(s).left == 641; },
                          20.0))
        << Shot(screen, "pointer");
    seen = Shot(screen, "pointer");
    const st_Box normal = edge(screen);
    EXPECT_NEAR(normal.top, 512, 1) << seen;
    const int normalHeight = normal.bottom - normal.top;
    // The pointer is 0.04 of the width wide and as tall; its arrow's edge is most of that.
    EXPECT_GE(normalHeight, 0.04 * width * 0.5) << seen;
    EXPECT_LE(normalHeight, 0.04 * width + 1.0) << seen;

    // Held down, button 1 shrinks it to 0.9 about the same corner; let go, it is whole again.
    m_display.Run("xdotool mousedown 1");
    const bool shrunk = LookUntil(game, screen, [&](const st_Screen& s) {
        const st_Box box = edge(s);
        return box.bottom - box.top < normalHeight - 2;
    }, 20.0);
    seen = Shot(screen, "held");
    const st_Box held = edge(screen);
    m_display.Run("xdotool mouseup 1");
    ASSERT_TRUE(shrunk) << seen;
    EXPECT_NEAR(static_cast<double>(held.bottom - held.top) / normalHeight, 0.9, 0.05) << seen;
    EXPECT_NEAR(held.left, normal.left, 1) << seen;
    EXPECT_NEAR(held.top, normal.top, 1) << seen;
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
        const st_Box box = edge(s);
        return std::abs(box.bottom - box.top - normalHeight) <= 1;
    }, 20.0))
        << Shot(screen, "released");

    // Removed, the overlay leaves the market as it was.
    Pointer(0.9 * width, 0.5 * height);
    Step("unprobe");
    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, centre, White) < area / 10; }, 20.0))
        << Shot(screen, "unprobe") << "\n" << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}

TEST_F(HudPanelsRun, SpaceHeldMarksTheMarketsHotSpotsAndAHeldItemRidesBesideThePointer)
{
    UseProbe("", "hold = [[sendcmd(\"game\", \"UseItem\", \"items_ch01_key\")]]");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
    // The left of the market, with the lamp and the key; the embers' yellow sparks fly further right.
    const st_Box everywhere = {0, 0, static_cast<int>(0.6 * screen.width), screen.height};
    Pointer(0.9 * screen.width, 0.5 * screen.height);
    ASSERT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, MarkerRing) < 20; }, 20.0))
        << Shot(screen, "unmarked");

    m_display.Run("xdotool keydown space");
    const bool marked =
        LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, MarkerRing) > 150; }, 20.0);
    const std::string seen = Shot(screen, "marked");
    m_display.Run("xdotool keyup space");
    ASSERT_TRUE(marked) << seen << "\n" << Written();
    // The key lies on the cobbles to be taken: a ring stands around it.
    const int keyX = static_cast<int>(picture.X(KEY_X)), keyY = static_cast<int>(picture.Y(KEY_Y));
    EXPECT_GT(Count(screen, {keyX - 80, keyY - 80, keyX + 80, keyY + 80}, MarkerRing), 20) << seen;

    EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) { return Count(s, everywhere, MarkerRing) < 20; }, 20.0))
        << Shot(screen, "cleared");

    // The key taken in hand: its icon rides beside the pointer, 0.01 of the screen right and below.
    const st_Box whole = {0, 0, screen.width, screen.height};
    ASSERT_EQ(Count(screen, whole, KeyCyan), 0) << Shot(screen, "no-tag");
    Step("hold");
    for (const double x : {0.5, 0.3})
    {
        Pointer(x * screen.width, 0.5 * screen.height);
        const int left = static_cast<int>(x * screen.width + 0.01 * screen.width);
        const int top = static_cast<int>(0.5 * screen.height + 0.01 * screen.height);
        const st_Box beside = {left, top, left + screen.width / 10, top + screen.height / 10};
        EXPECT_TRUE(LookUntil(game, screen, [&](const st_Screen& s) {
            return Count(s, beside, KeyCyan) > 100 && Count(s, beside, KeyCyan) == Count(s, whole, KeyCyan);
        }, 20.0))
            << Shot(screen, "tag") << "\n" << Written();
    }
    EXPECT_EQ(Quit(game), 0) << Written();
}
