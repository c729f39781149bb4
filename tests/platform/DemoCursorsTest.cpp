/*
 * Checks the cursor files in the data folder and the tool that makes them from text pictures.
 * RunTool starts the built tool as a process of its own, so it must exist under VREL_BINARY_DIR
 * before these tests run. Its output is compared byte for byte with the data files or read back
 * with ReadCursorFile, and TempFolder holds the test files and removes them afterwards.
 */
#include "platform/CursorImage.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = boost::filesystem;

namespace
{
const std::string c_Textures = std::string(VREL_SOURCE_DIR) + "/data/interface/textures/";
const std::string c_Pictures = std::string(VREL_SOURCE_DIR) + "/tools/cursors/";
const std::string c_Tool = std::string(VREL_BINARY_DIR) + "/tools/vrel_makecursor";

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/** Runs the cursor tool; its exit status, with what it wrote to standard error in messages. */
int RunTool(const std::string& picture, const std::string& output, std::string& messages)
{
    const fs::path log = fs::temp_directory_path() / fs::unique_path("vrel-tool-%%%%-%%%%.log");
    // The single quotes keep a path with spaces together as one argument.
    const std::string command = "'" + c_Tool + "' '" + picture + "' '" + output + "' 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    messages = ReadAll(log);
    fs::remove(log);
    // std::system returns a wait status and not the exit code; on Linux an exit code of 1 arrives
    // as 256. The -1 stands for a shell that did not end normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TempFolder
{
public:
    TempFolder() : m_path(fs::temp_directory_path() / fs::unique_path("vrel-cur-%%%%-%%%%"))
    {
        fs::create_directories(m_path);
    }
    ~TempFolder()
    {
        // Passing an error code keeps remove_all from throwing, which in a destructor would end
        // the program.
        boost::system::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};
}

TEST(DemoCursors, EveryHudPointerHasANormalAndASmallCursor)
{
    // The HUD asks for "mp_" plus a fixed pointer or an item's interaction mode.
    for (const char* name : {"mp_none", "mp_leave", "mp_wait", "mp_use", "mp_take", "mp_selected", "mp_used_by",
                             "mp_skip", "mp_talk", "mp_examine"})
        for (const char* suffix : {"", "_small"})
        {
            const std::string path = c_Textures + name + suffix + ".cur";
            Platform::st_CursorImage image;
            std::string error;
            ASSERT_TRUE(Platform::ReadCursorFile(path, image, error)) << error;
            EXPECT_EQ(image.m_width, 32) << path;
            EXPECT_EQ(image.m_height, 32) << path;
            // Index of the hotspot's first byte: for a hotspot at (3, 5) it is (5 * 32 + 3) * 4 =
            // 652, with the alpha at 655.
            const std::size_t hotspot = (static_cast<std::size_t>(image.m_hotspotY) * image.m_width + image.m_hotspotX) * 4;
            EXPECT_EQ(image.m_rgba[hotspot + 3], 255) << path << ": the hotspot should lie on the drawing";
        }
}

TEST(DemoCursors, DataCursorsAreMadeFromTheirPictures)
{
    TempFolder folder;
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(c_Pictures))
    {
        if (entry.path().extension() != ".txt")
            continue;
        ++pictures;
        const std::string name = entry.path().stem().string();
        std::string messages;
        ASSERT_EQ(RunTool(entry.path().string(), folder.File(name + ".cur"), messages), 0) << messages;
        // Compares whole files, so any change to a picture or to the encoder's output means making
        // the data files again.
        EXPECT_EQ(ReadAll(folder.File(name + ".cur")), ReadAll(c_Textures + name + ".cur"))
            << name << ".cur is out of date: run tools/make_cursors.sh";
    }
    // Without this a folder with no pictures would pass unchecked. The ten pointers above with two
    // sizes each make 20.
    EXPECT_GE(pictures, 20);
}

namespace
{
struct st_BadPicture
{
    const char* m_name;
    const char* m_text;
    const char* m_messagePart;
};

// Each text breaks one rule, and the message must contain the last string. In HotspotOutside the
// art has columns 0 and 1, so 2 is the first one outside. The misspelt word in UnknownLine is the
// case itself; corrected, the picture would be valid.
const st_BadPicture c_BadPictures[] = {
    {"RaggedRows", "art\nXX\nX\n", "as long as the first"},
    {"UnknownColour", "art\nXq\n", "no colour given for 'q'"},
    {"HotspotOutside", "hotspot 2 0\nart\nXX\n", "hotspot lies outside"},
    {"NoArt", "hotspot 0 0\n", "no art"},
    {"BadColourLine", "colour q red\nart\nq\n", "colour C RRGGBB"},
    {"ArtLargerThanCanvas", "size 1 1\nart\nXX\n", "larger than the canvas"},
    {"UnknownLine", "hotpsot 0 0\nart\nX\n", "cannot read 'hotpsot 0 0'"},
};

class CursorTool : public testing::TestWithParam<st_BadPicture>
{
};
}

TEST_P(CursorTool, RefusesABrokenPictureAndWritesNothing)
{
    const st_BadPicture& c = GetParam();
    TempFolder folder;
    std::ofstream(folder.File("picture.txt")) << c.m_text;
    std::string messages;
    // The status must be exactly 1: a shell that cannot find the tool returns 127, which must not
    // pass for a refusal.
    EXPECT_EQ(RunTool(folder.File("picture.txt"), folder.File("out.cur"), messages), 1);
    EXPECT_NE(messages.find(c.m_messagePart), std::string::npos) << messages;
    EXPECT_FALSE(fs::exists(folder.File("out.cur")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorTool, testing::ValuesIn(c_BadPictures),
                         [](const testing::TestParamInfo<st_BadPicture>& info) { return info.param.m_name; });

TEST(CursorTool, ColoursSizeAndHotspotReachTheFile)
{
    TempFolder folder;
    // The art is 2 x 2 on a canvas of 4 x 3. The colour line for X replaces its predefined colour
    // with transparency.
    std::ofstream(folder.File("picture.txt")) << "# a test picture\nsize 4 3\nhotspot 1 2\ncolour r ff0000\n"
                                                 "colour X none\nart\nrX\n.o\n";
    std::string messages;
    ASSERT_EQ(RunTool(folder.File("picture.txt"), folder.File("out.cur"), messages), 0) << messages;
    Platform::st_CursorImage image;
    std::string error;
    ASSERT_TRUE(Platform::ReadCursorFile(folder.File("out.cur"), image, error)) << error;
    EXPECT_EQ(image.m_width, 4);
    EXPECT_EQ(image.m_height, 3);
    EXPECT_EQ(image.m_hotspotX, 1);
    EXPECT_EQ(image.m_hotspotY, 2);
    // The first 16 bytes are the four pixels of the top row: red, the transparent X and two canvas
    // pixels that the art does not reach.
    const std::vector<std::uint8_t> topRow(image.m_rgba.begin(), image.m_rgba.begin() + 16);
    EXPECT_EQ(topRow, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The 'o' is at column 1 of row 1, so its bytes start at (4 + 1) * 4 = 20.
    EXPECT_EQ(image.m_rgba[(4 + 1) * 4 + 3], 255) << "predefined white 'o'";
    EXPECT_EQ(image.m_rgba[(4 + 1) * 4 + 0], 255);
}
