/*
 * Runs the preferences against real files in a temporary folder, where "user" holds the player's
 * file and "work" the defaults. A test usually writes one or both files, builds the object with
 * Make, calls Load and then checks values, listener calls, log lines or the files left by Save.
 * Load must come first, since without a loaded document SetValue has nowhere to store a value.
 * Together the tests pin down which file is read, what becomes of a broken one and when listeners
 * are told.
 */
#include "app/services/Preferences.h"

#include "common/IPreferenceListener.h"
#include "common/XmlHelpers.h"
#include "common/TempFolder.h"
#include "support/LogCapture.h"

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace
{
using Call = std::tuple<Ogre::String, Ogre::String, bool>;

// Keeps each notification in order of arrival, so one comparison covers key, value, flag and
// order. The flag is true when SetValue is the cause and false for Load and Save.
class cl_RecordingListener : public IPreferenceListener
{
public:
    void OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value,
                             bool immediate) override
    {
        calls.emplace_back(key, value, immediate);
    }
    std::vector<Call> calls;
};

// Holds the special cases the tests need: a comment that must survive saving, an element without
// text, and no "fpscap", which shows whether the defaults were mixed in.
const char* const kUserConfig = "<?xml version=\"1.0\" ?>\n"
                                "<config>\n"
                                "  <!-- kept -->\n"
                                "  <resolution>800 x 600 @ 32-bit colour</resolution>\n"
                                "  <subtitle/>\n"
                                "  <music>80</music>\n"
                                "</config>\n";

// The music value differs from the user file's 80, so a test can tell which file was read. The
// backslash in "gamedata" is there for the path conversion.
const char* const kDefaultConfig = "<config><fpscap>100</fpscap><music>50</music>"
                                   "<gamedata>data\\game</gamedata><trubdata>scripts</trubdata>"
                                   "</config>";

// Members are destroyed in reverse order: the preferences go first, then the log capture, and the
// temporary folder last.
class PreferencesTest : public ::testing::Test
{
protected:
    // The application creates the user folder before the preferences.
    PreferencesTest() { boost::filesystem::create_directories(m_temp.Path("user")); }

    // Replaces the object of an earlier call, so a reference returned before is dead after the
    // next call. The empty third argument is the base folder put before the data and script paths.
    cl_Preferences& Make()
    {
        m_preferences = std::make_unique<cl_Preferences>(m_temp.Path("user") + "/",
                                                         m_temp.Path("work") + "/", "");
        return *m_preferences;
    }
    void WriteUser(const std::string& content) { m_temp.Write("user/config.xml", content); }
    void WriteDefaults(const std::string& content) { m_temp.Write("work/config.xml", content); }

    cl_TempFolder m_temp;
    cl_LogCapture m_log;
    std::unique_ptr<cl_Preferences> m_preferences;
};
} // namespace

TEST_F(PreferencesTest, UserFileIsReadAloneNotMergedOverTheDefaults)
{
    WriteUser(kUserConfig);
    WriteDefaults(kDefaultConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");

    // "fpscap" stands in the defaults alone, so an empty result proves that the user file hides
    // them completely, even for keys it lacks.
    EXPECT_EQ(preferences.GetValue("fpscap"), "");
    EXPECT_EQ(preferences.GetValue("music"), "80");
    EXPECT_EQ(preferences.GetValue("resolution"), "800 x 600 @ 32-bit colour");
    EXPECT_EQ(preferences.GetValue("subtitle"), "");
}

TEST_F(PreferencesTest, WorkingFolderFileIsReadWhenTheUserFileIsMissingOrBroken)
{
    WriteDefaults(kDefaultConfig);
    {
        cl_Preferences& preferences = Make();
        preferences.Load("config.xml");
        EXPECT_EQ(preferences.GetValue("fpscap"), "100");
        // Has to be checked before the second load, because the capture is shared by both halves
        // of the test.
        EXPECT_EQ(m_log.Count("cannot be read"), 0) << "a missing user file is no error";
    }

    // The end tag in the second row does not match the open "sound" element. The 80 before it is
    // dropped too: a broken file counts as a whole, and music comes from the defaults as 50.
    WriteUser("<config><music>80</music>\n<sound>7</config>");
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    EXPECT_EQ(preferences.GetValue("fpscap"), "100");
    EXPECT_EQ(preferences.GetValue("music"), "50");
    EXPECT_GT(m_log.Count("cannot be read"), 0) << "a broken user file is logged";
    EXPECT_GT(m_log.Count("row 2, column"), 0) << "with the place of the error";
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileReadsAsMissing)
{
    WriteDefaults(kDefaultConfig);
    // The path exists but is no file, so a mere test for existence would not be enough to choose
    // the user file.
    boost::filesystem::create_directories(m_temp.Path("user/config.xml"));
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    EXPECT_EQ(preferences.GetValue("fpscap"), "100");
}

TEST_F(PreferencesTest, ABrokenUserFileIsKeptBesideTheNewOneAtSave)
{
    const std::string broken = "<config><music>80</music><sound>7</config>";
    WriteUser(broken);
    WriteDefaults(kDefaultConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    // Load fell back to the defaults, so this changes their 50 to 60. Save then writes that
    // document as the user file, after the unreadable one has been put aside byte for byte.
    preferences.SetValue("music", "60");
    preferences.Save();

    EXPECT_EQ(m_temp.Read("user/config.xml.broken"), broken);
    pugi::xml_document written;
    ASSERT_TRUE(ReadXmlFile(written, m_temp.Path("user/config.xml"), kXmlKeepOptions));
    EXPECT_STREQ(XmlText(XmlFirstElement(XmlFirstElement(written, "config"), "music"), nullptr), "60");
    EXPECT_FALSE(m_temp.Exists("work/config.xml.broken")) << "the defaults are not touched";
}

TEST_F(PreferencesTest, AUserFileNestedTooDeepIsLoggedWithItsPlaceAndKeptAside)
{
    // "config" is level 1, so the thousandth "x" is level 1001, the first one too deep. At three
    // characters a tag it starts at column 999 * 3 + 1 = 2998 of row 2, the place the log must
    // name.
    std::string deep = "<config>\n";
    for (int i = 0; i < 60000; ++i)
        deep += "<x>";
    for (int i = 0; i < 60000; ++i)
        deep += "</x>";
    deep += "</config>\n";
    WriteUser(deep);
    WriteDefaults(kDefaultConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    EXPECT_EQ(preferences.GetValue("fpscap"), "100") << "the defaults are read instead";
    EXPECT_EQ(m_log.Count("The preferences file '" + m_temp.Path("user/config.xml") +
                          "' cannot be read: Elements nested deeper than 1000 levels "
                          "(row 2, column 2998)."),
              1);
    preferences.Save();
    EXPECT_EQ(m_temp.Read("user/config.xml.broken"), deep);
}

TEST_F(PreferencesTest, EveryBrokenUserFileIsKeptUnderANameOfItsOwn)
{
    WriteDefaults(kDefaultConfig);
    const std::string files[] = {"<config><music>80</config>", "<config><sound>7</config>", "<config>"};
    for (const std::string& broken : files)
    {
        // Overwrites the good file saved in the previous round, so each round starts from a
        // different broken file and a new object.
        WriteUser(broken);
        cl_Preferences& preferences = Make();
        preferences.Load("config.xml");
        preferences.Save();
    }
    // A name already taken is not reused: the first copy gets ".broken", later ones get
    // ".broken.1" and ".broken.2".
    EXPECT_EQ(m_temp.Read("user/config.xml.broken"), files[0]) << "the player's first settings stay";
    EXPECT_EQ(m_temp.Read("user/config.xml.broken.1"), files[1]);
    EXPECT_EQ(m_temp.Read("user/config.xml.broken.2"), files[2]);
}

TEST_F(PreferencesTest, AUserFileWithAnotherRootIsReadAsEmptyWithAWarningNamingIt)
{
    // This is well-formed XML, so it counts as readable: it gives a warning instead of a "cannot
    // be read" error, and its values are not found under the foreign root.
    WriteUser("<settings><music>80</music></settings>");
    WriteDefaults(kDefaultConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    EXPECT_EQ(preferences.GetValue("music"), "");
    EXPECT_EQ(m_log.Count("user/config.xml' has the root 'settings' and not 'config'"), 1);
}

TEST_F(PreferencesTest, WithoutAnyFileNothingIsStoredButListenersAreStillTold)
{
    cl_Preferences& preferences = Make();
    cl_RecordingListener listener;
    preferences.AddListener("music", &listener);
    preferences.Load("config.xml");
    EXPECT_TRUE(listener.calls.empty());

    // With no document loaded the value is lost, as the empty GetValue shows, but the listener
    // still hears "70" with the immediate flag.
    preferences.SetValue("music", "70");
    EXPECT_EQ(preferences.GetValue("music"), "");
    EXPECT_EQ(listener.calls, (std::vector<Call>{{"music", "70", true}}));

    preferences.Save();
    EXPECT_TRUE(m_temp.Exists("user/config.xml")) << "the empty document is written";
    EXPECT_EQ(listener.calls.size(), 1u) << "nothing differs from the missing file";

    // A separate object reads back the file just written. A document without a root must pass as
    // readable, or the next save would put it aside as broken.
    cl_Preferences again(m_temp.Path("user") + "/", m_temp.Path("work") + "/", "");
    again.Load("config.xml");
    again.Save();
    EXPECT_EQ(m_log.Count("cannot be read"), 0) << "the empty file is no broken file";
    EXPECT_FALSE(m_temp.Exists("user/config.xml.broken"));
}

TEST_F(PreferencesTest, AFailedWriteIsLogged)
{
    // Undoes the fixture's folder creation. Neither building the object nor saving brings the
    // folder back, so the file cannot be opened for writing.
    boost::filesystem::remove_all(m_temp.Path("user"));
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    preferences.Save();
    EXPECT_GT(m_log.Count("Could not write the preferences"), 0);
}

TEST_F(PreferencesTest, ADocumentWithoutConfigRootHasNoValues)
{
    WriteUser("<settings><music>80</music></settings>");
    WriteDefaults(kDefaultConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    EXPECT_EQ(preferences.GetValue("music"), "");
    // The defaults do have "fpscap" as 100. They step in when the user file is missing or
    // unreadable, not when its root has another name.
    EXPECT_EQ(preferences.GetValue("fpscap"), "") << "a readable user file is not replaced";
}

TEST_F(PreferencesTest, SetValueCreatesFillsOrReplacesTheTextAndAlwaysNotifies)
{
    WriteUser(kUserConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    cl_RecordingListener listener;
    preferences.AddListener("music", &listener);
    preferences.AddListener("subtitle", &listener);

    preferences.SetValue("music", "80"); // unchanged
    preferences.SetValue("subtitle", "true"); // empty element gets a text child
    preferences.SetValue("hotspots", "off"); // new element at the end of the root
    // Two calls from three changes: "hotspots" has no listener, and setting "music" to the 80 it
    // already had is still reported.
    EXPECT_EQ(listener.calls,
              (std::vector<Call>{{"music", "80", true}, {"subtitle", "true", true}}));
    EXPECT_EQ(preferences.GetValue("subtitle"), "true");
    EXPECT_EQ(preferences.GetValue("hotspots"), "off");

    preferences.Save();
    pugi::xml_document written;
    // The read options must keep comments in the tree, which pugixml drops by default; otherwise
    // the search below would find none.
    ASSERT_TRUE(ReadXmlFile(written, m_temp.Path("user/config.xml"), kXmlKeepOptions));
    pugi::xml_node root = XmlFirstElement(written, "config");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.last_child().name(), "hotspots");
    bool commentKept = false;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling())
        commentKept = commentKept || node.type() == pugi::node_comment;
    EXPECT_TRUE(commentKept) << "other content is written back unchanged";
}

TEST_F(PreferencesTest, KeysThatAreNoElementNamesAreNotStoredSoTheFileStaysReadable)
{
    WriteUser(kUserConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    // An empty name, a space, a leading digit and a "<" would each make the written XML
    // unreadable. Such a key is logged and skipped, and the other values survive.
    for (const char* key : {"", "two words", "1st", "a<b"})
        preferences.SetValue(key, "x");
    // Underscore, hyphen, dot and digits are allowed after the first letter, so this key must be
    // stored.
    preferences.SetValue("unlocked_chapter-2.b", "true");
    preferences.Save();

    cl_Preferences reread(m_temp.Path("user") + "/", m_temp.Path("work") + "/", "");
    reread.Load("config.xml");
    EXPECT_EQ(reread.GetValue("music"), "80");
    EXPECT_EQ(reread.GetValue("unlocked_chapter-2.b"), "true");
    EXPECT_GT(m_log.Count("no valid XML element name"), 0);
}

TEST_F(PreferencesTest, LoadTellsListenersOfNonEmptyValuesInKeyOrder)
{
    WriteUser(kUserConfig);
    cl_Preferences& preferences = Make();
    cl_RecordingListener first;
    cl_RecordingListener second;
    preferences.AddListener("subtitle", &first); // empty: not told
    preferences.AddListener("resolution", &first);
    preferences.AddListener("music", &first);
    preferences.AddListener("music", &second);
    preferences.AddListener("fpscap", &second); // missing: not told
    preferences.Load("config.xml");

    // "music" comes before "resolution" although it was registered later: the order follows the
    // keys, not the registrations.
    EXPECT_EQ(first.calls, (std::vector<Call>{{"music", "80", false},
                                               {"resolution", "800 x 600 @ 32-bit colour", false}}));
    EXPECT_EQ(second.calls, (std::vector<Call>{{"music", "80", false}}));
}

TEST_F(PreferencesTest, SaveTellsListenersOfValuesThatDifferFromTheFileOnDisk)
{
    WriteDefaults(kDefaultConfig);
    cl_Preferences& preferences = Make();
    cl_RecordingListener listener;
    preferences.AddListener("music", &listener);
    preferences.AddListener("fpscap", &listener);
    preferences.AddListener("sound", &listener);
    preferences.Load("config.xml");
    listener.calls.clear();

    // The values came from the working folder, so all of them are new to the user folder. "sound"
    // has no value in the defaults and is not reported.
    preferences.Save(); // no user file yet: every non-empty listened value counts as changed
    EXPECT_EQ(listener.calls, (std::vector<Call>{{"fpscap", "100", false}, {"music", "50", false}}));

    listener.calls.clear();
    preferences.Save();
    EXPECT_TRUE(listener.calls.empty()) << "a second save without change tells nobody";

    preferences.SetValue("music", "20");
    // Drops the immediate call made by SetValue, so what follows comes from Save alone. It
    // compares 20 with the 50 in the user file before overwriting it.
    listener.calls.clear();
    preferences.Save();
    EXPECT_EQ(listener.calls, (std::vector<Call>{{"music", "20", false}}));
}

TEST_F(PreferencesTest, LoadWithoutNameReusesTheLastName)
{
    m_temp.Write("user/other.xml", "<config><music>33</music></config>");
    cl_Preferences& preferences = Make();
    preferences.Load("other.xml");
    preferences.SetValue("music", "44");
    preferences.Save();
    // The 44 can come only from "user/other.xml", as the file held 33 before the save.
    preferences.Load("");
    EXPECT_EQ(preferences.GetFileName(), "other.xml");
    EXPECT_EQ(preferences.GetValue("music"), "44");
    EXPECT_FALSE(m_temp.Exists("user/config.xml"));
}

TEST_F(PreferencesTest, AListenerMayUnregisterWhileItIsTold)
{
    WriteUser(kUserConfig);
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    // Removes itself from inside the callback, so the list changes while it is being walked. The
    // listener behind it must neither be skipped nor told twice: it gets both changes, this one
    // just the first.
    struct cl_OneShot : IPreferenceListener
    {
        cl_Preferences* preferences = nullptr;
        int calls = 0;
        void OnPreferenceChanged(const Ogre::String& key, const Ogre::String&, bool) override
        {
            ++calls;
            preferences->RemoveListener(key, this);
        }
    } oneShot;
    oneShot.preferences = &preferences;
    cl_RecordingListener after;
    preferences.AddListener("music", &oneShot);
    preferences.AddListener("music", &after);

    preferences.SetValue("music", "1");
    preferences.SetValue("music", "2");
    EXPECT_EQ(oneShot.calls, 1);
    EXPECT_EQ(after.calls.size(), 2u);
}

TEST_F(PreferencesTest, UserPathIsCreatedAndStandardised)
{
    cl_Preferences& preferences = Make();
    EXPECT_EQ(preferences.GetUserPath(""), m_temp.Path("user") + "/");

    // Backslashes become slashes, a closing slash is added and both missing folder levels are
    // created.
    const Ogre::String saves = preferences.GetUserPath("savegames\\chapter1");
    EXPECT_EQ(saves, m_temp.Path("user") + "/savegames/chapter1/");
    EXPECT_TRUE(boost::filesystem::is_directory(saves));
}

TEST_F(PreferencesTest, UserPathThatCannotBeCreatedIsLoggedAndStillReturned)
{
    // A plain file occupies the name of the parent folder, so creating "savegames" below it must
    // fail. The caller still gets the full path.
    m_temp.Write("user/blocked", "a file where a folder should be");
    cl_Preferences& preferences = Make();
    const Ogre::String path = preferences.GetUserPath("blocked/savegames");
    EXPECT_EQ(path, m_temp.Path("user") + "/blocked/savegames/");
    EXPECT_GT(m_log.Count("Could not create the folder"), 0);
}

TEST_F(PreferencesTest, DataAndScriptPathsFollowTheirKeys)
{
    WriteDefaults(kDefaultConfig);
    cl_Preferences withBase(m_temp.Path("user") + "/", m_temp.Path("work") + "/", "/base/");
    withBase.Load("config.xml");
    // The stored "data\game" is given the base folder in front, forward slashes and a closing
    // slash. The script path takes its value from "trubdata".
    EXPECT_EQ(withBase.GetDataPath(), "/base/data/game/");
    EXPECT_EQ(withBase.GetScriptPath(), "/base/scripts/");

    cl_Preferences& empty = Make(); // nothing loaded: no folder rather than the root folder
    EXPECT_EQ(empty.GetDataPath(), "");
}

TEST_F(PreferencesTest, SaveAlsoWritesTheOgreConfigurationWhileTheRootExists)
{
    const std::string ogreConfig = m_temp.Path("user/ogre.cfg");
    cl_Preferences& preferences = Make();
    preferences.Load("config.xml");
    {
        // Declared before the root, so it is destroyed after it and is there for the root to log
        // to throughout. The last argument of createLog suppresses the log file.
        Ogre::LogManager quiet; // keeps the root's start-up lines off the test output
        quiet.createLog("quiet.log", true, false, true);
        Ogre::Root root("", ogreConfig, "");
        preferences.Save();
        EXPECT_TRUE(m_temp.Exists("user/ogre.cfg"));
    }
    // The root is gone at the end of the block. Removing its file first means that only the second
    // save could bring it back.
    boost::filesystem::remove(ogreConfig);
    preferences.Save();
    EXPECT_FALSE(m_temp.Exists("user/ogre.cfg")) << "no root, no Ogre configuration";
    EXPECT_TRUE(m_temp.Exists("user/config.xml"));
}
