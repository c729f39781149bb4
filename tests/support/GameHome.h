#pragma once
/**
 * A temporary home folder for one run of the real program on a private X
 * server, a copy of the demo's scripts that a test may change, and the waits
 * on the running program (for a condition, for the screen, with Escape
 * pressed). Used by the end-to-end tests of the application.
 */
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameProcess.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenGrab.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

/** The game's folder below the home folder, where config.xml, quab.log and the saves go. */
inline const char* const USER_FOLDER = "Documents/Marrowick - Stallrunde/";

/**
 * Lua for the end of Functions.lua: the demo's first chapter starts at once and loads behind the
 * main menu's book, and Escape enters it, so that a run reaches the market without the menu's
 * pages. The start takes the difficulty from the game state, which holds none before a game runs:
 * the run plays at normal (0), as the menu's new game would.
 */
inline const char* const START_CH01_BEHIND_THE_MENU = "\n_globals = _globals or {}\n"
                                                      "_globals.difficulty = _globals.difficulty or 0\n"
                                                      "sendcmd(\"game\", \"StartChapter\", \"ch01\")\n";

/**
 * Copies data/scripts into the folder, keeping its layout; the copy's Functions.lua also starts
 * the first chapter behind the menu (START_CH01_BEHIND_THE_MENU).
 */
inline void CopyDemoScripts(const boost::filesystem::path& folder)
{
    namespace fs = boost::filesystem;
    const fs::path source = VREL_SOURCE_DIR "/data/scripts";
    for (fs::recursive_directory_iterator it(source), end; it != end; ++it)
    {
        const fs::path target = folder / fs::relative(it->path(), source);
        if (fs::is_directory(it->path()))
            fs::create_directories(target);
        else
            fs::copy_file(it->path(), target, fs::copy_option::overwrite_if_exists);
    }
    std::ofstream((folder / "Functions.lua").string(), std::ios::app) << START_CH01_BEHIND_THE_MENU;
}

/** Inserts the text after the first occurrence of the anchor in the file. */
inline void InsertAfter(const boost::filesystem::path& file, const std::string& anchor, const std::string& text)
{
    std::string content = ReadWholeFile(file.string());
    const size_t at = content.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor << " in " << file;
    content.insert(at + anchor.size(), text);
    std::ofstream(file.string()) << content;
}

/** Replaces the first occurrence of the text in the file. */
inline void ReplaceIn(const boost::filesystem::path& file, const std::string& text, const std::string& replacement)
{
    std::string content = ReadWholeFile(file.string());
    const size_t at = content.find(text);
    ASSERT_NE(at, std::string::npos) << text << " in " << file;
    content.replace(at, text.size(), replacement);
    std::ofstream(file.string()) << content;
}

/** Lua that creates the marker file. */
inline std::string Touch(const boost::filesystem::path& file)
{
    return "io.open(\"" + file.string() + "\", \"w\"):close()";
}

/**
 * The demo's scripts in the folder, whose market also plays the sequence "sequences_test_save" on
 * channel 5 at the chapter start and runs the extra script at every "game.Started"; without its
 * intro when asked (the test sequence then plays alone).
 */
inline void WriteTestScripts(const boost::filesystem::path& folder, const std::string& sequence,
                             const std::string& onStarted = "", bool withIntro = true)
{
    namespace fs = boost::filesystem;
    CopyDemoScripts(folder);
    // The market also plays the test sequence on channel 5.
    const fs::path chart = folder / "ch01/logic/market.scxml";
    std::string text = ReadWholeFile(chart.string());
    const std::string intro = "sendcmd(\"game\", \"PlaySequence\", this, \"intro\")";
    const std::string test = "sendcmd(\"game\", \"PlayBackgroundSequence\", this, \"test\", 5)";
    const size_t at = text.find(intro);
    if (at != std::string::npos)
    {
        if (withIntro)
            text.insert(at + intro.size(), "\n" + test);
        else
            text.replace(at, intro.size(), test);
    }
    const std::string started = "_globals.market_starts = (_globals.market_starts or 0) + 1";
    const size_t s = text.find(started);
    if (s != std::string::npos)
        text.insert(s + started.size(), "\n" + onStarted);
    std::ofstream(chart.string()) << text;
    const fs::path scenes = folder / "ch01/scenes.xml";
    text = ReadWholeFile(scenes.string());
    const std::string parameter = "<parameter key=\"intro\" assetid=\"sequences_ch01_intro\"/>";
    const size_t p = text.find(parameter);
    if (p != std::string::npos)
        text.insert(p + parameter.size(), "<parameter key=\"test\" assetid=\"sequences_test_save\"/>");
    std::ofstream(scenes.string()) << text;
    std::ofstream((folder / "ch01/sequences/test_save.xml").string()) << sequence;
}

/** A test with its own X display and a fresh home folder, removed afterwards. */
class cl_GameHomeTest : public ::testing::Test
{
protected:
    /** The display's one screen as WIDTHxHEIGHTxDEPTH. */
    explicit cl_GameHomeTest(const std::string& screen = "1280x1024x24") : m_display(screen) {}

    void SetUp() override
    {
        m_root = boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("vrel-e2e-%%%%-%%%%");
        boost::filesystem::create_directories(m_root / "Documents");
        ASSERT_FALSE(m_display.Name().empty()) << "Xvfb did not start";
    }
    void TearDown() override
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_root, ignored);
    }
    std::string Home() const { return m_root.string() + "/"; }
    std::string UserFile(const std::string& name) const { return Home() + USER_FOLDER + name; }
    /** What the program wrote, for a failure message. */
    std::string Written() const
    {
        return "stdout:\n" + ReadWholeFile(Home() + "stdout.txt") + "\nstderr:\n" + ReadWholeFile(Home() + "stderr.txt");
    }
    /** Q with the left Windows key until the program ends; its exit code, or -1. */
    int Quit(cl_GameProcess& game)
    {
        int code = -1;
        for (int attempt = 0; attempt < 120 && code < 0; ++attempt)
        {
            m_display.Run("xdotool key super+q");
            code = game.Wait(0.5);
        }
        return code;
    }
    /** Gives the preference of the user's config.xml the value. */
    void SetPreference(const std::string& name, const std::string& value)
    {
        std::string config = ReadWholeFile(UserFile("config.xml"));
        const size_t begin = config.find("<" + name + ">");
        const size_t end = config.find("</" + name + ">", begin);
        ASSERT_NE(end, std::string::npos) << name;
        config.replace(begin, end - begin, "<" + name + ">" + value);
        std::ofstream(UserFile("config.xml")) << config;
    }

    /**
     * Checks the condition every poll seconds until it holds, the seconds are over or the program
     * has ended: whether it holds then.
     */
    static bool WaitUntil(cl_GameProcess& game, const std::function<bool()>& condition, double seconds,
                          double poll = 0.05)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !game.Poll())
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::duration<double>(poll));
        }
        return condition();
    }

    /** Looks at the screen until the condition holds; false after the seconds or when the program ended. */
    bool LookUntil(cl_GameProcess& game, st_Screen& screen, const std::function<bool(const st_Screen&)>& condition,
                   double seconds, double poll = 0.05)
    {
        return WaitUntil(game, [&] { return Grab(m_display.Name(), screen) && condition(screen); }, seconds, poll);
    }

    /**
     * Presses Escape, then waits up to `pressEvery` seconds for the condition, and again, until it
     * holds or the seconds are over or the program ended. On the title screen Escape enters the
     * chapter loaded behind it, once it is there: a press the program missed is repeated, and the
     * wait after each press is long enough that none follows the one that entered the game.
     */
    bool PressEscapeUntil(cl_GameProcess& game, const std::function<bool()>& condition, double pressEvery,
                          double seconds, double poll = 0.05)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !game.Poll())
        {
            m_display.Run("xdotool key Escape");
            if (WaitUntil(game, condition, pressEvery, poll))
                return true;
        }
        return false;
    }

    /** A user config.xml that takes the script folder of a fixture and the demo data (or another game data folder). */
    void WriteUserConfig(const std::string& scriptFolder, const std::string& gameData = VREL_SOURCE_DIR "/data/")
    {
        boost::filesystem::create_directories(Home() + USER_FOLDER);
        std::ofstream(UserFile("config.xml")) << "<?xml version=\"1.0\" ?>\n<config>\n"
                                              << "    <gamedata>" << gameData << "</gamedata>\n"
                                              << "    <trubdata>" << scriptFolder << "</trubdata>\n"
                                              << "</config>\n";
    }

    /**
     * The demo's scripts, whose market plays no intro (the intro's subtitles,
     * walk and dialogue would cover and change the picture the tests look at)
     * but runs the Lua instead at the chapter's start; the copy is in m_scripts.
     * The user's config.xml takes the copy and the demo's data.
     */
    void UseScriptsWithoutIntro(const std::string& instead = "")
    {
        namespace fs = boost::filesystem;
        UseDemoScripts();
        const fs::path chart = m_scripts / "ch01/logic/market.scxml";
        std::string text = ReadWholeFile(chart.string());
        const std::string intro = "sendcmd(\"game\", \"PlaySequence\", this, \"intro\")";
        const size_t at = text.find(intro);
        ASSERT_NE(at, std::string::npos) << "the market's chart starts the intro";
        text.replace(at, intro.size(), instead);
        std::ofstream(chart.string()) << text;
    }

    /**
     * The demo's scripts, copied into m_scripts with the first chapter started behind the menu
     * (CopyDemoScripts); the user's config.xml takes the copy and the demo's data.
     */
    void UseDemoScripts()
    {
        namespace fs = boost::filesystem;
        const fs::path folder = m_scripts = m_root / "scripts";
        CopyDemoScripts(folder);
        fs::create_directories(Home() + USER_FOLDER);
        std::string config = ReadWholeFile(VREL_SOURCE_DIR "/data/config.xml");
        const std::string scripts = "<trubdata>scripts/</trubdata>";
        const std::string data = "<gamedata>./</gamedata>";
        ASSERT_NE(config.find(scripts), std::string::npos);
        ASSERT_NE(config.find(data), std::string::npos);
        config.replace(config.find(scripts), scripts.size(), "<trubdata>" + folder.string() + "/</trubdata>");
        config.replace(config.find(data), data.size(), "<gamedata>" VREL_SOURCE_DIR "/data/</gamedata>");
        std::ofstream(UserFile("config.xml")) << config;
    }

    cl_PrivateDisplay m_display;
    boost::filesystem::path m_root;
    boost::filesystem::path m_scripts;
};
