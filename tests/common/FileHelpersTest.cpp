/*
 * Tests file searching, folder creation and XML loading against real files in temporary folders.
 * The ListFiles and CreateDirectories tests need only such a folder. The LoadXmlFromGameData tests
 * also need a running Ogre root, whose resource groups point at subfolders filled beforehand. A
 * fixture sets that up with a "GAMEDATA" group, and the last test builds its own root to do
 * without that group.
 */
#include "common/FileHelpers.h"

#include "common/TempFolder.h"
#include "common/XmlHelpers.h"
#include "support/LogCapture.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Folder iteration has no guaranteed order, so results are sorted before comparing. Sorting is by
// character, which puts "sub/deeper/scene.xml" before "sub/item.xml".
std::vector<String> Sorted(const std::list<String>& files)
{
    std::vector<String> sorted(files.begin(), files.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
} // namespace

TEST(ListFiles, ListsExactExtensionsInEverySubfolderAndAppends)
{
    cl_TempFolder temp;
    // Near misses for ".xml": other capitals, a longer ending, and a file called "xml" without the
    // dot. Only the three names that end in exactly ".xml" may be found.
    for (const char* name : {"pool.xml", "CAPS.XML", "Mixed.Xml", "pool.xml.bak", "pool.xmlx",
                             "notes.txt", "xml", "sub/item.xml", "sub/deeper/scene.xml",
                             "sub/deeper/save.vsg"})
        temp.Write(name, "<x/>");

    // An entry from before the call shows that the list is not cleared; it is popped again so that
    // the comparison below sees only found files.
    std::list<String> files = {"kept"};
    ListFiles(files, temp.Path(), ".xml");
    EXPECT_EQ(files.front(), "kept") << "the list is appended to";
    files.pop_front();
    // File names are joined straight onto this string, so the comparison relies on Path() ending
    // with a separator.
    const String root = temp.Path();
    EXPECT_EQ(Sorted(files), (std::vector<String>{root + "pool.xml", root + "sub/deeper/scene.xml",
                                                  root + "sub/item.xml"}));

    files.clear();
    // Here the start folder is passed as Path("sub"), and the result must still be a properly
    // joined path.
    ListFiles(files, temp.Path("sub"), ".vsg");
    EXPECT_EQ(Sorted(files), (std::vector<String>{temp.Path("sub/deeper/save.vsg")}));
}

TEST(ListFiles, AFolderNamedLikeAFileIsSearchedButNotListed)
{
    cl_TempFolder temp;
    // The inner path makes "pool.xml" a folder. The extension test alone would accept it, so the
    // search must also tell files from folders while still descending into it.
    temp.Write("pool.xml/inner.xml", "<x/>");
    std::list<String> files;
    ListFiles(files, temp.Path(), ".xml");
    EXPECT_EQ(Sorted(files), (std::vector<String>{temp.Path("pool.xml/inner.xml")}));

    pugi::xml_document document;
    EXPECT_FALSE(LoadXmlFile(document, temp.Path("pool.xml"))) << "a folder is no XML file";
    EXPECT_TRUE(LoadXmlFile(document, temp.Path("pool.xml/inner.xml")));
}

TEST(ListFiles, APathThatIsNoFolderAddsNothing)
{
    cl_TempFolder temp;
    const String file = temp.Write("pool.xml", "<x/>");
    std::list<String> files;
    // A regular file or a missing folder as the start adds nothing and raises nothing; an escaping
    // exception would fail the test.
    ListFiles(files, file, ".xml");
    ListFiles(files, temp.Path("missing"), ".xml");
    ListFiles(files, "", ".xml");
    EXPECT_TRUE(files.empty());
}

TEST(CreateDirectories, CreatesMissingParentsAndAcceptsAnExistingFolder)
{
    cl_TempFolder temp;
    const String nested = temp.Path("a/b/c");
    CreateDirectories(nested);
    EXPECT_TRUE(boost::filesystem::is_directory(nested));
    // Repeating the call must succeed, so callers need not check for the folder first. The next
    // line does the same with a trailing slash.
    EXPECT_NO_THROW(CreateDirectories(nested));
    EXPECT_NO_THROW(CreateDirectories(nested + "/"));
}

TEST(CreateDirectories, AFileInTheWaySurfacesAsTheFileSystemError)
{
    cl_TempFolder temp;
    // A regular file cannot be a parent folder, so creating "blocked/savegames" has to fail, and
    // the Boost exception must reach the caller.
    temp.Write("blocked", "a file");
    EXPECT_THROW(CreateDirectories(temp.Path("blocked/savegames")),
                 boost::filesystem::filesystem_error);
}

namespace
{
/** An Ogre root without plug-ins, with "GAMEDATA" and "INTERFACEDATA" over two temporary folders. */
class LoadXmlFromGameDataTest : public ::testing::Test
{
protected:
    LoadXmlFromGameDataTest()
    {
        // The log manager exists before the root, so Ogre uses this one; the last argument
        // suppresses the log file.
        m_ogreLog.createLog("quiet.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        m_temp.Write("game/chapter.xml", "<vreldata><chapterdata id=\"c1\"/></vreldata>");
        // The open element is closed by the wrong end tag, which makes this a parse error rather
        // than a missing file.
        m_temp.Write("game/broken.xml", "<vreldata><open></vreldata>");
        m_temp.Write("interface/menu.xml", "<menu/>");
        // The singleton is created by the root, so this must come after it.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(m_temp.Path("game"), "FileSystem", "GAMEDATA");
        groups.addResourceLocation(m_temp.Path("interface"), "FileSystem", "INTERFACEDATA");
        groups.initialiseAllResourceGroups();
    }

    // Members are destroyed in reverse order: the root goes first, then its log manager, then the
    // folder its resource locations point into.
    cl_LogCapture m_log;
    cl_TempFolder m_temp;
    Ogre::LogManager m_ogreLog;
    std::unique_ptr<Ogre::Root> m_root;
};
} // namespace

TEST_F(LoadXmlFromGameDataTest, ReadsFromGameDataAndElseFromAnyGroup)
{
    pugi::xml_document chapter;
    ASSERT_TRUE(LoadXmlFromGameData("chapter.xml", chapter));
    ASSERT_TRUE(XmlFirstElement(chapter));
    // The null default is returned if the attribute is absent, and EXPECT_STREQ then reports a
    // mismatch.
    EXPECT_STREQ(XmlAttribute(XmlFirstElement(XmlFirstElement(chapter), "chapterdata"), "id", nullptr), "c1");

    pugi::xml_document menu;
    // menu.xml lies only in "INTERFACEDATA", so finding it proves the search goes on past
    // "GAMEDATA".
    LoadXmlFromGameData("menu.xml", menu);
    ASSERT_TRUE(XmlFirstElement(menu));
    EXPECT_STREQ(XmlFirstElement(menu).name(), "menu");
}

TEST_F(LoadXmlFromGameDataTest, ParseErrorsAreReturnedWithoutAMessage)
{
    pugi::xml_document broken;
    const st_XmlResult result = LoadXmlFromGameData("broken.xml", broken);
    EXPECT_EQ(result.status, e_XmlStatus::ParseError);
    // The result carries a position in the file, and nothing is logged, so reporting the error is
    // left to the caller.
    EXPECT_GT(result.row, 0);
    EXPECT_EQ(m_log.Lines().size(), 0u);
}

TEST_F(LoadXmlFromGameDataTest, AMissingResourceLeavesTheDocumentEmpty)
{
    pugi::xml_document missing;
    // Missing is a status of its own, distinct from ParseError, and the document stays without
    // children.
    EXPECT_EQ(LoadXmlFromGameData("missing.xml", missing).status, e_XmlStatus::Missing);
    EXPECT_FALSE(missing.first_child());
}

TEST(LoadXmlFromGameDataBeforeGameData, OtherGroupsAreSearchedWhileThereIsNoGameDataGroup)
{
    // The fixture is not used because it would create "GAMEDATA". The order of these locals
    // matters as it does there: folder, log manager, root.
    cl_TempFolder temp;
    Ogre::LogManager ogreLog;
    ogreLog.createLog("quiet.log", true, false, true);
    Ogre::Root root("", "", "");
    temp.Write("interface/menu.xml", "<menu/>");
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(temp.Path("interface"), "FileSystem", "INTERFACEDATA");
    groups.initialiseAllResourceGroups();

    pugi::xml_document menu;
    LoadXmlFromGameData("menu.xml", menu);
    EXPECT_TRUE(XmlFirstElement(menu));
    pugi::xml_document missing;
    // Neither the absent group nor the absent file may surface as an exception.
    EXPECT_NO_THROW(LoadXmlFromGameData("missing.xml", missing));
    EXPECT_FALSE(missing.first_child());
}
