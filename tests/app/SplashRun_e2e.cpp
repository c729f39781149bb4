// Runs the real program on the demo data under a private X server: the start splash comes
// before the title and a key skips it; a quit shows the end splash and the program exits with 0,
// also when it was pressed while the game loaded.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/GameProcess.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenGrab.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
int Red(uint32_t pixel) { return int(pixel >> 16) & 0xff; }
int Green(uint32_t pixel) { return int(pixel >> 8) & 0xff; }
int Blue(uint32_t pixel) { return int(pixel) & 0xff; }

/** Below the splash pictures' texts. */
uint32_t Probe(const st_Screen& screen) { return screen.At(screen.width / 2, screen.height * 7 / 10); }

// The start picture is green (unlike the brown loading screen before it), the end picture blue.
bool ShowsStartSplash(const st_Screen& screen)
{
    const uint32_t p = Probe(screen);
    return Green(p) > 50 && Green(p) > Red(p) + 20 && Green(p) > Blue(p) + 10;
}
bool ShowsEndSplash(const st_Screen& screen)
{
    const uint32_t p = Probe(screen);
    return Blue(p) > 45 && Blue(p) > Red(p) + 15;
}
// The start screen after the splash: the closed book, its red cover right of the window's middle.
bool ShowsTitle(const st_Screen& screen)
{
    const uint32_t p = screen.At(screen.width * 58 / 100, screen.height / 2);
    return Red(p) > 50 && Red(p) > 2 * Green(p) && Red(p) > 2 * Blue(p);
}

// The start's loading screen: black but for the white bar that grows from 0.1 of the width on,
// between 0.9 and 0.95 of the height.
bool ShowsLoadingScreen(const st_Screen& screen)
{
    const int row = screen.height * 925 / 1000;
    auto white = [](uint32_t p) { return Red(p) > 200 && Green(p) > 200 && Blue(p) > 200; };
    auto dark = [](uint32_t p) { return Red(p) + Green(p) + Blue(p) < 30; };
    return white(screen.At(screen.width / 10 + 2, row)) && dark(screen.At(screen.width / 10 - 4, row)) &&
           dark(screen.At(screen.width / 2, screen.height / 2));
}

class SplashRun : public cl_GameHomeTest
{
};
} // namespace

TEST_F(SplashRun, TheStartSplashComesBeforeTheTitleAndAKeySkipsIt)
{
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    ASSERT_TRUE(LookUntil(game, screen, [](const st_Screen& s) { return ShowsStartSplash(s) || ShowsTitle(s); }, 90.0))
        << Written();
    screen.WritePpm(VREL_BINARY_DIR "/e2e-start-splash.ppm");
    ASSERT_TRUE(ShowsStartSplash(screen)) << "the title came first; see e2e-start-splash.ppm";
    bool title = false;
    for (int attempt = 0; attempt < 100 && !title; ++attempt)
    {
        m_display.Run("xdotool key space");
        title = LookUntil(game, screen, ShowsTitle, 0.2);
    }
    EXPECT_TRUE(title) << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
    EXPECT_EQ(ReadWholeFile(Home() + "stderr.txt"), "");
}

TEST_F(SplashRun, QWithTheLeftWindowsKeyShowsTheEndSplashThenEndsWithZero)
{
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    ASSERT_TRUE(LookUntil(game, screen, ShowsTitle, 90.0)) << Written();
    bool endSplash = false;
    for (int attempt = 0; attempt < 30 && !endSplash; ++attempt)
    {
        m_display.Run("xdotool key super+q");
        // No press during the splash: the look lasts longer than the whole of it.
        endSplash = LookUntil(game, screen, ShowsEndSplash, 2.0, 0.02);
    }
    screen.WritePpm(VREL_BINARY_DIR "/e2e-end-splash.ppm");
    EXPECT_TRUE(endSplash) << "see e2e-end-splash.ppm\n" << Written();
    EXPECT_EQ(game.Wait(60.0), 0) << Written();
    EXPECT_EQ(ReadWholeFile(Home() + "stderr.txt"), "");
}

TEST_F(SplashRun, TheQuitKeysPressedWhileTheGameLoadsShowTheEndSplashThenEndIt)
{
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    ASSERT_TRUE(LookUntil(game, screen, ShowsLoadingScreen, 90.0, 0.01)) << Written();
    m_display.Run("xdotool key super+q");
    // The press came while the game loaded when the loading screen is still shown after it; on a
    // slow display it may come later, and then the start splash may show first.
    const bool whileLoading = Grab(m_display.Name(), screen) && ShowsLoadingScreen(screen);
    // One press only: a press the program lost leaves it at its title.
    ASSERT_TRUE(LookUntil(
        game, screen, [](const st_Screen& s) { return ShowsStartSplash(s) || ShowsEndSplash(s); }, 90.0, 0.02))
        << Written();
    if (whileLoading)
    {
        screen.WritePpm(VREL_BINARY_DIR "/e2e-quit-while-loading.ppm");
        EXPECT_TRUE(ShowsEndSplash(screen)) << "the quit was lost; see e2e-quit-while-loading.ppm";
    }
    EXPECT_EQ(game.Wait(60.0), 0) << Written();
    EXPECT_EQ(ReadWholeFile(Home() + "stderr.txt"), "");
}
