// The real program on the demo with a start screen whose overlay script uses "VrelTextArea":
// the title shows, and a hint that names a missing font costs one line on standard error.
#include <gtest/gtest.h>
// After the test framework: Xlib defines None and Bool as macros.
#include "support/GameHome.h"
#include "support/GameProcess.h"
#include "support/PrivateDisplay.h"
#include "support/ScreenGrab.h"

#include <boost/filesystem.hpp>

#include <chrono>
#include <sstream>
#include <string>

namespace fs = boost::filesystem;

namespace
{
class TextAreaRun : public cl_GameHomeTest
{
protected:
    /**
     * A game data folder of links to the demo's, but for "interface", whose
     * "MainMenu.overlay" is the fixture's.
     */
    std::string MakeGameData()
    {
        const fs::path data = m_root / "gamedata";
        const fs::path demo = VREL_SOURCE_DIR "/data";
        fs::create_directories(data / "interface");
        for (const fs::directory_entry& entry : fs::directory_iterator(demo))
        {
            if (entry.path().filename() != "interface")
                fs::create_symlink(entry.path(), data / entry.path().filename());
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(demo / "interface"))
        {
            if (entry.path().filename() != "MainMenu.overlay")
                fs::create_symlink(entry.path(), data / "interface" / entry.path().filename());
        }
        fs::copy_file(VREL_TEST_DATA "/textarea_interface/MainMenu.overlay", data / "interface/MainMenu.overlay");
        return data.string() + "/";
    }

    /** Pixels near the title's colour in the band across the screen. */
    static long TitlePixels(const st_Screen& screen)
    {
        long count = 0;
        for (int y = screen.height * 36 / 100; y < screen.height * 52 / 100; ++y)
        {
            for (int x = 0; x < screen.width; ++x)
            {
                const uint32_t pixel = screen.At(x, y);
                const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
                count += r > 235 && g > 215 && b > 145 && b < 190 ? 1 : 0;
            }
        }
        return count;
    }

    static std::vector<std::string> LinesWith(const std::string& text, const std::string& wanted)
    {
        std::vector<std::string> found;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.find(wanted) != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
};
}  // namespace

TEST_F(TextAreaRun, TheTitleShowsAndAMissingFontIsOneErrorLine)
{
    WriteUserConfig(VREL_SOURCE_DIR "/data/scripts/", MakeGameData());
    cl_GameProcess game(m_display.Name(), Home());

    const std::string file = VREL_BINARY_DIR "/e2e-textarea-title.ppm";
    st_Screen screen;
    long title = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    do
    {
        ASSERT_EQ(game.Wait(0.2), -1) << Written();
        if (Grab(m_display.Name(), screen))
            title = TitlePixels(screen);
    } while (title < 200 && std::chrono::steady_clock::now() < end);
    if (!screen.pixels.empty())
        screen.WritePpm(file);
    EXPECT_GE(title, 200) << "the title's glyphs in its colour; see " << file;

    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string errors = ReadWholeFile(Home() + "stderr.txt");
    const std::vector<std::string> lines = LinesWith(errors, "Vrel/NoSuchFont");
    ASSERT_EQ(lines.size(), 1u) << errors;
    EXPECT_NE(lines[0].find("MainMenu.overlay"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'Vrel/MainMenu/Hint'"), std::string::npos) << lines[0];
    EXPECT_EQ(LinesWith(errors, "Vrel/MainMenu/Title").size(), 0u) << errors;
}
