// The demo's hall of games in the real program under a private X server: a click on a spot
// starts its full-screen minigame, C three times sends "_cheat" to its owner, which ends the
// minigame and quick-saves; "easy" ends on Escape and the main menu follows; a second run quick-loads what the owner
// recorded.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/GameProcess.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace fs = boost::filesystem;

namespace
{
// A drawn spot has a radius of 14 picture pixels; at any fitting scale far more than this shows.
const long SPOT_PIXELS = 200;

class MinigameHallRun : public cl_GameHomeTest
{
protected:
    /**
     * The demo's scripts whose market, entered at the chapter's start, sends the player on to
     * the hall (a moment later, once the start has settled) and runs the Lua at every
     * "game.Started".
     */
    void UseScriptsStartingInTheHall(const std::string& onStarted)
    {
        UseScriptsWithoutIntro("sendcmd(\"poolmanager\", \"SendToAssetDelayed\", this, \"test.Hall\", \"\", 0.5)");
        const fs::path chart = m_scripts / "ch01/logic/market.scxml";
        std::string text = ReadWholeFile(chart.string());
        const std::string started = "_globals.market_starts = (_globals.market_starts or 0) + 1";
        const size_t at = text.find(started);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + started.size(), "\n" + onStarted);
        const size_t end = text.find("</state>");
        ASSERT_NE(end, std::string::npos);
        text.insert(end, "<transition event=\"test.Hall\"><script>sendcmd(\"scenemanager\", \"GoToScene\", "
                         "\"ch01_hall\")</script></transition>\n"
                         "<transition event=\"test.Load\"><script>sendcmd(\"vrel\", \"quickload\")</script>"
                         "</transition>\n");
        std::ofstream(chart.string()) << text;
    }

    /** Grabs the screen until the condition holds or the time is up (pressing Escape as asked). */
    bool WaitForScreen(cl_GameProcess& game, const std::function<bool()>& holds, double seconds,
                       bool pressEscape = false)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int look = 0; std::chrono::steady_clock::now() < end && !game.Poll(); ++look)
        {
            if (Grab(m_display.Name(), m_screen) && holds())
                return true;
            if (pressEscape && look % 20 == 0)
                m_display.Run("xdotool key Escape");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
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
    std::string Save() const { return ReadWholeFile(UserFile("savegames/_system.vsg")); }
    /** How often the program switched the window's camera so far. */
    int CameraSwitches() const
    {
        const std::string log = ReadWholeFile(UserFile("quab.log"));
        int count = 0;
        for (size_t at = log.find("SetCamera"); at != std::string::npos; at = log.find("SetCamera", at + 1))
            ++count;
        return count;
    }
    std::string Shot(const std::string& name)
    {
        const std::string file = VREL_BINARY_DIR "/e2e-hall-" + name + ".ppm";
        m_screen.WritePpm(file);
        return "see " + file + "\n" + Written();
    }

    st_Screen m_screen;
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
                                "\", \"w\") f:write(_globals.minigame_events) f:close() end");
    const fs::path chart = m_scripts / "ch01/logic/market.scxml";
    std::string text = ReadWholeFile(chart.string());
    const std::string toHall = "\"test.Hall\", \"\", 0.5";
    text.replace(text.find(toHall), toHall.size(), "\"test.Load\", \"\", 0.5");
    std::ofstream(chart.string()) << text;
    cl_GameProcess game(m_display.Name(), Home());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end && !game.Poll() && !fs::exists(events))
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ReadWholeFile(events.string()), "_cheat") << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}
