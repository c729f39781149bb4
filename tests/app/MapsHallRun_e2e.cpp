// The maps and the timing minigames of the demo's hall of games in the real program under a
// private X server, played with the pointer and the keyboard: the scroll map scrolls at the
// screen's edge and takes a route whose missed last click starts it again, the hall map gives the
// event of an open place and "exit" on Escape, the airship stamps its trail on the hall's picture
// until its flight ends the map, the dance is won with chords timed from the falling pairs and
// lost three times by Escape, the vane's swing is cancelled and then waited for. Every owner
// records its events and quick-saves; a second run quick-loads them and the raised fail count,
// and its dance allows a fourth miss.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/LocationRunTest.h"
#include "support/ScreenSpots.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
const long SPOT_PIXELS = 200;

const st_PicturePoint kScrollMapSpot = {402, 225};
const st_PicturePoint kMapSpot = {457, 225};
const st_PicturePoint kTravelSpot = {512, 225};
const st_PicturePoint kDanceSpot = {567, 225};
const st_PicturePoint kAnimSpot = {622, 225};

/**
 * Lua for every start and load: the clock's channel "default" (whose settings the puppets' channel,
 * on which the dancer's animations run, takes) steps at most a tenth of a second, as the minigames'
 * channel that moves the pairs does. Otherwise a program that draws slowly (or is held for a look,
 * which makes its next frame long) gives the dancer up to a second a frame and the pairs a tenth,
 * and the dance is over before its last pair has reached the band.
 */
const char* const kOneStepForDancerAndPairs = "sendcmd(\"gametime\", \"SetMaxCap\", \"default\", 0.1)";

/** The scroll map's tiles (tools/pictures/make_map_pictures.sh), by index. */
const int kTileColours[4][3] = {{170, 60, 50}, {60, 150, 70}, {60, 80, 170}, {170, 150, 50}};

class MapsHallRun : public cl_LocationRunTest
{
protected:
    std::string Shot(const std::string& name) { return cl_LocationRunTest::Shot("maps-" + name); }
    /** The program's stderr holds no error or warning line. */
    void ExpectNoComplaint()
    {
        const std::string log = ReadWholeFile(Home() + "stderr.txt");
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }

    bool HallShows() const
    {
        return FindSpot(m_screen, {16, 0}).count >= SPOT_PIXELS && FindSpot(m_screen, {16, 8}).count >= SPOT_PIXELS;
    }
    /** The screen's scale and offset from the magenta (390, 357), yellow (634, 357) and red (347, 585) spots. */
    void MeasureHall()
    {
        const st_Spot magenta = FindSpot(m_screen, {16, 0});
        const st_Spot yellow = FindSpot(m_screen, {16, 8});
        const st_Spot red = FindSpot(m_screen, {16});
        MeasureAcross(magenta.x, 390.0, yellow.x, 634.0);
        MeasureDown(magenta.y, 357.0, red.y, 585.0);
    }
    using cl_LocationRunTest::ScreenPoint;
    /** A point as fractions of the screen. */
    std::string ScreenPoint(double x, double y) const
    {
        return std::to_string(int(x * m_screen.width + 0.5)) + " " + std::to_string(int(y * m_screen.height + 0.5));
    }
    void ClickAt(double x, double y)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint(x, y) + " sleep 0.4 click 1 sleep 0.4");
    }
    /** Clicks the hall's spot until the minigame shows (a click while the hall settles may be lost). */
    bool StartFromSpot(cl_GameProcess& game, st_PicturePoint spot, const std::function<bool()>& started)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (!WaitForScreen(game, [this] { return HallShows(); }, 30.0))
                return false;
            MeasureHall();
            m_display.Run("xdotool mousemove " + ScreenPoint(spot) + " sleep 0.4 click 1 sleep 0.2 mousemove " +
                          ScreenPoint(0.5, 0.5));
            if (WaitForScreen(game, started, 5.0))
                return true;
        }
        return false;
    }

    /** The tile whose colour the pixel has, or -1. */
    int TileAt(int x, int y) const
    {
        const uint32_t pixel = m_screen.At(x, y);
        const int rgb[3] = {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
        for (int tile = 0; tile < 4; ++tile)
        {
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(rgb[c] - kTileColours[tile][c]) < 25;
            if (near)
                return tile;
        }
        return -1;
    }
    /** Along the row, the first pixel of the tile, in screen fractions; -1 when it does not show. */
    double TileStartInRow(double y, int tile) const
    {
        const int row = int(y * m_screen.height);
        for (int x = 0; x < m_screen.width; ++x)
            if (TileAt(x, row) == tile)
                return double(x) / m_screen.width;
        return -1.0;
    }
    double TileStartInColumn(double x, int tile) const
    {
        const int column = int(x * m_screen.width);
        for (int y = 0; y < m_screen.height; ++y)
            if (TileAt(column, y) == tile)
                return double(y) / m_screen.height;
        return -1.0;
    }

    /**
     * Grabs the screen until the measures all show (none is negative) and read the same in at least
     * four captures over a quiet while: a second, or three times the longest gap seen between two
     * changes when the program draws slowly. The map scrolls on until the program has taken the
     * pointer's move off the edge, which on a busy machine may be several frames and captures later.
     */
    bool WaitUntilSteady(cl_GameProcess& game, const std::function<std::vector<double>()>& measure, double seconds)
    {
        using Clock = std::chrono::steady_clock;
        std::vector<double> last;
        Clock::time_point changed = Clock::now();
        double longestGap = 0.0;
        int sameLooks = 0;
        return WaitForScreen(game, [&] {
            const std::vector<double> now = measure();
            const Clock::time_point at = Clock::now();
            if (now != last)
            {
                if (!last.empty())
                    longestGap = std::max(longestGap, std::chrono::duration<double>(at - changed).count());
                last = now;
                changed = at;
                sameLooks = 0;
                return false;
            }
            ++sameLooks;
            const bool shows = std::all_of(now.begin(), now.end(), [](double value) { return value >= 0.0; });
            return shows && sameLooks >= 3 &&
                   std::chrono::duration<double>(at - changed).count() >= std::max(1.0, 3.0 * longestGap);
        }, seconds);
    }

    /** Pixels of the airship's trail dots (200, 30, 30) over the hall. */
    long TrailPixels() const
    {
        long count = 0;
        for (uint32_t pixel : m_screen.pixels)
        {
            const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
            count += r > 150 && r < 235 && g < 70 && b < 70;
        }
        return count;
    }

    /** The dance's panel: its top strip (90, 40, 20) at the top right, below the pillar box's bar. */
    bool DanceShows() const
    {
        const uint32_t pixel = m_screen.At(int(0.85 * m_screen.width), int(0.038 * m_screen.height));
        const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
        return r > 35 && r < 120 && g > 15 && g < 60 && b < 40 && r > g + g / 2;
    }
    /** The lowest row of the dance's panel with a white pixel, between fractions of the screen's height; -1 for none. */
    int LowestWhiteRow(double from, double to) const
    {
        const int left = int(0.7 * m_screen.width), right = int(0.98 * m_screen.width);
        int bottom = -1;
        for (int y = std::max(0, int(from * m_screen.height)); y < std::min(m_screen.height, int(to * m_screen.height));
             ++y)
            for (int x = left; x < right; x += 2)
            {
                const uint32_t pixel = m_screen.At(x, y);
                // White, or white under the band's yellow glass.
                if (((pixel >> 16) & 0xff) > 230 && ((pixel >> 8) & 0xff) > 220 && (pixel & 0xff) > 130)
                    bottom = y;
            }
        return bottom;
    }
    /** The top of the lowest white arrow in the dance's panel, as a fraction of the screen's height; -1 for none. */
    double LowestArrowTop() const
    {
        const int bottom = LowestWhiteRow(0.07, 0.92);
        if (bottom < 0)
            return -1.0;
        // The arrows are 0.06 of the panel high.
        return double(bottom) / m_screen.height - 0.055;
    }
    /**
     * Presses the two arrow keys together once the lowest pair's top lies between the fractions,
     * with the program held from that look to the press, so that the pair is judged where it was
     * seen; then waits until it has been judged: tinted, it no longer shows white where it was
     * seen or a little lower. Those looks hold the program too, so that the next pair, 0.3 higher,
     * cannot come down into that place meanwhile.
     */
    bool ChordWhenPairIn(cl_GameProcess& game, const std::string& a, const std::string& b, double from, double to)
    {
        double seen = -1.0;
        if (!ActWhenScreenShows(game, [&] {
                seen = LowestArrowTop();
                return seen > from && seen < to;
            }, [&] { m_display.Run("xdotool keydown " + a + " keydown " + b + " keyup " + a + " keyup " + b); }, 20.0))
            return false;
        return ActWhenScreenShows(game, [&] { return LowestWhiteRow(seen - 0.03, seen + 0.15) < 0; }, [] {}, 20.0);
    }
    /** The dance from its spot; true once its panel shows. */
    bool StartDance(cl_GameProcess& game)
    {
        return StartFromSpot(game, kDanceSpot, [this] { return DanceShows(); });
    }
    /** The fail count in the save ("mg_dance_fail_count" and its number), or -1. */
    int SavedFailCount() const
    {
        const std::string save = Save();
        const size_t at = save.find("mg_dance_fail_count");
        if (at == std::string::npos)
            return -1;
        const size_t digit = save.find_first_of("0123456789", at + 19);
        return digit == std::string::npos ? -1 : std::atoi(save.c_str() + digit);
    }
};
} // namespace

TEST_F(MapsHallRun, TheMapsAndTheTimingGamesArePlayedFromTheHallAndTheirResultsComeBackWithAQuickLoad)
{
    UseScriptsGoingTo("ch01_hall", kOneStepForDancerAndPairs);
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 120.0, true)) << Shot("hall");

        // The scroll map: tile 0 fills the screen; click 1 hits the circle in its upper left.
        ASSERT_TRUE(StartFromSpot(game, kScrollMapSpot, [this] {
            return !HallShows() && TileAt(m_screen.width / 10, m_screen.height / 7) == 0;
        })) << Shot("scrollmap");
        const st_Screen before = m_screen;
        ClickAt(0.32, 0.3);
        // At the right edge the map scrolls left: tile 1 comes in from the right.
        // The pointer goes back to the middle while the program is held at the look that saw the
        // tile come in, so that the map stops there.
        const auto pointerBack = [this] { m_display.Run("xdotool mousemove " + ScreenPoint(0.5, 0.5)); };
        m_display.Run("xdotool mousemove " + ScreenPoint(0.998, 0.5));
        ASSERT_TRUE(ActWhenScreenShows(game, [this] {
            const double start = TileStartInRow(0.15, 1);
            return start > 0.12 && start < 0.35;
        }, pointerBack, 30.0)) << Shot("scrollmap-right");
        ASSERT_TRUE(WaitUntilSteady(game, [this] { return std::vector<double>{TileStartInRow(0.15, 1)}; }, 30.0))
            << Shot("scrollmap-right-stopped");
        ASSERT_GT(TileStartInRow(0.15, 1), 0.0) << Shot("scrollmap-right-stopped");
        EXPECT_NE(m_screen.pixels, before.pixels) << "the scrolled map";
        // Tile 1 begins 1.0667 screens right of the map's origin (4:3 tiles on a 5:4 screen).
        const double tile1 = TileStartInRow(0.15, 1);
        const double originX = tile1 - 1.0667;
        // Click 2 in tile 1's rectangle, a missed click 3 starts the route again, click 2 again.
        ClickAt(originX + 1.3667, 0.3);
        ClickAt(0.5, 0.75);
        ClickAt(originX + 1.3667, 0.3);
        // Down: tile 3 comes up from the bottom on the right; click 3 in its circle ends the map.
        m_display.Run("xdotool mousemove " + ScreenPoint(0.5, 0.998));
        ASSERT_TRUE(ActWhenScreenShows(game, [this] {
            const double start = TileStartInColumn(0.9, 3);
            return start > 0.12 && start < 0.35;
        }, pointerBack, 30.0)) << Shot("scrollmap-down");
        // Both of tile 3's edges from the stopped map: the row through its lower part shows it
        // however far the map went up (the row of tile 1 may no longer cross tile 1).
        ASSERT_TRUE(WaitUntilSteady(game, [this] {
            return std::vector<double>{TileStartInColumn(0.9, 3), TileStartInRow(0.9, 3)};
        }, 30.0)) << Shot("scrollmap-down-stopped");
        ASSERT_GT(TileStartInColumn(0.9, 3), 0.0) << Shot("scrollmap-down-stopped");
        const double originY = TileStartInColumn(0.9, 3) - 1.0;
        ClickAt(TileStartInRow(0.9, 3) - 1.0667 + 1.6, originY + 1.5);
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Saved("a b miss b c"); }, 30.0))
            << Save() << Shot("scrollmap-ended");

        // The hall map over the hall: the tower is closed (its click is the else event), the well open.
        ASSERT_TRUE(StartFromSpot(game, kMapSpot, [this] { return !HallShows(); })) << Shot("map");
        ClickAt(0.5, 0.5);
        ClickAt(0.26, 0.5);
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Saved("c miss a"); }, 30.0))
            << Save() << Shot("map-ended");
        ASSERT_TRUE(StartFromSpot(game, kMapSpot, [this] { return !HallShows(); })) << Shot("map-again");
        m_display.Run("xdotool key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Saved("miss a exit"); }, 30.0))
            << Save() << Shot("map-escape");

        // The airship's flight stamps its trail behind it until it lands, which ends the map.
        const long trailBefore = TrailPixels();
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 30.0));
        MeasureHall();
        m_display.Run("xdotool mousemove " + ScreenPoint(kTravelSpot) +
                      " sleep 0.4 click 1 sleep 0.2 mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("exit landed"); }, 60.0)) << Save() << Shot("travel");
        ASSERT_TRUE(WaitForScreen(game, [&] { return HallShows() && TrailPixels() > trailBefore + 300; }, 10.0))
            << trailBefore << " " << TrailPixels() << "; " << Shot("travel-trail");

        // The dance: each pair's chord once the pair lies in the band; the dancer's last animation gives "win".
        ASSERT_TRUE(StartDance(game)) << Shot("dance");
        const char* const chords[4][2] = {{"Left", "Right"}, {"Up", "Down"}, {"Left", "Up"}, {"Right", "Down"}};
        for (const auto& chord : chords)
            ASSERT_TRUE(ChordWhenPairIn(game, chord[0], chord[1], 0.72, 0.85))
                << chord[0] << " " << Save() << Shot("dance-pair");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("step step step step win"); }, 60.0))
            << Save() << Shot("dance-won");
        EXPECT_EQ(SavedFailCount(), 0) << Save();
        // Escape loses at once; "wrong" comes when the dancer's fail animation ends. Three losses.
        for (int loss = 1; loss <= 3; ++loss)
        {
            ASSERT_TRUE(StartDance(game)) << loss << Shot("dance-escape");
            m_display.Run("xdotool key Escape");
            ASSERT_TRUE(WaitForScreen(game, [&] { return SavedFailCount() == loss && !DanceShows(); }, 30.0))
                << loss << " " << Save() << Shot("dance-lost");
        }
        EXPECT_TRUE(Saved("win wrong wrong wrong")) << Save();

        // The vane's swing: Escape cancels it; started again it runs to its end.
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 30.0));
        MeasureHall();
        m_display.Run("xdotool mousemove " + ScreenPoint(kAnimSpot) + " sleep 0.4 click 1 sleep 0.6 key Escape");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("wrong cancel"); }, 30.0)) << Save() << Shot("anim");
        m_display.Run("xdotool mousemove " + ScreenPoint(kAnimSpot) + " sleep 0.4 click 1 sleep 0.2 mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("cancel done"); }, 30.0)) << Save() << Shot("anim-done");
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    ExpectNoComplaint();

    // The second run quick-loads the hall with the events and the raised fail count: three misses
    // (chords while the pairs are still above the band) no longer lose, and the fourth pair wins.
    UseScriptsGoingTo("ch01_hall", kOneStepForDancerAndPairs, true);
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 120.0)) << Shot("loaded");
        ASSERT_TRUE(StartDance(game)) << Shot("loaded-dance");
        const char* const chords[4][2] = {{"Left", "Right"}, {"Up", "Down"}, {"Left", "Up"}, {"Right", "Down"}};
        for (int pair = 0; pair < 3; ++pair)
            ASSERT_TRUE(ChordWhenPairIn(game, chords[pair][0], chords[pair][1], 0.1, 0.4))
                << pair << " " << Save() << Shot("early");
        ASSERT_TRUE(ChordWhenPairIn(game, chords[3][0], chords[3][1], 0.72, 0.85)) << Save() << Shot("loaded-pair");
        ASSERT_TRUE(WaitForScreen(game, [this] { return Saved("done step step step step win"); }, 60.0))
            << Save() << Shot("loaded-won");
        EXPECT_EQ(SavedFailCount(), 3) << Save();
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    ExpectNoComplaint();
}
