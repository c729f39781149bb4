// The demo's hall of games in the real program under a private X server: a click on a spot
// starts its full-screen minigame, C three times sends "_cheat" to its owner, which ends the
// minigame and quick-saves; "easy" ends on Escape and the main menu follows; a second run quick-loads what the owner
// recorded; the credits' theme is heard in a capture of what the program played.
#include "sound/WaveCapture.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/LocationRunTest.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

    /**
     * Clicks the spot of the colour while the hall shows and moves the pointer to park (when
     * given) until the minigame shows it has started: ten tries of five seconds each, since a
     * click in the hall's first frames may be lost.
     */
    bool StartFromSpot(cl_GameProcess& game, std::initializer_list<int> colour, const std::function<bool()>& started,
                       const char* park = "4 1020")
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (HallShows())
                ClickSpot(colour);
            if (park)
                m_display.Run(std::string("xdotool mousemove ") + park);
            if (WaitForScreen(game, started, 5.0))
                return true;
        }
        return false;
    }

    /**
     * C three times, a little apart, with the program held meanwhile: the three releases reach it
     * in one frame, within one window of its cheat count (2.6 s of its time from the count's last
     * reset), which the releases of a slowly drawing program could otherwise straddle.
     */
    void Cheat(cl_GameProcess& game)
    {
        game.WhileHeld([this] {
            m_display.Run("xdotool mousemove 4 1020 key --delay 150 c c c");
            return true;
        });
    }

    /** The run wrote no error or warning line. */
    void ExpectQuietLog()
    {
        const std::string log = ReadWholeFile(Home() + "stderr.txt");
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }

    /** A second run quick-loads the save in the hall; the owners' record comes with it. */
    void ExpectQuickLoadBrings(const std::string& events)
    {
        const fs::path written = m_root / "events.txt";
        UseScriptsStartingInTheHall("if _globals.minigame_events then local f = io.open(\"" + written.string() +
                                        "\", \"w\") f:write(_globals.minigame_events) f:close() end",
                                    true);
        cl_GameProcess game(m_display.Name(), Home());
        WaitForFile(game, written, 120.0);
        EXPECT_EQ(ReadWholeFile(written.string()), events) << Written();
        EXPECT_EQ(Quit(game), 0) << Written();
    }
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
        ASSERT_TRUE(StartFromSpot(game, {16, 0}, [this] { return BlackScreen(); }, nullptr)) << Shot("default");
        Cheat(game);
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Save().find("_cheat") != std::string::npos; },
                                  30.0))
            << Shot("cheat");
        EXPECT_NE(Save().find("minigame_events"), std::string::npos);
        EXPECT_EQ(CameraSwitches(), switches + 2);

        // "easy": black until Escape ends it, and the main menu follows it.
        ASSERT_TRUE(StartFromSpot(game, {16, 8}, [this] { return BlackScreen(); }, nullptr)) << Shot("easy");
        m_display.Run("xdotool mousemove 4 1020 key Escape");
        EXPECT_TRUE(WaitForScreen(game, [this] { return !HallShows() && !BlackScreen(); }, 30.0)) << Shot("menu");
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    ExpectQuietLog();
    ExpectQuickLoadBrings("_cheat");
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

/**
 * The screensaver's white caption ink in the bottom band of the screen's middle, where the
 * caption is placed: the pictures are dark there, and the pointer is kept at the left edge.
 */
struct st_Ink
{
    long count = 0;
    int left = 0;
    int right = -1;
    int Width() const { return right - left + 1; }
};
st_Ink CaptionInk(const st_Screen& screen)
{
    st_Ink ink;
    ink.left = screen.width;
    for (int y = screen.height * 88 / 100; y < screen.height; ++y)
    {
        for (int x = screen.width * 15 / 100; x < screen.width * 85 / 100; ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            if (((pixel >> 16) & 0xff) > 180 && ((pixel >> 8) & 0xff) > 180 && (pixel & 0xff) > 180)
            {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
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
        ASSERT_TRUE(StartFromSpot(game, {0}, [&] { return FindSpot(m_screen, {16, 8, 0}).count > white + 300; }))
            << Shot("placeholder");
        m_display.Run("xdotool key --delay 300 2 1");
        ASSERT_TRUE(WaitForScreen(game, [&] {
            return Save().find("b a") != std::string::npos && FindSpot(m_screen, {16, 8, 0}).count < white + 300;
        }, 30.0)) << Shot("placeholder-ended");

        // The recipe sheet covers the left of the hall with one red mark at its second line; a click ends it.
        ASSERT_TRUE(StartFromSpot(game, {8, 0}, [this] { return !HallShows() && FindSpot(m_screen, {16}).count > 100; },
                                  "1270 10"))
            << Shot("recipe");
        const st_Spot mark = FindSpot(m_screen, {16});
        EXPECT_GT(mark.y, 0.35 * m_screen.height) << Shot("recipe-mark");
        EXPECT_LT(mark.y, 0.5 * m_screen.height) << Shot("recipe-mark");
        EXPECT_LT(mark.x, 0.2 * m_screen.width) << Shot("recipe-mark");
        m_display.Run("xdotool click 1");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Save().find("b a exit") != std::string::npos; },
                                  30.0))
            << Shot("recipe-ended");

        // The screensaver: its red, green and blue pictures in turn, each under its white caption, then
        // the hall again. The captions "The market", "The alley" and "The hall" are told apart by
        // their widths. A picture's last capture counts: its first may still show the caption before
        // it while the picture before fades out over it.
        ASSERT_TRUE(StartFromSpot(game, {8}, [this] { return !HallShows(); })) << Shot("screensaver");
        int seen = 0; // 1 red, 2 green, 3 blue, in this order
        st_Ink captions[4];
        st_Screen captures[4];
        ASSERT_TRUE(WaitForScreen(game, [&] {
            const st_Mean mean = UpperMean(m_screen);
            int picture = 0;
            if (mean.r > mean.g + 20 && mean.r > mean.b + 20)
                picture = 1;
            else if (mean.g > mean.r + 20 && mean.g > mean.b + 10)
                picture = 2;
            else if (mean.b > mean.r + 20 && mean.b > mean.g + 20)
                picture = 3;
            if (picture == seen + 1)
                seen = picture;
            if (picture > 0 && picture == seen)
            {
                captions[picture] = CaptionInk(m_screen);
                captures[picture] = m_screen;
            }
            return seen == 3 && HallShows();
        }, 60.0)) << "pictures seen: " << seen << "; " << Shot("screensaver-ended");
        const auto shotOf = [&](int picture) {
            std::swap(m_screen, captures[picture]);
            const std::string shot = Shot("screensaver-" + std::to_string(picture));
            std::swap(m_screen, captures[picture]);
            return shot;
        };
        for (int picture = 1; picture <= 3; ++picture)
            EXPECT_GE(captions[picture].count, 100) << "picture " << picture << " without its caption; " << shotOf(picture);
        EXPECT_GT(captions[1].Width(), captions[2].Width() + 10) << "\"The market\" under the red picture; " << shotOf(1);
        EXPECT_GT(captions[2].Width(), captions[3].Width() + 10) << "\"The alley\" under the green picture; " << shotOf(2);

        // The object viewer: the chess board in texture mode once the ambient light is up; EXIT leaves.
        ASSERT_TRUE(StartFromSpot(game, {16, 8, 0}, [this] { return !HallShows(); }, "640 300")) << Shot("viewer");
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
            ASSERT_TRUE(StartFromSpot(game, {16}, [this] { return !HallShows(); })) << Shot("credits");
            if (std::string(result).find("done") == std::string::npos)
                m_display.Run("xdotool key Escape");
            ASSERT_TRUE(WaitForScreen(game, [&] { return HallShows() && Save().find(result) != std::string::npos; },
                                      60.0))
                << result << "; " << Shot("credits-ended");
        }
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    ExpectQuietLog();
    ExpectQuickLoadBrings("b a exit cancel done");
}

// The credits' theme, a falling line of notes of 1.5 s each from E4 (329.63 Hz) down through D4
// (293.66 Hz), is heard while they roll through to "done": their spot fades out the market's
// theme, which plays on into the hall, and the credits start theirs once it has ended.
TEST_F(MinigameHallRun, TheCreditsThemeIsHeardWhileTheyRollToDone)
{
    UseScriptsStartingInTheHall("");
    const std::string capture = Home() + "capture.wav";
    const std::string conf = Home() + "alsoft.conf";
    cl_WaveCapture::WriteConfig(conf, capture);
    cl_WaveCapture heard;
    {
        cl_GameProcess game(m_display.Name(), Home(), VREL_SOURCE_DIR "/data",
                            {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}});
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 120.0, true)) << Shot("theme-hall");
        ASSERT_TRUE(StartFromSpot(game, {16}, [this] { return !HallShows(); })) << Shot("theme-credits");
        ASSERT_TRUE(WaitForScreen(game, [&] { return HallShows() && Save().find("done") != std::string::npos; }, 90.0))
            << Shot("theme-ended");
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    ASSERT_TRUE(heard.Read(capture)) << capture;
    const std::string kept = VREL_BINARY_DIR "/e2e-hall-theme.wav";
    fs::copy_file(capture, kept, fs::copy_option::overwrite_if_exists);
    SCOPED_TRACE("see " + kept);
    // The market's theme has an E4 too: the credits' is the one that sounds unbroken from its start
    // until D4 and then C4 (261.63 Hz) follow. Looked at from where each E4 begins: the market's may
    // fade out just before the credits' begins, and a point inside it, half a second before the
    // credits' E4, is followed by their D4 and C4 as well.
    double e4 = -1.0;
    for (double onset = heard.Rise(329.63, 0.1); onset >= 0.0 && e4 < 0.0;
         onset = heard.Rise(329.63, 0.1, onset + cl_WaveCapture::WINDOW))
    {
        if (heard.HeldAbove(329.63, 0.1, onset, onset + 1.2) &&
            heard.MeanLevel(293.66, onset + 1.6, onset + 2.4) > 0.1 &&
            heard.MeanLevel(261.63, onset + 3.1, onset + 3.9) > 0.1)
            e4 = onset;
    }
    ASSERT_GE(e4, 0.0) << "E4, D4, C4 of 1.5 s each; " << heard.Seconds() << " s heard";
    EXPECT_NEAR(heard.Onset(293.66, 0.1, e4 + 0.5) - e4, 1.5, 0.25) << "a note lasts 1.5 s";
    EXPECT_GT(heard.MeanLevel(329.63, e4 + 0.2, e4 + 1.2), 4.0 * heard.MeanLevel(293.66, e4 + 0.2, e4 + 1.2))
        << "one note at a time";
}

namespace
{
/** Where the cooking pot puts things on a 1280 x 1024 window (aspect 1.25: its shelf from x 0.7333). */
struct st_PotPlace
{
    int x, y;
};
const st_PotPlace kPotMiddle = {466, 512};
/** The shelf's seven places, in the pot's order, at their pictures' middles. */
const st_PotPlace kShelf[] = {{1082, 526}, {1136, 913}, {1215, 799}, {1071, 774}, {1203, 662}, {1186, 466}, {1064, 662}};

/** The mean colour around the brew's middle, where the pot's surface shows. */
st_Mean BrewMean(const st_Screen& screen)
{
    st_Mean mean;
    long count = 0;
    for (int y = 540; y < 640; y += 2)
    {
        for (int x = 440; x < 540; x += 2)
        {
            const uint32_t pixel = screen.At(x, y);
            mean.r += (pixel >> 16) & 0xff;
            mean.g += (pixel >> 8) & 0xff;
            mean.b += pixel & 0xff;
            ++count;
        }
    }
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
    return mean;
}

/** 'r', 'g' or 'b' for a brew of one plain colour, else '-'. */
char BrewHue(const st_Screen& screen)
{
    const st_Mean m = BrewMean(screen);
    if (m.r > m.g + 15 && m.r > m.b + 15)
        return 'r';
    if (m.g > m.r + 15 && m.g > m.b + 15)
        return 'g';
    if (m.b > m.r + 15 && m.b > m.g + 15)
        return 'b';
    return '-';
}

/** The dark pixels of the instructions' column: they change with each new step's text. */
std::vector<bool> StepText(const st_Screen& screen)
{
    std::vector<bool> dark;
    for (int y = 40; y < 330; ++y)
        for (int x = 960; x < 1270; ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            dark.push_back(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) < 300);
        }
    return dark;
}

long Differs(const std::vector<bool>& a, const std::vector<bool>& b)
{
    long count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}
} // namespace

TEST_F(MinigameHallRun, TheCookingPotIsBrewedToRightAndAWrongFirstIngredientGivesOneWrong)
{
    UseScriptsStartingInTheHall("");
    {
        cl_GameProcess game(m_display.Name(), Home());
        m_display.Run("xdotool mousemove 4 1020");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 120.0, true)) << Shot("pot-hall");
        ASSERT_EQ(m_screen.width, 1280);

        // The pot's spot lies between the magenta and the white spots, as the hall's picture has it.
        auto startPot = [&] {
            const st_Spot magenta = FindSpot(m_screen, {16, 0});
            const st_Spot white = FindSpot(m_screen, {16, 8, 0});
            const int x = int(magenta.x + (439.0 - 390.0) * (white.x - magenta.x) / (677.0 - 390.0));
            const int y = int(magenta.y + (457.0 - 357.0) * (white.y - magenta.y) / (585.0 - 357.0));
            m_display.Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.5 click 1");
            // Open once the instructions' column has slid in (its parchment at the top right).
            return WaitForScreen(game, [this] {
                const uint32_t pixel = m_screen.At(1200, 250);
                return !HallShows() && ((pixel >> 16) & 0xff) > 200 && ((pixel >> 8) & 0xff) > 180;
            }, 60.0);
        };
        ASSERT_TRUE(startPot()) << Shot("pot-open");
        auto place = [](const st_PotPlace& p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
        // An ingredient from the shelf into the pot: two clicks.
        auto drop = [&](int index) {
            m_display.Run("xdotool mousemove " + place(kShelf[index]) + " sleep 0.3 click 1 sleep 0.3 mousemove " +
                          place(kPotMiddle) + " sleep 0.3 click 1 sleep 0.2");
        };
        // Circles round the pot's middle, one move a sector (45 degrees, through the sectors' middles);
        // clockwise on the screen or not.
        double angle = 22.5;
        auto stir = [&](int sectors, bool clockwise) {
            std::string moves = "xdotool";
            for (int i = 0; i < sectors; ++i)
            {
                angle += clockwise ? 45.0 : -45.0;
                const double a = angle * 3.14159265 / 180.0;
                moves += " mousemove " + std::to_string(int(kPotMiddle.x + 180 * std::sin(a))) + " " +
                         std::to_string(int(kPotMiddle.y - 180 * std::cos(a))) + " sleep 0.06";
            }
            m_display.Run(moves);
        };
        // The same circle, a sector a step, each step held until the program has drawn two new frames
        // around the pot: the second frame read the pointer after the step, however slowly it draws
        // (it reads the pointer once a frame, so quicker steps may look to it like skips or a turn back).
        auto potView = [&] {
            st_Screen view;
            Grab(m_display.Name(), view, kPotMiddle.x - 150, kPotMiddle.y - 100, 300, 260);
            return view.pixels;
        };
        // Until the program has drawn new frames around the pot: the second read the input sent before.
        auto framesDrawn = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame)
            {
                const std::vector<uint32_t> shown = potView();
                WaitUntil(game, [&] { return potView() != shown; }, 5.0);
            }
        };
        auto twoFramesDrawn = [&] { framesDrawn(2); };
        auto stirSeen = [&](int sectors, bool clockwise, int frames = 2) {
            for (int i = 0; i < sectors && !game.Poll(); ++i)
            {
                angle += clockwise ? 45.0 : -45.0;
                const double a = angle * 3.14159265 / 180.0;
                m_display.Run("xdotool mousemove " + std::to_string(int(kPotMiddle.x + 180 * std::sin(a))) + " " +
                              std::to_string(int(kPotMiddle.y - 180 * std::cos(a))));
                framesDrawn(frames);
            }
        };
        auto text = [&] {
            Grab(m_display.Name(), m_screen);
            return StepText(m_screen);
        };
        // Stirs (or waits) until the next step's text shows.
        auto untilNextText = [&](const std::function<void()>& meanwhile, double seconds) {
            const std::vector<bool> before = text();
            const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            while (std::chrono::steady_clock::now() < end && !game.Poll())
            {
                if (meanwhile)
                    meanwhile();
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (Differs(before, text()) > 400)
                    return true;
            }
            return false;
        };

        // Step 1: the ghost mushrooms, stirred round once: the brew turns green.
        const char before = BrewHue(m_screen);
        drop(0);
        bool green = false;
        const auto stirUntil = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (!green && std::chrono::steady_clock::now() < stirUntil && !game.Poll())
        {
            stirSeen(8, false);
            Grab(m_display.Name(), m_screen);
            green = BrewHue(m_screen) == 'g';
        }
        ASSERT_TRUE(green) << "before: " << before << "; " << Shot("pot-green");
        Shot("pot-green");
        // Step 2 once the brew is still: the mould slime, then three stirs the other way (steps 3 to 6).
        ASSERT_TRUE(untilNextText(nullptr, 40.0)) << Shot("pot-step2");
        drop(1);
        ASSERT_TRUE(untilNextText([&] { stir(8, false); }, 120.0)) << Shot("pot-step3");
        // Step 3: the armpit beads, and fast stirring until the red brew has been fast enough (steps 7 to 10).
        drop(6);
        ASSERT_TRUE(untilNextText([&] { stir(24, true); }, 60.0)) << Shot("pot-step4");
        // Step 4: the antler powder; the brew flashes blue, green, red, blue, green, red, green and turns blue
        // for the bone worms, then the bacon grubs.
        m_display.Run("xdotool mousemove " + place(kShelf[2]) + " sleep 0.3 click 1 sleep 0.3 mousemove " +
                      place(kPotMiddle) + " sleep 0.3 click 1");
        std::string seen;
        ASSERT_TRUE(WaitForScreen(game, [&] {
            const char hue = BrewHue(m_screen);
            if (hue != '-' && (seen.empty() || seen.back() != hue))
                seen += hue;
            const std::string flashes = "bgrbgrgb";
            return seen.size() >= flashes.size() && seen.substr(seen.size() - flashes.size()) == flashes;
        }, 60.0, false)) << "colours seen " << seen << "; " << Shot("pot-flash");
        const std::vector<bool> fourth = text();
        drop(5);
        ASSERT_TRUE(WaitUntil(game, [&] { return Differs(fourth, text()) > 400; }, 10.0)) << Shot("pot-step5");
        drop(4);
        // Step 5: 31 single steps with the clock, 16 against it, 24 with it again (steps 22 to 24),
        // once the program has taken the drop. Each step waits for a new frame, however slowly the
        // program draws: a frame then reads one step or two, and two in one frame count as two,
        // whereas the sleeps let a slow frame read three or more, which count as none.
        twoFramesDrawn();
        stirSeen(32, true, 1);
        stirSeen(17, false, 1);
        ASSERT_TRUE(untilNextText([&] { stirSeen(25, true, 1); }, 30.0)) << Shot("pot-step6");
        // Step 6: the peppermint, stirred round once; step 7's six seconds, then a click gives "right".
        drop(3);
        ASSERT_TRUE(untilNextText([&] { stir(8, false); }, 120.0)) << Shot("pot-step7");
        ASSERT_TRUE(WaitUntil(game, [&] {
            m_display.Run("xdotool mousemove " + place(kPotMiddle) + " click 1 sleep 1");
            return Save().find("right") != std::string::npos;
        }, 60.0)) << Shot("pot-right");
        EXPECT_EQ(Save().find("wrong"), std::string::npos) << Shot("pot-right");
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows(); }, 30.0)) << Shot("pot-after");

        // Again, with the antler powder first: one "wrong", and the pot goes on until the cheat ends it.
        ASSERT_TRUE(startPot()) << Shot("pot-again");
        drop(2);
        // The cheat once the program has taken the drop: it reads the keyboard before the mouse.
        twoFramesDrawn();
        Cheat(game);
        ASSERT_TRUE(WaitForScreen(game, [this] { return HallShows() && Save().find("_cheat") != std::string::npos; },
                                  30.0))
            << Shot("pot-cheat");
        EXPECT_EQ(SavedCount("wrong"), 1) << Save();
        EXPECT_EQ(SavedCount("right"), 1) << Save();
        EXPECT_TRUE(Saved("right wrong _cheat")) << Save();
        EXPECT_EQ(Quit(game), 0) << Written();
    }
    ExpectQuietLog();
    ExpectQuickLoadBrings("right wrong _cheat");
}
