/*
 * Runs the documents folder lookup through a table of environments and user-dirs.dirs contents,
 * each in a fresh temporary home, and checks the current folder lookup against the real working
 * folder. The temporary paths are known only at run time, so table rows hold placeholders that
 * Expand fills in. Environment and working folder belong to the whole process, so the tests put
 * them back before the next one runs.
 */
#include "platform/Folders.h"

#include "ScopedEnvironment.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = boost::filesystem;

namespace
{
/** "{HOME}" and "{TMP}" in a case stand for the temporary home and its parent folder. */
struct st_DocumentsCase
{
    const char* m_name;
    bool m_homeSet;
    const char* m_documentsVariable;  // XDG_DOCUMENTS_DIR, null: unset
    const char* m_configHome;         // XDG_CONFIG_HOME, null: unset
    const char* m_userDirsFolder;     // where user-dirs.dirs is written, null: nowhere
    // Written to the file as it stands, without Expand: a $HOME in it is left for the lookup to
    // resolve. Not used when m_userDirsFolder is null.
    const char* m_userDirsText;
    const char* m_expected;
};

std::string Expand(std::string text, const std::string& home, const std::string& tmp)
{
    for (const auto& token : {std::make_pair(std::string("{HOME}"), home), std::make_pair(std::string("{TMP}"), tmp)})
    {
        std::string::size_type pos;
        // The search starts from the front again after each replacement, so a path put in must not
        // contain the token itself, or the loop would not end.
        while ((pos = text.find(token.first)) != std::string::npos)
            text.replace(pos, token.first.size(), token.second);
    }
    return text;
}

// Each row isolates one rule of the lookup. In ConfigHomeReplacesDefaultFolder, for example, the
// file lies in {HOME}/.config while XDG_CONFIG_HOME names {TMP}/cfg, which has no file; the result
// must be {HOME}/Documents, not the Dokumente of the unread file.
const st_DocumentsCase c_DocumentsCases[] = {
    {"VariableWinsOverFile", true, "/srv/docs", nullptr, "{HOME}/.config", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
     "/srv/docs"},
    {"VariableLosesItsTrailingSlash", true, "/srv/docs/", nullptr, nullptr, "", "/srv/docs"},
    {"RelativeVariableIsIgnored", true, "docs", nullptr, "{HOME}/.config", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
     "{HOME}/Dokumente"},
    {"FileInDefaultConfigFolder", true, nullptr, nullptr, "{HOME}/.config",
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
     "{HOME}/Dokumente"},
    {"FileInConfigHomeWithAbsolutePath", true, nullptr, "{TMP}/cfg", "{TMP}/cfg", "XDG_DOCUMENTS_DIR=\"/srv/papers/\"\n",
     "/srv/papers"},
    {"ConfigHomeReplacesDefaultFolder", true, nullptr, "{TMP}/cfg", "{HOME}/.config",
     "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "{HOME}/Documents"},
    {"RelativeConfigHomeIsIgnored", true, nullptr, "cfg", "{HOME}/.config", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
     "{HOME}/Dokumente"},
    {"EscapedQuotesInFileValue", true, nullptr, nullptr, "{HOME}/.config",
     "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "{HOME}/My \"Docs\""},
    {"CommentedAndUnquotedLinesAreSkipped", true, nullptr, nullptr, "{HOME}/.config",
     "#XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=$HOME/Bare\nXDG_DOCUMENTS_DIR=\"$HOME/Open\n",
     "{HOME}/Documents"},
    {"LastAssignmentInFileWins", true, nullptr, nullptr, "{HOME}/.config",
     "XDG_DOCUMENTS_DIR=\"$HOME/First\"\nXDG_DOCUMENTS_DIR=\"$HOME/Second\"\n", "{HOME}/Second"},
    {"OtherVariableStartingWithHomeIsNotHome", true, nullptr, nullptr, "{HOME}/.config",
     "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", "{HOME}/Documents"},
    {"RelativeFileValueIsIgnored", true, nullptr, nullptr, "{HOME}/.config", "XDG_DOCUMENTS_DIR=\"Documents\"\n",
     "{HOME}/Documents"},
    {"NoFileGivesDocumentsInHome", true, nullptr, nullptr, nullptr, "", "{HOME}/Documents"},
    {"NoHomeGivesEmpty", false, nullptr, nullptr, nullptr, "", ""},
    {"NoHomeStillTakesAbsoluteVariable", false, "/srv/docs", nullptr, nullptr, "", "/srv/docs"},
    {"NoHomeStillTakesAbsoluteValueFromConfigHome", false, nullptr, "{TMP}/cfg", "{TMP}/cfg",
     "XDG_DOCUMENTS_DIR=\"/srv/papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", "/srv/papers"},
    {"NoHomeSkipsHomeRelativeValue", false, nullptr, "{TMP}/cfg", "{TMP}/cfg", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
     ""},
};

class DocumentsFolder : public testing::TestWithParam<st_DocumentsCase>
{
protected:
    void SetUp() override
    {
        // Each % becomes a random hexadecimal digit, so test runs going on at the same time do not
        // share a folder.
        m_tmp = fs::temp_directory_path() / fs::unique_path("vrel-docs-%%%%-%%%%");
        m_home = m_tmp / "home";
        fs::create_directories(m_home);
    }
    void TearDown() override
    {
        // With an error code passed in, a failed clean-up does not throw and so cannot fail a case
        // that passed.
        boost::system::error_code ignored;
        fs::remove_all(m_tmp, ignored);
    }

    fs::path m_tmp;
    fs::path m_home;
};
}

TEST_P(DocumentsFolder, FollowsVariableThenUserDirsFileThenHome)
{
    const st_DocumentsCase& c = GetParam();
    const std::string home = m_home.string();
    const std::string tmp = m_tmp.string();
    // Each of the three variables below is either set or cleared, so nothing from the session
    // running the tests reaches a case. The destructor restores them when the test ends.
    cl_ScopedEnvironment environment;
    if (c.m_homeSet)
        environment.Set("HOME", home);
    else
        environment.Unset("HOME");
    if (c.m_documentsVariable)
        environment.Set("XDG_DOCUMENTS_DIR", c.m_documentsVariable);
    else
        environment.Unset("XDG_DOCUMENTS_DIR");
    if (c.m_configHome)
        environment.Set("XDG_CONFIG_HOME", Expand(c.m_configHome, home, tmp));
    else
        environment.Unset("XDG_CONFIG_HOME");
    if (c.m_userDirsFolder)
    {
        const fs::path folder = Expand(c.m_userDirsFolder, home, tmp);
        fs::create_directories(folder);
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the lookup reads it.
        std::ofstream(folder / "user-dirs.dirs") << c.m_userDirsText;
    }

    EXPECT_EQ(Platform::GetDocumentsFolder(), Expand(c.m_expected, home, tmp));
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentsFolder, testing::ValuesIn(c_DocumentsCases),
                         [](const testing::TestParamInfo<st_DocumentsCase>& info) { return info.param.m_name; });

TEST(CurrentFolder, IsTheAbsoluteWorkingFolderAndFollowsChanges)
{
    const std::string before = Platform::GetCurrentFolder();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before[0], '/');
    // Compares the folders themselves and not their spelling, so symbolic links in either path do
    // not matter.
    EXPECT_TRUE(fs::equivalent(before, fs::current_path()));

    const fs::path other = fs::temp_directory_path() / fs::unique_path("vrel-cwd-%%%%-%%%%");
    fs::create_directories(other);
    fs::current_path(other);
    const std::string inside = Platform::GetCurrentFolder();
    // Goes back before anything is checked or deleted, so later tests start in a folder that
    // exists.
    fs::current_path(before);
    // Resolves links in the temporary path, as the reported folder is expected without them. This
    // needs the folder to exist, so it comes before the removal.
    const std::string expected = fs::canonical(other).string();
    fs::remove_all(other);
    EXPECT_EQ(inside, expected);
}

TEST(CurrentFolder, IsEmptyWhenTheWorkingFolderWasRemoved)
{
    const std::string before = Platform::GetCurrentFolder();
    const fs::path doomed = fs::temp_directory_path() / fs::unique_path("vrel-gone-%%%%-%%%%");
    fs::create_directories(doomed);
    fs::current_path(doomed);
    // Linux lets a process remove the empty folder it is working in; after that the working folder
    // has no path to report.
    fs::remove(doomed);
    const std::string inside = Platform::GetCurrentFolder();
    fs::current_path(before);
    EXPECT_EQ(inside, "");
}
