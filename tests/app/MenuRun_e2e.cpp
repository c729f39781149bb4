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
#include "support/MarketRunTest.h"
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
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::string file = VREL_BINARY_DIR "/e2e-menu-" + name + ".ppm";
        if (!m_screen.pixels.empty())
            m_screen.WritePpm(file);
        std::ofstream(VREL_BINARY_DIR "/e2e-menu-" + name + ".log") << ReadWholeFile(UserFile("quab.log"));
        return "see " + file + "; ";
    }

    /** Red pixels of the selected colour around the window point (a selected row's text). */
    static int SelectedPixels(const st_Screen& screen, const st_WindowPoint& at)
    {
        int red = 0;
        for (int y = std::max(0, at.y - 25); y < std::min(screen.height, at.y + 25); ++y)
        {
            for (int x = std::max(0, at.x - 160); x < std::min(screen.width, at.x + 160); ++x)
            {
                const uint32_t pixel = screen.At(x, y);
                const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
                red += r > g + 50 && r > b + 50 ? 1 : 0;
            }
        }
        return red;
    }

    /** Pixels of any text colour on the paper around the window point (a row's text, whatever its colour). */
    static int InkPixels(const st_Screen& screen, const st_WindowPoint& at)
    {
        int ink = 0;
        for (int y = std::max(0, at.y - 20); y < std::min(screen.height, at.y + 20); ++y)
        {
            for (int x = std::max(0, at.x - 200); x < std::min(screen.width, at.x + 200); ++x)
                ink += ((screen.At(x, y) >> 8) & 0xff) < 150 ? 1 : 0;
        }
        return ink;
    }

    /**
     * How wide the lit text around the window point is, in pixels from its first lit column to
     * its last; measured again until two looks agree (a page still settling gives another width).
     */
    int LitWidth(cl_GameProcess& game, const st_WindowPoint& at)
    {
        const auto width = [&](const st_Screen& shown) {
            int first = -1, last = -1;
            for (int x = std::max(0, at.x - 300); x < std::min(shown.width, at.x + 300); ++x)
            {
                for (int y = std::max(0, at.y - 25); y < std::min(shown.height, at.y + 25); ++y)
                {
                    const uint32_t pixel = shown.At(x, y);
                    const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
                    if (g > r + 30 && g > b + 30)
                    {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
                }
            }
            return first < 0 ? 0 : last - first + 1;
        };
        int previous = -1;
        int now = 0;
        LookUntil(game, m_screen, [&](const st_Screen& shown) {
            now = width(shown);
            const bool same = now > 0 && now == previous;
            previous = now;
            return same;
        }, 10.0, 0.2);
        return now;
    }

    /** Clicks through the start splash until the closed book shows: its red cover right of the middle. */
    bool ShowClosedBook(cl_GameProcess& game)
    {
        const auto closedBook = [](const st_Screen& screen) {
            const uint32_t p = screen.At(screen.width * 58 / 100, screen.height / 2);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            return r > 50 && r > 2 * g && r > 2 * b;
        };
        for (int attempt = 0; attempt < 60 && !game.Poll(); ++attempt)
        {
            m_display.Run("xdotool mousemove 640 900 click 1");
            if (LookUntil(game, m_screen, closedBook, 2.0))
                return true;
        }
        return false;
    }

    /** Clicks the closed book until its main page shows, with the entry at the point lit under the pointer. */
    bool OpenBook(cl_GameProcess& game, const st_WindowPoint& entry)
    {
        for (int attempt = 0; attempt < 30 && !game.Poll(); ++attempt)
        {
            m_display.Run("xdotool mousemove 640 500 click 1");
            if (Light(game, entry, 3.0))
                return true;
        }
        return false;
    }

    bool LogHolds(const char* line) const { return ReadWholeFile(UserFile("quab.log")).find(line) != std::string::npos; }

    /**
     * From the open main page: "Neues Spiel", the chapter's row and "Spiel starten", until the
     * market's ground loads. A click the busy program took for another (the pointer's light came
     * a frame late) leaves the page as it was: the row and the start are clicked again until the
     * chapter loads.
     */
    void StartTheMarket(cl_GameProcess& game)
    {
        ASSERT_TRUE(Click(game, BookPoints::Right(0.5, 0.24))) << "\"Neues Spiel\"; " << LastScreen();
        ASSERT_TRUE(WaitForInk(game, BookPoints::Right(0.5, 0.835))) << "the new game's page; " << LastScreen();
        bool started = false;
        for (int attempt = 0; attempt < 3 && !started && !game.Poll(); ++attempt)
        {
            ASSERT_TRUE(Click(game, BookPoints::Right(0.5, 0.23))) << "the chapter's row; " << LastScreen();
            ASSERT_TRUE(Click(game, BookPoints::Right(0.5, 0.835))) << "\"Spiel starten\"; " << LastScreen();
            started = WaitUntil(game, [&] { return LogHolds("LoadChapter"); }, 30.0);
        }
        ASSERT_TRUE(started) << "the chapter never started loading; " << LastScreen() << Written();
        ASSERT_TRUE(WaitUntil(game, [&] { return LogHolds("Mesh: Loading ch01_market_ground.mesh"); }, 240.0))
            << Written();
    }

    /** Escape in the game until the book shows "MainPageIngame" with "Zurück zum Spiel" lit. */
    bool OpenInGamePage(cl_GameProcess& game)
    {
        const st_WindowPoint back = BookPoints::Right(0.5, 0.18);
        m_display.Run("xdotool mousemove " + std::to_string(back.x) + " " + std::to_string(back.y));
        return PressEscapeUntil(game, [&] { return Light(game, back, 0.5); }, 4.0, 120.0);
    }

    /** The save file of the slot of that name, or "". */
    std::string SaveNamed(const std::string& name) const
    {
        const fs::path folder = UserFile("savegames");
        if (!fs::is_directory(folder))
            return "";
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        {
            if (ReadWholeFile(entry.path().string()).find("<name>" + name + "</name>") != std::string::npos)
                return entry.path().string();
        }
        return "";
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

    // The start splash (a click skips it), then the closed book; a click opens its main page,
    // whose first entry lights up under the pointer.
    ASSERT_TRUE(ShowClosedBook(game)) << "the closed book never showed; " << LastScreen() << Written();
    ASSERT_TRUE(OpenBook(game, BookPoints::Right(0.5, 0.24)))
        << "the main page's \"Neues Spiel\" never lit; " << LastScreen() << Written();
    StartTheMarket(game);
    if (HasFatalFailure())
        return;
    // The book gives the window to the market, shown at full light, and the HUD's bands cover
    // the picture's top and bottom.
    ASSERT_TRUE(LookUntil(game, m_screen, [](const st_Screen& shown) { return FindPicture(shown).scale > 0.0; }, 120.0))
        << "the market never showed; " << LastScreen() << Written();
    const auto dark = [&](int x, int y) {
        const uint32_t p = m_screen.At(x, y);
        return ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 30;
    };
    EXPECT_TRUE(LookUntil(game, m_screen, [&](const st_Screen&) {
        return dark(m_screen.width / 2, 8) && dark(m_screen.width / 2, m_screen.height - 8);
    }, 30.0)) << "no HUD bands over the picture; " << LastScreen();

    // Escape opens the book on "MainPageIngame" ("Zurück zum Spiel" first); its "Beenden" quits.
    const int camerasInGame = Cameras();
    ASSERT_TRUE(OpenInGamePage(game)) << Written();
    EXPECT_GT(Cameras(), camerasInGame) << "the book took the window's camera";
    ASSERT_TRUE(Light(game, BookPoints::Right(0.5, 0.78), 30.0)) << "\"Beenden\"; " << LastScreen();
    m_display.Run("xdotool click 1");
    EXPECT_EQ(game.Wait(60.0), 0) << Written();
    EXPECT_TRUE(fs::exists(UserFile("savegames/_autosave.vsg"))) << "the autosave of the quit";
}

// On "Preferences" a right click on the subtitles' setting changes it at once (the setting's text
// turns, config.xml stays); "exitconfig" throws the change away, so the page opened again shows the
// stored value and the same click changes it the same way; "saveconfig" writes it, and the program
// started again shows the saved value.
TEST_F(MenuRun, PreferencesChangeAtOnceAndOnlySavingWritesThemForTheNextStartToo)
{
    UseScriptsWithoutIntro();
    ReplaceIn(m_scripts / "Functions.lua", START_CH01_BEHIND_THE_MENU, "");
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(ShowClosedBook(game)) << "the closed book never showed; " << LastScreen() << Written();
    // The program has written its config.xml by now.
    const std::string stored = ReadWholeFile(UserFile("config.xml"));
    ASSERT_NE(stored.find("<subtitle>true</subtitle>"), std::string::npos) << stored;
    const st_WindowPoint settings = BookPoints::Right(0.5, 0.60);
    ASSERT_TRUE(OpenBook(game, settings)) << "\"Einstellungen\" never lit; " << LastScreen() << Written();
    ASSERT_TRUE(Click(game, settings)) << "\"Einstellungen\"; " << LastScreen();

    // The right click goes backwards through the two choices: "aus" at once, the file unchanged.
    const st_WindowPoint subtitles = BookPoints::Right(0.5, 0.1475);
    // The widths of the lit "an" and "aus", as the changes show them.
    int litOn = 0, litOff = 0;
    const auto rightClickSubtitles = [&] {
        if (!Light(game, subtitles, 30.0))
            return false;
        litOn = LitWidth(game, subtitles);
        m_display.Run("xdotool click 3");
        st_Screen screen;
        // "an" becomes "aus": the lit text is wider.
        if (!LookUntil(game, screen, [&](const st_Screen& shown) {
                const int lit = LitPixels(shown, subtitles);
                return lit > 30 && std::abs(lit - LitPixels(m_screen, subtitles)) > 15;
            }, 10.0))
            return false;
        litOff = LitWidth(game, subtitles);
        return litOff > litOn;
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
    const auto savedOff = [&] {
        return ReadWholeFile(UserFile("config.xml")).find("<subtitle>false</subtitle>") != std::string::npos;
    };
    EXPECT_TRUE(WaitUntil(game, savedOff, 30.0)) << ReadWholeFile(UserFile("config.xml"));
    EXPECT_EQ(Quit(game), 0) << Written();

    // Started again, the program keeps the saved value (it writes its config.xml at the start),
    // and the preferences' page shows "aus".
    cl_GameProcess again(m_display.Name(), Home());
    ASSERT_TRUE(ShowClosedBook(again)) << "the closed book never showed again; " << LastScreen() << Written();
    EXPECT_TRUE(savedOff()) << ReadWholeFile(UserFile("config.xml"));
    ASSERT_TRUE(OpenBook(again, settings)) << "\"Einstellungen\" after the restart; " << LastScreen() << Written();
    ASSERT_TRUE(Click(again, settings)) << "\"Einstellungen\" after the restart; " << LastScreen();
    ASSERT_TRUE(WaitForInk(again, back)) << "the preferences' page after the restart; " << LastScreen();
    ASSERT_TRUE(Light(again, subtitles, 30.0)) << LastScreen();
    const int shown = LitWidth(again, subtitles);
    EXPECT_LT(std::abs(shown - litOff), std::abs(shown - litOn))
        << "lit " << shown << ", \"aus\" " << litOff << ", \"an\" " << litOn << "; " << LastScreen();
    EXPECT_EQ(Quit(again), 0) << Written();
}

// Escape in the market, "Spiel speichern": a click selects the new-slot row, a second one begins
// the typing, "Markt" is typed and "Speichern" writes a save of that name, listed on the page
// opened again. The program ends with "Beenden" (the autosave) and, started again, "Spiel laden",
// the row "Markt" and "Laden" bring back the market as it was saved: the saved game state (its
// count of the market's starts, changed in the file for the test) plus the load's own start.
TEST_F(MenuRun, AGameSavedUnderATypedNameIsListedAndLoadsAfterARestart)
{
    const fs::path starts = m_root / "starts.txt";
    UseScriptsWithoutIntro();
    ReplaceIn(m_scripts / "Functions.lua", START_CH01_BEHIND_THE_MENU, "");
    InsertAfter(m_scripts / "ch01/logic/market.scxml", "_globals.market_starts = (_globals.market_starts or 0) + 1",
                "\nlocal f = io.open(\"" + starts.string() + "\", \"w\") f:write(tostring(_globals.market_starts)) f:close()");
    const st_WindowPoint saveEntry = BookPoints::Right(0.5, 0.30);
    const st_WindowPoint newSlot = BookPoints::Right(0.5, 0.23);
    const st_WindowPoint secondRow = BookPoints::Right(0.5, 0.30);
    const st_WindowPoint save = BookPoints::Right(0.3, 0.915);
    const st_WindowPoint back = BookPoints::Right(0.7, 0.915);
    {
        cl_GameProcess game(m_display.Name(), Home());
        ASSERT_TRUE(ShowClosedBook(game)) << "the closed book never showed; " << LastScreen() << Written();
        ASSERT_TRUE(OpenBook(game, BookPoints::Right(0.5, 0.24))) << LastScreen() << Written();
        StartTheMarket(game);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitUntil(game, [&] { return ReadWholeFile(starts.string()) == "1"; }, 120.0)) << Written();

        ASSERT_TRUE(OpenInGamePage(game)) << LastScreen() << Written();
        ASSERT_TRUE(Click(game, saveEntry)) << "\"Spiel speichern\"; " << LastScreen();
        ASSERT_TRUE(WaitForInk(game, save)) << "the save page; " << LastScreen();
        // One row only, the new slot's, selected from the start (its text is red): a click on it
        // begins the typing, and the row shows only the cursor.
        ASSERT_TRUE(LookUntil(game, m_screen, [&](const st_Screen& shown) { return SelectedPixels(shown, newSlot) > 60; },
                              30.0))
            << "the new slot's row is not selected; " << LastScreen();
        const int wholeName = InkPixels(m_screen, newSlot);
        ASSERT_TRUE(Click(game, newSlot)) << "the new slot's row; " << LastScreen();
        ASSERT_TRUE(LookUntil(game, m_screen, [&](const st_Screen& shown) {
            const int ink = InkPixels(shown, newSlot);
            return ink > 0 && ink < wholeName / 4;
        }, 30.0)) << "the typing did not begin; " << LastScreen();
        const int cursor = InkPixels(m_screen, newSlot);
        m_display.Run("xdotool type --delay 120 Markt");
        ASSERT_TRUE(LookUntil(game, m_screen, [&](const st_Screen& shown) {
            return InkPixels(shown, newSlot) > cursor + 60;
        }, 30.0)) << "the typed name does not show; " << LastScreen();
        // "Speichern" ends the typing and saves under the typed name; the book turns back.
        ASSERT_TRUE(Click(game, save)) << "\"Speichern\"; " << LastScreen();
        ASSERT_TRUE(WaitUntil(game, [&] { return !SaveNamed("Markt").empty(); }, 30.0))
            << "no save \"Markt\"; " << LastScreen() << Written();
        // Opened again, the page lists the save below the new slot's row. The in-game page's
        // "Spiel speichern" stands where that row will: the listing is looked at once the save
        // page shows its button and its selected new slot.
        ASSERT_TRUE(Click(game, saveEntry)) << "\"Spiel speichern\" again; " << LastScreen();
        ASSERT_TRUE(WaitForInk(game, save)) << "the save page again; " << LastScreen();
        ASSERT_TRUE(LookUntil(game, m_screen, [&](const st_Screen& shown) { return SelectedPixels(shown, newSlot) > 60; },
                              30.0))
            << "the new slot's row is not selected again; " << LastScreen();
        EXPECT_TRUE(WaitForInk(game, secondRow)) << "the save is not listed; " << LastScreen();
        EXPECT_TRUE(Light(game, secondRow, 30.0)) << "the listed save is no row; " << LastScreen();
        ASSERT_TRUE(Click(game, back)) << "\"Zurück\"; " << LastScreen();
        ASSERT_TRUE(Light(game, BookPoints::Right(0.5, 0.78), 30.0)) << "\"Beenden\"; " << LastScreen();
        m_display.Run("xdotool click 1");
        EXPECT_EQ(game.Wait(60.0), 0) << Written();
    }
    ASSERT_TRUE(fs::exists(UserFile("savegames/_autosave.vsg"))) << "the autosave of the quit";

    // The saved count of the market's starts becomes 7 in the file of "Markt" (the autosave
    // keeps its 1): the load of that file starts the market an eighth time.
    const std::string marktFile = SaveNamed("Markt");
    std::string markt = ReadWholeFile(marktFile);
    const size_t key = markt.find("market_starts");
    ASSERT_NE(key, std::string::npos) << markt;
    const size_t valueBegin = markt.find('>', key) + 1;
    const size_t valueEnd = markt.find('<', valueBegin);
    ASSERT_EQ(std::stod(markt.substr(valueBegin, valueEnd - valueBegin)), 1.0) << markt.substr(key, 80);
    markt.replace(valueBegin, valueEnd - valueBegin, "7");
    std::ofstream(marktFile) << markt;
    fs::remove(starts);

    // Started again: the slots are the autosave (the newer) and "Markt".
    cl_GameProcess game(m_display.Name(), Home());
    const st_WindowPoint loadEntry = BookPoints::Right(0.5, 0.48);
    ASSERT_TRUE(ShowClosedBook(game)) << "the closed book never showed again; " << LastScreen() << Written();
    ASSERT_TRUE(OpenBook(game, loadEntry)) << "\"Spiel laden\"; " << LastScreen() << Written();
    ASSERT_TRUE(Click(game, loadEntry)) << "\"Spiel laden\"; " << LastScreen();
    const st_WindowPoint load = BookPoints::Right(0.3, 0.915);
    ASSERT_TRUE(WaitForInk(game, load)) << "the load page; " << LastScreen();
    ASSERT_TRUE(Click(game, secondRow)) << "the row \"Markt\"; " << LastScreen();
    ASSERT_TRUE(LookUntil(game, m_screen, [&](const st_Screen& shown) { return SelectedPixels(shown, secondRow) > 30; },
                          30.0))
        << "the row \"Markt\" is not selected; " << LastScreen();
    ASSERT_TRUE(Click(game, load)) << "\"Laden\"; " << LastScreen();
    ASSERT_TRUE(WaitUntil(game, [&] { return LogHolds("Mesh: Loading ch01_market_ground.mesh"); }, 240.0)) << Written();
    EXPECT_TRUE(WaitUntil(game, [&] { return ReadWholeFile(starts.string()) == "8"; }, 120.0))
        << "market starts: " << ReadWholeFile(starts.string()) << "; " << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}
