// Replacing a file atomically: the new content or the old file, never a mix,
// and no temporary file left behind whatever the outcome.
#include "common/TempFolder.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

namespace
{
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (boost::filesystem::directory_iterator it(folder), end; it != end; ++it)
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(AtomicFile, ReplacesTheFileWholeOrLeavesItAsItWas)
{
    cl_TempFolder folder;
    const std::string path = folder.Path("save.vsg");
    std::string error;

    ASSERT_TRUE(Platform::WriteFileAtomically(path, "first", error)) << error;
    EXPECT_EQ(folder.Read("save.vsg"), "first");
    ASSERT_TRUE(Platform::WriteFileAtomically(path, std::string(100000, 'x'), error)) << error;
    EXPECT_EQ(folder.Read("save.vsg"), std::string(100000, 'x'));
    ASSERT_TRUE(Platform::WriteFileAtomically(path, "", error)) << error;
    EXPECT_EQ(folder.Read("save.vsg"), "");
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"save.vsg"}));

    // A folder in the way: the rename is refused and nothing else changes.
    boost::filesystem::create_directories(folder.Path("taken.vsg/inside"));
    EXPECT_FALSE(Platform::WriteFileAtomically(folder.Path("taken.vsg"), "new", error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(boost::filesystem::is_directory(folder.Path("taken.vsg/inside")));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"save.vsg", "taken.vsg"}));

    // No folder to write in.
    EXPECT_FALSE(Platform::WriteFileAtomically(folder.Path("missing/save.vsg"), "new", error));
    EXPECT_NE(error.find("temporary"), std::string::npos) << error;
    EXPECT_FALSE(boost::filesystem::exists(folder.Path("missing")));
}
