// The demo's workshop in the real program under a private X server, played with the pointer and
// the keyboard: the altar table solved through its three stages, the symbol lock opened at 3, 5
// and 7, a red stroke across the canvas judged a win; each owner ends its minigame and quick-saves,
// and a second run quick-loads the events and the puzzles' globals, and the table and the lock
// started again show their saved buttons and rollers. Each puzzle also loses: the table at a click
// on the left edge, the lock on Escape, the canvas painted in another colour.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/LocationRunTest.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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
    /** The demo's scripts whose market sends the player on to the workshop (or quick-loads instead). */
    void UseScriptsStartingInTheWorkshop(const std::string& onStarted, bool quickLoad = false)
    {
        UseScriptsGoingTo("ch01_workshop", onStarted, quickLoad);
    }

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
        MeasureAcross(table.x, 298.0, lock.x, 718.0);
        MeasureDown(table.y, 149.0, paint.y, 718.0);
    }
    /** A click at the picture point, then time for the animation it starts. */
    void Click(st_PicturePoint p, double settle = 0.8)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint(p) + " sleep 0.3 click 1 sleep " + std::to_string(settle));
    }
    /** A stroke from x to x2 along the picture row, each move a stamp. */
    void Drag(double x, double x2, double y)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint({x, y}) + " sleep 0.3 mousedown 1");
        for (double at = x; at <= x2; at += 8)
            m_display.Run("xdotool mousemove " + ScreenPoint({at, y}) + " sleep 0.05");
        m_display.Run("xdotool mouseup 1 sleep 0.5");
    }
    /** A click at the window point (not a picture point). */
    void ClickWindow(int x, int y)
    {
        m_display.Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.3 click 1 sleep 0.8");
    }
    /**
     * The white pixels of each roller's mark around the rollers' middles (picture x 654, 718,
     * 782, y 241): the mark faces the camera at position 0 and turns away with the roller.
     */
    std::vector<long> RollerMarks() const
    {
        std::vector<long> marks;
        for (double middle : {654.0, 718.0, 782.0})
        {
            long white = 0;
            for (double y = 241 - 40; y <= 241 + 40; y += 1.0 / m_scaleY)
            {
                for (double x = middle - 28; x <= middle + 28; x += 1.0 / m_scaleX)
                {
                    const uint32_t pixel = PixelAt({x, y});
                    white += ((pixel >> 16) & 0xff) > 200 && ((pixel >> 8) & 0xff) > 200 && (pixel & 0xff) > 200 ? 1 : 0;
                }
            }
            marks.push_back(white);
        }
        return marks;
    }
    static std::string Text(const std::vector<long>& marks)
    {
        std::string text;
        for (long mark : marks)
            text += std::to_string(mark) + " ";
        return text;
    }
    /** Each roller's mark within a fifth (at least 10 pixels) of the other's. */
    static bool SameMarks(const std::vector<long>& a, const std::vector<long>& b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (std::abs(a[i] - b[i]) > std::max(10L, std::max(a[i], b[i]) / 5))
                return false;
        return a.size() == b.size();
    }
    std::string Shot(const std::string& name) { return cl_LocationRunTest::Shot("workshop-" + name); }
};
} // namespace

TEST_F(WorkshopRun, TheTableTheLockAndTheCanvasAreSolvedByHandAndTheirStateComesBackWithAQuickLoad)
{
    UseScriptsStartingInTheWorkshop("");
    std::vector<long> solvedMarks;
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
        // The rollers at 3, 5 and 7 as they stand.
        ASSERT_TRUE(Grab(m_display.Name(), m_screen));
        solvedMarks = RollerMarks();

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
    UseScriptsStartingInTheWorkshop("if _globals.minigame_events then local f = io.open(\"" + globals.string() +
                                        "\", \"w\") f:write(_globals.minigame_events, '|', "
                                        "tostring(_globals.mg_table_gamestate), '|', "
                                        "tostring(_globals.mg_table_knopf_4), tostring(_globals.mg_table_knopf_1), '|', "
                                        "tostring(_globals.mg_symbollock_links), tostring(_globals.mg_symbollock_mitte), "
                                        "tostring(_globals.mg_symbollock_rechts)) f:close() end",
                                    true);
    cl_GameProcess game(m_display.Name(), Home());
    WaitForFile(game, globals, 120.0);
    const std::string text = ReadWholeFile(globals.string());
    EXPECT_NE(text.find("part2 juhuu"), std::string::npos) << text;
    EXPECT_NE(text.find("|2|truefalse|357"), std::string::npos) << text;

    // The loaded workshop shows the rollers as the scene places them (every mark up); the lock
    // started again turns them to the saved 3, 5 and 7, as the first run left them.
    m_display.Run("xdotool mousemove 4 1020");
    ASSERT_TRUE(WaitForScreen(game, [this] { return WorkshopShows(); }, 120.0)) << Shot("loaded");
    MeasurePicture();
    const std::vector<long> loadedMarks = RollerMarks();
    EXPECT_FALSE(SameMarks(loadedMarks, solvedMarks))
        << "loaded " << Text(loadedMarks) << "solved " << Text(solvedMarks) << Shot("loaded-rollers");
    Click({718, 85});
    m_display.Run("xdotool mousemove 4 1020");
    EXPECT_TRUE(WaitForScreen(game, [&] { return SameMarks(RollerMarks(), solvedMarks); }, 30.0))
        << "restarted " << Text(RollerMarks()) << "solved " << Text(solvedMarks) << Shot("restarted-lock");
    // Restored at 3, 5 and 7, the lock plays nothing until a roller turns; Escape gives up.
    m_display.Run("xdotool key Escape");
    ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("lose") == 1; }, 30.0)) << Shot("lock-escape") << Save();
    EXPECT_EQ(SavedCount("win"), 3) << Save();

    // The solved table started again wins at once and shows its saved buttons: pressed (yellow)
    // where the saved pattern has them, raised (red) elsewhere.
    Click({298, 149});
    ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("win") == 4; }, 30.0)) << Shot("restarted-table") << Save();
    ASSERT_TRUE(WaitForScreen(game, [this] {
        return ((PixelAt(kButtons[3]) >> 8) & 0xff) > 150 && ((PixelAt(kButtons[0]) >> 8) & 0xff) < 100;
    }, 30.0)) << std::hex << PixelAt(kButtons[3]) << " " << PixelAt(kButtons[0]) << " " << Shot("restarted-frames");
    EXPECT_EQ(Quit(game), 0) << Written();
}

// Each puzzle lost by hand: the table's click on empty space at the left edge, Escape in the lock,
// and the canvas painted green where the solution is red; each owner ends its minigame on "lose".
TEST_F(WorkshopRun, TheTableLosesAtTheLeftEdgeTheLockOnEscapeAndTheCanvasInAnotherColour)
{
    UseScriptsStartingInTheWorkshop("");
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return WorkshopShows(); }, 120.0, true)) << Shot("lose-workshop");
        MeasurePicture();

        Click({718, 85});
        m_display.Run("xdotool key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("lose") == 1; }, 30.0)) << Shot("lose-lock") << Save();

        // The green pot, then the stroke that red would win with.
        Click({740, 718});
        Click({740, 654});
        Drag(605, 800, 447);
        m_display.Run("xdotool key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("lose") == 2; }, 30.0)) << Shot("lose-paint") << Save();

        // Last, as the click's release, with the table ended by its press, goes on to the
        // workshop's edge exit.
        Click({298, 149});
        ClickWindow(m_screen.width / 100, m_screen.height / 2);
        ASSERT_TRUE(WaitForScreen(game, [this] { return SavedCount("lose") == 3; }, 30.0)) << Shot("lose-table") << Save();
        EXPECT_EQ(SavedCount("win"), 0) << Save();
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    const std::string log = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
}
