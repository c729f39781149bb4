// Runs the real program under a private X server and watches its movies: the
// demo's teaser at the start of the intro, and a movie that a sequence stops
// with "StopMovie". What is checked is what a player sees and what reaches
// the Ogre log ("SetCamera" each time the window's camera changes).
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/GameHome.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenGrab.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace fs = boost::filesystem;

namespace
{
int Brightest(uint32_t pixel)
{
    return std::max({static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                     static_cast<int>(pixel & 0xff)});
}

bool Black(uint32_t pixel)
{
    return Brightest(pixel) <= 8;
}

bool Alike(uint32_t a, uint32_t b)
{
    return ChannelChange(a, b) <= 12;
}

/**
 * The screen shows a frame of a 640 x 360 movie: one flat colour across the
 * middle row and down to the picture's top and bottom rows, pure black just
 * above and below them (the title screen's band is narrower, the market
 * fills the screen).
 */
bool ShowsMovie(const st_Screen& screen)
{
    if (screen.width < 100 || screen.height < 100)
        return false;
    const int cx = screen.width / 2, cy = screen.height / 2;
    const int top = (screen.height - screen.width * 360 / 640) / 2, bottom = screen.height - 1 - top;
    const uint32_t middle = screen.At(cx, cy);
    return Brightest(middle) >= 25 && Alike(screen.At(4, cy), middle) && Alike(screen.At(screen.width - 5, cy), middle) &&
           Alike(screen.At(cx, top + 6), middle) && Alike(screen.At(cx, bottom - 6), middle) &&
           Black(screen.At(cx, top - 6)) && Black(screen.At(cx, bottom + 6));
}

/** Where the picture begins and ends along a line of pixels: the first and last one that is not black. */
struct st_Span
{
    int first = -1;
    int last = -1;
};

st_Span Span(const std::function<uint32_t(int)>& pixel, int count)
{
    st_Span span;
    for (int i = 0; i < count; ++i)
    {
        if (Brightest(pixel(i)) > 12)
        {
            if (span.first < 0)
                span.first = i;
            span.last = i;
        }
    }
    return span;
}

int CountOf(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

class MovieRun : public cl_GameHomeTest
{
protected:
    int Cameras() const { return CountOf(ReadWholeFile(UserFile("quab.log")), "SetCamera"); }

    /** Escape until the chapter loaded behind the title screen is entered, as the condition tells. */
    bool EnterTheGame(cl_GameProcess& game, const std::function<bool()>& entered)
    {
        // The HUD draws the pointer: keep it in the corner, off the probed pixels.
        m_display.Run("xdotool mousemove 1276 1020");
        return PressEscapeUntil(game, entered, 10.0, 150.0);
    }

    /**
     * A game data folder that is the demo's, with a 30-second 640 x 360
     * movie "long.ogv" from the clip tool in its "video" folder: a movie
     * that cannot end by itself while a test looks at it.
     */
    std::string GameDataWithLongMovie()
    {
        const fs::path data = m_root / "gamedata";
        fs::create_directories(data / "video");
        for (fs::directory_iterator it(VREL_SOURCE_DIR "/data"), end; it != end; ++it)
            if (it->path().filename() != "video")
                fs::create_symlink(it->path(), data / it->path().filename());
        const std::string tool = VREL_BINARY_DIR "/tools/vrel_makeclip --size 640x360 --fps 1 --frames 300 ";
        EXPECT_EQ(std::system((tool + (data / "video/long.ogv").string() + " >/dev/null").c_str()), 0);
        return data.string() + "/";
    }

    /** The market's picture fills the screen again: its sky at the top, no movie. */
    static bool ShowsTheMarket(const st_Screen& screen)
    {
        return !ShowsMovie(screen) && Brightest(screen.At(screen.width / 2, 60)) > 40;
    }
};
} // namespace

// The demo's intro opens with the teaser: on the 1280 x 1024 screen the
// 16:9 picture fills the width, 720 rows in the middle between black bars of
// 152 rows. Escape skips it; the camera, the curtain and the intro go on.
TEST_F(MovieRun, TheIntroTeaserShowsBetweenBlackBarsAndEscapeSkipsIt)
{
    const fs::path introDone = m_root / "intro-done";
    WriteTestScripts(m_root / "scripts",
                     "<asset id=\"sequences_test_save\">\n"
                     "  <action type=\"WaitAction\" id=\"intro\">_globals.intro_seen == true</action>\n"
                     "  <action type=\"VrelScriptAction\" id=\"done\">" + Touch(introDone) + "</action>\n"
                     "</asset>\n");
    WriteUserConfig((m_root / "scripts").string() + "/");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    ASSERT_TRUE(EnterTheGame(game, [&] { return Grab(m_display.Name(), screen) && ShowsMovie(screen); }))
        << "the teaser never showed\n" << Written();
    const int shown = Cameras();
    const std::string file = VREL_BINARY_DIR "/e2e-movie.ppm";
    screen.WritePpm(file);

    const st_Span rows = Span([&](int y) { return screen.At(screen.width / 2, y); }, screen.height);
    const st_Span columns = Span([&](int x) { return screen.At(x, screen.height / 2); }, screen.width);
    const int pictureRows = screen.width * 360 / 640;
    EXPECT_NEAR(rows.first, (screen.height - pictureRows) / 2, 3) << "see " << file;
    EXPECT_NEAR(rows.last, (screen.height + pictureRows) / 2 - 1, 3) << "see " << file;
    EXPECT_LE(columns.first, 2) << "see " << file;
    EXPECT_GE(columns.last, screen.width - 3) << "see " << file;
    EXPECT_GE(shown, 1);

    // A press the program missed is repeated; the teaser lasts four seconds.
    bool skipped = false;
    for (int attempt = 0; attempt < 5 && !skipped; ++attempt)
    {
        m_display.Run("xdotool key Escape");
        skipped = LookUntil(game, screen, [](const st_Screen& s) { return !ShowsMovie(s); }, 2.0);
    }
    ASSERT_TRUE(skipped) << Written();
    EXPECT_TRUE(WaitUntil(game, [&] { return Cameras() == shown + 1; }, 30.0))
        << "the game's camera came back with one \"SetCamera\": " << Cameras() - shown;
    ASSERT_TRUE(WaitUntil(game, [&] { return fs::exists(introDone); }, 60.0))
        << "the intro never ended\n" << Written();
    EXPECT_TRUE(LookUntil(game, screen, ShowsTheMarket, 30.0)) << "see " << VREL_BINARY_DIR "/e2e-after-movie.ppm";
    screen.WritePpm(VREL_BINARY_DIR "/e2e-after-movie.ppm");
    EXPECT_EQ(Cameras(), shown + 1) << "the intro changed the camera no more";
    EXPECT_EQ(Quit(game), 0) << Written();
}

// A sequence plays a long movie and, once the test has seen it, ends it with
// "StopMovie": the movie action completes and the sequence goes on, the
// window's camera changes at the start and the end.
TEST_F(MovieRun, StopMovieEndsTheMovieAndItsSequenceGoesOn)
{
    const fs::path entered = m_root / "entered", go = m_root / "go", seen = m_root / "seen", done = m_root / "done";
    const auto exists = [](const fs::path& file) { return "io.open(\"" + file.string() + "\") ~= nil"; };
    WriteTestScripts(m_root / "scripts",
                     "<asset id=\"sequences_test_save\">\n"
                     "  <action type=\"WaitAction\" id=\"start\" duration=\"0.1\"/>\n"
                     "  <action type=\"VrelScriptAction\" id=\"entered\">" + Touch(entered) + "</action>\n"
                     "  <action type=\"WaitAction\" id=\"go\">" + exists(go) + "</action>\n"
                     "  <action type=\"PlayMovieAction\" id=\"movie\" movieref=\"long.ogv\"/>\n"
                     "  <action type=\"WaitAction\" id=\"seen\">" + exists(seen) + "</action>\n"
                     "  <action type=\"VrelScriptAction\" id=\"stop\">sendcmd(\"game\", \"StopMovie\")</action>\n"
                     "  <action type=\"VrelScriptAction\" id=\"after\">" + Touch(done) + "</action>\n"
                     "  <vrelstructure start=\"start\">\n"
                     "    <trigger type=\"OnDone\"><input actionid=\"start\"/><output listenerid=\"entered\"/></trigger>\n"
                     "    <trigger type=\"OnDone\"><input actionid=\"entered\"/><output listenerid=\"go\"/></trigger>\n"
                     "    <trigger type=\"OnDone\"><input actionid=\"go\"/><output listenerid=\"movie\"/></trigger>\n"
                     "    <trigger type=\"OnStart\"><input actionid=\"movie\"/><output listenerid=\"seen\"/></trigger>\n"
                     "    <trigger type=\"OnDone\"><input actionid=\"seen\"/><output listenerid=\"stop\"/></trigger>\n"
                     "    <trigger type=\"OnDone\"><input actionid=\"movie\"/><output listenerid=\"after\"/></trigger>\n"
                     "  </vrelstructure>\n"
                     "</asset>\n",
                     "", false);
    WriteUserConfig((m_root / "scripts").string() + "/", GameDataWithLongMovie());
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(EnterTheGame(game, [&] { return fs::exists(entered); })) << Written();
    // The camera is the market's once the test sequence runs in the game.
    const int before = Cameras();
    std::ofstream(go.string()).close();
    st_Screen screen;
    ASSERT_TRUE(LookUntil(game, screen, ShowsMovie, 30.0)) << Written();
    EXPECT_TRUE(WaitUntil(game, [&] { return Cameras() == before + 1; }, 30.0)) << Cameras() - before;
    EXPECT_FALSE(fs::exists(done)) << "the movie action waits while the movie plays";

    std::ofstream(seen.string()).close();
    ASSERT_TRUE(WaitUntil(game, [&] { return fs::exists(done); }, 30.0)) << "the movie action never completed";
    EXPECT_TRUE(LookUntil(game, screen, ShowsTheMarket, 30.0)) << Written();
    EXPECT_TRUE(WaitUntil(game, [&] { return Cameras() == before + 2; }, 30.0)) << Cameras() - before;
    EXPECT_EQ(Quit(game), 0) << Written();
}
