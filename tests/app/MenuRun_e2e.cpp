// The real program's main menu under Xvfb, driven with xdotool: the closed
// book opens on a click, the entry under the pointer lights up, and "Neues
// Spiel", the chapter's row and "Spiel starten" start the market; Escape in
// the game opens the book again on its in-game page (the window's camera
// changes, "SetCamera" in the log), whose "Beenden" ends the program with 0
// and writes the autosave.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/BookPoints.h"
#include "support/GameHome.h"
#include "support/GameProcess.h"
#include "support/ScreenGrab.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <fstream>
#include <string>

namespace fs = boost::filesystem;

namespace
{
class MenuRun : public cl_GameHomeTest
{
protected:
    /** Pixels in the highlight's green around the window point (an entry's line, either side of it). */
    static int LitPixels(const st_Screen& screen, const st_WindowPoint& at)
    {
        int lit = 0;
        for (int y = std::max(0, at.y - 25); y < std::min(screen.height, at.y + 25); ++y)
        {
            for (int x = std::max(0, at.x - 120); x < std::min(screen.width, at.x + 120); ++x)
            {
                const uint32_t pixel = screen.At(x, y);
                const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
                lit += g > r + 30 && g > b + 30 ? 1 : 0;
            }
        }
        return lit;
    }

    /**
     * Rests the pointer on the entry until it is lit, for at most the seconds: whether it lit. The
     * menu picks the entry when the pointer moves, so the pointer moves again every second (a
     * page that was still turning at the last move has settled by the next).
     */
    bool Light(cl_GameProcess& game, const st_WindowPoint& at, double seconds)
    {
        st_Screen& screen = m_screen;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do
        {
            // Two moves: the second is a move even when the pointer already stands there.
            m_display.Run("xdotool mousemove " + std::to_string(at.x + 1) + " " + std::to_string(at.y) +
                          " mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
            if (LookUntil(game, screen, [&](const st_Screen& shown) { return LitPixels(shown, at) > 30; },
                          std::min(1.0, seconds)))
                return true;
        } while (std::chrono::steady_clock::now() < end && !game.Poll());
        return false;
    }

    /**
     * Lights the entry, then clicks it and waits until its light has gone (the page turned, or the
     * clicked row was drawn anew without the pointer's light): false when it never lit.
     */
    bool Click(cl_GameProcess& game, const st_WindowPoint& at, double seconds = 30.0)
    {
        if (!Light(game, at, seconds))
            return false;
        m_display.Run("xdotool click 1 mousemove 4 1020");
        return LookUntil(game, m_screen, [&](const st_Screen& shown) { return LitPixels(shown, at) <= 30; }, seconds);
    }

    /** Waits until the page shows text around the window point (a page that has none there before). */
    bool WaitForInk(cl_GameProcess& game, const st_WindowPoint& at, double seconds = 30.0)
    {
        return LookUntil(game, m_screen, [&](const st_Screen& shown) {
            int ink = 0;
            for (int y = std::max(0, at.y - 15); y < std::min(shown.height, at.y + 15); ++y)
            {
                for (int x = std::max(0, at.x - 60); x < std::min(shown.width, at.x + 60); ++x)
                {
                    const uint32_t pixel = shown.At(x, y);
                    ink += ((pixel >> 16) & 0xff) < 110 && ((pixel >> 8) & 0xff) < 90 ? 1 : 0;
                }
            }
            return ink > 30;
        }, seconds);
    }

    /** The last screen Light looked at, written for a failure. */
    std::string LastScreen()
    {
        const std::string file = VREL_BINARY_DIR "/e2e-menu-run.ppm";
        if (!m_screen.pixels.empty())
            m_screen.WritePpm(file);
        std::ofstream(VREL_BINARY_DIR "/e2e-menu-run.log") << ReadWholeFile(UserFile("quab.log"));
        return "see " + file + "; ";
    }

    st_Screen m_screen;

    int Cameras() const { return CountOf(ReadWholeFile(UserFile("quab.log")), "SetCamera"); }

    static int CountOf(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
};
} // namespace

TEST_F(MenuRun, TheBookStartsTheMarketAndEscapeOpensItsInGamePageWhoseQuitWritesTheAutosave)
{
    // The demo's scripts without the market's intro (its sequence holds the player, and Escape with
    // it), and without a chapter started behind the menu: the book starts it.
    UseScriptsWithoutIntro();
    ReplaceIn(m_scripts / "Functions.lua", START_CH01_BEHIND_THE_MENU, "");
    cl_GameProcess game(m_display.Name(), Home());

    // The start splash (a click skips it), then the closed book: its red cover right of the middle.
    const auto closedBook = [](const st_Screen& screen) {
        const uint32_t p = screen.At(screen.width * 58 / 100, screen.height / 2);
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        return r > 50 && r > 2 * g && r > 2 * b;
    };
    bool closed = false;
    for (int attempt = 0; attempt < 60 && !closed && !game.Poll(); ++attempt)
    {
        m_display.Run("xdotool mousemove 640 900 click 1");
        closed = LookUntil(game, m_screen, closedBook, 2.0);
    }
    ASSERT_TRUE(closed) << "the closed book never showed; " << LastScreen() << Written();

    // The closed book opens on a click: its main page's first entry lights up under the pointer.
    const st_WindowPoint newGame = BookPoints::Right(0.5, 0.24);
    bool open = false;
    for (int attempt = 0; attempt < 30 && !open && !game.Poll(); ++attempt)
    {
        m_display.Run("xdotool mousemove 640 500 click 1");
        open = Light(game, newGame, 3.0);
    }
    ASSERT_TRUE(open) << "the main page's \"Neues Spiel\" never lit; " << LastScreen() << Written();

    // "Neues Spiel", the chapter's row and "Spiel starten".
    ASSERT_TRUE(Click(game, newGame)) << "\"Neues Spiel\"; " << LastScreen();
    ASSERT_TRUE(WaitForInk(game, BookPoints::Right(0.5, 0.835))) << "the new game's page; " << LastScreen();
    // A click the busy program took for another (the pointer's light came a frame late) leaves the
    // page as it was: the row and the start are clicked again until the chapter loads.
    const auto logHolds = [&](const char* line) {
        return ReadWholeFile(UserFile("quab.log")).find(line) != std::string::npos;
    };
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started && !game.Poll(); ++attempt)
    {
        ASSERT_TRUE(Click(game, BookPoints::Right(0.5, 0.23))) << "the chapter's row; " << LastScreen();
        ASSERT_TRUE(Click(game, BookPoints::Right(0.5, 0.835))) << "\"Spiel starten\"; " << LastScreen();
        started = WaitUntil(game, [&] { return logHolds("LoadChapter"); }, 30.0);
    }
    ASSERT_TRUE(started) << "the chapter never started loading; " << LastScreen() << Written();
    ASSERT_TRUE(WaitUntil(game, [&] { return logHolds("Mesh: Loading ch01_market_ground.mesh"); }, 240.0))
        << Written();

    // Escape opens the book on "MainPageIngame" ("Zurück zum Spiel" first); its "Beenden" quits.
    const int camerasInGame = Cameras();
    const st_WindowPoint back = BookPoints::Right(0.5, 0.18);
    m_display.Run("xdotool mousemove " + std::to_string(back.x) + " " + std::to_string(back.y));
    ASSERT_TRUE(PressEscapeUntil(game, [&] { return Light(game, back, 0.5); }, 4.0, 120.0)) << Written();
    EXPECT_GT(Cameras(), camerasInGame) << "the book took the window's camera";
    ASSERT_TRUE(Light(game, BookPoints::Right(0.5, 0.78), 30.0)) << "\"Beenden\"; " << LastScreen();
    m_display.Run("xdotool click 1");
    EXPECT_EQ(game.Wait(60.0), 0) << Written();
    EXPECT_TRUE(fs::exists(UserFile("savegames/_autosave.vsg"))) << "the autosave of the quit";
}

// On "Preferences" a right click on the subtitles' setting changes it at once (the setting's text
// turns, config.xml stays); "exitconfig" throws the change away, so the page opened again shows the
// stored value and the same click changes it the same way; "saveconfig" writes it.
TEST_F(MenuRun, PreferencesChangeAtOnceAndOnlySavingWritesThem)
{
    UseScriptsWithoutIntro();
    ReplaceIn(m_scripts / "Functions.lua", START_CH01_BEHIND_THE_MENU, "");
    cl_GameProcess game(m_display.Name(), Home());
    const auto closedBook = [](const st_Screen& screen) {
        const uint32_t p = screen.At(screen.width * 58 / 100, screen.height / 2);
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        return r > 50 && r > 2 * g && r > 2 * b;
    };
    bool closed = false;
    for (int attempt = 0; attempt < 60 && !closed && !game.Poll(); ++attempt)
    {
        m_display.Run("xdotool mousemove 640 900 click 1");
        closed = LookUntil(game, m_screen, closedBook, 2.0);
    }
    ASSERT_TRUE(closed) << "the closed book never showed; " << LastScreen() << Written();
    // The program has written its config.xml by now.
    const std::string stored = ReadWholeFile(UserFile("config.xml"));
    ASSERT_NE(stored.find("<subtitle>true</subtitle>"), std::string::npos) << stored;
    const st_WindowPoint settings = BookPoints::Right(0.5, 0.60);
    bool open = false;
    for (int attempt = 0; attempt < 30 && !open && !game.Poll(); ++attempt)
    {
        m_display.Run("xdotool mousemove 640 500 click 1");
        open = Light(game, settings, 3.0);
    }
    ASSERT_TRUE(open) << "\"Einstellungen\" never lit; " << LastScreen() << Written();
    ASSERT_TRUE(Click(game, settings)) << "\"Einstellungen\"; " << LastScreen();

    // The right click goes backwards through the two choices: "aus" at once, the file unchanged.
    const st_WindowPoint subtitles = BookPoints::Right(0.5, 0.1475);
    const auto rightClickSubtitles = [&] {
        if (!Light(game, subtitles, 30.0))
            return false;
        const int litBefore = LitPixels(m_screen, subtitles);
        m_display.Run("xdotool click 3");
        st_Screen screen;
        // "an" becomes "aus": the lit text is wider.
        return LookUntil(game, screen, [&](const st_Screen& shown) {
            const int lit = LitPixels(shown, subtitles);
            return lit > 30 && std::abs(lit - litBefore) > 15;
        }, 10.0);
    };
    const st_WindowPoint back = BookPoints::Right(0.5, 0.89);
    ASSERT_TRUE(WaitForInk(game, back)) << "the preferences' page; " << LastScreen();
    EXPECT_TRUE(rightClickSubtitles()) << "the setting's text did not change; " << LastScreen();
    EXPECT_EQ(ReadWholeFile(UserFile("config.xml")), stored) << "a change alone writes nothing";

    // "exitconfig" throws the change away; opened again, the page shows the stored value, and
    // after the same change "saveconfig" writes it.
    ASSERT_TRUE(Click(game, back)) << "\"Zurück\"; " << LastScreen();
    EXPECT_EQ(ReadWholeFile(UserFile("config.xml")), stored);
    ASSERT_TRUE(Click(game, settings)) << "\"Einstellungen\" again; " << LastScreen();
    ASSERT_TRUE(WaitForInk(game, back)) << "the preferences' page again; " << LastScreen();
    EXPECT_TRUE(rightClickSubtitles()) << "the restored setting did not change the same way; " << LastScreen();
    ASSERT_TRUE(Click(game, BookPoints::Right(0.5, 0.77))) << "the save entry; " << LastScreen();
    EXPECT_TRUE(WaitUntil(game, [&] {
        return ReadWholeFile(UserFile("config.xml")).find("<subtitle>false</subtitle>") != std::string::npos;
    }, 30.0)) << ReadWholeFile(UserFile("config.xml"));
    EXPECT_EQ(Quit(game), 0) << Written();
}
