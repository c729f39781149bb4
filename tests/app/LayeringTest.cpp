// The libraries of source/ depend downwards only: a file may include the
// headers of its own library and of the libraries below it. A higher one
// reaches a lower one through an interface that the lower one declares.
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace
{
/** Each library's folder below source/ and its level; a folder below one of these belongs to it. */
const std::map<std::string, int> c_Levels = {
    {"platform", 0}, {"common", 1},         {"statechart", 2}, {"app/services", 2}, {"sound", 3}, {"assets", 4},
    {"gamecomponents", 4}, {"graphics", 5}, {"gui", 6},        {"minigames", 7},    {"app", 8},
};

/** The library a path below source/ belongs to ("app/services" before "app"); empty for none. */
std::string LibraryOf(const std::string& relative)
{
    std::string found;
    for (const auto& level : c_Levels)
    {
        const std::string& folder = level.first;
        if (relative.compare(0, folder.size() + 1, folder + "/") == 0 && folder.size() > found.size())
            found = folder;
    }
    return found;
}

/** Every include of a higher library's header below the folder, one line each; counts the files. */
std::vector<std::string> UpwardIncludes(const fs::path& source, int& files)
{
    std::vector<std::string> found;
    const std::regex include("^\\s*#\\s*include\\s*\"([^\"]+)\"");
    files = 0;
    std::vector<fs::path> paths;
    for (fs::recursive_directory_iterator it(source), end; it != end; ++it)
    {
        const std::string extension = it->path().extension().string();
        if (fs::is_regular_file(it->path()) && (extension == ".h" || extension == ".cpp"))
            paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths)
    {
        const std::string file = path.string().substr(source.string().size() + 1);
        const std::string library = LibraryOf(file);
        if (library.empty())
        {
            found.push_back(file + " is in a folder without a place among the libraries");
            continue;
        }
        ++files;
        std::ifstream in(path.string());
        std::string line;
        int row = 0;
        while (std::getline(in, line))
        {
            ++row;
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string header = match[1];
            // A header beside the file, named without its folder, is the file's own library.
            const std::string target = LibraryOf(header);
            if (target.empty() || !fs::exists(source / header))
                continue;
            if (c_Levels.at(target) > c_Levels.at(library))
                found.push_back(file + "(" + std::to_string(row) + ") in " + library + " includes " + header +
                                " of " + target + ", a library above it");
        }
    }
    return found;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
}

TEST(Layering, NoLibraryIncludesAHeaderOfALibraryAboveIt)
{
    int files = 0;
    const std::vector<std::string> found = UpwardIncludes(fs::path(VREL_SOURCE_DIR) / "source", files);
    EXPECT_TRUE(found.empty()) << Lines(found);
    EXPECT_GT(files, 100) << "the sources were not found";
}

TEST(Layering, AnUpwardIncludeAndAFolderWithoutPlaceAreFound)
{
    int files = 0;
    const std::vector<std::string> found = UpwardIncludes(fs::path(VREL_TEST_DATA) / "layering", files);
    EXPECT_EQ(Lines(found), "common/UsesTheApplication.h(3) in common includes app/App.h of app, a library above it\n"
                            "nowhere/Stray.h is in a folder without a place among the libraries\n")
        << "the downward include of common/Helper.h and the navmesh subfolder are allowed";
    EXPECT_EQ(files, 4);
}
