// The demo's hall of games in the real program under a private X server: a click on a spot
// starts its full-screen minigame, C three times sends "_cheat" to its owner, which ends the
// minigame and quick-saves; "easy" ends on Escape and the main menu follows; a second run quick-loads what the owner
// recorded.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/LocationRunTest.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <string>

namespace fs = boost::filesystem;

namespace
{
// A drawn spot has a radius of 14 picture pixels; at any fitting scale far more than this shows.
const long SPOT_PIXELS = 200;

class MinigameHallRun : public cl_LocationRunTest
{
protected:
    /** The demo's scripts whose market sends the player on to the hall (or quick-loads instead). */
    void UseScriptsStartingInTheHall(const std::string& onStarted, bool quickLoad = false)
    {
        UseScriptsGoingTo("ch01_hall", onStarted, quickLoad);
    }

    bool HallShows() const
    {
        return FindSpot(m_screen, {16, 0}).count >= SPOT_PIXELS && FindSpot(m_screen, {16, 8}).count >= SPOT_PIXELS;
    }
    /** Black but for the pointer: no picture, no HUD. */
    bool BlackScreen() const { return LitShare(m_screen) < 0.01; }
    /** Clicks the middle of the spot of the colour while it shows. */
    void ClickSpot(std::initializer_list<int> colour)
    {
        const st_Spot spot = FindSpot(m_screen, colour);
        m_display.Run("xdotool mousemove " + std::to_string(static_cast<int>(spot.x)) + " " +
                      std::to_string(static_cast<int>(spot.y)) + " sleep 0.5 click 1");
    }
    /** How often the program switched the window's camera so far. */
    int CameraSwitches() const
    {
        const std::string log = ReadWholeFile(UserFile("quab.log"));
        int count = 0;
        for (size_t at = log.find("SetCamera"); at != std::string::npos; at = log.find("SetCamera", at + 1))
            ++count;
        return count;
    }
    std::string Shot(const std::string& name) { return cl_LocationRunTest::Shot("hall-" + name); }
};
} // namespace

TEST_F(MinigameHallRun, EverySpotStartsItsMinigameAndTheCheatIsRecordedAcrossAQuickLoad)
{
    UseScriptsStartingInTheHall("");
    {
        cl_GameProcess game(m_display.Name(), Home());
        // The HUD draws the pointer: keep it off the spots.
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 120.0, true)) << Shot("hall");

        // "default": black without the HUD until the cheat ends it through its owner; its camera
        // is shown and the location's given back.
        const int switches = CameraSwitches();
        bool black = false;
        for (int attempt = 0; attempt < 10 && !black; ++attempt)
        {
            if (HallShows())
                ClickSpot({16, 0});
            black = WaitForScreen(game, [this] { return BlackScreen(); }, 5.0);
        }
        ASSERT_TRUE(black) << Shot("default");
        m_display.Run("xdotool mousemove 4 1020 key --delay 150 c c c");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Save().find("_cheat") != std::string::npos; },
                                  30.0))
            << Shot("cheat");
        EXPECT_NE(Save().find("minigame_events"), std::string::npos);
        EXPECT_EQ(CameraSwitches(), switches + 2);

        // "easy": black until Escape ends it, and the main menu follows it.
        black = false;
        for (int attempt = 0; attempt < 10 && !black; ++attempt)
        {
            if (HallShows())
                ClickSpot({16, 8});
            black = WaitForScreen(game, [this] { return BlackScreen(); }, 5.0);
        }
        ASSERT_TRUE(black) << Shot("easy");
        m_display.Run("xdotool mousemove 4 1020 key Escape");
        EXPECT_TRUE(WaitForScreen(game, [this] { return !HallShows() && !BlackScreen(); }, 30.0)) << Shot("menu");
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    const std::string log = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    // The second run quick-loads the save in the hall; the owner's record comes with it.
    const fs::path events = m_root / "events.txt";
    UseScriptsStartingInTheHall("if _globals.minigame_events then local f = io.open(\"" + events.string() +
                                    "\", \"w\") f:write(_globals.minigame_events) f:close() end",
                                true);
    cl_GameProcess game(m_display.Name(), Home());
    WaitForFile(game, events, 120.0);
    EXPECT_EQ(ReadWholeFile(events.string()), "_cheat") << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}

namespace
{
/** The mean of each channel over the screen's upper half (where no HUD or caption is). */
struct st_Mean
{
    double r = 0.0, g = 0.0, b = 0.0;
};
st_Mean UpperMean(const st_Screen& screen)
{
    st_Mean mean;
    long count = 0;
    for (int y = 0; y < screen.height / 2; y += 4)
    {
        for (int x = 0; x < screen.width; x += 4)
        {
            const uint32_t pixel = screen.At(x, y);
            mean.r += (pixel >> 16) & 0xff;
            mean.g += (pixel >> 8) & 0xff;
            mean.b += pixel & 0xff;
            ++count;
        }
    }
    if (count)
    {
        mean.r /= count;
        mean.g /= count;
        mean.b /= count;
    }
    return mean;
}

/** Many dark and many light pixels in the screen's middle: the viewer's chess board (tinted by the light). */
bool ChessShows(const st_Screen& screen)
{
    long dark = 0, light = 0;
    for (int y = screen.height / 3; y < 2 * screen.height / 3; y += 2)
    {
        for (int x = screen.width / 3; x < 2 * screen.width / 3; x += 2)
        {
            const uint32_t pixel = screen.At(x, y);
            const int sum = int((pixel >> 16) & 0xff) + int((pixel >> 8) & 0xff) + int(pixel & 0xff);
            dark += sum < 150 ? 1 : 0;
            light += sum > 200 ? 1 : 0;
        }
    }
    return dark > 2000 && light > 2000;
}
} // namespace

TEST_F(MinigameHallRun, TheScreensStartFromTheirSpotsAndTheirResultsAreSavedAcrossAQuickLoad)
{
    // The recipe's second line is done.
    UseScriptsStartingInTheHall("_globals.recipe_herbs = true");
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 120.0, true)) << Shot("screens-hall");
        const long white = FindSpot(m_screen, {16, 8, 0}).count;

        // The placeholder writes its white texts over the hall; 2 sends "b", 1 sends "a", which ends it.
        bool shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt)
        {
            if (HallShows())
                ClickSpot({0});
            m_display.Run("xdotool mousemove 4 1020");
            shown = WaitForScreen(game, [&] { return FindSpot(m_screen, {16, 8, 0}).count > white + 300; }, 5.0);
        }
        ASSERT_TRUE(shown) << Shot("placeholder");
        m_display.Run("xdotool key --delay 300 2 1");
        ASSERT_TRUE(WaitForScreen(game, [&] {
            return Save().find("b a") != std::string::npos && FindSpot(m_screen, {16, 8, 0}).count < white + 300;
        }, 30.0)) << Shot("placeholder-ended");

        // The recipe sheet covers the left of the hall with one red mark at its second line; a click ends it.
        shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt)
        {
            if (HallShows())
                ClickSpot({8, 0});
            m_display.Run("xdotool mousemove 1270 10");
            shown = WaitForScreen(game, [this] { return !HallShows() && FindSpot(m_screen, {16}).count > 100; }, 5.0);
        }
        ASSERT_TRUE(shown) << Shot("recipe");
        const st_Spot mark = FindSpot(m_screen, {16});
        EXPECT_GT(mark.y, 0.35 * m_screen.height) << Shot("recipe-mark");
        EXPECT_LT(mark.y, 0.5 * m_screen.height) << Shot("recipe-mark");
        EXPECT_LT(mark.x, 0.2 * m_screen.width) << Shot("recipe-mark");
        m_display.Run("xdotool click 1");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Save().find("b a exit") != std::string::npos; },
                                  30.0))
            << Shot("recipe-ended");

        // The screensaver: its red, green and blue pictures in turn, then the hall again.
        shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt)
        {
            if (HallShows())
                ClickSpot({8});
            m_display.Run("xdotool mousemove 4 1020");
            shown = WaitForScreen(game, [this] { return !HallShows(); }, 5.0);
        }
        ASSERT_TRUE(shown) << Shot("screensaver");
        int seen = 0; // 1 red, 2 green, 3 blue, in this order
        ASSERT_TRUE(WaitForScreen(game, [&] {
            const st_Mean mean = UpperMean(m_screen);
            if (seen == 0 && mean.r > mean.g + 20 && mean.r > mean.b + 20)
                seen = 1;
            else if (seen == 1 && mean.g > mean.r + 20 && mean.g > mean.b + 10)
                seen = 2;
            else if (seen == 2 && mean.b > mean.r + 20 && mean.b > mean.g + 20)
                seen = 3;
            return seen == 3 && HallShows();
        }, 60.0)) << "pictures seen: " << seen << "; " << Shot("screensaver-ended");

        // The object viewer: the chess board in texture mode once the ambient light is up; EXIT leaves.
        shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt)
        {
            if (HallShows())
                ClickSpot({16, 8, 0});
            m_display.Run("xdotool mousemove 640 300");
            shown = WaitForScreen(game, [this] { return !HallShows(); }, 5.0);
        }
        ASSERT_TRUE(shown) << Shot("viewer");
        // Texture mode, and the test plane again (numeric pad 0) with the chess material on it.
        m_display.Run("xdotool key --delay 100 KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add");
        m_display.Run("xdotool mousemove " + std::to_string(m_screen.width * 9 / 10) + " " +
                      std::to_string(m_screen.height * 98 / 100) + " sleep 0.5 click 1 sleep 0.5 mousemove 640 300 "
                      "key KP_0");
        ASSERT_TRUE(WaitForScreen(game, [this] { return ChessShows(m_screen); }, 30.0)) << Shot("viewer-chess");
        m_display.Run("xdotool mousemove " + std::to_string(m_screen.width / 50) + " " +
                      std::to_string(m_screen.height * 98 / 100) + " sleep 0.5 click 1");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 30.0)) << Shot("viewer-ended");

        // The credits: Escape gives "cancel"; started again they run through to "done".
        for (const char* result : {"b a exit cancel", "b a exit cancel done"})
        {
            shown = false;
            for (int attempt = 0; attempt < 10 && !shown; ++attempt)
            {
                if (HallShows())
                    ClickSpot({16});
                m_display.Run("xdotool mousemove 4 1020");
                shown = WaitForScreen(game, [this] { return !HallShows(); }, 5.0);
            }
            ASSERT_TRUE(shown) << Shot("credits");
            if (std::string(result).find("done") == std::string::npos)
                m_display.Run("xdotool key Escape");
            ASSERT_TRUE(WaitForScreen(game, [&] { return HallShows() && Save().find(result) != std::string::npos; },
                                      60.0))
                << result << "; " << Shot("credits-ended");
        }
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    const std::string log = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    // The second run quick-loads the save in the hall; the owners' record comes with it.
    const fs::path events = m_root / "events.txt";
    UseScriptsStartingInTheHall("if _globals.minigame_events then local f = io.open(\"" + events.string() +
                                    "\", \"w\") f:write(_globals.minigame_events) f:close() end",
                                true);
    cl_GameProcess game(m_display.Name(), Home());
    WaitForFile(game, events, 120.0);
    EXPECT_EQ(ReadWholeFile(events.string()), "b a exit cancel done") << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}
