// Runs the real program on the demo data under a private X server, with a
// temporary home folder, and checks what a player or a game author sees.
#include "sound/WaveCapture.h"

#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/CursorProbe.h"
#include "support/GameProcess.h"
#include "support/GameHome.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
class GameRun : public cl_GameHomeTest
{
protected:
    bool WaitForWindow(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            if (m_display.Run("xdotool search --name 'Marrowick: Die Stallrunde'"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    void PressQuitKeys() { m_display.Run("xdotool key super+q"); }
    /**
     * Waits until the file exists or the program has ended, at most two minutes; with Escape
     * pressed once a second, which enters the chapter loaded behind the title screen.
     */
    bool WaitForFile(cl_GameProcess& game, const fs::path& file, bool pressEscape)
    {
        const auto exists = [&] { return fs::exists(file); };
        return pressEscape ? PressEscapeUntil(game, exists, 1.0, 120.0, 0.1) : WaitUntil(game, exists, 120.0, 0.1);
    }

};

/** The whole screen written as a PPM file, with its colours and the share of lit pixels. */
bool Screenshot(const std::string& display, const std::string& file, std::set<unsigned long>& colours,
                double& litShare)
{
    st_Screen screen;
    if (!Grab(display, screen))
        return false;
    screen.WritePpm(file);
    long lit = 0;
    for (uint32_t pixel : screen.pixels)
    {
        colours.insert(pixel);
        if (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff) > 60)
            ++lit;
    }
    litShare = static_cast<double>(lit) / (static_cast<double>(screen.width) * screen.height);
    return true;
}

/** The lines of the log that contain one of the wanted texts, in the log's order. */
std::vector<std::string> LinesInOrder(const std::string& log, const std::vector<std::string>& wanted)
{
    std::vector<std::string> found;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line))
    {
        for (const std::string& text : wanted)
        {
            // Ogre's worker threads write into the same log, so a line may carry more than one message.
            if (line.find(text) != std::string::npos)
                found.push_back(text);
        }
    }
    return found;
}
}

TEST_F(GameRun, FirstRunWritesTheUserFilesWithTheSetUpInOrder)
{
    WriteUserConfig(VREL_TEST_DATA "/quit_direct/");
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_EQ(game.Wait(60.0), 0) << ReadWholeFile(Home() + "stdout.txt");

    const std::vector<std::string> setUp = {
        "Setup Resources:",       "Configure:",          "Init Ogre:",          "Set the timeflow",
        "Init sound",             "Load savegames",      "Init scene manager",  "Init character manager",
        "Init item manager",      "*** Initializing OIS ***", "Load Resources:", "load resources",
        "load group General"};
    const std::string log = ReadWholeFile(UserFile("quab.log"));
    EXPECT_EQ(LinesInOrder(log, setUp), setUp);
    EXPECT_EQ(log.find("WorkerFunc"), std::string::npos) << "the log takes no lock: a second thread loses lines\n"
                                                          << log;

    const std::string config = ReadWholeFile(UserFile("config.xml"));
    EXPECT_NE(config.find("<fpscap>100</fpscap>"), std::string::npos) << "an empty cap is written as 100\n" << config;
    EXPECT_NE(config.find("<unlocked_chapter1>true</unlocked_chapter1>"), std::string::npos) << config;

    const std::string ogre = ReadWholeFile(UserFile("ogre.cfg"));
    EXPECT_NE(ogre.find("Render System=OpenGL Rendering Subsystem"), std::string::npos) << ogre;
    EXPECT_NE(ogre.find("Full Screen=Yes"), std::string::npos) << ogre;
    EXPECT_NE(ogre.find("Video Mode=1280 x 1024"), std::string::npos) << "the desktop mode\n" << ogre;
    EXPECT_TRUE(fs::is_directory(UserFile("savegames")));
}

TEST_F(GameRun, ScriptsOfTheWorkingAndScriptFoldersRunAtStart)
{
    // The second fixture quits through a function that only ExportedFunctions.lua defines.
    for (const char* fixture : {"/quit_direct/", "/quit_exported/"})
    {
        SCOPED_TRACE(fixture);
        fs::remove_all(Home() + USER_FOLDER);
        WriteUserConfig(std::string(VREL_TEST_DATA) + fixture);
        cl_GameProcess game(m_display.Name(), Home());
        EXPECT_EQ(game.Wait(60.0), 0) << ReadWholeFile(Home() + "stdout.txt");
    }
}

TEST_F(GameRun, QWithTheLeftWindowsKeyEndsTheGame)
{
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();
    EXPECT_EQ(game.Wait(1.0), -1) << "the demo runs until it is told to stop";
    // Keys sent before the input system's first capture are lost, so keep
    // pressing; a loaded machine (the whole suite runs in parallel) may take a
    // while to start the main loop.
    int code = -1;
    for (int attempt = 0; attempt < 180 && code < 0; ++attempt)
    {
        PressQuitKeys();
        code = game.Wait(0.5);
    }
    EXPECT_EQ(code, 0) << ReadWholeFile(Home() + "stderr.txt");
}

TEST_F(GameRun, FirstFramesShowTheStartScreen)
{
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();

    // The window shows before its first frame: look until the screen is drawn, or the deadline passes.
    const std::string file = VREL_BINARY_DIR "/e2e-first-frames.ppm";
    std::set<unsigned long> colours;
    double litShare = 0.0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do
    {
        ASSERT_EQ(game.Wait(0.2), -1) << Written();
        colours.clear();
        ASSERT_TRUE(Screenshot(m_display.Name(), file, colours, litShare));
    } while ((colours.size() <= 8u || litShare <= 0.05) && std::chrono::steady_clock::now() < end);
    EXPECT_GT(colours.size(), 8u) << "a blank screen has a single colour; see " << file;
    EXPECT_GT(litShare, 0.05) << "see " << file;
}

TEST_F(GameRun, TheStartScreenShowsTheClosedBookBeforeItsPaintedDesk)
{
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();

    // The closed book: the red cover over the right-hand half of the painted paper, the left-hand
    // half of the paper bare, and the dark desk in the window's corners. The flickering lamp
    // changes the light, not which channel leads; the curtain fades the screen in from black.
    struct st_Area
    {
        double left, top, right, bottom;
        const char* what;
        bool (*holds)(int r, int g, int b);
    };
    const st_Area areas[] = {
        {0.53, 0.38, 0.64, 0.62, "the cover", [](int r, int g, int b) { return r > 50 && r > 2 * g && r > 2 * b; }},
        {0.37, 0.38, 0.46, 0.62, "the bare paper", [](int r, int g, int b) { return r > 150 && g > 120 && b > 70; }},
        {0.0, 0.0, 0.06, 0.06, "the desk", [](int r, int g, int b) { return r < 100 && g < 70 && b < 50; }},
        {0.94, 0.94, 1.0, 1.0, "the desk", [](int r, int g, int b) { return r < 100 && g < 70 && b < 50; }},
    };
    auto wrongPixels = [&](const st_Screen& screen, std::string& where) {
        long wrong = 0;
        where.clear();
        for (const st_Area& area : areas)
        {
            long off = 0;
            for (int y = int(area.top * screen.height); y < int(area.bottom * screen.height); ++y)
            {
                for (int x = int(area.left * screen.width); x < int(area.right * screen.width); ++x)
                {
                    const uint32_t pixel = screen.At(x, y);
                    off += area.holds((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff) ? 0 : 1;
                }
            }
            if (off > 0)
                where += std::string(area.what) + ": " + std::to_string(off) + " pixels; ";
            wrong += off;
        }
        return wrong;
    };
    const std::string file = VREL_BINARY_DIR "/e2e-start-screen.ppm";
    st_Screen screen;
    long wrong = -1;
    std::string where;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do
    {
        ASSERT_EQ(game.Wait(0.2), -1) << Written();
        // The HUD draws the pointer: keep it off the looked-at areas.
        m_display.Run("xdotool mousemove 641 801 mousemove 640 800");
        ASSERT_TRUE(Grab(m_display.Name(), screen));
        wrong = wrongPixels(screen, where);
    } while (wrong != 0 && std::chrono::steady_clock::now() < end);
    screen.WritePpm(file);
    EXPECT_EQ(wrong, 0) << where << "see " << file;
}

TEST_F(GameRun, SetUpFailuresEndTheRunWithoutAWindow)
{
    struct st_Case
    {
        const char* workingFolder;
        const char* stderrText; // "" when the run ends without an exception
        const char* logLine;
        bool display;
    };
    const st_Case cases[] = {
        {"/work_missing_plugin", "An exception has occured!: InternalErrorException: Could not load dynamic library", "", true},
        {"/work_without_gl", "", "Render system not found: OpenGL Rendering Subsystem", true},
        // The GL plug-in throws and is unloaded again before the message is shown.
        {"/work_missing_plugin", "An exception has occured!: Couldn`t open X display", "", false},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.workingFolder);
        fs::remove_all(Home() + USER_FOLDER);
        cl_GameProcess game(c.display ? m_display.Name() : ":no-such-display", Home(),
                            std::string(VREL_TEST_DATA) + c.workingFolder);
        EXPECT_EQ(game.Wait(60.0), 0) << "the entry point returns 0 after the message";
        const std::string errors = ReadWholeFile(Home() + "stderr.txt");
        if (*c.stderrText)
        {
            // The console lines of the log come before it; the message starts a line of its own.
            const std::string line = "\n" + std::string(c.stderrText);
            EXPECT_TRUE(errors.find(c.stderrText) == 0 || errors.find(line) != std::string::npos) << errors;
        }
        else
        {
            EXPECT_EQ(errors.find("An exception has occured!"), std::string::npos) << errors;
        }
        if (*c.logLine)
        {
            EXPECT_NE(ReadWholeFile(UserFile("quab.log")).find(c.logLine), std::string::npos);
        }
    }
}

TEST_F(GameRun, ResourceLocationsFollowTheDataFolderAndTheDefaultLanguage)
{
    fs::create_directories(Home() + USER_FOLDER);
    const std::string data = VREL_TEST_DATA "/gamedata/";
    std::ofstream(UserFile("config.xml")) << "<?xml version=\"1.0\" ?>\n<config>\n    <gamedata>" << data
                                          << "</gamedata>\n    <trubdata>" << VREL_TEST_DATA
                                          << "/quit_direct/</trubdata>\n    <language></language>\n</config>\n";
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_EQ(game.Wait(60.0), 0) << ReadWholeFile(Home() + "stderr.txt");

    auto location = [&data](const std::string& path, const char* type, const char* group) {
        return "Added resource location '" + data + path + "' of type '" + type + "' to resource group '" + group + "'";
    };
    const std::vector<std::string> expected = {
        location("interface", "FileSystem", "INTERFACEDATA"),
        location("interface/materials", "FileSystem", "INTERFACEDATA"),
        location("interface/textures", "FileSystem", "INTERFACEDATA"),
        location("", "FileSystem", "GAMEDATA"),
        location("common", "FileSystem", "GAMEDATA"),
        location("sound", "FileSystem", "GAMEDATA"),
        location("video", "FileSystem", "GAMEDATA"),
        location("sound/music/themes.vda", "Zip", "GAMEDATA"),
        location("sound/effects.zip", "Zip", "GAMEDATA"),
        location("screensaver", "FileSystem", "GAMEDATA"),
        location("lang/de", "FileSystem", "GAMEDATA"),
        location("lang/de/movies", "FileSystem", "GAMEDATA"),
        location("lang/de/interface", "FileSystem", "INTERFACEDATA"),
    };
    EXPECT_EQ(LinesInOrder(ReadWholeFile(UserFile("quab.log")), expected), expected);
}

TEST_F(GameRun, AVideoModeTheRenderSystemNoLongerOffersGivesWayToTheDesktopMode)
{
    WriteUserConfig(VREL_TEST_DATA "/quit_direct/");
    std::ofstream(UserFile("ogre.cfg")) << "Render System=OpenGL Rendering Subsystem\n\n"
                                        << "[OpenGL Rendering Subsystem]\nFull Screen=No\nVideo Mode=640 x 480\n";
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_EQ(game.Wait(60.0), 0);
    const std::string ogre = ReadWholeFile(UserFile("ogre.cfg"));
    EXPECT_NE(ogre.find("Video Mode=1280 x 1024"), std::string::npos) << ogre;
    EXPECT_NE(ogre.find("Full Screen=Yes"), std::string::npos) << "always full screen\n" << ogre;
}

TEST_F(GameRun, ThePointerOverTheWindowIsTheGamesCursor)
{
    Platform::st_CursorImage arrow;
    std::string error;
    ASSERT_TRUE(Platform::ReadCursorFile(VREL_SOURCE_DIR "/data/interface/textures/mp_none.cur", arrow, error))
        << error;
    struct st_Case
    {
        bool hardwareCursor;
        int x, y;       // where the pointer is put
        bool blank;     // the HUD draws its own pointer: the window shows none
        const char* what;
    };
    const st_Case cases[] = {
        {true, 640, 512, false, "the hardware cursor shows the start screen's arrow"},
        {false, 640, 512, true, "inside the window the HUD's pointer stands in for the cursor"},
        {false, 0, 512, false, "at the window's edge the cursor shows again"},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(Home() + USER_FOLDER);
        fs::create_directories(Home() + USER_FOLDER);
        std::string config = ReadWholeFile(VREL_SOURCE_DIR "/data/config.xml");
        const std::string off = "<hwcursor>false</hwcursor>";
        ASSERT_NE(config.find(off), std::string::npos);
        config.replace(config.find(off), off.size(),
                       c.hardwareCursor ? "<hwcursor>true</hwcursor>" : off);
        std::ofstream(UserFile("config.xml")) << config;

        cl_GameProcess game(m_display.Name(), Home());
        ASSERT_TRUE(WaitForWindow(60.0)) << Written();
        Display* x = XOpenDisplay(m_display.Name().c_str());
        ASSERT_NE(x, nullptr);
        {
            cl_CursorProbe probe(x);
            ASSERT_TRUE(probe.IsAvailable());
            // The game sets its cursor every frame and reads the pointer from its input system:
            // keep moving the pointer to the place until the shown cursor is the wanted one.
            const std::string there = std::to_string(c.x) + " " + std::to_string(c.y);
            const std::string near = std::to_string(c.x + 1) + " " + std::to_string(c.y + 1);
            bool seen = false;
            Platform::st_CursorImage shown;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!seen && std::chrono::steady_clock::now() < end)
            {
                ASSERT_EQ(game.Wait(0.1), -1) << Written();
                m_display.Run("xdotool mousemove " + near + " mousemove " + there);
                shown = probe.Shown();
                seen = c.blank ? IsBlank(shown) : IsShownAs(shown, arrow);
            }
            EXPECT_TRUE(seen) << "shown " << shown.m_width << " x " << shown.m_height << " at " << shown.m_hotspotX
                              << ", " << shown.m_hotspotY << "; the arrow is " << arrow.m_width << " x "
                              << arrow.m_height << " at " << arrow.m_hotspotX << ", " << arrow.m_hotspotY;
        }
        XCloseDisplay(x);
    }
}

namespace
{
/** Where the capture first holds sound (an RMS over 0.2 s above 0.01), or -1. */
double Onset(const cl_WaveCapture& heard)
{
    for (double t = 0.0; t + 0.2 < heard.Seconds(); t += 0.025)
        if (heard.Rms(t, t + 0.2) > 0.01)
            return t;
    return -1.0;
}

/**
 * Runs the demo until the capture holds the seconds of audio after the sound
 * set in (or the seconds in all when nothing is heard by then), then quits;
 * the exit code. The capture starts when the device opens, before every
 * resource group loads, so how soon the music sets in depends on the machine.
 */
int RunWithSound(cl_GameProcess& game, const std::string& capture, double seconds,
                 const std::function<bool(double)>& waitForWindow, const std::function<void()>& pressQuit)
{
    if (!waitForWindow(60.0))
        return -2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end && !game.Poll())
    {
        cl_WaveCapture heard;
        if (fs::exists(capture) && heard.Read(capture))
        {
            const double onset = Onset(heard);
            if (heard.Seconds() >= (onset < 0.0 ? 2.0 * seconds : onset + seconds))
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    int code = -1;
    for (int attempt = 0; attempt < 180 && code < 0; ++attempt)
    {
        pressQuit();
        code = game.Wait(0.5);
    }
    return code;
}
} // namespace

TEST_F(GameRun, MenuMusicIsHeardAtTheVolumeOfThePreference)
{
    // The demo's scripts without the chapter that Functions.lua starts behind the title screen,
    // whose location has music of its own.
    const fs::path scripts = m_root / "menu_scripts";
    fs::create_directories(scripts);
    for (const char* folder : {"ch01", "common"})
        fs::create_symlink(fs::path(VREL_SOURCE_DIR "/data/scripts") / folder, scripts / folder);
    std::string functions = ReadWholeFile(VREL_SOURCE_DIR "/data/scripts/Functions.lua");
    const size_t start = functions.find("sendcmd(\"game\", \"StartChapter\"");
    if (start != std::string::npos)
        functions.erase(start, functions.find('\n', start) - start);
    std::ofstream((scripts / "Functions.lua").string()) << functions;
    std::map<int, double> levels;
    for (int music : {100, 50, 0})
    {
        fs::create_directories(Home() + USER_FOLDER);
        std::ofstream(UserFile("config.xml")) << "<?xml version=\"1.0\" ?>\n<config>\n"
                                              << "    <gamedata>" << VREL_SOURCE_DIR << "/data/</gamedata>\n"
                                              << "    <trubdata>" << scripts.string() << "/</trubdata>\n"
                                              << "    <music>" << music << "</music>\n</config>\n";
        const std::string capture = Home() + "capture" + std::to_string(music) + ".wav";
        const std::string conf = Home() + "alsoft.conf";
        cl_WaveCapture::WriteConfig(conf, capture);
        cl_GameProcess game(m_display.Name(), Home(), VREL_SOURCE_DIR "/data",
                            {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}});
        const int code = RunWithSound(game, capture, 4.0, [&](double s) { return WaitForWindow(s); },
                                      [&] { PressQuitKeys(); });
        ASSERT_EQ(code, 0) << ReadWholeFile(Home() + "stderr.txt");

        cl_WaveCapture heard;
        ASSERT_TRUE(heard.Read(capture)) << music;
        // Each level is measured from the moment the music set in; the mixer's
        // own tests hold the time from PlayMusic to sound.
        const double onset = Onset(heard);
        if (music == 0)
        {
            levels[music] = heard.Rms(0.0, heard.Seconds());
            continue;
        }
        ASSERT_GE(onset, 0.0) << "the menu music is heard at " << music;
        ASSERT_LT(onset + 1.5, heard.Seconds()) << "with the start screen";
        levels[music] = heard.Rms(onset + 0.5, std::min(onset + 3.0, heard.Seconds()));
        if (music == 100)
        {
            const std::vector<std::string> setUp = {
                "Init sound", "load device list", "Possible sounddevice found: ", "alcOpenDevice ...",
                "... complete!", "Choosen Sounddevice is: ", "AL Source test successfully found 32 possible sources"};
            EXPECT_EQ(LinesInOrder(ReadWholeFile(UserFile("quab.log")), setUp), setUp);
        }
    }
    ASSERT_GT(levels[100], 0.05);
    EXPECT_NEAR(levels[50] / levels[100], 0.5, 0.05) << "\"music\" 50 halves it";
    EXPECT_LT(levels[0] / levels[100], 0.01) << "\"music\" 0 silences it";
}

TEST_F(GameRun, WithoutASoundDeviceTheGameStartsAndEndsNormally)
{
    cl_GameProcess game(m_display.Name(), Home(), VREL_SOURCE_DIR "/data", {{"ALSOFT_DRIVERS", "nosuch"}});
    ASSERT_TRUE(WaitForWindow(60.0));
    int code = -1;
    for (int attempt = 0; attempt < 180 && code < 0; ++attempt)
    {
        PressQuitKeys();
        code = game.Wait(0.5);
    }
    EXPECT_EQ(code, 0) << ReadWholeFile(Home() + "stderr.txt");
    const std::string log = ReadWholeFile(UserFile("quab.log"));
    EXPECT_NE(log.find("alcOpenDevice ..."), std::string::npos);
    EXPECT_EQ(log.find("Choosen Sounddevice is:"), std::string::npos) << "no device was opened";
}

namespace
{
/** The element of a saved game state between "<name" and its end tag, "" when missing. */
std::string SavedElement(const std::string& save, const std::string& name)
{
    const size_t begin = save.find("<" + name);
    const size_t end = save.find("</" + name + ">", begin);
    return begin == std::string::npos || end == std::string::npos ? "" : save.substr(begin, end - begin);
}

/**
 * Game time stands still behind the menus, so the first wait ends only in the game; then it
 * tells the test when the trader's dialogue is open, and saves and quits once it has ended.
 */
std::string SavingSequence(const fs::path& inGame, const fs::path& dialogueOpen)
{
    return "<asset id=\"sequences_test_save\">\n"
           "  <action type=\"WaitAction\" id=\"start\" duration=\"0.1\"/>\n"
           "  <action type=\"VrelScriptAction\" id=\"entered\">" + Touch(inGame) + "</action>\n"
           "  <action type=\"WaitAction\" id=\"open\">sendcmd(\"game\", \"IsDialogActive\")</action>\n"
           "  <action type=\"VrelScriptAction\" id=\"mark\">" + Touch(dialogueOpen) + "</action>\n"
           "  <action type=\"WaitAction\" id=\"closed\">_globals.trader_farewell == true and not "
           "sendcmd(\"game\", \"IsDialogActive\")</action>\n"
           "  <action type=\"VrelScriptAction\" id=\"save\">sendcmd(\"vrel\", \"autosave\")\n"
           "sendcmd(\"vrel\", \"quicksave\")\nsendcmd(\"vrel\", \"quit\")</action>\n"
           "</asset>\n";
}

/** Once in the game, loads the quicksave; after that load the market saves again and quits. */
std::string LoadingSequence(const fs::path& inGame)
{
    return "<asset id=\"sequences_test_save\">\n"
           "  <action type=\"WaitAction\" id=\"start\" duration=\"0.1\"/>\n"
           "  <action type=\"VrelScriptAction\" id=\"load\">" + Touch(inGame) +
           "\nsendcmd(\"vrel\", \"quickload\")</action>\n"
           "</asset>\n";
}

/** Once in the game, quick-saves at every frame until it is killed. */
std::string SavingForeverSequence(const fs::path& inGame)
{
    return "<asset id=\"sequences_test_save\">\n"
           "  <action type=\"WaitAction\" id=\"start\" duration=\"0.1\"/>\n"
           "  <action type=\"VrelScriptAction\" id=\"entered\">" + Touch(inGame) + "</action>\n"
           "  <action type=\"MarkerAction\" id=\"again\" marker=\"again\"/>\n"
           "  <action type=\"VrelScriptAction\" id=\"save\">sendcmd(\"vrel\", \"quicksave\")</action>\n"
           "  <action type=\"WaitAction\" id=\"frame\" duration=\"0.001\"/>\n"
           "  <action type=\"GoToAction\" id=\"loop\" targetmarker=\"again\"/>\n"
           "</asset>\n";
}
} // namespace

TEST_F(GameRun, TheDemoIsPlayedFromItsScriptToAQuicksaveThatLoadsAgain)
{
    const fs::path inGame = m_root / "in-game";
    const fs::path dialogueOpen = m_root / "dialogue-open";
    WriteTestScripts(m_root / "scripts", SavingSequence(inGame, dialogueOpen));
    WriteUserConfig((m_root / "scripts").string() + "/");
    std::string quicksave;
    {
        cl_GameProcess game(m_display.Name(), Home());
        ASSERT_TRUE(WaitForWindow(60.0)) << Written();
        // The chapter loads behind the title screen; Escape enters it once it is there.
        ASSERT_TRUE(WaitForFile(game, inGame, true)) << "the chapter was never entered\n" << Written();
        // The intro plays (Escape would do nothing while it holds the party), then the trader talks.
        ASSERT_TRUE(WaitForFile(game, dialogueOpen, false)) << "the trader's dialogue never opened\n" << Written();
        // Escape in the dialogue takes the farewell; the test sequence then saves and quits. A
        // press the program never saw is repeated; one that came after the farewell opened the
        // main menu, and the next one returns to the game, where the sequence goes on.
        int code = -1;
        for (int attempt = 0; attempt < 40 && code < 0; ++attempt)
        {
            m_display.Run("xdotool key Escape");
            code = game.Wait(3.0);
        }
        ASSERT_EQ(0, code) << Written();
        quicksave = ReadWholeFile(UserFile("savegames/_system.vsg"));
        EXPECT_NE(std::string::npos, SavedElement(quicksave, "inventory").find("itemid=\"items_ch01_key\""))
            << quicksave;
        EXPECT_NE(std::string::npos,
                  SavedElement(quicksave, "questlog").find("id=\"s_key\" textref=\"ch01_quest_key\" done=\"true\""));
        EXPECT_NE(std::string::npos, SavedElement(quicksave, "party").find("characterid=\"characters_player\""));
        EXPECT_NE(std::string::npos, SavedElement(quicksave, "logics").find("items_ch01_key"));
        EXPECT_TRUE(fs::exists(UserFile("savegames/_autosave.vsg")));
    }

    // The second run loads that quicksave from the chart; its next save holds the same state.
    fs::remove(inGame);
    WriteTestScripts(m_root / "scripts", LoadingSequence(inGame),
                     "if _globals.trader_farewell and not reloaded then reloaded = true\n"
                     "sendcmd(\"vrel\", \"quicksave\") sendcmd(\"vrel\", \"quit\") end");
    {
        cl_GameProcess game(m_display.Name(), Home());
        ASSERT_TRUE(WaitForWindow(60.0)) << Written();
        ASSERT_TRUE(WaitForFile(game, inGame, true)) << "the chapter was never entered\n" << Written();
        ASSERT_EQ(0, game.Wait(120.0)) << Written();
    }
    const std::string again = ReadWholeFile(UserFile("savegames/_system.vsg"));
    ASSERT_NE(quicksave, again) << "the second run saved anew (its start count differs)";
    for (const char* element : {"inventory", "questlog", "party", "topics", "items", "scenes", "logics"})
        EXPECT_EQ(SavedElement(quicksave, element), SavedElement(again, element)) << element;
}

namespace
{
/**
 * Once in the game, tells the test when the trader's dialogue is open; once it has ended, the
 * party leaves for the alley (whose chart sends it back to the market).
 */
std::string WalkingSequence(const fs::path& inGame, const fs::path& dialogueOpen)
{
    return "<asset id=\"sequences_test_save\">\n"
           "  <action type=\"WaitAction\" id=\"start\" duration=\"0.1\"/>\n"
           "  <action type=\"VrelScriptAction\" id=\"entered\">" + Touch(inGame) + "</action>\n"
           "  <action type=\"WaitAction\" id=\"open\">sendcmd(\"game\", \"IsDialogActive\")</action>\n"
           "  <action type=\"VrelScriptAction\" id=\"mark\">" + Touch(dialogueOpen) + "</action>\n"
           "  <action type=\"WaitAction\" id=\"closed\">_globals.trader_farewell == true and not "
           "sendcmd(\"game\", \"IsDialogActive\")</action>\n"
           "  <action type=\"VrelScriptAction\" id=\"leave\">"
           "sendcmd(\"scenemanager\", \"SwitchToScene\", \"ch01_alley\")</action>\n"
           "</asset>\n";
}

/** The lines of the text that hold "ERROR" or "WARNING". */
std::string ErrorAndWarningLines(const std::string& text)
{
    std::string found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos)
            found += line + "\n";
    return found;
}
} // namespace

// The demo as a player runs it: the title, Escape into the market, the intro with the trader's
// dialogue (Escape takes the farewell), to the alley and back, and the quit keys. Every error and
// warning reaches standard error: a normal run prints none.
TEST_F(GameRun, TheDemoFromTheTitleIntoTheMarketAndBackOutPrintsNoErrorOrWarning)
{
    const fs::path inGame = m_root / "in-game";
    const fs::path dialogueOpen = m_root / "dialogue-open";
    const fs::path back = m_root / "back-in-the-market";
    const fs::path scripts = m_root / "scripts";
    WriteTestScripts(scripts, WalkingSequence(inGame, dialogueOpen));
    InsertAfter(scripts / "ch01/logic/alley.scxml", "_globals.alley_entered_from = eventdata",
                "\nsendcmd(\"scenemanager\", \"SwitchToScene\", \"ch01_market\")");
    InsertAfter(scripts / "ch01/logic/market.scxml", "_globals.market_entered_from = eventdata",
                "\nif eventdata == \"ch01_alley\" then " + Touch(back) + " end");
    WriteUserConfig(scripts.string() + "/");

    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();
    ASSERT_TRUE(WaitForFile(game, inGame, true)) << "the chapter was never entered\n" << Written();
    ASSERT_TRUE(WaitForFile(game, dialogueOpen, false)) << "the trader's dialogue never opened\n" << Written();
    // A press after the farewell opens the menu over the game, and the next one returns to it.
    ASSERT_TRUE(PressEscapeUntil(game, [&] { return fs::exists(back); }, 3.0, 120.0))
        << "the party never came back from the alley\n" << Written();
    ASSERT_EQ(Quit(game), 0) << Written();
    EXPECT_EQ(ErrorAndWarningLines(ReadWholeFile(Home() + "stderr.txt")), "") << Written();
}

TEST_F(GameRun, ARunKilledWhileItQuickSavesAtEveryFrameLeavesAQuicksaveThatLoads)
{
    const fs::path inGame = m_root / "in-game";
    WriteTestScripts(m_root / "scripts", SavingForeverSequence(inGame));
    WriteUserConfig((m_root / "scripts").string() + "/");
    {
        cl_GameProcess game(m_display.Name(), Home());
        ASSERT_TRUE(WaitForWindow(60.0)) << Written();
        ASSERT_TRUE(WaitForFile(game, inGame, true)) << Written();
        const auto saving = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < saving && !fs::exists(UserFile("savegames/_system.vsg")))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ASSERT_FALSE(game.Poll()) << Written();
        // The destructor kills it with SIGKILL, somewhere inside a save.
    }
    const std::string quicksave = ReadWholeFile(UserFile("savegames/_system.vsg"));
    ASSERT_NE(std::string::npos, quicksave.find("</savegame>")) << "the quicksave is whole";

    // A run that loads it comes back into the market without a complaint about the file.
    fs::remove(inGame);
    WriteTestScripts(m_root / "scripts", LoadingSequence(inGame),
                     "if _globals.market_starts and _globals.market_starts > 1 and not reloaded then reloaded = true\n"
                     + Touch(m_root / "loaded") + " sendcmd(\"vrel\", \"quit\") end");
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();
    ASSERT_TRUE(WaitForFile(game, inGame, true)) << Written();
    ASSERT_EQ(0, game.Wait(120.0)) << Written();
    EXPECT_TRUE(fs::exists(m_root / "loaded")) << Written();
    EXPECT_EQ(std::string::npos, ReadWholeFile(Home() + "stderr.txt").find("_system.vsg")) << Written();
}

namespace
{
/** A well-formed element nested 60,000 deep: more than any reader may follow. */
std::string NestedSixtyThousandDeep(const std::string& open, const std::string& close)
{
    std::string text = open + "\n";
    for (int i = 0; i < 60000; ++i)
        text += "<x>";
    for (int i = 0; i < 60000; ++i)
        text += "</x>";
    return text + close + "\n";
}
} // namespace

TEST_F(GameRun, AConfigNestedTooDeepIsKeptAsideAndTheDefaultsRun)
{
    fs::create_directories(Home() + USER_FOLDER);
    const std::string deep = NestedSixtyThousandDeep("<config>", "</config>");
    std::ofstream(UserFile("config.xml")) << deep;
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();
    int code = -1;
    for (int attempt = 0; attempt < 180 && code < 0; ++attempt)
    {
        PressQuitKeys();
        code = game.Wait(0.5);
    }
    EXPECT_EQ(code, 0) << Written();
    EXPECT_EQ(ReadWholeFile(UserFile("config.xml.broken")), deep) << "the player's file is kept aside";
    EXPECT_NE(ReadWholeFile(UserFile("config.xml")).find("<fpscap>100</fpscap>"), std::string::npos)
        << "the defaults were written in its place";
}

TEST_F(GameRun, AChapterListNestedTooDeepDoesNotStopTheProgram)
{
    const fs::path data = m_root / "gamedata";
    fs::create_directories(data / "common");
    std::ofstream((data / "common" / "chapters.vrd").string())
        << NestedSixtyThousandDeep("<vreldata><chapterdata id=\"ch01\">", "</chapterdata></vreldata>");
    fs::create_directories(Home() + USER_FOLDER);
    std::ofstream(UserFile("config.xml")) << "<config><gamedata>" << data.string() << "/</gamedata><trubdata>"
                                          << VREL_TEST_DATA << "/quit_direct/</trubdata></config>\n";
    cl_GameProcess game(m_display.Name(), Home());
    EXPECT_EQ(game.Wait(60.0), 0) << Written();
    EXPECT_NE(ReadWholeFile(UserFile("quab.log")).find("Parsing script chapters.vrd"), std::string::npos)
        << "the file was read";
}

namespace
{
/** The "_NET_WM_ICON" items of the program's window (named by its title) on the display; empty when none. */
std::vector<unsigned long> WindowIcon(const std::string& displayName)
{
    std::vector<unsigned long> items;
    Display* const display = XOpenDisplay(displayName.c_str());
    if (!display)
        return items;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    std::vector<Window> pending = {DefaultRootWindow(display)};
    while (!pending.empty() && items.empty())
    {
        const Window window = pending.back();
        pending.pop_back();
        char* name = nullptr;
        const bool ours = XFetchName(display, window, &name) && name && std::string(name) == "Marrowick: Die Stallrunde";
        if (name)
            XFree(name);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (ours && XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                                       &left, &data) == Success && data && format == 32)
        {
            // Xlib hands 32-bit items over as longs, sign-extended.
            const long* values = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i < count; ++i)
                items.push_back(static_cast<unsigned long>(values[i]) & 0xffffffffUL);
        }
        if (data)
            XFree(data);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &childCount))
        {
            pending.insert(pending.end(), children, children + childCount);
            if (children)
                XFree(children);
        }
    }
    XCloseDisplay(display);
    return items;
}

/** A game data folder that is the demo's without the file (a path below data/): links to everything else. */
std::string GameDataWithout(const fs::path& root, const fs::path& missing)
{
    const fs::path source = VREL_SOURCE_DIR "/data";
    fs::path from = source, to = root / "gamedata";
    fs::create_directories(to);
    for (const fs::path& part : missing)
    {
        for (fs::directory_iterator it(from), end; it != end; ++it)
            if (it->path().filename() != part)
                fs::create_symlink(it->path(), to / it->path().filename());
        from /= part;
        to /= part;
        if (fs::is_directory(from))
            fs::create_directories(to);
    }
    return (root / "gamedata").string() + "/";
}
} // namespace

// The window carries the program's icon from "interface/textures/window_icon.pam" of the data
// folder at both its sizes, 32 and 64 pixels a side, for the window manager to show. Without
// that file the program runs all the same and says so in one warning.
TEST_F(GameRun, TheWindowCarriesTheProgramsIconAndAMissingIconFileOnlyWarns)
{
    {
        cl_GameProcess game(m_display.Name(), Home());
        ASSERT_TRUE(WaitForWindow(60.0)) << Written();
        std::vector<unsigned long> icon;
        EXPECT_TRUE(WaitUntil(game, [&] { return !(icon = WindowIcon(m_display.Name())).empty(); }, 60.0, 0.1))
            << Written();
        ASSERT_EQ(icon.size(), 2u + 32 * 32 + 2 + 64 * 64) << Written();
        EXPECT_EQ(icon[0], 32u);
        EXPECT_EQ(icon[1], 32u);
        EXPECT_EQ(icon[2 + 32 * 32], 64u);
        EXPECT_EQ(icon[3 + 32 * 32], 64u);
        EXPECT_EQ(icon[2] >> 24, 0u) << "a transparent corner";
        EXPECT_EQ(icon[2 + 16 * 32 + 16] >> 24, 255u) << "an opaque middle";
        EXPECT_EQ(Quit(game), 0) << Written();
        EXPECT_EQ(ErrorAndWarningLines(ReadWholeFile(Home() + "stderr.txt")), "") << Written();
    }

    WriteUserConfig(VREL_SOURCE_DIR "/data/scripts/", GameDataWithout(m_root, "interface/textures/window_icon.pam"));
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitForWindow(60.0)) << Written();
    // The start screen comes after the set-up; the icon would have been set before it.
    ASSERT_TRUE(WaitUntil(game, [&] { return ReadWholeFile(UserFile("quab.log")).find("Load Resources:") !=
                                             std::string::npos; }, 120.0, 0.1))
        << Written();
    EXPECT_TRUE(WindowIcon(m_display.Name()).empty());
    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string warnings = ErrorAndWarningLines(ReadWholeFile(Home() + "stderr.txt"));
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("window_icon.pam"), std::string::npos) << warnings;
}
