// The demo's workshop in the real program under a private X server, played with the pointer and
// the keyboard: the altar table solved through its three stages, the symbol lock opened at 3, 5
// and 7, a red stroke across the canvas judged a win; each owner ends its minigame and quick-saves,
// and a second run quick-loads the events and the puzzles' globals.
#include "support/LocationRunTest.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <string>
#include <thread>

namespace fs = boost::filesystem;

namespace
{
const long SPOT_PIXELS = 200;

// The button patches by index 1 to 10.
const st_PicturePoint kButtons[] = {{71, 185},  {71, 284},  {71, 384},  {71, 484},  {71, 583},
                                    {526, 185}, {526, 284}, {526, 384}, {526, 484}, {526, 583}};

class WorkshopRun : public cl_LocationRunTest
{
protected:
    WorkshopRun() : cl_LocationRunTest("workshop") {}

    bool WorkshopShows() const
    {
        return FindSpot(m_screen, {16, 0}).count >= SPOT_PIXELS && FindSpot(m_screen, {16, 8}).count >= SPOT_PIXELS &&
               FindSpot(m_screen, {8, 0}).count >= SPOT_PIXELS;
    }
    /** The screen's scale and offset from the magenta (298, 149), yellow (718, 85) and cyan (740, 718) spots. */
    void MeasurePicture()
    {
        const st_Spot table = FindSpot(m_screen, {16, 0});
        const st_Spot lock = FindSpot(m_screen, {16, 8});
        const st_Spot paint = FindSpot(m_screen, {8, 0});
        const double scaleX = (lock.x - table.x) / (718.0 - 298.0);
        const double scaleY = (paint.y - table.y) / (718.0 - 149.0);
        PlacePicture(scaleX, table.x - 298.0 * scaleX, scaleY, table.y - 149.0 * scaleY);
    }
    /** A stroke from x to x2 along the picture row, each move a stamp. */
    void Drag(double x, double x2, double y)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint({x, y}) + " sleep 0.3 mousedown 1");
        for (double at = x; at <= x2; at += 8)
            m_display.Run("xdotool mousemove " + ScreenPoint({at, y}) + " sleep 0.05");
        m_display.Run("xdotool mouseup 1 sleep 0.5");
    }
};
} // namespace

TEST_F(WorkshopRun, TheTableTheLockAndTheCanvasAreSolvedByHandAndTheirStateComesBackWithAQuickLoad)
{
    UseScriptsStartingIn("ch01_workshop", "", GO_TO_THE_SCENE);
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return WorkshopShows(); }, 120.0, true)) << Shot("workshop");
        MeasurePicture();

        // The table: its spot starts it; the first pattern (2, 5, 7, 9, 10) with the discs at 0
        // plays stage 1; the second (4, 5, 7, 8, 10) wins.
        Click({298, 149});
        for (int index : {2, 5, 7, 9, 10})
            Click(kButtons[index - 1]);
        std::this_thread::sleep_for(std::chrono::seconds(4)); // stage 1: five button steps and the cylinder
        for (int index : {4, 5, 7, 8, 10})
            Click(kButtons[index - 1]);
        ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("win") == 1; }, 30.0)) << Shot("table") << Save();
        EXPECT_TRUE(Saved("juhuu part2 juhuu")) << Save();
        // The pressed buttons show their last frame (yellow), the others their raised one (red).
        ASSERT_TRUE(Grab(m_display.Name(), m_screen));
        const uint32_t pressed = PixelAt(kButtons[3]);
        const uint32_t raised = PixelAt(kButtons[0]);
        EXPECT_GT((pressed >> 8) & 0xff, 150u) << std::hex << pressed << " " << Shot("frames");
        EXPECT_LT((raised >> 8) & 0xff, 100u) << std::hex << raised;

        // The lock: 0 -> 3 on the left (three downs), 0 -> 5 in the middle (five downs), 0 -> 7 on
        // the right (one up); "win" comes after the opening sound.
        Click({718, 85});
        for (int i = 0; i < 3; ++i)
            Click({654, 313});
        for (int i = 0; i < 5; ++i)
            Click({718, 313});
        Click({782, 170});
        ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("win") == 2; }, 30.0)) << Shot("lock") << Save();

        // The canvas: a red stroke across its band, then Escape.
        Click({740, 718});
        Drag(605, 800, 447);
        m_display.Run("xdotool key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("win") == 3; }, 30.0)) << Shot("paint") << Save();

        EXPECT_EQ(SavedCount("win"), 3) << Save();
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    const std::string log = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;

    // The second run quick-loads: the events and the puzzles' globals come back.
    const fs::path globals = m_root / "globals.txt";
    UseScriptsStartingIn("ch01_workshop", "if _globals.minigame_events then local f = io.open(\"" + globals.string() +
                                        "\", \"w\") f:write(_globals.minigame_events, '|', "
                                        "tostring(_globals.mg_table_gamestate), '|', "
                                        "tostring(_globals.mg_table_knopf_4), tostring(_globals.mg_table_knopf_1), '|', "
                                        "tostring(_globals.mg_symbollock_links), tostring(_globals.mg_symbollock_mitte), "
                                        "tostring(_globals.mg_symbollock_rechts)) f:close() end",
                         QUICK_LOAD);
    cl_GameProcess game(m_display.Name(), Home());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end && !game.Poll() && !fs::exists(globals))
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string text = ReadWholeFile(globals.string());
    EXPECT_NE(text.find("part2 juhuu"), std::string::npos) << text;
    EXPECT_NE(text.find("|2|truefalse|357"), std::string::npos) << text;
    EXPECT_EQ(Quit(game), 0) << Written();
}
