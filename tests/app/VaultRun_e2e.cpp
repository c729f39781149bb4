// The demo's vault in the real program under a private X server, played with the pointer and the
// keyboard: the stone wheels turned to their combination and checked, Escape leaving them; the
// symbol panel guessed wrong, then solved, its lamps green on the screen; each exit quick-saves,
// and a second run quick-loads the events and the positions, and the wheels and the circles show
// the kept symbols when they are started again.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/LocationRunTest.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace fs = boost::filesystem;

namespace
{
const long SPOT_PIXELS = 200;

// The front marks of the three wheels or circles, and the lamps.
const st_PicturePoint kFronts[] = {{298, 397}, {512, 397}, {726, 397}};
const st_PicturePoint kLamps[] = {{424, 84}, {512, 84}, {600, 84}};

/** The colour a pixel shows most: 'r' red, 'g' green, 'b' blue, 'y' yellow, '?' none of them. */
char Colour(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
    if (r > 180 && g > 160 && b < 90)
        return 'y';
    if (r > 180 && g < 90 && b < 90)
        return 'r';
    if (g > 160 && r < 90 && b < 90)
        return 'g';
    if (b > 180 && r < 90 && g < 110)
        return 'b';
    return '?';
}

class VaultRun : public cl_LocationRunTest
{
protected:
    /** The room: the stone wheels' spot (magenta) and the panel's (yellow). */
    bool RoomShows() const
    {
        return FindSpot(m_screen, {16, 0}).count >= SPOT_PIXELS && FindSpot(m_screen, {16, 8}).count >= SPOT_PIXELS;
    }
    /** The stone wheels' view: its cyan turn spots. */
    bool WheelsShow() const { return FindSpot(m_screen, {8, 0}).count >= 3 * SPOT_PIXELS / 2; }
    /** The panel's view: the white pointers without the wheels' turn spots. */
    bool PanelShows() const
    {
        return FindSpot(m_screen, {16, 8, 0}).count >= 100 && FindSpot(m_screen, {8, 0}).count < 20 &&
               FindSpot(m_screen, {16, 0}).count < 20;
    }
    /** The screen's x from the room's spots (298 and 726, y 256); its y, until MeasureWheels, as scaled alike. */
    void MeasureRoom()
    {
        const st_Spot wheels = FindSpot(m_screen, {16, 0});
        const st_Spot panel = FindSpot(m_screen, {16, 8});
        MeasureAcross(wheels.x, 298.0, panel.x, 726.0);
        m_roomY = wheels.y;
        m_scaleY = m_scaleX;
        m_offsetY = m_roomY - 256.0 * m_scaleY;
    }
    /** The screen's y from the room's spots (256) and the wheels' turn spots (462). */
    void MeasureWheels()
    {
        const st_Spot turns = FindSpot(m_screen, {8, 0});
        MeasureDown(m_roomY, 256.0, turns.y, 462.0);
    }
    /** A click of the button (1 left, 3 right) at the picture point, then time for what it starts. */
    void Click(st_PicturePoint p, int button = 1, double settle = 0.8)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint(p) + " sleep 0.3 click " + std::to_string(button) + " sleep " +
                      std::to_string(settle));
    }
    std::string Shot(const std::string& name) { return cl_LocationRunTest::Shot("vault-" + name); }
    /** The colours of the three front marks, or of the lamps. */
    std::string Fronts() const
    {
        std::string text;
        for (const st_PicturePoint& p : kFronts)
            text += Colour(PixelAt(p));
        return text;
    }
    std::string Lamps() const
    {
        std::string text;
        for (const st_PicturePoint& p : kLamps)
            text += Colour(PixelAt(p));
        return text;
    }
    /** Starts the wheels from the room and waits for their view. */
    bool StartWheels(cl_GameProcess& game)
    {
        Click({298, 256});
        return WaitForScreen(game, [this] { return WheelsShow(); }, 30.0);
    }
    bool StartPanel(cl_GameProcess& game)
    {
        Click({726, 256});
        return WaitForScreen(game, [this] { return PanelShows(); }, 30.0);
    }

    double m_roomY = 0.0;
};
} // namespace

TEST_F(VaultRun, TheWheelsAndThePanelAreSolvedByHandAndTheirSymbolsComeBackWithAQuickLoad)
{
    UseScriptsGoingTo("ch01_vault", "");
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 120.0, true)) << Shot("room");
        MeasureRoom();

        // The stone wheels: wheel 1 on to 2 (its right spot), wheel 2 back to 4 (its left one), the
        // check button; the owner ends them on "opened" and quick-saves.
        ASSERT_TRUE(StartWheels(game)) << Shot("wheels");
        MeasureWheels();
        EXPECT_EQ(Fronts(), "rrr") << Shot("wheels-start");
        Click({334, 462}, 1, 1.5);
        Click({476, 462}, 1, 1.5);
        ASSERT_TRUE(WaitForScreen(game, [this] { return Fronts() == "gyr"; }, 10.0)) << Shot("wheels-turned");
        Click({512, 562});
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("opened"); }, 30.0)) << Shot("opened") << Save();
        ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 30.0)) << Shot("room-again");
        // Started again, Escape leaves.
        ASSERT_TRUE(StartWheels(game)) << Shot("wheels-again");
        EXPECT_EQ(Fronts(), "gyr") << Shot("wheels-kept");
        m_display.Run("xdotool key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("opened exit"); }, 30.0)) << Shot("exit") << Save();
        ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 30.0)) << Shot("room-after-wheels");

        // The panel: all at 1 is wrong; 2, 4, 2 wins and its lamps turn green; Escape leaves and quick-saves.
        ASSERT_TRUE(StartPanel(game)) << Shot("panel");
        EXPECT_EQ(Lamps(), "rrr") << Shot("panel-start");
        Click({512, 505}, 1, 2.0);
        Click({298, 341}, 3, 1.5);
        Click({512, 341}, 1, 1.5);
        Click({726, 341}, 3, 1.5);
        ASSERT_TRUE(WaitForScreen(game, [this] { return Fronts() == "gyg"; }, 10.0)) << Shot("panel-turned");
        Click({512, 505});
        ASSERT_TRUE(WaitForScreen(game, [this] { return Lamps() == "ggg"; }, 30.0)) << Shot("panel-lamps");
        m_display.Run("xdotool key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("opened exit wrong win exit"); }, 30.0))
            << Shot("panel-exit") << Save();
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    const std::string log = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    // The second run quick-loads: the events and the positions come back, and the restarted wheels
    // and panel show the kept symbols.
    const fs::path globals = m_root / "globals.txt";
    UseScriptsGoingTo("ch01_vault", "if _globals.minigame_events then local f = io.open(\"" + globals.string() +
                             "\", \"w\") local w, m = _globals.mg_stonewheels, _globals.mg_mastermind "
                             "f:write(_globals.minigame_events, '|', w[1].symbol, w[2].symbol, w[3].symbol, '|', "
                             "m[1].symbol, m[2].symbol, m[3].symbol) f:close() end",
                      true);
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForFile(game, globals, 120.0)) << Written();
    const std::string text = ReadWholeFile(globals.string());
    EXPECT_NE(text.find("opened exit wrong win exit|241|131"), std::string::npos) << text;
    ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 60.0)) << Shot("loaded-room");
    MeasureRoom();
    ASSERT_TRUE(StartWheels(game)) << Shot("loaded-wheels");
    MeasureWheels();
    EXPECT_EQ(Fronts(), "gyr") << Shot("loaded-wheels-kept");
    m_display.Run("xdotool key Escape");
    ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 30.0)) << Shot("loaded-room-again");
    ASSERT_TRUE(StartPanel(game)) << Shot("loaded-panel");
    EXPECT_EQ(Fronts(), "gyg") << Shot("loaded-panel-kept");
    m_display.Run("xdotool key Escape");
    ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 30.0)) << Shot("loaded-room-last");
    EXPECT_EQ(Quit(game), 0) << Written();
}

// The room's lower row: the wheel of fortune spun onto the colour the scripts chose, and Escape
// during a spin; the lock pick's pin dragged through the barriers' holes by relative moves, and a
// press at the left edge giving up. Each ending quick-saves; the program complains of nothing.
TEST_F(VaultRun, TheWheelOfFortuneAndTheLockPickPlayInTheRoom)
{
    // The third colour (blue) for the first round.
    UseScriptsGoingTo("ch01_vault", "_globals.gluecksrad = {round = 1, selected = 0, answers = {3}}");
    cl_GameProcess game(m_display.Name(), Home());
    m_display.Run("xdotool mousemove 4 1020");
    ASSERT_TRUE(WaitForScreen(game, [this] { return RoomShows(); }, 120.0, true)) << Shot("room");
    MeasureRoom();

    // The wheel (its middle at (300, 554)) spins three rounds and rests with a blue field under
    // its mark (the field's middle at (300, 504)).
    const st_PicturePoint wheel = {300, 554}, underTheMark = {300, 504};
    EXPECT_EQ(Colour(PixelAt(underTheMark)), 'g') << "at rest field 5 (green) " << Shot("wheel-start");
    Click(wheel);
    ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("gameDone"); }, 120.0)) << Shot("wheel") << Save();
    ASSERT_TRUE(Grab(m_display.Name(), m_screen));
    EXPECT_EQ(Colour(PixelAt(underTheMark)), 'b') << Shot("wheel-done");
    // Started again (back at its start, green under the mark), Escape during the spin tells the
    // owner "exit", which ends it.
    Click(wheel, 1, 0.0);
    ASSERT_TRUE(WaitForScreen(game, [&] { return Colour(PixelAt(underTheMark)) != 'b'; }, 60.0)) << Shot("wheel-again");
    m_display.Run("xdotool key Escape");
    ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("gameDone exit"); }, 30.0)) << Shot("wheel-exit") << Save();

    // The lock pick (its spot blue at (726, 555)) lays its plate over the room's middle.
    const st_PicturePoint plate = {512, 250}, grip = {340, 384};
    auto plateShows = [this, plate] {
        const uint32_t pixel = PixelAt(plate);
        return std::abs(int((pixel >> 16) & 0xff) - 150) < 20 && std::abs(int((pixel >> 8) & 0xff) - 115) < 20 &&
               std::abs(int(pixel & 0xff) - 55) < 20;
    };
    Click({726, 555});
    ASSERT_TRUE(WaitForScreen(game, plateShows, 30.0)) << Shot("lock");
    // The pin's tip follows the relative motion (fractions of the window, as wide as the screen)
    // from (0.05, 0.5) along the keyhole's height: 8 pixels a step, pressed again from the grip
    // after every 45 steps.
    const int step = 8;
    const int steps = int(0.96 * m_screen.width / step) + 1;
    for (int done = 0; done < steps && !Saved(" win"); done += 45)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint(grip) + " sleep 0.3 mousedown 1 sleep 0.3");
        for (int i = done; i < std::min(steps, done + 45); ++i)
            m_display.Run("xdotool mousemove_relative -- " + std::to_string(step) + " 0 sleep 0.03");
        m_display.Run("xdotool sleep 0.3 mouseup 1 sleep 0.3");
    }
    ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("gameDone exit win"); }, 30.0)) << Shot("lock-win") << Save();
    ASSERT_TRUE(WaitForScreen(game, [&] { return !plateShows(); }, 30.0)) << "the lock goes at Stop " << Shot("lock-gone");

    // Started again, a press at the left edge gives up.
    Click({726, 555});
    ASSERT_TRUE(WaitForScreen(game, plateShows, 30.0)) << Shot("lock-again");
    // The window fills the screen's width (the picture is wider and cut at both sides): 20 pixels
    // in from its left edge is the border strip.
    m_display.Run("xdotool mousemove 20 " + ScreenPoint(grip).substr(ScreenPoint(grip).find(' ') + 1) +
                  " sleep 0.3 click 1 sleep 0.3");
    ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("gameDone exit win lose"); }, 30.0))
        << Shot("lock-lose") << Save();
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string log = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
}
