// Runs the real program into the demo's market square under a private X
// server and checks what the player sees there and what the log holds.
#include "sound/WaveCapture.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/GameHome.h"
#include "support/MarketRunTest.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenGrab.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// The alley's cyan spot under its lantern lies at its picture's middle.
const double ALLEY_SPOT_X = 512, ALLEY_SPOT_Y = 384;

/** A rectangle of picture pixels. */
struct st_Area
{
    double left, top, right, bottom;
    bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

using MarketRun = cl_MarketRunTest;

/** The log's lines that hold the text. */
std::vector<std::string> LinesWith(const std::string& log, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (line.find(text) != std::string::npos)
            lines.push_back(line);
    return lines;
}

/** Where two screens of the market differ by more than 24 in a channel, in picture pixels. */
struct st_MarketChanges
{
    long nearBrazier = 0;
    long atSign = 0;
    long elsewhere = 0;
    std::vector<std::string> strays; // the first few of elsewhere, "x,y"
};

/** The brazier's coals lie at picture pixel (780, 490); its embers rise from there. */
const st_Area kBrazier = {680, 250, 880, 560};
/** What else moves: the flag, the fountain and the lamp's glow, with a margin, the trader, who
 * idles and blinks at (-550, 0, -350) with her shadows, and the weather vane on the stall's roof,
 * whose graph turns it, with its shadow below. */
const st_Area kMovingPatches[] = {
    {590, 50, 678, 122}, {290, 460, 374, 544}, {140, 30, 256, 146}, {100, 130, 260, 300}, {790, 0, 900, 145}};
/** The stall's sign, a puppet that sways on its hook. */
const st_Area kSign = {895, 15, 1024, 150};

st_MarketChanges CompareMarketScreens(const st_Screen& before, const st_Screen& after, const st_PictureOnScreen& picture)
{
    // The HUD's bands above and below a picture narrower than 4:3 (with the pixel they overlap it
    // by) and its pointer in the corner are not the picture: the HUD shows them once the game
    // takes input, which may come after the first screen.
    const double aspect = static_cast<double>(before.width) / before.height;
    const int band =
        aspect < 4.0 / 3.0 ? static_cast<int>(std::ceil((1.0 - aspect * 0.75) * 0.5 * before.height)) + 2 : 0;
    // The pointer is 0.04 of the width wide and as high (the HUD keeps it square), a few pixels more.
    const int POINTER_BOX = static_cast<int>(std::ceil(0.04 * before.width)) + 4;
    st_MarketChanges changes;
    for (int y = band; y < after.height - band; ++y)
    {
        for (int x = 0; x < after.width; ++x)
        {
            if (x < POINTER_BOX && y < POINTER_BOX)
                continue;
            if (ChannelChange(before.At(x, y), after.At(x, y)) <= 24)
                continue;
            const double px = (x - picture.left) / picture.scale, py = (y - picture.top) / picture.scale;
            if (kBrazier.Holds(px, py))
                ++changes.nearBrazier;
            else if (kSign.Holds(px, py))
                ++changes.atSign;
            else
            {
                bool inPatch = false;
                for (const st_Area& patch : kMovingPatches)
                    inPatch = inPatch || patch.Holds(px, py);
                if (!inPatch && ++changes.elsewhere <= 5)
                    changes.strays.push_back(std::to_string(static_cast<int>(px)) + "," + std::to_string(static_cast<int>(py)));
            }
        }
    }
    return changes;
}

std::string Strays(const st_MarketChanges& changes)
{
    std::string where;
    for (const std::string& s : changes.strays)
        where += " (" + s + ")";
    return where;
}

/**
 * The market's edge exit as xdotool's "x y": the left band at mid-height (the
 * picture's sides are cut off, the screen's edge counts).
 */
std::string LeftEdgeExit(const st_Screen& screen)
{
    return std::to_string(static_cast<int>(0.02 * screen.width)) + " " + std::to_string(screen.height / 2);
}
} // namespace

TEST_F(MarketRun, TheChapterStartLogsTheMarketsMeshesAndTheProgramQuitsCleanly)
{
    // Ogre's own line for each mesh of the market's exported scene; the
    // program's own lines ("Loading Scene took ...") stay in its own log.
    const std::vector<std::string> meshes = {"ch01_market_ground.mesh", "ch01_market_floor.mesh",
                                             "ch01_clickbox.mesh",       "ch01_crate.mesh",
                                             "ao_brazier.mesh",          "ch01_market_nm.mesh"};
    UseDemoScripts();
    cl_GameProcess game(m_display.Name(), Home());
    for (const std::string& mesh : meshes)
        ASSERT_TRUE(WaitForLog(game, "Mesh: Loading " + mesh, 120.0)) << mesh << "\n" << Written();
    ASSERT_EQ(Quit(game), 0) << Written();

    const std::string log = ReadWholeFile(UserFile("quab.log"));
    for (const std::string& mesh : meshes)
        EXPECT_EQ(LinesWith(log, "Mesh: Loading " + mesh).size(), 1u) << mesh << ": the market loads once";
    // Every warning and error also reaches the console: the market's items all stand.
    const std::string console = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_EQ(console.find("Failed to add item"), std::string::npos) << console;
}

TEST_F(MarketRun, TheScreenShowsTheMarketPictureWithItsMarkerSpotsInPlace)
{
    UseScriptsWithoutIntro();
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    const bool shown = EnterMarket(game, screen, picture);
    const std::string file = VREL_BINARY_DIR "/e2e-market.ppm";
    screen.WritePpm(file);
    ASSERT_TRUE(shown) << "the red, green and blue spots never showed together; see " << file << "\n" << Written();

    // The location camera keeps its vertical angle: the 4:3 picture fills the 5:4 screen's height, centred,
    // its sides cut off; the spots lie where one undistorted picture puts them.
    EXPECT_NEAR(picture.scale * 768.0, screen.height, 0.02 * screen.height) << "see " << file;
    EXPECT_NEAR(picture.top, 0.0, 4.0) << "see " << file;
    EXPECT_NEAR(picture.left + picture.scale * 512.0, screen.width / 2.0, 4.0) << "see " << file;
    // The chest stands on its spot: at the spot's centre the screen shows the chest, not the picture's blue.
    const uint32_t chest = screen.At(static_cast<int>(picture.X(CHEST_X)), static_cast<int>(picture.Y(CHEST_Y - 6)));
    EXPECT_LT(static_cast<int>(chest & 0xff), 100) << std::hex << chest << "; see " << file;
    EXPECT_GT(FindSpot(screen, 0).count, 0) << "the chest's spot peeks out below it; see " << file;
    // The cobbles keep the picture's colour: nothing lit is drawn over it.
    const uint32_t cobbles = screen.At(static_cast<int>(picture.X(60)), static_cast<int>(picture.Y(300)));
    EXPECT_NEAR(static_cast<int>((cobbles >> 16) & 0xff), 150, 12) << std::hex << cobbles;
    EXPECT_NEAR(static_cast<int>((cobbles >> 8) & 0xff), 130, 12) << std::hex << cobbles;
    EXPECT_NEAR(static_cast<int>(cobbles & 0xff), 100, 12) << std::hex << cobbles;
    EXPECT_EQ(Quit(game), 0) << Written();
}

TEST_F(MarketRun, TheEmbersMoveAroundTheBrazierAndNowhereElse)
{
    UseScriptsWithoutIntro();
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen before;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, before, picture)) << Written();

    auto start = std::chrono::steady_clock::now();
    st_Screen after;
    st_MarketChanges changes;
    // A second apart at least; on a loaded machine game time may pass more slowly, so look again.
    const auto end = start + std::chrono::seconds(60);
    do
    {
        ASSERT_EQ(game.Wait(start + std::chrono::seconds(1) > std::chrono::steady_clock::now() ? 1.0 : 0.2), -1)
            << Written();
        ASSERT_TRUE(Grab(m_display.Name(), after));
        const st_PictureOnScreen still = FindPicture(after);
        if (still.scale <= 0.0 || std::abs(still.left - picture.left) > 2.0 || std::abs(still.top - picture.top) > 2.0)
        {
            // A repeated Escape that the program took only after the picture had shown opened the
            // menu over it: enter again and compare with a new first screen.
            ASSERT_TRUE(EnterMarket(game, before, picture)) << Written();
            start = std::chrono::steady_clock::now();
            continue;
        }
        changes = CompareMarketScreens(before, after, picture);
    } while ((changes.nearBrazier < 20 || changes.atSign < 20) && std::chrono::steady_clock::now() < end);
    const std::string first = VREL_BINARY_DIR "/e2e-embers-1.ppm", second = VREL_BINARY_DIR "/e2e-embers-2.ppm";
    before.WritePpm(first);
    after.WritePpm(second);
    EXPECT_GE(changes.nearBrazier, 20) << "see " << first << " and " << second;
    EXPECT_GE(changes.atSign, 20) << "the sign sways; see " << first << " and " << second;
    EXPECT_EQ(changes.elsewhere, 0) << "changed picture pixels far from the brazier, such as" << Strays(changes)
                                    << "; see " << first << " and " << second;
    EXPECT_EQ(Quit(game), 0) << Written();
}

// Half a second of the market: the sign sways, and nothing moves but it and the known animated
// patches (the brazier's embers among them). The run prints no warning or error.
TEST_F(MarketRun, ScreensHalfASecondApartDifferAtTheSignAndTheKnownPatchesOnly)
{
    UseScriptsWithoutIntro();
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen before;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, before, picture)) << Written();
    st_Screen after;
    st_MarketChanges changes;
    long strays = 0;
    std::string where;
    int pairs = 0;
    // On a loaded machine half a second may hold little game time: take pairs until the sign is seen to move.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do
    {
        ASSERT_TRUE(Grab(m_display.Name(), before));
        ASSERT_EQ(game.Wait(0.5), -1) << Written();
        ASSERT_TRUE(Grab(m_display.Name(), after));
        const st_PictureOnScreen first = FindPicture(before), second = FindPicture(after);
        if (first.scale <= 0.0 || second.scale <= 0.0 || std::abs(first.left - picture.left) > 2.0 ||
            std::abs(second.left - picture.left) > 2.0 || std::abs(second.top - picture.top) > 2.0)
        {
            // A late Escape opened the menu over the market: enter again.
            ASSERT_TRUE(EnterMarket(game, before, picture)) << Written();
            continue;
        }
        changes = CompareMarketScreens(before, after, picture);
        ++pairs;
        strays += changes.elsewhere;
        if (changes.elsewhere > 0 && where.empty())
            where = Strays(changes);
    } while (changes.atSign < 20 && std::chrono::steady_clock::now() < end);
    const std::string first = VREL_BINARY_DIR "/e2e-half-second-1.ppm", second = VREL_BINARY_DIR "/e2e-half-second-2.ppm";
    before.WritePpm(first);
    after.WritePpm(second);
    EXPECT_GE(changes.atSign, 20) << "the sign sways within half a second; see " << first << " and " << second;
    EXPECT_EQ(strays, 0) << "in " << pairs << " pairs, changed picture pixels outside the known patches, such as"
                         << where;
    ASSERT_EQ(Quit(game), 0) << Written();
    const std::string console = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_TRUE(LinesWith(console, "WARNING").empty()) << console;
    EXPECT_TRUE(LinesWith(console, "ERROR").empty()) << console;
}

TEST_F(MarketRun, AClickAtTheMarketsLeftEdgeLeavesForTheAlley)
{
    UseScriptsWithoutIntro();
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();

    // After the fade the alley's picture shows: its cyan spot at the middle, none of the market's spots.
    const auto inTheAlley = [&] {
        return FindSpot(screen, {8, 0}).count >= SPOT_PIXELS && FindSpot(screen, 16).count < SPOT_PIXELS &&
               FindSpot(screen, 8).count < SPOT_PIXELS;
    };
    bool arrived = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    auto marketLastSeen = std::chrono::steady_clock::now();
    while (!arrived && std::chrono::steady_clock::now() < end && !game.Poll())
    {
        const bool marketShown = FindPicture(screen).scale > 0.0;
        if (marketShown)
            marketLastSeen = std::chrono::steady_clock::now();
        // A click the program missed is repeated while the market still shows. Once the click was taken
        // no click follows: one sent after a stale screen grab would reach the alley's own edge exit
        // back to the market.
        if (!LeavingForTheAlley() && marketShown)
            m_display.Run("xdotool mousemove " + LeftEdgeExit(screen) + " click 1");
        // A repeated Escape that the program took only after the market had shown opened the menu
        // over it: neither the market nor the alley for longer than the fade lasts, and no click
        // taken, so enter again.
        else if (!LeavingForTheAlley() && std::chrono::steady_clock::now() - marketLastSeen > std::chrono::seconds(8))
        {
            ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();
            marketLastSeen = std::chrono::steady_clock::now();
            continue;
        }
        const auto look = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!arrived && std::chrono::steady_clock::now() < look && !game.Poll())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            arrived = Grab(m_display.Name(), screen) && inTheAlley();
        }
    }
    const std::string file = VREL_BINARY_DIR "/e2e-alley.ppm";
    screen.WritePpm(file);
    ASSERT_TRUE(arrived) << "the alley's picture never showed; see " << file << "\n" << Written();
    // The alley's picture lies as the market's does: filling the height, centred, so its spot at the middle.
    const double scale = screen.height / 768.0;
    const double left = (screen.width - 1024.0 * scale) / 2.0;
    const st_Spot spot = FindSpot(screen, {8, 0});
    EXPECT_NEAR(spot.x, left + ALLEY_SPOT_X * scale, 4.0) << "see " << file;
    EXPECT_NEAR(spot.y, ALLEY_SPOT_Y * scale, 4.0) << "see " << file;
    EXPECT_NE(ReadWholeFile(UserFile("quab.log")).find("ch01_alley"), std::string::npos);
    EXPECT_EQ(Quit(game), 0) << Written();
}

// The program, stopped as in a long frame, takes the pointer's move to the left edge, the click
// there and the move on to the square's cobbles all in one capture: the click acts where it
// happened and leaves for the alley; it does not walk the player to where the pointer went on to.
TEST_F(MarketRun, AClickTakenLateActsWhereItHappenedNotWhereThePointerWentOn)
{
    UseScriptsWithoutIntro();
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();

    // A point of the cobbles beyond the boards, no exit and nothing to take there: a click on it walks.
    const st_PicturePoint cobbles = MarketPicturePoint(-200, 0, -250);
    const std::string away = std::to_string(std::lround(picture.X(cobbles.x))) + " " +
                             std::to_string(std::lround(picture.Y(cobbles.y)));
    // A click the program missed (the market not yet taking clicks) is made again.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool left = false;
    while (!left && std::chrono::steady_clock::now() < end && !game.Poll())
    {
        // Held, the program queues what the X server sends it meanwhile: its next frame takes it all at once.
        ASSERT_TRUE(game.WhileHeld([&] {
            return m_display.Run("xdotool mousemove " + LeftEdgeExit(screen) + " click 1 mousemove " + away);
        })) << Written();
        left = WaitUntil(game, [&] { return LeavingForTheAlley(); }, 5.0, 0.1);
    }
    ASSERT_TRUE(left) << "the click at the edge never left the market\n" << Written();
    EXPECT_EQ(Quit(game), 0) << Written();
}

namespace
{
/**
 * The first start of the bird's chirp (its notes of 2400 and 2900 Hz a tenth
 * of a second apart) at or after the time, or -1: a few milliseconds before
 * the chirp is heard, as 10 ms windows find it.
 */
double Chirp(const cl_WaveCapture& heard, double from)
{
    for (double t = std::max(0.0, from); t + 0.2 < heard.Seconds(); t += 0.0025)
        if (heard.Level(2400.0, t, 0.01) > 0.05 && heard.Level(2900.0, t + 0.12, 0.01) > 0.05)
            return t;
    return -1.0;
}
} // namespace

TEST_F(MarketRun, TheFountainIsHeardAndFadesToSilenceWithinASecondBeforeTheSwitch)
{
    // In the market the bird is switched off and the music turned down, so only the water runs;
    // after three seconds a script chirps and switches to the alley, which chirps once entered.
    UseScriptsWithoutIntro("sendcmd(\"effectmanager\", \"SetActive\", \"bird\", false)\n"
                           "sendcmd(\"game\", \"PlayBackgroundSequence\", this, \"leave\", 5)");
    SetPreference("music", "0");
    InsertAfter(m_scripts / "ch01/scenes.xml", "<parameter key=\"intro\" assetid=\"sequences_ch01_intro\"/>",
                "<parameter key=\"leave\" assetid=\"sequences_test_leave\"/>");
    std::ofstream((m_scripts / "ch01/sequences/test_leave.xml").string())
        << "<asset id=\"sequences_test_leave\">\n"
           "  <action type=\"WaitAction\" id=\"listen\" duration=\"3\"/>\n"
           "  <action type=\"VrelScriptAction\" id=\"leave\">sendcmd(\"sound\", \"PlaySound\", \"ch01\\\\bird\")\n"
           "    sendcmd(\"scenemanager\", \"SwitchToScene\", \"ch01_alley\")</action>\n"
           "</asset>\n";
    InsertAfter(m_scripts / "ch01/logic/alley.scxml", "_globals.alley_entered_from = eventdata",
                "\nsendcmd(\"sound\", \"PlaySound\", \"ch01\\\\bird\")");

    const std::string capture = Home() + "capture.wav";
    const std::string conf = Home() + "alsoft.conf";
    cl_WaveCapture::WriteConfig(conf, capture);
    cl_GameProcess game(m_display.Name(), Home(), VREL_SOURCE_DIR "/data",
                        {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}});
    // Escape enters the chapter loaded behind the title screen. Once the water is heard no key is
    // pressed, as a menu opened over the game would stop its time; unless nothing happens for long.
    cl_WaveCapture heard;
    double request = -1.0, inAlley = -1.0, waterSince = -1.0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto press = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end && !game.Poll())
    {
        heard = cl_WaveCapture();
        if (heard.Read(capture))
        {
            if ((request = Chirp(heard, 0.0)) >= 0.0 && (inAlley = Chirp(heard, request + 0.5)) >= 0.0 &&
                heard.Seconds() > inAlley + 0.5)
                break;
            if (waterSince < 0.0 && heard.Rms(heard.Seconds() - 0.5, heard.Seconds()) > 0.005)
                waterSince = heard.Seconds();
        }
        const double wait = waterSince < 0.0 ? 4.0 : 15.0;
        if (request < 0.0 && std::chrono::steady_clock::now() > press + std::chrono::duration<double>(wait))
        {
            m_display.Run("xdotool key Escape");
            press = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string kept = VREL_BINARY_DIR "/e2e-fountain.wav";
    fs::copy_file(capture, kept, fs::copy_option::overwrite_if_exists);
    std::ostringstream levels;
    for (double t = 0.0; t + 0.5 <= heard.Seconds(); t += 0.5)
        levels << " " << std::fixed << std::setprecision(3) << heard.Rms(t, t + 0.5);
    SCOPED_TRACE("levels every half second:" + levels.str() + "; see " + kept);
    ASSERT_GE(request, 2.0) << "the chirp before the switch; " << heard.Seconds() << " s heard\n" << Written();
    ASSERT_GT(inAlley, request) << "the chirp in the alley; " << heard.Seconds() << " s heard\n" << Written();

    // The water is measured below the chirp's notes, which it runs on through.
    const auto level = [&](double from, double to) { return heard.RmsBelow2kHz(from, to); };
    const double water = level(request - 2.0, request - 0.1);
    EXPECT_GT(water, 0.02) << "the fountain runs in the market";
    EXPECT_GT(level(request - 2.0, request - 1.0), 0.7 * water) << "steadily";
    // After the chirp the water fades linearly over a second of the game's effect time, which a
    // busy machine's slow frames stretch (each frame counts at most a fifth of a second): the fade
    // is measured on the capture alone, from where it begins to where it is silent. It begins
    // with the chirp's frame or the next: the first tenth of a second below eight tenths of the
    // level begins 0.15 s into a linear fall (the water's own flutter stays above that). It lasts at least a second and ends
    // before the switch, where the curtain closes after a second of interface time, which runs no
    // faster. Along it more than a quarter of the level is left at 0.55 of its length, a little
    // at 0.85. A sound cut at the switch, or a fade longer than the curtain's, would end at its
    // silence at a high level.
    double falls = -1.0;
    for (double t = request - 0.1; t < inAlley && falls < 0.0; t += 0.005)
        if (level(t, t + 0.1) < 0.8 * water)
            falls = t - 0.15;
    ASSERT_GE(falls, 0.0) << "the water never fades";
    EXPECT_NEAR(falls, request, 0.3) << "the fade begins with the switch's request";
    double silent = -1.0;
    for (double t = falls + 0.5; t < inAlley && silent < 0.0; t += 0.005)
        if (level(t, inAlley) < 0.01 * water)
            silent = t;
    ASSERT_GE(silent, 0.0) << "the water falls silent before the switch";
    const double length = silent - falls;
    EXPECT_GE(length, 0.85) << "the fade lasts a second (its measured ends lie a few hundredths inside it)";
    EXPECT_NEAR(level(falls + 0.5 * length, falls + 0.6 * length) / water, 0.42, 0.17) << length << " s";
    const double late = level(falls + 0.8 * length, falls + 0.9 * length) / water;
    EXPECT_GT(late, 0.01) << length << " s";
    EXPECT_LT(late, 0.3) << length << " s";
}
