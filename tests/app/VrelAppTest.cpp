/*
 * Builds the application object without an Ogre root and checks it from outside: folder names, log
 * set-up, start-up scripts, the "vrel" command receiver, reactions to preferences and the order of
 * destruction. Commands enter through cl_ScriptSystem, either as a cl_Command or as Lua text
 * calling sendcmd, and their effects are read back from the application, the singletons or Lua
 * globals. Many preferences act in two steps, a SetValue that stores and a Save that triggers the
 * reaction. The managers are singletons, so tests that destroy the application themselves also set
 * the fixture's pointer to null.
 */
#include "AppFixture.h"

#include "app/services/Preferences.h"
#include "app/services/VrelLog.h"
#include "common/Argument.h"
#include "common/Command.h"
#include "common/Controller.h"
#include "common/ControllerManager.h"
#include "common/GameTime.h"
#include "common/ValueSourceManager.h"
#include "common/ScriptSystem.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "gui/IngameMenu.h"

#include <boost/filesystem.hpp>

TEST(VrelAppFolders, UserFolderFollowsTheDocumentsFolder)
{
    // An empty documents folder gives an empty user folder, not a path below the root. Otherwise
    // backslashes become slashes and the result ends in a slash, so a file name can be appended
    // directly.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"/home/ann/Documents", "/home/ann/Documents/Marrowick - Stallrunde/"},
        {"C:\\Users\\ann\\Documents", "C:/Users/ann/Documents/Marrowick - Stallrunde/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VrelApp::UserFolderFor(c.first), c.second) << c.first;
}

TEST(VrelAppFolders, StandardisedFolderEndsWithOneSlash)
{
    // A slash that is already there is not doubled, and the empty string stays empty, because a
    // lone slash would name the root folder.
    EXPECT_EQ(VrelApp::StandardiseFolder("/srv/game"), "/srv/game/");
    EXPECT_EQ(VrelApp::StandardiseFolder("/srv/game/"), "/srv/game/");
    EXPECT_EQ(VrelApp::StandardiseFolder("a\\b"), "a/b/");
    EXPECT_EQ(VrelApp::StandardiseFolder(""), "");
}

TEST_F(AppTest, ConstructionCreatesTheUserFolderAndTakesTheWorkingFolder)
{
    EXPECT_EQ(m_app->GetUserFolder(), m_folders.UserFolder());
    EXPECT_TRUE(boost::filesystem::is_directory(m_folders.UserFolder()));
    // canonical resolves symbolic links, so the comparison also holds where the temporary folder
    // is reached through a link. It returns no trailing slash, hence the added one.
    EXPECT_EQ(m_app->GetWorkingFolder(), boost::filesystem::canonical(m_folders.Work()).string() + "/");
    EXPECT_EQ(m_app->GetAppState(), VrelApp::STATE_NONE);
    EXPECT_FALSE(m_app->IsQuitRequested());
}

TEST_F(AppTest, ConstructionStartsTheLogWithEveryBitButSixteenAndOgreForwarding)
{
    auto* log = static_cast<cl_VrelLog*>(cl_Logger::GetSingletonPtr());
    ASSERT_NE(log, nullptr);
    // The complement sets every bit outside LOG_UNUSED, so the whole mask is compared and not just
    // the kinds of message in use.
    EXPECT_EQ(log->GetMask(), ~LOG_UNUSED);
    EXPECT_TRUE(log->GetForwardToOgre());
    EXPECT_FALSE(log->GetKeepHistory());
}

TEST(AppConsole, ErrorsAndWarningsReachStandardErrorFromTheLogsCreationOn)
{
    cl_AppFolders folders;
    // The first script runs before the Ogre root exists; its error had no reader.
    std::ofstream(folders.Work() + "ExportedFunctions.lua") << "this is not lua\n";
    // Capturing has to start before the constructor, as the Lua error is written during
    // construction. It ends before the delete, which keeps shutdown output out of the text.
    testing::internal::CaptureStderr();
    cl_TestApp* app = new cl_TestApp();
    LOG_W("A warning after the set-up");
    LOG_I("An information line");
    LOG_E("An error after the set-up");
    const std::string written = testing::internal::GetCapturedStderr();
    delete app;

    EXPECT_NE(written.find("ExportedFunctions.lua:1:"), std::string::npos) << "the Lua error is missing\n" << written;
    // The leading line break in the pattern demands that the level stands at the start of a line;
    // the part after the arrow is the source file of the LOG_W call.
    EXPECT_NE(written.find("\nWARNING:A warning after the set-up -> tests/app/VrelAppTest.cpp("), std::string::npos)
        << written;
    EXPECT_NE(written.find("\nERROR:An error after the set-up -> "), std::string::npos) << written;
    EXPECT_EQ(written.find("An information line"), std::string::npos) << written;
}

TEST_F(AppTest, AnEmptyFrameCapBecomesAHundredAndASetOneStays)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    // An empty text is replaced in the preferences too: "" is stored as "100" and returned as 100.
    // "0" counts as a set value and stays 0, so it must not be treated like an empty one.
    const struct
    {
        const char* text;
        const char* stored;
        int cap;
    } cases[] = {{"", "100", 100}, {"30", "30", 30}, {"0", "0", 0}};
    for (const auto& c : cases)
    {
        preferences->SetValue("fpscap", c.text);
        EXPECT_EQ(m_app->ReadFrameCap(), c.cap) << '"' << c.text << '"';
        EXPECT_EQ(preferences->GetValue("fpscap"), c.stored) << '"' << c.text << '"';
    }
}

TEST_F(AppTest, ConstructionRunsExportedFunctionsThenFunctions)
{
    cl_Argument sawExported;
    ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->GetGlobal("functions_saw_exported", &sawExported));
    EXPECT_TRUE(sawExported.GetBool());
    cl_Argument marks;
    ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->GetGlobal("marks", &marks));
    EXPECT_EQ(marks.GetString(), "functions;");
}

TEST_F(AppTest, ConstructionReadsTheWorkingFolderDefaultsWhenTheUserHasNone)
{
    EXPECT_EQ(cl_Preferences::GetSingletonPtr()->GetValue("trubdata"), std::string(VREL_TEST_DATA) + "/scripts/");
}

struct st_CommandCase
{
    const char* name;
    bool result;
    bool quits;
};

TEST_F(AppTest, VrelCommandsAnswerAsTheReceiverDoes)
{
    // Names are compared with case, so "Quit" and "QUIT" do nothing. "quit" has to stay last:
    // nothing in the loop takes a quit request back, and the other rows expect none.
    const st_CommandCase cases[] = {
        {"Quit", false, false},      {"QUIT", false, false},      {"quickload", false, false},
        {"autoload", false, false},  {"quicksave", false, false}, {"autosave", false, false},
        {"focus", false, false},     {"nothing", false, false},   {"quit", true, true},
    };
    for (const st_CommandCase& c : cases)
    {
        cl_Command command(c.name);
        EXPECT_EQ(cl_ScriptSystem::GetSingletonPtr()->SendCmd("vrel", command), c.result) << c.name;
        EXPECT_EQ(command.GetResults().GetCount(), 0) << c.name;
        EXPECT_EQ(m_app->IsQuitRequested(), c.quits) << c.name;
    }
}

TEST_F(AppTest, FocusFromLuaAimsTheCurrentCharactersFocusControl)
{
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    testing::internal::CaptureStderr();
    // A character without the control "focus": nothing to aim, nothing to say.
    ASSERT_TRUE(scripts->ExecuteString("sendcmd('vrel', 'focus', 1, 2, 3)"));
    // The test keeps this pointer to look at the control after handing it to the puppet, and never
    // deletes it itself.
    auto* focus = new cl_FocusTargetControl();
    ASSERT_TRUE(m_game->m_character.GetControlledPuppet()->AddControl("focus", focus));
    // Jitter and the out-of-range mark are set away from the values expected below, so the checks
    // prove that the focus command resets both along with the target.
    focus->SetEyeJitterAmplitude(3.0f);
    focus->SetTargetOutOfRange(true);
    ASSERT_TRUE(scripts->ExecuteString("sendcmd('vrel', 'focus', 10, 20.5, -30)"));
    EXPECT_TRUE(focus->HasTarget());
    EXPECT_EQ(focus->GetTargetPoint(), Ogre::Vector3(10.0f, 20.5f, -30.0f));
    EXPECT_FALSE(focus->IsTargetOutOfRange());
    EXPECT_EQ(focus->GetEyeJitterAmplitude(), 0.0f);
    ASSERT_TRUE(scripts->ExecuteString("sendcmd('vrel', 'focus', 1, 2)"));
    EXPECT_EQ(focus->GetTargetPoint(), Ogre::Vector3(10.0f, 20.5f, -30.0f)) << "two numbers change nothing";
    ASSERT_TRUE(scripts->ExecuteString("sendcmd('vrel', 'focus')"));
    EXPECT_FALSE(focus->HasTarget());
    // Without a current character there is nothing to aim.
    m_game->m_hasCharacter = false;
    // The call without arguments has just cleared the target, so a target found after this one
    // could only come from these three numbers.
    ASSERT_TRUE(scripts->ExecuteString("sendcmd('vrel', 'focus', 1, 2, 3)"));
    EXPECT_FALSE(focus->HasTarget());
    const std::string errors = testing::internal::GetCapturedStderr();
    // First and last occurrence being equal means at most one message, and the next check demands
    // at least one. Only the call with two numbers may complain; the calls without a control or a
    // character stay silent.
    EXPECT_EQ(errors.find("focus expects no argument or three numbers."), errors.rfind("focus expects")) << errors;
    EXPECT_NE(errors.find("focus expects no argument or three numbers."), std::string::npos) << errors;
}

TEST_F(AppTest, GetConfigValueGivesOneResultAlsoForAMissingKey)
{
    cl_Preferences::GetSingletonPtr()->SetValue("language", "en");
    const std::pair<const char*, const char*> cases[] = {{"language", "en"}, {"no_such_key", ""}};
    for (const auto& c : cases)
    {
        cl_Command command("GetConfigValue");
        // The argument list starts empty, yet Get(-1) yields an argument that can be written,
        // which becomes the key.
        command.GetArguments().Get(-1)->SetString(c.first);
        cl_ScriptSystem::GetSingletonPtr()->SendCmd("vrel", command);
        // Asserted before Get(0) is used. A missing key still answers with one empty string, so a
        // script's assignment always receives a value.
        ASSERT_EQ(command.GetResults().GetCount(), 1) << c.first;
        EXPECT_EQ(command.GetResults().Get(0)->GetString(), c.second) << c.first;
    }
}

TEST_F(AppTest, ScriptsReachTheVrelReceiverThroughSendcmd)
{
    ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->ExecuteString(
        "config_language = sendcmd('vrel', 'GetConfigValue', 'trubdata')\nsendcmd('vrel', 'quit')"));
    cl_Argument value;
    ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->GetGlobal("config_language", &value));
    EXPECT_EQ(value.GetString(), std::string(VREL_TEST_DATA) + "/scripts/");
    EXPECT_TRUE(m_app->IsQuitRequested());
}

TEST_F(AppTest, PreferenceReactionsWaitForTheSave)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    cl_IngameMenu* hud = m_app->m_gui->GetIngameMenu();
    preferences->SetValue("subtitle", "true");
    EXPECT_FALSE(hud->GetSubtitles()) << "a set alone changes nothing";
    preferences->Save();
    EXPECT_TRUE(hud->GetSubtitles());
    // Subtitles are on at this point, so the switch to off shows that the reaction ran and did not
    // merely leave an earlier state.
    preferences->SetValue("subtitle", "yes");
    preferences->Save();
    EXPECT_FALSE(hud->GetSubtitles()) << "only \"true\" switches subtitles on";
}

TEST_F(AppTest, QualityPreferenceSetsTheSceneQualityLevel)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    // Neighbouring rows expect different levels (1, 2, 0, 1, 0), so a reaction that did not run
    // cannot pass unnoticed. "HIGH" gives 0, as the comparison minds case and an unknown word
    // falls to the lowest level.
    const std::pair<const char*, int> cases[] = {{"mid", 1}, {"high", 2}, {"low", 0}, {"mid", 1}, {"HIGH", 0}};
    for (const auto& c : cases)
    {
        preferences->SetValue("quality", c.first);
        preferences->Save();
        EXPECT_EQ(m_app->m_scenes->GetQualityLevel(), c.second) << c.first;
    }
}

TEST_F(AppTest, RenderPreferencesWithoutARootChangeNothing)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    preferences->SetValue("resolution", "1024 x 768");
    preferences->SetValue("FSAA", "4");
    // The save runs the reactions while GetRoot() is null, so they have to cope without a root and
    // must not write a configuration file.
    preferences->Save();
    EXPECT_EQ(m_app->GetRoot(), nullptr);
    EXPECT_FALSE(boost::filesystem::exists(m_folders.UserFolder() + "ogre.cfg"));
}

TEST_F(AppTest, ShutdownLeavesNoManagerBehind)
{
    delete m_scene;
    delete m_scenes;
    delete m_game;
    delete m_gui;
    delete m_app;
    // Deleting a null pointer does nothing, so clearing the members keeps a later delete from
    // freeing these objects twice.
    m_scene = nullptr;
    m_scenes = nullptr;
    m_game = nullptr;
    m_gui = nullptr;
    m_app = nullptr;
    EXPECT_EQ(cl_ScriptSystem::GetSingletonPtr(), nullptr);
    EXPECT_EQ(cl_Preferences::GetSingletonPtr(), nullptr);
    EXPECT_EQ(cl_SceneManager::GetSingletonPtr(), nullptr);
    EXPECT_EQ(cl_MinigameManager::GetSingletonPtr(), nullptr);
    EXPECT_EQ(BaseApplication::getSingletonPtr(), nullptr);
}

namespace
{
/** Notes at its deletion whether the services a controller leaves still exist. */
class cl_WitnessController : public cl_Controller
{
public:
    // Holds references to the caller's flags and writes them in the destructor, so the flags must
    // outlive the controller.
    cl_WitnessController(bool& clockAlive, bool& sourcesAlive) : m_clockAlive(clockAlive), m_sourcesAlive(sourcesAlive) {}
    ~cl_WitnessController() override
    {
        m_clockAlive = cl_GameTime::GetSingletonPtr() != nullptr;
        m_sourcesAlive = cl_ValueSourceManager::GetSingletonPtr() != nullptr;
    }

private:
    bool& m_clockAlive;
    bool& m_sourcesAlive;
};
}

TEST_F(AppTest, ControllersAreDeletedWhileTheGameClockAndValueSourcesExist)
{
    // Both start false, so the test also fails if the controller is never deleted along with the
    // application.
    bool clockAlive = false;
    bool sourcesAlive = false;
    ASSERT_TRUE(cl_ControllerManager::GetSingletonPtr()->AddController(
        "witness", new cl_WitnessController(clockAlive, sourcesAlive)));
    delete m_app;
    m_app = nullptr;
    EXPECT_TRUE(clockAlive);
    EXPECT_TRUE(sourcesAlive);
}
