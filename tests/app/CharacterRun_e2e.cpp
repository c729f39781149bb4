// Runs the real program into the demo's market square under a private X
// server and watches its people: a click on the floor walks the player
// there, over the wooden boards, with her steps heard; the walk's end
// quick-saves, a second run loads that save and finds her where she stood;
// the trader speaks with a moving mouth; and a broken chapter file still
// gives a market.
#include "sound/WaveCapture.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/HudProbeRun.h"
#include "support/MarketRunTest.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
// Where the player starts (positions_characters_player) and a point of the cobbles beyond the
// market's boards (x -450..-150, z -50..350), so that her way there crosses them.
const double START_X = -700, START_Z = 600, TARGET_X = -200, TARGET_Z = -250;
// The footsteps' tones (tools/MakeSounds.cpp): low on stone, higher on wood.
const double STONE = 160.0, WOOD = 440.0;

/** A rectangle of picture pixels. */
struct st_Area
{
    double left, top, right, bottom;
    bool Holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

/** The dark pixels of the lower face, and the rows that hold two or more of them. */
struct st_MouthSeen
{
    long pixels = -1;
    long rows = -1;
};

/**
 * How much of the lower face shows the mouth, in the search box around a head: the head's skin
 * (neither dark nor light, not green) gives the face's rows, and the dark pixels (the mouth, which
 * opens as she speaks) of their lowest quarter and the row below are counted. The eyes lie above
 * that quarter, however the head sways; -1 without a face.
 */
st_MouthSeen MouthPixels(const st_Screen& screen, const st_Box& search)
{
    const auto skin = [](uint32_t p) {
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        return r + g + b >= 100 && r + g + b < 200 && g <= r + 10;
    };
    int top = -1, bottom = -1;
    for (int y = std::max(0, search.top); y < std::min(screen.height, search.bottom); ++y)
    {
        int count = 0;
        for (int x = std::max(0, search.left); x < std::min(screen.width, search.right); ++x)
            count += skin(screen.At(x, y)) ? 1 : 0;
        if (count >= 4)
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    if (top < 0 || bottom - top < 6)
        return {};
    long dark = 0, rows = 0;
    for (int y = bottom - (bottom - top) / 4; y <= bottom + 1; ++y)
    {
        long inRow = 0;
        for (int x = std::max(0, search.left); x < std::min(screen.width, search.right); ++x)
        {
            const uint32_t p = screen.At(x, y);
            if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 60)
                ++inRow;
        }
        dark += inRow;
        rows += inRow >= 2 ? 1 : 0;
    }
    return {dark, rows};
}

/** The saved "offset" of the character in the save's "charactermanager" element, or false. */
bool SavedOffset(const std::string& save, const std::string& id, double& x, double& y, double& z)
{
    const size_t manager = save.find("<charactermanager");
    const size_t at = save.find("<" + id, manager);
    if (manager == std::string::npos || at == std::string::npos)
        return false;
    const size_t offset = save.find("offset=\"", at);
    if (offset == std::string::npos || offset > save.find('>', at))
        return false;
    std::istringstream in(save.substr(offset + 8));
    return static_cast<bool>(in >> x >> y >> z);
}

/** The save's element of the character below "charactermanager", up to its end. */
std::string SavedCharacter(const std::string& save, const std::string& id)
{
    const size_t manager = save.find("<charactermanager");
    const size_t begin = save.find("<" + id, manager);
    const size_t end = save.find("</" + id + ">", begin);
    return manager == std::string::npos || begin == std::string::npos || end == std::string::npos
               ? ""
               : save.substr(begin, end - begin);
}

/** The saved element without its "rotation" attribute. */
std::string WithoutRotation(std::string element)
{
    const size_t at = element.find(" rotation=\"");
    if (at != std::string::npos)
        element.erase(at, element.find('"', at + 11) + 1 - at);
    return element;
}

/**
 * The footsteps heard: the start of each step of the tone (its level rising past the bound in
 * 10 ms windows, a step lasting 0.12 s), in the order heard, with the tone it has.
 */
struct st_Step
{
    double time;
    bool wood;
};
std::vector<st_Step> StepsHeard(const cl_WaveCapture& heard, double from, double to, double bound)
{
    std::vector<st_Step> steps;
    // When each tone was last above the bound: a step starts after a fifth of a second without it.
    double lastStone = -1.0, lastWood = -1.0;
    for (double t = std::max(0.0, from); t + 0.025 < std::min(to, heard.Seconds()); t += 0.005)
    {
        const double stone = heard.Level(STONE, t, 0.025), wood = heard.Level(WOOD, t, 0.025);
        if (stone > bound && stone >= wood)
        {
            if (t > lastStone + 0.2)
                steps.push_back({t, false});
            lastStone = t;
        }
        else if (wood > bound)
        {
            if (t > lastWood + 0.2)
                steps.push_back({t, true});
            lastWood = t;
        }
    }
    return steps;
}

std::string Describe(const std::vector<st_Step>& steps)
{
    std::ostringstream text;
    for (const st_Step& step : steps)
        text << " " << std::fixed << std::setprecision(2) << step.time << (step.wood ? "w" : "s");
    return text.str();
}

class CharacterRun : public cl_HudProbeRunTest
{
protected:
    explicit CharacterRun(const std::string& screen = "1280x1024x24") : cl_HudProbeRunTest("people", screen) {}
    /**
     * The demo's scripts without the intro, with the probe (UseProbe), the bird and the fountain
     * silent, and the player's chart writing "moved" at the end of each walk; when asked, it also
     * quick-saves there first.
     */
    void UseWalkingScripts(bool saveOnMoved, const std::string& atStart = "", const std::string& steps = "")
    {
        UseProbe("sendcmd(\"effectmanager\", \"SetActive\", \"bird\", false)\n"
                 "sendcmd(\"effectmanager\", \"SetActive\", \"fountain\", false)\n" +
                     atStart,
                 steps);
        InsertAfter(m_scripts / "common/logic/player.scxml", "<state id=\"ready\">",
                    "\n<transition event=\"character.Moved\"><script>" +
                        std::string(saveOnMoved ? "sendcmd(\"vrel\", \"quicksave\")\n" : "") +
                        Touch(m_root / "moved") + "</script></transition>");
        SetPreference("music", "0");
        SetPreference("subtitle", "false");
    }

    /**
     * The market's chart copy can play the trader's greeting ("greet" of the market) and writes
     * "greeted" when it has ended.
     */
    void UseGreeting()
    {
        InsertAfter(m_scripts / "ch01/scenes.xml", "<parameter key=\"intro\" assetid=\"sequences_ch01_intro\"/>",
                    "<parameter key=\"greet\" assetid=\"sequences_ch01_greeting\"/>");
        InsertAfter(m_scripts / "ch01/logic/market.scxml", "<transition event=\"probe.Tick\"><script>PanelProbe()",
                    "\nif _globals.trader_greeted then _globals.trader_greeted = nil " + Touch(m_root / "greeted") +
                        " end");
    }

    /** Where the point of the square lies on the screen. */
    static void OnScreen(const st_PictureOnScreen& picture, double x, double y, double z, int& sx, int& sy)
    {
        const st_PicturePoint p = MarketPicturePoint(x, y, z);
        sx = static_cast<int>(std::lround(picture.X(p.x)));
        sy = static_cast<int>(std::lround(picture.Y(p.y)));
    }

    /** The picture's area where she stands at the click's point: she is some 110 pixels tall there. */
    static st_Area There()
    {
        const st_PicturePoint target = MarketPicturePoint(TARGET_X, 0, TARGET_Z);
        return {target.x - 40, target.y - 110, target.x + 40, target.y + 10};
    }

    /** Clicks the floor at the point of the square, the pointer back in the corner afterwards. */
    void ClickFloor(const st_PictureOnScreen& picture, double x, double z)
    {
        int sx = 0, sy = 0;
        OnScreen(picture, x, 0.0, z, sx, sy);
        m_display.Run("xdotool mousemove " + std::to_string(sx) + " " + std::to_string(sy) +
                      " sleep 0.2 click 1 sleep 0.2 mousemove 4 1020");
    }

    /**
     * The screen pixels inside the picture's area that differ by more than 24 in a channel,
     * leaving out the picture's own moving patches (the flag, the fountain, the lamp's glow), the
     * trader with her shadows, the brazier's embers, and the corner of the pointer.
     */
    static long Changed(const st_Screen& a, const st_Screen& b, const st_PictureOnScreen& picture, const st_Area& area)
    {
        const std::vector<st_Area> patches = {{590, 50, 678, 122}, {290, 460, 374, 544}, {140, 30, 256, 146},
                                              {100, 130, 260, 300}, {680, 250, 880, 560}};
        long changed = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
            {
                if (x < 60 && y > a.height - 60)
                    continue;
                const double px = (x - picture.left) / picture.scale, py = (y - picture.top) / picture.scale;
                if (!area.Holds(px, py))
                    continue;
                bool inPatch = false;
                for (const st_Area& patch : patches)
                    inPatch = inPatch || patch.Holds(px, py);
                if (inPatch)
                    continue;
                if (ChannelChange(a.At(x, y), b.At(x, y)) > 24)
                    ++changed;
            }
        return changed;
    }

    /**
     * Enters the market and walks the player beyond the boards with a click: the screens before
     * and one and four seconds after the click that was taken (a click the busy program missed is
     * repeated), and where the picture lies; what is to happen in the market first runs once it
     * shows. On return the walk has ended ("moved" is there).
     */
    void WalkBeyondTheBoards(cl_GameProcess& game, st_PictureOnScreen& picture, st_Screen& before, st_Screen& early,
                             st_Screen& late, const std::function<void()>& clicked = {},
                             const std::function<void()>& first = {})
    {
        ASSERT_TRUE(EnterMarket(game, before, picture)) << Written();
        if (first)
            first();
        // Once the fade into the market is over the picture stands still where she walks.
        st_Screen still;
        ASSERT_TRUE(LookUntil(game, still, [&](const st_Screen& s) {
            const bool same = Changed(before, s, picture, {0, 150, 1024, 768}) == 0;
            before = s;
            return same;
        }, 60.0, 0.5)) << "the market never stands still; " << Shot(before, "unsettled") << "\n" << Written();
        const st_Area way = {0, 150, 1024, 768};
        bool walking = false;
        for (int attempt = 0; attempt < 10 && !walking && !game.Poll(); ++attempt)
        {
            ClickFloor(picture, TARGET_X, TARGET_Z);
            const auto click = std::chrono::steady_clock::now();
            if (clicked && attempt == 0)
                clicked();
            std::this_thread::sleep_until(click + std::chrono::seconds(1));
            ASSERT_TRUE(Grab(m_display.Name(), early));
            std::this_thread::sleep_until(click + std::chrono::seconds(4));
            ASSERT_TRUE(Grab(m_display.Name(), late));
            walking = fs::exists(m_root / "moved") || Changed(before, late, picture, way) > 50;
        }
        ASSERT_TRUE(walking) << "no click made her walk; " << Shot(before, "before") << " and "
                             << Shot(late, "late") << "\n" << Written();
        ASSERT_TRUE(WaitUntil(game, [&] { return fs::exists(m_root / "moved"); }, 90.0, 0.1))
            << "the walk never ended; " << Shot(late, "late") << "\n" << Written();
    }
};
} // namespace

// The player walks where one clicks, crossing the boards; her steps sound low on the cobbles and
// higher on the boards, and stop with her. The walk's end reaches her chart as "character.Moved",
// which quick-saves: the save has her where the click was.
TEST_F(CharacterRun, AClickOnTheFloorWalksThePlayerThereOverTheBoardsWithHerStepsHeard)
{
    UseWalkingScripts(true);
    const std::string capture = Home() + "capture.wav";
    const std::string conf = Home() + "alsoft.conf";
    cl_WaveCapture::WriteConfig(conf, capture);
    cl_GameProcess game(m_display.Name(), Home(), VREL_SOURCE_DIR "/data",
                        {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}});
    st_PictureOnScreen picture;
    st_Screen before, early, late;
    cl_WaveCapture heard;
    double clickHeard = -1.0;
    WalkBeyondTheBoards(game, picture, before, early, late, [&] {
        if (heard.Read(capture))
            clickHeard = heard.Seconds();
    });
    if (HasFatalFailure())
        return;
    heard = cl_WaveCapture();
    ASSERT_TRUE(heard.Read(capture));
    const double arrived = heard.Seconds();
    // Three seconds more of what is heard after she stopped.
    ASSERT_TRUE(WaitUntil(game, [&] {
        cl_WaveCapture more;
        return more.Read(capture) && more.Seconds() > arrived + 3.5;
    }, 60.0, 0.2)) << Written();
    st_Screen after;
    ASSERT_TRUE(Grab(m_display.Name(), after));
    EXPECT_EQ(Quit(game), 0) << Written();

    // On the screen: she walked along the way, and she now stands where the click was.
    const std::string files = Shot(before, "before") + ", " + Shot(early, "1s") + ", " + Shot(late, "4s") +
                              " and " + Shot(after, "arrived");
    EXPECT_GT(Changed(early, late, picture, {0, 150, 1024, 768}), 200) << "between 1 s and 4 s; " << files;
    EXPECT_GT(Changed(before, after, picture, There()), 200)
        << "she stands at the click; " << files;
    const st_PicturePoint start = MarketPicturePoint(START_X, 0, START_Z);
    EXPECT_EQ(Changed(before, after, picture, {std::max(0.0, start.x - 40), start.y - 110, start.x + 40, 768}), 0)
        << "and no longer at the start; " << files;

    // The quicksave taken when the walk ended has her there.
    const std::string save = ReadWholeFile(UserFile("savegames/_system.vsg"));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(SavedOffset(save, "characters_player", x, y, z)) << save;
    EXPECT_LT(std::hypot(x - TARGET_X, z - TARGET_Z), 60.0) << x << " " << y << " " << z;

    // What was heard: steps while she walked, low on stone, high on the boards between, and none
    // from two seconds after she stopped on.
    heard = cl_WaveCapture();
    ASSERT_TRUE(heard.Read(capture));
    const std::string kept = VREL_BINARY_DIR "/e2e-people-steps.wav";
    fs::copy_file(capture, kept, fs::copy_option::overwrite_if_exists);
    const std::vector<st_Step> steps = StepsHeard(heard, 0.0, heard.Seconds(), 0.01);
    SCOPED_TRACE("steps heard (s stone, w wood):" + Describe(steps) + "; the click at " + std::to_string(clickHeard) +
                 " s, arrival by " + std::to_string(arrived) + " s; see " + kept);
    size_t firstWood = steps.size(), lastWood = 0;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].wood)
        {
            firstWood = std::min(firstWood, i);
            lastWood = i;
        }
    ASSERT_LT(firstWood, steps.size()) << "steps on the boards";
    long stoneBefore = 0, stoneAfter = 0;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (!steps[i].wood && i < firstWood)
            ++stoneBefore;
        if (!steps[i].wood && i > lastWood)
            ++stoneAfter;
    }
    EXPECT_GE(stoneBefore, 2) << "on the cobbles before the boards";
    EXPECT_GE(stoneAfter, 1) << "on the cobbles after them";
    EXPECT_GE(lastWood - firstWood, 1u) << "more than one step on the boards";
    for (const st_Step& step : steps)
    {
        EXPECT_GT(step.time, clickHeard) << "a step before the click";
        EXPECT_LT(step.time, arrived + 2.0) << "a step after she stopped";
    }
}

// A second run quick-loads the save that the walk's end took: she stands at the saved place (a
// new quicksave has her there again), and the trader is as she was.
TEST_F(CharacterRun, AQuickloadPutsThePlayerBackWhereTheWalksQuicksaveHadHerAndTheTraderAsSheWas)
{
    // The trader greets first: from then on she smiles.
    UseWalkingScripts(true, "", "greet = [[sendcmd(\"game\", \"PlaySequence\", \"ch01_market\", \"greet\")]]");
    UseGreeting();
    std::string first;
    st_Screen empty;
    st_PictureOnScreen picture;
    {
        cl_GameProcess game(m_display.Name(), Home());
        st_Screen early, late;
        WalkBeyondTheBoards(game, picture, empty, early, late, {}, [&] {
            Step("greet");
            EXPECT_TRUE(WaitUntil(game, [&] { return fs::exists(m_root / "greeted"); }, 60.0, 0.1)) << Written();
        });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Quit(game), 0) << Written();
        first = ReadWholeFile(UserFile("savegames/_system.vsg"));
    }
    // In the market the second run loads the quicksave, as the quickload key would; after the
    // load the test asks for a new one.
    fs::remove(m_root / "moved");
    UseWalkingScripts(false, "", "load = [[sendcmd(\"vrel\", \"quickload\")]], save = [[sendcmd(\"vrel\", \"quicksave\") " +
                                     Touch(m_root / "saved") + "]]");
    InsertAfter(m_scripts / "ch01/logic/market.scxml", "_globals.market_starts = (_globals.market_starts or 0) + 1",
                "\nif _globals.market_starts > 1 then " + Touch(m_root / "loaded") +
                    " sendcmd(\"poolmanager\", \"SendToAssetDelayed\", \"ch01_market\", \"probe.Tick\", \"\", 0.1) end");
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen loaded;
    ASSERT_TRUE(EnterMarket(game, loaded, picture)) << Written();
    Step("load");
    ASSERT_TRUE(WaitUntil(game, [&] { return fs::exists(m_root / "loaded"); }, 60.0, 0.1)) << Written();
    Step("save");
    ASSERT_TRUE(WaitUntil(game, [&] { return fs::exists(m_root / "saved"); }, 60.0, 0.1)) << Written();
    // On the screen she stands at the saved place (before the walk the market was empty there).
    double x1 = 0, y1 = 0, z1 = 0;
    ASSERT_TRUE(SavedOffset(first, "characters_player", x1, y1, z1)) << first;
    const st_PicturePoint saved = MarketPicturePoint(x1, y1, z1);
    const st_Area there = {saved.x - 30, saved.y - 110, saved.x + 30, saved.y + 5};
    EXPECT_TRUE(LookUntil(game, loaded, [&](const st_Screen& s) {
        return FindPicture(s).scale > 0.0 && Changed(empty, s, picture, there) > 200;
    }, 30.0, 0.2)) << "she stands at the saved place; " << Shot(empty, "empty") << " and " << Shot(loaded, "loaded");
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string again = ReadWholeFile(UserFile("savegames/_system.vsg"));

    double x2 = 0, y2 = 0, z2 = 0;
    ASSERT_TRUE(SavedOffset(again, "characters_player", x2, y2, z2)) << again;
    EXPECT_LT(std::hypot(x2 - x1, z2 - z1), 1.0) << x1 << " " << z1 << " / " << x2 << " " << z2;
    // The trader's state comes back with her smile. The scene places her at her location
    // ("positions_characters_trader") as she enters it, so her turn to the player is not kept.
    const std::string trader = WithoutRotation(SavedCharacter(first, "characters_ch01_trader"));
    EXPECT_NE(trader.find("emotion=\"smile\""), std::string::npos) << trader;
    EXPECT_EQ(trader, WithoutRotation(SavedCharacter(again, "characters_ch01_trader")));
}

namespace
{
/**
 * A game data folder that is the demo's but for ch01.vrd, whose copy the edit changes: links to
 * everything else.
 */
std::string GameDataWithChapterFile(const fs::path& root, const std::function<void(std::string&)>& edit)
{
    const fs::path source = VREL_SOURCE_DIR "/data";
    const fs::path data = root / "gamedata";
    fs::create_directories(data / "chapters/ch01");
    for (fs::directory_iterator it(source), end; it != end; ++it)
        if (it->path().filename() != "chapters")
            fs::create_symlink(it->path(), data / it->path().filename());
    for (fs::directory_iterator it(source / "chapters"), end; it != end; ++it)
        if (it->path().filename() != "ch01")
            fs::create_symlink(it->path(), data / "chapters" / it->path().filename());
    for (fs::directory_iterator it(source / "chapters/ch01"), end; it != end; ++it)
        if (it->path().filename() != "ch01.vrd")
            fs::create_symlink(it->path(), data / "chapters/ch01" / it->path().filename());
    std::string chapter = ReadWholeFile((source / "chapters/ch01/ch01.vrd").string());
    edit(chapter);
    std::ofstream((data / "chapters/ch01/ch01.vrd").string()) << chapter;
    return data.string() + "/";
}

/** Replaces the first occurrence of the text; false when there is none. */
bool Replace(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at == std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}
} // namespace

// A broken chapter file: two people whose puppets name each other, and the trader's hat a mesh
// that is not there. Each gives its line on standard error; the market shows with the player
// and the trader, who has no hat, and the game ends normally.
TEST_F(CharacterRun, ABrokenChapterFileLogsItsPeoplesFaultsAndTheMarketStillShows)
{
    bool edited = true;
    const std::string data = GameDataWithChapterFile(m_root, [&](std::string& chapter) {
        edited = Replace(chapter, "<character assetref=\"characters_player\">",
                         "<character assetref=\"characters_cycle_a\"><puppet external=\"characters_cycle_b\"/>"
                         "</character>\n<character assetref=\"characters_cycle_b\"><puppet "
                         "external=\"characters_cycle_a\"/></character>\n"
                         "<character assetref=\"characters_player\">") &&
                 Replace(chapter, "meshfile=\"figure_hat.mesh\" name=\"hat\" material=\"Vrel/Demo/TraderHat\"",
                         "meshfile=\"figure_hat_lost.mesh\" name=\"hat\" material=\"Vrel/Demo/TraderHat\"");
    });
    ASSERT_TRUE(edited);
    UseScriptsWithoutIntro();
    std::string config = ReadWholeFile(UserFile("config.xml"));
    ASSERT_TRUE(Replace(config, "<gamedata>" VREL_SOURCE_DIR "/data/</gamedata>", "<gamedata>" + data + "</gamedata>"));
    std::ofstream(UserFile("config.xml")) << config;

    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    const bool shown = EnterMarket(game, screen, picture);
    const std::string file = Shot(screen, "broken");
    EXPECT_TRUE(shown) << file << "\n" << Written();
    // The trader stands at her place in the market: her dark clothes over the light cobbles.
    const st_PicturePoint trader = MarketPicturePoint(-550, 0, -350);
    long dark = 0;
    for (int y = static_cast<int>(picture.Y(trader.y - 100)); y < static_cast<int>(picture.Y(trader.y)); ++y)
        for (int x = static_cast<int>(picture.X(trader.x - 20)); x < static_cast<int>(picture.X(trader.x + 20)); ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) < 150)
                ++dark;
        }
    EXPECT_GT(dark, 200) << file;
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string errors = ReadWholeFile(Home() + "stderr.txt");
    EXPECT_NE(errors.find("Couldn't retrieve external puppet. (character 'characters_cycle_"), std::string::npos)
        << errors;
    // The missing mesh's line names the trader and her puppet's element.
    const size_t entity = errors.find("Couldn't create entity!");
    ASSERT_NE(entity, std::string::npos) << errors;
    const std::string line = errors.substr(entity, errors.find('\n', entity) - entity);
    EXPECT_NE(line.find("figure_hat_lost.mesh"), std::string::npos) << line;
    EXPECT_NE(line.find("[characters_ch01_trader: puppet/submeshes 1/submesh 3]"), std::string::npos) << line;
}

namespace
{
/** The market's people on a screen of twice the size, where the trader's mouth is some 10 pixels wide. */
class TraderFaceRun : public CharacterRun
{
protected:
    TraderFaceRun() : CharacterRun("2560x2048x24") {}
};
} // namespace

// The trader greets twice (the market's chart plays her greeting): the first time she turns to
// the player, who stands south of her, and smiles for good; the second time her greeting is her
// line alone. While she speaks her mouth opens and closes, and afterwards it stays shut. The
// sway of her idle turns her head, so that her mouth looks wider and narrower; how tall it is
// changes only as it opens.
TEST_F(TraderFaceRun, TheTradersMouthMovesWhileSheSpeaksHerGreetingAndIsStillAfterwards)
{
    UseWalkingScripts(false, "",
                      "greet = [[sendcmd(\"game\", \"PlaySequence\", \"ch01_market\", \"greet\")]]");
    UseGreeting();
    cl_GameProcess game(m_display.Name(), Home());
    st_Screen screen;
    st_PictureOnScreen picture;
    ASSERT_TRUE(EnterMarket(game, screen, picture)) << Written();

    // Her head around her mouth, at 158.5 of her 180, with room for its sway.
    const st_PicturePoint mouth = MarketPicturePoint(-550, 158.5, -350);
    const int left = static_cast<int>(picture.X(mouth.x - 9)), top = static_cast<int>(picture.Y(mouth.y - 10));
    const int width = static_cast<int>(picture.X(mouth.x + 9)) - left;
    const int height = static_cast<int>(picture.Y(mouth.y + 5)) - top;
    // How tall her mouth looked, the most and the fewest rows, over the seconds.
    const auto mouthOver = [&](double seconds, long& tallest, long& lowest, std::string& seen) {
        st_Screen head;
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            EXPECT_TRUE(Grab(m_display.Name(), head, left, top, width, height));
            const st_MouthSeen mouthSeen = MouthPixels(head, {0, 0, width, height});
            if (mouthSeen.rows < 0)
                continue;
            if (seen.empty() || seen.back() - '0' != mouthSeen.rows)
                seen += std::to_string(mouthSeen.rows);
            tallest = std::max(tallest, mouthSeen.rows);
            lowest = std::min(lowest, mouthSeen.rows);
        }
    };
    // After a greeting her mouth comes to rest: her last word's shape and, the first time, her
    // smile blend over the game's time, which a busy machine's slow frames stretch. At rest two
    // seconds in a row show the same heights, at most a row apart (her sway's); the way there is
    // kept for a failure.
    const auto rest = [&](std::string& seen) {
        long lastTallest = -2, lastLowest = -2;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end && !game.Poll())
        {
            long tallest = -1, lowest = 100;
            std::string second;
            mouthOver(1.0, tallest, lowest, second);
            seen += second + ",";
            if (tallest >= 0 && tallest - lowest <= 1 && tallest == lastTallest && lowest == lastLowest)
                return true;
            lastTallest = tallest;
            lastLowest = lowest;
        }
        return false;
    };
    Step("greet");
    ASSERT_TRUE(WaitUntil(game, [&] { return fs::exists(m_root / "greeted"); }, 60.0, 0.1)) << Written();
    // Once she has turned and stopped speaking, her mouth comes to rest shut and stays so.
    std::string settling, stillSeen, speakingSeen, afterSeen;
    ASSERT_TRUE(rest(settling)) << "her mouth never came to rest: " << settling << "\n" << Written();
    long stillTallest = -1, stillLowest = 100;
    mouthOver(3.0, stillTallest, stillLowest, stillSeen);
    // Her next greetings: her line alone. A busy machine draws a few frames a second, which may all
    // fall where her mouth is nearly shut: she greets again until it has been seen open, or for
    // the sixth time. Every greeting is watched to its end.
    long speakingTallest = -1, speakingLowest = 100;
    for (int greeting = 0; greeting < 5 && speakingTallest <= stillTallest; ++greeting)
    {
        fs::remove(m_root / "greeted");
        Step("greet");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(m_root / "greeted") && std::chrono::steady_clock::now() < end && !game.Poll())
            mouthOver(0.2, speakingTallest, speakingLowest, speakingSeen);
        ASSERT_TRUE(fs::exists(m_root / "greeted")) << Written();
        speakingSeen += ";";
    }
    ASSERT_TRUE(rest(settling)) << "her mouth never came to rest again: " << settling << "\n" << Written();
    long afterTallest = -1, afterLowest = 100;
    mouthOver(3.0, afterTallest, afterLowest, afterSeen);
    ASSERT_TRUE(Grab(m_display.Name(), screen));
    EXPECT_EQ(Quit(game), 0) << Written();

    SCOPED_TRACE("how tall her mouth looked, in rows, coming to rest: " + settling + "; still: " + stillSeen +
                 "; speaking: " + speakingSeen + "; afterwards: " + afterSeen + "; " + Shot(screen, "trader"));
    EXPECT_GT(speakingTallest, stillTallest) << "her mouth opens while she speaks";
    EXPECT_LE(stillTallest - stillLowest, 1) << "and is shut after her first greeting";
    EXPECT_LE(afterTallest, stillTallest) << "and after her second";
    EXPECT_LE(afterTallest - afterLowest, 1);
}
