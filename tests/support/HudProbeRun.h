#pragma once
/**
 * The real program in the demo's market square, asked for steps by the test:
 * the market's chart looks every tenth of a second for step files "do_NAME"
 * in the home folder and runs the step's Lua, and the charts write files
 * where the test waits for what they heard. With the pixel tests the HUD's
 * end-to-end runs share.
 */
#include "support/GameHome.h"
#include "support/MarketRunTest.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

/** A rectangle of screen pixels, right and bottom excluded. */
struct st_Box
{
    int left, top, right, bottom;
};

/** How many pixels of the box pass the test. */
inline long Count(const st_Screen& screen, const st_Box& box, const std::function<bool(int, int, int)>& test)
{
    long count = 0;
    for (int y = std::max(0, box.top); y < std::min(screen.height, box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(screen.width, box.right); ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            if (test((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff))
                ++count;
        }
    return count;
}

inline bool White(int r, int g, int b)
{
    return r > 225 && g > 225 && b > 225;
}

/** The smallest box holding every pixel of the area that passes the test; right and bottom excluded. */
inline st_Box Bounds(const st_Screen& screen, const st_Box& area, const std::function<bool(int, int, int)>& test)
{
    st_Box found = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
        {
            const uint32_t pixel = screen.At(x, y);
            if (!test((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff))
                continue;
            found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                     std::max(found.bottom, y + 1)};
        }
    return found;
}

inline bool Lit(int r, int g, int b)
{
    return r + g + b > 30;
}

/** The ring of a marker over a thing to take (255, 220, 90) or to examine (120, 200, 255). */
inline bool MarkerRing(int r, int g, int b)
{
    const bool take = r > 235 && std::abs(g - 220) < 25 && std::abs(b - 90) < 35;
    const bool examine = std::abs(r - 120) < 25 && std::abs(g - 200) < 25 && b > 235;
    return take || examine;
}

class cl_HudProbeRunTest : public cl_MarketRunTest
{
protected:
    /** The screenshots of a failure are written as e2e-NAME-*.ppm; the display's screen as WIDTHxHEIGHTxDEPTH. */
    explicit cl_HudProbeRunTest(const std::string& name, const std::string& screen = "1280x1024x24")
        : cl_MarketRunTest(screen), m_name(name)
    {
    }

    /**
     * The demo's scripts without the intro, whose market runs the Lua at the chapter's start and
     * looks for the step files "do_NAME" every tenth of a second: a file found is removed and the
     * step's Lua runs. Each chart line goes after its anchor in its file.
     */
    void UseProbe(const std::string& atStart, const std::string& steps,
                  const std::vector<std::pair<std::string, std::pair<std::string, std::string>>>& charts = {})
    {
        const std::string probe = "PanelSteps = {" + steps +
                                  "}\n"
                                  "function PanelProbe()\n"
                                  "  for name, lua in pairs(PanelSteps) do\n"
                                  "    local path = \"" + Home() + "do_\" .. name\n"
                                  "    local found = io.open(path)\n"
                                  "    if found then found:close() os.remove(path) loadstring(lua)() end\n"
                                  "  end\n"
                                  "end\n"
                                  "sendcmd(\"poolmanager\", \"SendToAssetDelayed\", \"ch01_market\", \"probe.Tick\", \"\", 0.1)\n" +
                                  atStart;
        UseScriptsWithoutIntro(probe);
        InsertAfter(m_scripts / "ch01/logic/market.scxml", "<state id=\"market\">",
                    "\n<transition event=\"probe.Tick\"><script>PanelProbe()\n"
                    "sendcmd(\"poolmanager\", \"SendToAssetDelayed\", \"ch01_market\", \"probe.Tick\", \"\", 0.1)"
                    "</script></transition>");
        for (const auto& chart : charts)
            InsertAfter(m_scripts / chart.first, chart.second.first, "\n" + chart.second.second);
    }
    /** Sets a preference of the user's configuration, which UseProbe wrote. */
    void Prefer(const std::string& key, const std::string& from, const std::string& to)
    {
        std::string config = ReadWholeFile(UserFile("config.xml"));
        const std::string old = "<" + key + ">" + from + "</" + key + ">";
        ASSERT_NE(config.find(old), std::string::npos) << config;
        config.replace(config.find(old), old.size(), "<" + key + ">" + to + "</" + key + ">");
        std::ofstream(UserFile("config.xml")) << config;
    }
    /** Asks the game for the step. */
    void Step(const std::string& name) { std::ofstream(Home() + "do_" + name).close(); }
    bool Exists(const std::string& name) const { return boost::filesystem::exists(Home() + name); }
    void Pointer(double x, double y)
    {
        m_display.Run("xdotool mousemove " + std::to_string(static_cast<int>(x)) + " " +
                      std::to_string(static_cast<int>(y)));
    }
    void Click(int button) { m_display.Run("xdotool click " + std::to_string(button)); }
    /** Clicks until the condition holds (a click the busy program missed is repeated); whether it held. */
    bool ClickUntil(cl_GameProcess& game, int button, const std::function<bool()>& condition, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end && !game.Poll())
        {
            Click(button);
            if (WaitUntil(game, condition, 3.0))
                return true;
        }
        return condition();
    }

    std::string Shot(const st_Screen& screen, const std::string& name) const
    {
        const std::string file = VREL_BINARY_DIR "/e2e-" + m_name + "-" + name + ".ppm";
        screen.WritePpm(file);
        return "see " + file;
    }

private:
    std::string m_name;
};
