#pragma once
/**
 * For the end-to-end tests that play one of the demo's locations in the real
 * program (the hall of games, the workshop): the demo's scripts with the
 * market sending the player on to the location, waiting for what the screen
 * shows, the quick-save's text, the saved minigame events and screenshots
 * named after the test.
 */
#include "support/GameHome.h"
#include "support/GameProcess.h"
#include "support/ScreenGrab.h"

#include <boost/filesystem.hpp>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

class cl_SceneRunTest : public cl_GameHomeTest
{
protected:
    /** shots names the screenshots: VREL_BINARY_DIR/e2e-<shots>-<name>.ppm. */
    explicit cl_SceneRunTest(std::string shots) : m_shots(std::move(shots)) {}

    /**
     * The demo's scripts whose market, entered at the chapter's start, sends the player on to the
     * scene when it hears the event (sent a moment later, once the start has settled) and runs the
     * Lua at every "game.Started"; "test.Load" quick-loads instead.
     */
    void UseScriptsStartingIn(const std::string& scene, const std::string& onStarted,
                              const std::string& event, const std::string& goEvent)
    {
        UseScriptsWithoutIntro("sendcmd(\"poolmanager\", \"SendToAssetDelayed\", this, \"" + event + "\", \"\", 0.5)");
        const boost::filesystem::path chart = m_scripts / "ch01/logic/market.scxml";
        std::string text = ReadWholeFile(chart.string());
        const std::string started = "_globals.market_starts = (_globals.market_starts or 0) + 1";
        const size_t at = text.find(started);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + started.size(), "\n" + onStarted);
        const size_t end = text.find("</state>");
        ASSERT_NE(end, std::string::npos);
        text.insert(end, "<transition event=\"" + goEvent + "\"><script>sendcmd(\"scenemanager\", \"GoToScene\", \"" +
                             scene + "\")</script></transition>\n"
                             "<transition event=\"test.Load\"><script>sendcmd(\"vrel\", \"quickload\")</script>"
                             "</transition>\n");
        std::ofstream(chart.string()) << text;
    }

    /** Grabs the screen until the condition holds or the time is up (pressing Escape as asked). */
    bool WaitForScreen(cl_GameProcess& game, const std::function<bool()>& holds, double seconds,
                       bool pressEscape = false)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int look = 0; std::chrono::steady_clock::now() < end && !game.Poll(); ++look)
        {
            if (Grab(m_display.Name(), m_screen) && holds())
                return true;
            if (pressEscape && look % 20 == 0)
                m_display.Run("xdotool key Escape");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    std::string Save() const { return ReadWholeFile(UserFile("savegames/_system.vsg")); }
    bool Saved(const std::string& text) const { return Save().find(text) != std::string::npos; }
    /** How often the saved events name the event. */
    int SavedCount(const std::string& event) const
    {
        const std::string save = Save();
        const size_t begin = save.find("minigame_events");
        const size_t end = begin == std::string::npos ? begin : save.find('<', save.find('>', begin));
        const std::string events = begin == std::string::npos ? "" : " " + save.substr(begin, end - begin) + " ";
        int count = 0;
        for (size_t at = events.find(" " + event); at != std::string::npos; at = events.find(" " + event, at + 1))
            if (at + event.size() + 1 >= events.size() ||
                !std::isalnum(static_cast<unsigned char>(events[at + event.size() + 1])))
                ++count;
        return count;
    }
    /** Writes the last grab and names it, with what the program wrote, for a failure message. */
    std::string Shot(const std::string& name)
    {
        const std::string file = VREL_BINARY_DIR "/e2e-" + m_shots + "-" + name + ".ppm";
        m_screen.WritePpm(file);
        return "see " + file + "\n" + Written();
    }
    /** The program's stderr holds no error or warning line. */
    void ExpectNoComplaint()
    {
        const std::string log = ReadWholeFile(Home() + "stderr.txt");
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }
    /**
     * A second run whose market quick-loads at once and writes the Lua expression's value to a file;
     * returns the text written (empty when nothing came within two minutes).
     */
    std::string QuickLoadAndRead(const std::string& scene, const std::string& expression)
    {
        const boost::filesystem::path out = m_root / "read-back.txt";
        boost::filesystem::remove(out);
        UseScriptsStartingIn(scene,
                             "local v = " + expression + " if v ~= nil then local f = io.open(\"" + out.string() +
                                 "\", \"w\") f:write(tostring(v)) f:close() end",
                             "test.Load", "test.Go");
        cl_GameProcess game(m_display.Name(), Home());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < end && !game.Poll() && !boost::filesystem::exists(out))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string text = ReadWholeFile(out.string());
        EXPECT_EQ(Quit(game), 0) << Written();
        return text;
    }

    st_Screen m_screen;

private:
    std::string m_shots;
};
