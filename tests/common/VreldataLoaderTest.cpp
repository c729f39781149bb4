/*
 * Tests the loader for "vreldata" files and chapters on a real Ogre root without a window, with
 * recording doubles in place of the application. A test fills a resource group or calls ParseVrd,
 * and the loader hands the sections to its registered parsers or keeps them as chapter records.
 * LoadChapter and UnloadChapter then drive the host, which creates the loading screen and writes
 * down what it is asked to do. Many assertions compare such notes as one joined string, so the
 * order of the calls counts as much as the calls. Parsers are locals known to the loader by
 * pointer: they are registered before the parsing they watch and unregistered afterwards.
 */
#include "common/VreldataLoader.h"

#include "common/ArgList.h"
#include "common/IChapterHost.h"
#include "common/IChapterLoadingScreen.h"
#include "common/IDataLoadListener.h"
#include "common/Localizer.h"
#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "support/HeadlessChapterRuntime.h"
#include "support/LogCapture.h"
#include "support/OgreLogLines.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// Both paths end in a slash because folder names are appended without one, as in kFixtures +
// "sections" or kDemoData + "lang/de".
const Ogre::String kDemoData = VREL_SOURCE_DIR "/data/";
const Ogre::String kFixtures = VREL_TEST_DATA "/chapter/";

/** Records each call and each resource-group step the screen is told of. */
class cl_RecordingScreen : public IChapterLoadingScreen,
                           public Ogre::ResourceGroupListener,
                           public IDataLoadListener
{
public:
    void SetProgress(float progress) override { calls.push_back("progress " + Num(progress)); }
    void SetWindow(Ogre::RenderWindow* window) override
    {
        // The host's GetRenderWindow gives null, so a window passed on from there is noted as "no
        // window" as well. In the expected lists only the position tells the two notes apart: one
        // before "start", one after "end".
        calls.push_back(window ? "window" : "no window");
    }
    void SetDataShare(float share) override { calls.push_back("data share " + Num(share)); }
    void SetScriptGroupCount(int count) override { calls.push_back("script groups " + Num(count)); }
    void SetLoadGroupCount(int count) override { calls.push_back("load groups " + Num(count)); }
    void SetDataPhaseCount(int count) override { calls.push_back("data phases " + Num(count)); }
    void OnStart() override { calls.push_back("start"); }
    void OnEnd() override { calls.push_back("end"); }
    Ogre::ResourceGroupListener* GetResourceGroupListener() override
    {
        // Null stands for a screen that does not follow resource groups; the loader must then get
        // through the load without a listener.
        return listens ? this : nullptr;
    }
    IDataLoadListener* GetDataLoadListener() override { return this; }

    void resourceGroupScriptingStarted(const Ogre::String& group, size_t) override
    {
        // Ogre makes this call while it initialises a group, so the names go to a list of their
        // own and stay out of the expected calls.
        scriptedGroups.push_back(group);
    }
    // The data steps leave no note, so the expected call lists do not depend on how many of them a
    // chapter takes.
    void OnDataLoadStarted(int) override {}
    void OnDataLoadStep() override {}
    void OnDataLoadFinished() override {}

    std::vector<Ogre::String> calls;
    std::vector<Ogre::String> scriptedGroups;
    // The host sets this right after construction, before the loader gets the pointer.
    bool listens = true;

private:
    // Ogre's converter writes whole floats without a fraction: 0.0f becomes "0" and 0.5f becomes
    // "0.5", which is what the expected strings rely on.
    template <typename T>
    static Ogre::String Num(T value)
    {
        return Ogre::StringConverter::toString(value);
    }
};

/** The application's side of a chapter load, written down call by call. */
class cl_RecordingHost : public IChapterHost
{
public:
    Ogre::String GetDataPath() override { return dataPath; }
    Ogre::String GetScriptPath() override { return scriptPath; }
    Ogre::String GetPreference(const Ogre::String& key) override
    {
        // Any other key gives an empty string. With neither field set both preferences are empty,
        // and an empty "hwcursor" lets the loader hide the pointer, while "true" keeps it from
        // doing so.
        return key == "hwcursor" ? hardwareCursor : key == "language" ? language : "";
    }
    void HidePointer() override { calls.push_back("HidePointer"); }
    void ShowPointer() override { calls.push_back("ShowPointer"); }
    void ClosePartyPanel() override { calls.push_back("ClosePartyPanel"); }
    Ogre::RenderWindow* GetRenderWindow() override { return nullptr; }
    // As the application does it: the camera shown before becomes the previous camera.
    void SetCamera(Ogre::Camera* camera) override
    {
        // The name is read without a null check, so the host must be given a real camera. A load
        // that starts with no camera shown leaves previousCamera null while the loading screen is
        // up, and the loader has to notice that before it switches back.
        calls.push_back("SetCamera " + camera->getName());
        previousCamera = currentCamera;
        currentCamera = camera;
    }
    Ogre::Camera* GetPreviousCamera() override { return previousCamera; }
    // Not noted in calls; the tests look at previousCamera instead. Switching back after a load
    // makes the loading screen's camera the previous one, and that camera goes away with its scene
    // manager, so the pointer must not stay.
    void ClearPreviousCamera() override { previousCamera = nullptr; }
    IChapterLoadingScreen* CreateChapterLoadingScreen(const Ogre::String& title,
                                                      Ogre::SceneManager* sceneManager,
                                                      const Ogre::String& subtitle,
                                                      const Ogre::String& illustration) override
    {
        // The note gives title, subtitle, illustration and then the scene manager's name, which is
        // not the order of the parameters.
        calls.push_back("CreateChapterLoadingScreen " + title + " | " + subtitle + " | " +
                        illustration + " | " + sceneManager->getName());
        // The host owns the screen and the loader works with a bare pointer to it.
        screen = std::make_unique<cl_RecordingScreen>();
        screen->listens = screensListen;
        return screen.get();
    }
    void DestroyChapterLoadingScreen(IChapterLoadingScreen* destroyed) override
    {
        // The comparison must come before the move below, which leaves screen null. A pointer
        // other than the current screen shows up in the call list as "destroy?".
        calls.push_back(destroyed == screen.get() ? "DestroyChapterLoadingScreen" : "destroy?");
        // Moved instead of deleted, so a test can still read the screen's notes after the load.
        // The next load's screen replaces it here, and pointers to the earlier one end with that.
        destroyedScreen = std::move(screen);
    }
    void SetGameStateBasePath(const Ogre::String& chapterPath, const Ogre::String& commonPath,
                              IDataLoadListener* listener) override
    {
        calls.push_back("SetGameStateBasePath " + chapterPath + " | " + commonPath);
        // Kept so that a test can check that the listener is the one the loading screen gave.
        dataLoadListener = listener;
        // The paths are stored, not just noted, because the loader can ask for them through the
        // two getters below and put them back when a load fails.
        gameStateBasePath = chapterPath;
        gameStateCommonPath = commonPath;
    }
    Ogre::String GetGameStateBasePath() override { return gameStateBasePath; }
    Ogre::String GetGameStateCommonPath() override { return gameStateCommonPath; }
    // Tests also write these two directly, to pretend that an earlier chapter's game state is in
    // place.
    Ogre::String gameStateBasePath;
    Ogre::String gameStateCommonPath;
    void ResetGameState() override { calls.push_back("ResetGameState"); }
    // Copied into a screen when it is created, so it has to be set before LoadChapter.
    bool screensListen = true;
    void LoadAllCharacters() override { calls.push_back("LoadAllCharacters"); }
    void RemoveAllCharacters() override { calls.push_back("RemoveAllCharacters"); }
    void UnloadItems() override { calls.push_back("UnloadItems"); }
    void UnloadCurrentScene() override { calls.push_back("UnloadCurrentScene"); }
    void DestroyAllParticleTemplates() override { calls.push_back("DestroyAllParticleTemplates"); }
    void SetSpokenTextLeafId(const Ogre::String& id, const Ogre::String& leaf) override
    {
        // Written as "id=leaf", so an entry that begins with "=" had an empty id.
        leafIds.push_back(id + "=" + leaf);
    }

    Ogre::String dataPath;
    Ogre::String scriptPath;
    Ogre::String hardwareCursor;
    Ogre::String language;
    std::vector<Ogre::String> calls;
    std::vector<Ogre::String> leafIds;
    Ogre::Camera* currentCamera = nullptr;
    Ogre::Camera* previousCamera = nullptr;
    IDataLoadListener* dataLoadListener = nullptr;
    std::unique_ptr<cl_RecordingScreen> screen;
    std::unique_ptr<cl_RecordingScreen> destroyedScreen;
};

/** A section parser that writes down what it is handed. */
class cl_RecordingParser : public IVreldataParser
{
public:
    void Parse(pugi::xml_node element, const Ogre::String& group, bool unload) override
    {
        // The null default tells a missing "id" apart from an empty one, but both are noted the
        // same: the check in the next statement only keeps a null pointer out of the string.
        const char* id = XmlAttribute(element, "id", nullptr);
        // The note is element name, id and group, such as "scene market SECTIONS", with " unload"
        // behind it when the flag is set. Expected strings without that ending therefore also
        // prove that the flag was false.
        parsed.push_back(Ogre::String(element.name()) + " " + (id ? id : "") + " " + group +
                         (unload ? " unload" : ""));
    }
    void UnloadGroup(const Ogre::String& group) override { unloaded.push_back(group); }

    std::vector<Ogre::String> parsed;
    std::vector<Ogre::String> unloaded;
};

/** Gives a fixed list of results for every chunk it runs. */
class cl_FixedResultScripts : public cl_ScriptSystem
{
public:
    // Chunks run without a result list are not added to ran.
    bool ExecuteString(const Ogre::String& code) override { return true; }
    bool ExecuteString(const Ogre::String& code, cl_ArgList* out) override
    {
        // The chunk itself is not interpreted: whatever the code says, the prepared results are
        // copied to the caller in their order.
        ran.push_back(code);
        for (int i = 0; i < results.GetCount(); ++i)
            out->Append(*results.Get(i));
        return true;
    }
    int GetDifficulty() override { return 0; }
    bool GetGlobal(const Ogre::String&, cl_Argument*) override { return false; }
    bool SetGlobal(const Ogre::String&, cl_Argument*) override { return false; }
    void GlobalsToXml(pugi::xml_node) override {}
    void GlobalsFromXml(pugi::xml_node) override {}

    // Filled by the test before the loader asks; it stays the same for each run until the test
    // clears it.
    cl_ArgList results;
    std::vector<Ogre::String> ran;
};

/**
 * An Ogre root without render system or window: enough for resource groups,
 * scene managers and cameras. The loader is registered as script loader as
 * the render set-up does it.
 */
class VreldataLoaderTest : public ::testing::Test, public cl_HeadlessChapterRuntime
{
protected:
    void SetUp() override
    {
        // Host and line recorder are handed over by address, so both must live until StopOgre.
        StartOgre("chapter-test.log", &m_host, &m_ogreLines);
    }

    // Ogre has to stop here and not in a destructor: the host and the line recorder are members of
    // this class, and members are destroyed before the base class that was given their addresses.
    void TearDown() override { StopOgre(); }

    /** Creates and initialises a group over one folder, as start-up does with "GAMEDATA". */
    static void InitialiseGroup(const Ogre::String& group, const Ogre::String& folder)
    {
        // The order of the three steps matters. Initialising runs the script loaders over the
        // locations known by then, so a folder added later would not be parsed, and a parser
        // registered later would miss the sections.
        Groups().createResourceGroup(group, true);
        // The last argument keeps Ogre out of subfolders. That is why the group over kFixtures
        // does not also pick up the files in its "sections" folder.
        Groups().addResourceLocation(folder, "FileSystem", group, false);
        Groups().initialiseResourceGroup(group);
    }

    /** The demo's start-up groups: the chapter list and the German "language" section. */
    void StartDemo()
    {
        // As the demo's "config.xml" has it: "gamedata" "./" and "trubdata" "scripts/".
        m_host.dataPath = kDemoData;
        // The loader appends the chapter's folder to this path, which gives "scripts/ch01/" below
        // the data folder for the demo chapter.
        m_host.scriptPath = kDemoData + "scripts/";
        Groups().createResourceGroup("GAMEDATA", true);
        Groups().addResourceLocation(kDemoData + "common", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(kDemoData + "lang/de", "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
    }

    // Reads the fixture chapter records. Data and script path are the same folder here, so a test
    // does not notice which of the two the loader uses.
    void StartFixtures()
    {
        m_host.dataPath = kFixtures;
        m_host.scriptPath = kFixtures;
        InitialiseGroup("FIXTURES", kFixtures);
    }

    // Log lines of the program end up in m_log, those of Ogre in m_ogreLines. The latter's IndexOf
    // gives -1 for a text that was not logged, and larger indexes mean later lines.
    cl_LogCapture m_log;
    cl_OgreLogLines m_ogreLines;
    cl_RecordingHost m_host;
};

// Makes one string of a list, so a failed comparison prints the whole sequence. An empty list
// gives "", and {"a", "b"} gives "a, b".
Ogre::String Joined(const std::vector<Ogre::String>& items)
{
    Ogre::String joined;
    for (const Ogre::String& item : items)
        joined += (joined.empty() ? "" : ", ") + item;
    return joined;
}
} // namespace

TEST_F(VreldataLoaderTest, EachSectionGoesOnceToItsParserWithItsGroup)
{
    // Registered before the group is initialised, because the sections are handed out during
    // initialisation and are not kept for later parsers.
    cl_RecordingParser scenes;
    m_loader->RegisterParser("scene", &scenes);

    InitialiseGroup("SECTIONS", kFixtures + "sections");

    // "nobodysection" has no parser and is passed over.
    EXPECT_EQ(Joined(scenes.parsed), "scene market SECTIONS");
    std::vector<Ogre::String> ids;
    m_loader->GetChapterIds(ids);
    EXPECT_EQ(Joined(ids), "chapter1");
    EXPECT_EQ(m_log.Count("A chapterdata section in 'sections.vrd' (row 6) has no id and is skipped."), 1)
        << Joined(m_log.Lines());
    m_loader->UnregisterParser("scene", &scenes);
}

TEST_F(VreldataLoaderTest, ChapterRecordIsTheLastSectionOfItsId)
{
    InitialiseGroup("SECTIONS", kFixtures + "sections");

    // The file names this id more than once. The fields below come from the last section alone:
    // nothing of an earlier one may be mixed into the lists.
    const ChapterInfo& chapter = m_loader->GetChapter("chapter1");
    EXPECT_EQ(chapter.title, "second");
    EXPECT_EQ(chapter.subtitle, "sub");
    EXPECT_EQ(chapter.illustration, "illu");
    EXPECT_EQ(chapter.folder, "chapter1");
    // Only the exact type "Zip" makes an archive.
    EXPECT_EQ(Joined(chapter.resourceArchives), "a.zip");
    // "lower.zip" lands among the folders although its name ends in ".zip": the type attribute
    // decides, not the file name.
    EXPECT_EQ(Joined(chapter.resourceFolders), "lower.zip, plain");
    EXPECT_EQ(Joined(chapter.speechArchives), "speech.zip");
    EXPECT_EQ(Joined(chapter.speechFolders), "speech");
    EXPECT_EQ(chapter.startScene, "scene_start");
    EXPECT_FALSE(chapter.startSceneIsScript) << "\"True\" is not \"true\"";
    // The tables keep an order that is not alphabetical, so the list must not be sorted on the
    // way.
    EXPECT_EQ(Joined(chapter.textTables), "texts_b.csv, texts_a.csv");
    EXPECT_EQ(Joined(chapter.leafIdTables), "leafs.txt");
}

namespace
{
/** A stream that claims more bytes than any chapter file may have; reading it fails the test. */
class cl_HugeStream : public Ogre::DataStream
{
public:
    // The size is only claimed, so the test needs no 256 MB of memory. One byte over the limit is
    // the smallest size that must be refused.
    cl_HugeStream() : Ogre::DataStream("huge.vrd") { mSize = kXmlFileSizeLimit + 1; }
    size_t read(void*, size_t) override
    {
        // The failure is noted here, at the read itself; returning 0 bytes at the same time ends a
        // reading loop instead of feeding it.
        ADD_FAILURE() << "a file over the size limit is read";
        return 0;
    }
    void skip(long) override {}
    void seek(size_t) override {}
    size_t tell() const override { return 0; }
    bool eof() const override { return true; }
    void close() override {}
};
} // namespace

TEST_F(VreldataLoaderTest, AFileOverTheSizeLimitIsNotRead)
{
    // The shared pointer takes the stream over and deletes it.
    Ogre::DataStreamPtr stream(new cl_HugeStream());
    m_loader->parseScript(stream, "CHAPTERDATA");
    ASSERT_EQ(m_log.Lines().size(), 1u);
    // rfind with start position 0 can match at the very beginning only, so this tests a prefix.
    // The rest of the line is left open because the log appends the place in the source to the
    // message.
    EXPECT_EQ(m_log.Lines()[0].rfind("The chapter data 'huge.vrd' is not read: it is larger than 256 MB.", 0), 0u)
        << m_log.Lines()[0];
}

TEST_F(VreldataLoaderTest, AFileThatIsNotWellFormedIsReportedAndHandsNothingOn)
{
    cl_RecordingParser scenes;
    m_loader->RegisterParser("scene", &scenes);

    // The first scene is complete and stands before the fault, yet it must not reach the parser:
    // the file has to be read as a whole before any section is handed on. The fault is at row 4,
    // column 3, the name in "</vreldata>", where the end of "scene" was due.
    const bool read = m_loader->ParseVrd("CHAPTERDATA",
                                         "<vreldata>\n"
                                         "  <scene id=\"before_the_error\"/>\n"
                                         "  <scene id=\"unclosed\">\n"
                                         "</vreldata>",
                                         "broken.vrd");

    EXPECT_FALSE(read);
    EXPECT_TRUE(scenes.parsed.empty()) << Joined(scenes.parsed);
    ASSERT_EQ(m_log.Lines().size(), 1u);
    EXPECT_EQ(m_log.Lines()[0].rfind("A parse error occured in 'broken.vrd' in row 4 col 3: ", 0), 0u)
        << m_log.Lines()[0];
    EXPECT_NE(m_log.Lines()[0].find("<cl_VreldataLoader::ParseVrd>"), Ogre::String::npos);
    EXPECT_EQ(m_log.Bits()[0], LOG_ERROR);

    // Another root element is no error: the call gives true and the scene inside is ignored.
    EXPECT_TRUE(m_loader->ParseVrd("GAMEDATA", "<other><scene id=\"x\"/></other>", "other.vrd"));
    EXPECT_TRUE(scenes.parsed.empty()) << "a file without \"vreldata\" does nothing";
    m_loader->UnregisterParser("scene", &scenes);
}

TEST_F(VreldataLoaderTest, UnregisteringRemovesOnlyTheParserItNames)
{
    cl_RecordingParser first;
    cl_RecordingParser second;
    m_loader->RegisterParser("scene", &first);
    m_loader->RegisterParser("scene", &second); // replaces
    m_loader->UnregisterParser("scene", &first); // no longer its entry: stays

    m_loader->ParseVrd("G", "<vreldata><scene id=\"a\"/></vreldata>", "a.vrd");
    m_loader->UnregisterParser("scene", &second);
    // No parser is left for "scene" by now, so "b" must show up in neither list.
    m_loader->ParseVrd("G", "<vreldata><scene id=\"b\"/></vreldata>", "b.vrd");

    EXPECT_TRUE(first.parsed.empty());
    EXPECT_EQ(Joined(second.parsed), "scene a G");
}

TEST_F(VreldataLoaderTest, UnknownChapterIdsAddNoRecord)
{
    StartFixtures();
    std::vector<Ogre::String> before;
    m_loader->GetChapterIds(before);

    // Looking up an unknown id gives an empty record. The comparison of the id lists below makes
    // sure that the lookup does not insert one under that id.
    EXPECT_TRUE(m_loader->GetChapter("nope").title.empty());
    EXPECT_EQ(m_loader->GetStartScene(), "");
    EXPECT_EQ(m_loader->GetChapterPath(), "");
    EXPECT_FALSE(m_loader->LoadChapter("nope"));
    // The count covers the whole test so far, so the lookups above may not log this line as well.
    EXPECT_EQ(m_log.Count("Chapter 'nope' is unknown"), 1);
    // An unknown id is refused before the host hears of it: no hidden pointer and no loading
    // screen that would have to be taken back.
    EXPECT_TRUE(m_host.calls.empty()) << Joined(m_host.calls);

    std::vector<Ogre::String> after;
    m_loader->GetChapterIds(after);
    EXPECT_EQ(Joined(after), Joined(before));
    EXPECT_EQ(Joined(after), "broken_file, leaf_lines, missing_archive");

    m_log.Clear();
    // An empty id is turned down silently, before the line "UnloadChapter" is written to Ogre's
    // log.
    EXPECT_FALSE(m_loader->UnloadChapter(""));
    EXPECT_TRUE(m_log.Lines().empty());
    EXPECT_EQ(m_ogreLines.IndexOf("UnloadChapter"), -1);
}

TEST_F(VreldataLoaderTest, StartSceneIsTheFirstStringAScriptGives)
{
    struct st_Case
    {
        const char* what;
        const char* isScript;
        std::vector<cl_Argument> results; // as the script system lists them, last value first
        const char* expected;
    };
    // Builds one script result holding a string; the lambda below does the same for a number.
    auto text = [](const char* value) {
        cl_Argument argument;
        argument.SetString(value);
        return argument;
    };
    auto number = [](int value) {
        cl_Argument argument;
        argument.SetInt(value);
        return argument;
    };
    // The first two cases prepare a result as well, so running the text by mistake would give
    // "scene_b" instead of the text itself. In the fourth, a script returning "scene_c", 3 is
    // listed as 3, "scene_c"; the number is passed over and "scene_c" is taken.
    const st_Case cases[] = {
        {"plain text", "false", {text("scene_b")}, "return \"scene_a\""},
        {"capital True is text", "True", {text("scene_b")}, "return \"scene_a\""},
        {"script result", "true", {text("scene_b")}, "scene_b"},
        {"first string after a number", "true", {number(3), text("scene_c")}, "scene_c"},
        {"no string", "true", {number(3)}, ""},
        {"nothing returned", "true", {}, ""},
    };
    cl_FixedResultScripts scripts;
    for (const st_Case& c : cases)
    {
        // Each round parses the same id again, and the new record replaces the one from the round
        // before.
        m_loader->ParseVrd("G",
                           Ogre::String("<vreldata><chapterdata id=\"c\"><startscene isscript=\"") +
                               c.isScript + "\">return \"scene_a\"</startscene></chapterdata></vreldata>",
                           "c.vrd");
        // Cleared first, since Append adds to what the last case left behind.
        scripts.results.Clear();
        for (const cl_Argument& result : c.results)
            scripts.results.Append(result);
        m_loader->SetCurrentChapterId("c");
        EXPECT_EQ(m_loader->GetStartScene(), c.expected) << c.what;
    }
    // The script gets the element's text as it stands, without the loader adding to it.
    EXPECT_EQ(scripts.ran.front(), "return \"scene_a\"");
}

TEST_F(VreldataLoaderTest, DemoChapterLoadsAndUnloads)
{
    StartDemo();
    cl_RecordingParser scenes;
    cl_RecordingParser items; // one parser under two names, as the item manager
    m_loader->RegisterParser("scene", &scenes);
    m_loader->RegisterParser("item", &items);
    m_loader->RegisterParser("patchitem", &items);

    Ogre::SceneManager* game = m_root->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
    // The load needs a camera to return to. The note of this call is cleared next, so the expected
    // list starts with the load itself.
    m_host.SetCamera(game->createCamera("LocationCam"));
    m_host.calls.clear();
    m_loader->SetCurrentChapterId("ch01");

    ASSERT_TRUE(m_loader->LoadChapter("ch01")) << Joined(m_log.Lines());

    // The order is part of the contract: the pointer is hidden before the screen appears and shown
    // last, the paths are set before the characters are loaded, and the screen is gone before the
    // game camera is back.
    EXPECT_EQ(Joined(m_host.calls),
              "HidePointer, SetCamera loadingscreencam, ClosePartyPanel, "
              "CreateChapterLoadingScreen ch01_title | Der Markt von Marrowick | "
              "ch01_illustration | loading_screen, "
              "SetGameStateBasePath " + kDemoData + "scripts/ch01/ | " + kDemoData + "scripts/common/, "
              "LoadAllCharacters, DestroyChapterLoadingScreen, SetCamera LocationCam, ShowPointer");
    EXPECT_EQ(m_host.currentCamera->getName(), "LocationCam");
    EXPECT_FALSE(m_host.previousCamera);
    EXPECT_FALSE(m_root->hasSceneManager("loading_screen"));

    // Refers to the screen kept by the host, so it may be used only up to the second LoadChapter
    // at the end of this test, which replaces that object.
    const cl_RecordingScreen& screen = *m_host.destroyedScreen;
    EXPECT_EQ(Joined(screen.calls), "progress 0, no window, data share 0.5, script groups 2, "
                                    "load groups 2, data phases 1, start, end, no window");
    // The speech group is initialised before the chapter group; unloading goes the other way
    // round, as the lists further down show.
    EXPECT_EQ(Joined(screen.scriptedGroups), "SPEACHDATA, CHAPTERDATA");
    EXPECT_EQ(m_host.dataLoadListener, static_cast<IDataLoadListener*>(m_host.destroyedScreen.get()));

    const int started = m_ogreLines.IndexOf("LoadChapter");
    EXPECT_GE(started, 0);
    EXPECT_GT(m_ogreLines.IndexOf("Loading Done"), started);

    // Texts from the language folder, from the archive and from the chapter's own file.
    EXPECT_EQ(m_localizer->GetText("ch01_stall"), "Stand; Bude");
    // The literal is split after the two bytes of the umlaut because "b" and "e" are hex digits
    // and would otherwise be read as part of the escape.
    EXPECT_EQ(m_localizer->GetText("ch01_weather"), "Es regnet \xC3\xBC" "ber dem Markt.");
    EXPECT_EQ(m_localizer->GetText("ch01_market"), "Marktplatz");
    EXPECT_EQ(Joined(scenes.parsed),
              "scene ch01_market CHAPTERDATA, scene ch01_alley CHAPTERDATA, scene ch01_hall CHAPTERDATA, "
              "scene ch01_workshop CHAPTERDATA, scene ch01_vault CHAPTERDATA");
    EXPECT_EQ(Joined(m_host.leafIds),
              "spokentexts_ch01_hello=ch01_hello_001, spokentexts_ch01_bye=ch01_bye_001, "
              "spokentexts_ch01_weather=ch01_weather_001, "
              "spokentexts__tseq_anleitung___schritt_1_st_1=ch01_kochtopf_schritt1_001, "
              "spokentexts__tseq_anleitung___schritt_2_st_1=ch01_kochtopf_schritt2_001, "
              "spokentexts__tseq_anleitung___schritt_3_st_1=ch01_kochtopf_schritt3_001, "
              "spokentexts__tseq_anleitung___schritt_4_st_1=ch01_kochtopf_schritt4_001, "
              "spokentexts__tseq_anleitung___schritt_5_st_1=ch01_kochtopf_schritt5_001, "
              "spokentexts__tseq_anleitung___schritt_6_st_1=ch01_kochtopf_schritt6_001, "
              "spokentexts__tseq_anleitung___schritt_7_st_1=ch01_kochtopf_schritt7_001");
    EXPECT_EQ(m_loader->GetChapterPath(), kDemoData + "scripts/ch01");
    EXPECT_EQ(m_loader->GetStartScene(), "ch01_market");

    m_host.calls.clear();
    ASSERT_TRUE(m_loader->UnloadChapter("ch01"));
    EXPECT_EQ(Joined(m_host.calls),
              "UnloadCurrentScene, DestroyAllParticleTemplates, UnloadItems, RemoveAllCharacters");
    // The parser is registered under two names but must be told of each group once, so the loader
    // has to recognise the same pointer. Without that the list would have four entries.
    EXPECT_EQ(Joined(items.unloaded), "CHAPTERDATA, SPEACHDATA");
    EXPECT_EQ(Joined(scenes.unloaded), "CHAPTERDATA, SPEACHDATA");
    EXPECT_FALSE(Groups().resourceGroupExists("CHAPTERDATA"));
    EXPECT_FALSE(Groups().resourceGroupExists("SPEACHDATA"));
    EXPECT_GT(m_ogreLines.IndexOf("UnloadChapter"), m_ogreLines.IndexOf("Loading Done"));
    EXPECT_EQ(m_log.Count("Unloaded chapter. -> source/common/VreldataLoader.cpp("), 1);
    EXPECT_EQ(m_log.Count("<cl_VreldataLoader::UnloadChapter>"), 1);

    m_host.calls.clear();
    m_loader->ResetChapter();
    EXPECT_EQ(m_loader->GetCurrentChapterId(), "");
    // Only the last call is checked; resetting the game state has to be the final step.
    EXPECT_EQ(m_host.calls.back(), "ResetGameState");

    // The texts stay after the unload; a second load of the chapter works again.
    EXPECT_EQ(m_localizer->GetText("ch01_stall"), "Stand; Bude");
    // Works only if the unload removed both groups, since the load creates them again under the
    // same names.
    EXPECT_TRUE(m_loader->LoadChapter("ch01"));
    EXPECT_TRUE(m_loader->UnloadChapter("ch01"));

    m_loader->UnregisterParser("scene", &scenes);
    m_loader->UnregisterParser("item", &items);
    m_loader->UnregisterParser("patchitem", &items);
}

TEST_F(VreldataLoaderTest, AScreenWithoutGroupListenerStillLoadsTheChapter)
{
    StartDemo();
    Ogre::SceneManager* game = m_root->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
    m_host.SetCamera(game->createCamera("LocationCam"));
    // Has to be set before the load, as the screen takes the value when it is created.
    m_host.screensListen = false;

    ASSERT_TRUE(m_loader->LoadChapter("ch01")) << Joined(m_log.Lines());
    EXPECT_TRUE(m_host.destroyedScreen->scriptedGroups.empty());
    EXPECT_TRUE(m_loader->UnloadChapter("ch01"));
}

TEST_F(VreldataLoaderTest, FailedLoadsLeaveNoChapterBehind)
{
    struct st_Case
    {
        const char* chapter;
        const char* logged;
        const char* previousChapter; // the game state's paths before the load; "" for none
    };
    const st_Case cases[] = {
        {"missing_archive", "Unable to open zip file", ""},
        {"broken_file", "A parse error occured in 'broken.vrd' in row 5 col 3", "ch00/"},
    };
    StartFixtures();
    // Registered after the fixture group is read, so any scene noted here could come from a
    // chapter load only.
    cl_RecordingParser scenes;
    m_loader->RegisterParser("scene", &scenes);
    Ogre::SceneManager* game = m_root->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
    m_host.SetCamera(game->createCamera("LocationCam"));

    for (const st_Case& c : cases)
    {
        m_log.Clear();
        m_host.calls.clear();
        // Looks at the first character: "" gives an empty common path as well, "ch00/" gives
        // "common/".
        const Ogre::String previousCommon = *c.previousChapter ? "common/" : "";
        // Set anew for each case, because the load overwrites both paths before it fails.
        m_host.gameStateBasePath = c.previousChapter;
        m_host.gameStateCommonPath = previousCommon;
        EXPECT_FALSE(m_loader->LoadChapter(c.chapter)) << c.chapter;
        // The chapter's pools were loaded before its groups failed: the previous ones come back.
        EXPECT_EQ(m_host.gameStateBasePath, c.previousChapter) << c.chapter;
        EXPECT_EQ(m_host.gameStateCommonPath, previousCommon) << c.chapter;
        EXPECT_EQ(m_log.Count(c.logged), 1) << c.chapter << ": " << Joined(m_log.Lines());
        EXPECT_EQ(m_host.currentCamera->getName(), "LocationCam") << c.chapter;
        // Whatever step fails, the clean-up must end with the pointer visible again.
        EXPECT_EQ(m_host.calls.back(), "ShowPointer") << c.chapter;
        EXPECT_FALSE(m_root->hasSceneManager("loading_screen")) << c.chapter;
        EXPECT_FALSE(Groups().resourceGroupExists("CHAPTERDATA")) << c.chapter;
        EXPECT_FALSE(Groups().resourceGroupExists("SPEACHDATA")) << c.chapter;
    }
    EXPECT_EQ(m_ogreLines.IndexOf("Loading Done"), -1);
    EXPECT_TRUE(scenes.parsed.empty()) << Joined(scenes.parsed);
    // Each failed load takes back whatever its groups had handed to the parsers.
    EXPECT_EQ(Joined(scenes.unloaded), "CHAPTERDATA, SPEACHDATA, CHAPTERDATA, SPEACHDATA");

    // The chapter flow may still unload the chapter it made current: no groups, no exception.
    EXPECT_TRUE(m_loader->UnloadChapter("broken_file"));
    m_loader->UnregisterParser("scene", &scenes);
}

TEST_F(VreldataLoaderTest, LeafIdLinesAreSplitAtTheirFirstSemicolon)
{
    StartFixtures();
    m_host.hardwareCursor = "true"; // the Windows cursor: the HUD's pointer is left alone

    // No camera was set before, so this load also runs without one to go back to.
    ASSERT_TRUE(m_loader->LoadChapter("leaf_lines"));

    // In the second entry everything behind the first semicolon belongs to the leaf, further
    // semicolons included. The third has no id at all and is still passed on.
    EXPECT_EQ(Joined(m_host.leafIds),
              "spokentexts_a=leaf_a, spokentexts_b=leaf;with;semicolons, =only_a_leaf");
    // A missing table is logged but does not make the load fail, as the assertion above has shown.
    EXPECT_EQ(m_log.Count("Leaf-id table 'no_such_table.txt' not found."), 1);
    EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), "HidePointer"), 0);
    m_loader->UnloadChapter("leaf_lines");
}
