#pragma once
/**
 * The real program sent on from the demo's market to one of the chapter's
 * locations (the hall of games, the workshop) where its minigames are
 * played: the scripts that send the player there (or quick-load instead),
 * the wait on the screen, the quick-save the minigames' owner writes on a
 * final event and the events recorded in it, where the location's picture
 * lands on the screen, and screenshots for a failure.
 * Used by the end-to-end tests of the minigames.
 */
#include "support/GameHome.h"
#include "support/ScreenGrab.h"

#include <boost/filesystem.hpp>

#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

class cl_LocationRunTest : public cl_GameHomeTest
{
protected:
    /**
     * The demo's scripts whose market, entered at the chapter's start, sends "test.Go" a moment
     * later (once the start has settled), which goes to the scene, or "test.Load" instead, which
     * quick-loads; the Lua runs at every "game.Started" (the chapter's start and every load).
     */
    void UseScriptsGoingTo(const std::string& scene, const std::string& onStarted, bool quickLoad = false)
    {
        UseScriptsWithoutIntro(std::string("sendcmd(\"poolmanager\", \"SendToAssetDelayed\", this, \"") +
                               (quickLoad ? "test.Load" : "test.Go") + "\", \"\", 0.5)");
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

    /**
     * Looks at the screen with the program held (cl_GameProcess::WhileHeld) until the condition
     * holds, and then runs the action before the program goes on: the input the action sends meets
     * the program as it was seen, however long the look and the sending took on a busy machine.
     * Between looks the program runs for a tenth of a second. False after the seconds or when the
     * program ended.
     */
    bool ActWhenScreenShows(cl_GameProcess& game, const std::function<bool()>& holds,
                            const std::function<void()>& action, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !game.Poll())
        {
            if (game.WhileHeld([&] {
                    if (!Grab(m_display.Name(), m_screen) || !holds())
                        return false;
                    action();
                    return true;
                }))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    /** Waits until the file exists (the scripts write it), the seconds are over or the program ended. */
    bool WaitForFile(cl_GameProcess& game, const boost::filesystem::path& file, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !game.Poll() && !boost::filesystem::exists(file))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return boost::filesystem::exists(file);
    }

    /** The quick-save, which the owners write on each final event. */
    std::string Save() const { return ReadWholeFile(UserFile("savegames/_system.vsg")); }
    bool Saved(const std::string& text) const { return Save().find(text) != std::string::npos; }

    /** How often the quick-saved events ("minigame_events") name the event. */
    int SavedCount(const std::string& event) const
    {
        const std::string save = Save();
        const size_t element = save.find("<minigame_events");
        const size_t begin = element == std::string::npos ? element : save.find('>', element);
        const size_t end = begin == std::string::npos ? begin : save.find('<', begin);
        const std::string events = end == std::string::npos ? "" : " " + save.substr(begin + 1, end - begin - 1) + " ";
        int count = 0;
        for (size_t at = events.find(" " + event); at != std::string::npos; at = events.find(" " + event, at + 1))
        {
            const size_t after = at + event.size() + 1;
            if (after >= events.size() || !std::isalnum(static_cast<unsigned char>(events[after])))
                ++count;
        }
        return count;
    }

    /** Writes the last grabbed screen under the name, for a failure message with what the program wrote. */
    std::string Shot(const std::string& name)
    {
        const std::string file = VREL_BINARY_DIR "/e2e-" + name + ".ppm";
        m_screen.WritePpm(file);
        return "see " + file + "\n" + Written();
    }

    /** The picture's x on the screen from two spots' screen x and the picture x they are drawn at. */
    void MeasureAcross(double screenA, double pictureA, double screenB, double pictureB)
    {
        m_scaleX = (screenB - screenA) / (pictureB - pictureA);
        m_offsetX = screenA - pictureA * m_scaleX;
    }
    /** The picture's y on the screen, as MeasureAcross does for x. */
    void MeasureDown(double screenA, double pictureA, double screenB, double pictureB)
    {
        m_scaleY = (screenB - screenA) / (pictureB - pictureA);
        m_offsetY = screenA - pictureA * m_scaleY;
    }
    int ScreenX(st_PicturePoint p) const { return int(m_offsetX + p.x * m_scaleX + 0.5); }
    int ScreenY(st_PicturePoint p) const { return int(m_offsetY + p.y * m_scaleY + 0.5); }
    /** The picture point on the screen as xdotool takes it: "x y". */
    std::string ScreenPoint(st_PicturePoint p) const
    {
        return std::to_string(ScreenX(p)) + " " + std::to_string(ScreenY(p));
    }
    /** The last grabbed screen's pixel at the picture point. */
    uint32_t PixelAt(st_PicturePoint p) const { return m_screen.At(ScreenX(p), ScreenY(p)); }

    st_Screen m_screen;
    double m_scaleX = 1.0, m_offsetX = 0.0, m_scaleY = 1.0, m_offsetY = 0.0;
};
