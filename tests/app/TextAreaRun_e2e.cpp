// The real program on the demo with an overlay script whose text areas use "VrelTextArea": a
// hint that names a missing font costs one line on standard error, the others none.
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
     * A game data folder of links to the demo's, whose "interface" also holds
     * the fixture's "TextAreas.overlay".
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
            fs::create_symlink(entry.path(), data / "interface" / entry.path().filename());
        fs::copy_file(VREL_TEST_DATA "/textarea_interface/TextAreas.overlay", data / "interface/TextAreas.overlay");
        return data.string() + "/";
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

// The overlay script's text areas are read at start-up: the one whose font is missing is one
// error line naming the script and the element, and the others read without a line.
TEST_F(TextAreaRun, AMissingFontOfAScriptTextAreaIsOneErrorLine)
{
    WriteUserConfig(VREL_SOURCE_DIR "/data/scripts/", MakeGameData());
    cl_GameProcess game(m_display.Name(), Home());
    ASSERT_TRUE(WaitUntil(
        game,
        [&] { return ReadWholeFile(Home() + "stderr.txt").find("Vrel/NoSuchFont") != std::string::npos; },
        90.0))
        << Written();

    EXPECT_EQ(Quit(game), 0) << Written();
    const std::string errors = ReadWholeFile(Home() + "stderr.txt");
    const std::vector<std::string> lines = LinesWith(errors, "Vrel/NoSuchFont");
    ASSERT_EQ(lines.size(), 1u) << errors;
    EXPECT_NE(lines[0].find("TextAreas.overlay"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'Vrel/TextAreas/Hint'"), std::string::npos) << lines[0];
    EXPECT_EQ(LinesWith(errors, "Vrel/TextAreas/Title").size(), 0u) << errors;
}
