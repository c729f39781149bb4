#pragma once
/**
 * The real program sent on from the demo's market into one of its locations,
 * for the end-to-end tests of the puzzles played there (the workshop's, the
 * vault's): the demo's scripts without the intro, whose market goes to the
 * location (or quick-loads) half a second after it starts and runs a test's
 * Lua at every start; screens grabbed until they show what the test waits
 * for; points of the location's 1024 x 768 picture put on the screen; the
 * quicksave and the minigame events the demo's owners record in it.
 */
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/GameProcess.h"
#include "support/ScreenSpots.h"

#include <boost/filesystem.hpp>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

/** A pixel of a location's 1024 x 768 picture, as tools/pictures/make_ch01_pictures.sh draws it. */
struct st_PicturePoint
{
    double x, y;
};

class cl_LocationRunTest : public cl_GameHomeTest
{
protected:
    /** shots names the screenshots written on failures ("e2e-<shots>-<name>.ppm"). */
    explicit cl_LocationRunTest(std::string shots) : m_shots(std::move(shots)) {}

    /** What the market does half a second after its start. */
    enum en_Then
    {
        GO_TO_THE_SCENE,
        QUICK_LOAD
    };

    /** The demo's scripts whose market, at every start, runs onStarted and then goes to the scene or quick-loads. */
    void UseScriptsStartingIn(const std::string& scene, const std::string& onStarted, en_Then then)
    {
        const std::string event = then == QUICK_LOAD ? "test.Load" : "test.Go";
        UseScriptsWithoutIntro("sendcmd(\"poolmanager\", \"SendToAssetDelayed\", this, \"" + event + "\", \"\", 0.5)");
        const boost::filesystem::path chart = m_scripts / "ch01/logic/market.scxml";
        std::string text = ReadWholeFile(chart.string());
        const std::string started = "_globals.market_starts = (_globals.market_starts or 0) + 1";
        const size_t at = text.find(started);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + started.size(), "\n" + onStarted);
        const size_t end = text.find("</state>");
        ASSERT_NE(end, std::string::npos);
        text.insert(end, "<transition event=\"test.Go\"><script>sendcmd(\"scenemanager\", \"GoToScene\", \"" + scene +
                             "\")</script></transition>\n"
                             "<transition event=\"test.Load\"><script>sendcmd(\"vrel\", \"quickload\")</script>"
                             "</transition>\n");
        std::ofstream(chart.string()) << text;
    }

    /** Grabs the screen until it holds, pressing Escape now and then when asked (past the title and menus). */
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

    /** Where the picture lies: screen = offset + picture x scale, for each axis. */
    void PlacePicture(double scaleX, double offsetX, double scaleY, double offsetY)
    {
        m_scaleX = scaleX;
        m_offsetX = offsetX;
        m_scaleY = scaleY;
        m_offsetY = offsetY;
    }
    std::string ScreenPoint(st_PicturePoint p) const
    {
        return std::to_string(int(m_offsetX + p.x * m_scaleX + 0.5)) + " " +
               std::to_string(int(m_offsetY + p.y * m_scaleY + 0.5));
    }
    uint32_t PixelAt(st_PicturePoint p) const
    {
        return m_screen.At(int(m_offsetX + p.x * m_scaleX + 0.5), int(m_offsetY + p.y * m_scaleY + 0.5));
    }
    /** A click of the button (1 left, 3 right) at the picture point, then time for what it starts. */
    void Click(st_PicturePoint p, int button = 1, double settle = 0.8)
    {
        m_display.Run("xdotool mousemove " + ScreenPoint(p) + " sleep 0.3 click " + std::to_string(button) + " sleep " +
                      std::to_string(settle));
    }

    std::string Save() const { return ReadWholeFile(UserFile("savegames/_system.vsg")); }
    bool Saved(const std::string& text) const { return Save().find(text) != std::string::npos; }
    /** How often the saved minigame events name the event. */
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
    /** The last grabbed screen written out, with what the program wrote, for a failure message. */
    std::string Shot(const std::string& name)
    {
        const std::string file = VREL_BINARY_DIR "/e2e-" + m_shots + "-" + name + ".ppm";
        m_screen.WritePpm(file);
        return "see " + file + "\n" + Written();
    }

    st_Screen m_screen;

private:
    std::string m_shots;
    double m_scaleX = 1.0, m_offsetX = 0.0, m_scaleY = 1.0, m_offsetY = 0.0;
};
