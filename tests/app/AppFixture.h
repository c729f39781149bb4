/*
 * Builds the application over fake collaborators in a throwaway folder tree, so that input routing
 * and state changes can be tested. The fakes answer from public flags that a test sets beforehand,
 * and those that record hold the fixture's event list by reference. The folder helper is
 * constructed with the fixture, before SetUp creates the application, and restores the environment
 * and working folder after TearDown has deleted it. Tests drive the application and then compare
 * the list, clearing it when earlier entries do not matter.
 */
#pragma once
/**
 * A VrelApp built without a window, in a temporary home and working folder
 * with fixture scripts, and recording stand-ins for the managers that the
 * input routing and the application states talk to. Every stand-in writes
 * what it was asked into one shared list, so tests can check the order.
 */
#include "app/VrelApp.h"
#include "common/OgreGameTime.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/VideoPlayer.h"
#include "graphics/Character.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "gui/GUISystem.h"
#include "gui/MainMenu.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using Events = std::vector<std::string>;

/* Update is not recorded, so ticks leave no entry in the list; its result alone says whether the
   minigame goes on. */
class cl_RecordingMinigame : public cl_Minigame
{
public:
    explicit cl_RecordingMinigame(Events& events) : m_events(events) {}
    void OnPause() override { m_events.push_back("minigame.Pause"); }
    void OnResume() override { m_events.push_back("minigame.Resume"); }
    void OnMouseReleased(float x, float y, int button) override
    {
        m_events.push_back("minigame.MouseReleased " + std::to_string(button));
    }
    void OnKeyPressed(int key) override { m_events.push_back("minigame.KeyPressed " + std::to_string(key)); }
    void OnKeyReleased(int key) override { m_events.push_back("minigame.KeyReleased " + std::to_string(key)); }
    void Start(const Ogre::String& name) override { m_events.push_back("minigame.Start " + name); }
    void Stop() override { m_events.push_back("minigame.Stop"); }
    /** Set true, the next tick ends the minigame. */
    bool Update(float seconds) override { return !m_done; }
    bool m_done = false;

private:
    Events& m_events;
};

class cl_RecordingGUI : public cl_GUISystem
{
public:
    explicit cl_RecordingGUI(Events& events) : m_events(events) {}
    bool KeyPressed(const OIS::KeyEvent& event) override { return Record("gui.KeyPressed"); }
    bool KeyReleased(const OIS::KeyEvent& event) override { return Record("gui.KeyReleased"); }
    bool MouseMoved(const OIS::MouseEvent& event) override
    {
        Place("moved", event);
        return Record("gui.MouseMoved");
    }
    bool MousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override
    {
        Place("pressed", event);
        return Record("gui.MousePressed");
    }
    bool MouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override
    {
        Place("released", event);
        return Record("gui.MouseReleased " + std::to_string(button));
    }

    /** Each mouse event with the pointer's place in its state, "pressed 210,210". */
    std::vector<std::string> m_places;

private:
    /* Coordinates go to m_places and not to the shared list, so checks of the call order do not
       depend on where the pointer was. */
    void Place(const char* what, const OIS::MouseEvent& event)
    {
        m_places.push_back(std::string(what) + " " + std::to_string(event.state.X.abs) + "," +
                           std::to_string(event.state.Y.abs));
    }
    /* Appends the entry and returns true, so an input override can record the call and give its
       answer in one statement. */
    bool Record(const std::string& what)
    {
        m_events.push_back(what);
        return true;
    }
    Events& m_events;
};

class cl_RecordingDialog : public cl_DialogSystem
{
public:
    explicit cl_RecordingDialog(Events& events) : m_events(events) {}
    bool IsActive() const override { return m_active; }
    void ChooseExitTopic() override { m_events.push_back("dialog.ChooseExitTopic"); }
    bool m_active = false;

private:
    Events& m_events;
};

class cl_RecordingVideo : public cl_VideoPlayer
{
public:
    explicit cl_RecordingVideo(Events& events) : m_events(events) {}
    bool IsPlaying() const override { return m_playing; }
    void StopMovie() override
    {
        m_events.push_back("video.StopMovie");
        m_playing = false;
    }
    bool m_playing = false;

private:
    Events& m_events;
};

class cl_RecordingCharacter : public cl_Character
{
public:
    explicit cl_RecordingCharacter(Events& events) : m_events(events) {}
    void WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator) override
    {
        m_events.push_back("character.WalkToPoint");
        /* No walk takes place. The initiator is kept so that a test can see who asked and can
           report back to it in place of the character. */
        m_initiator = initiator;
    }
    IActionInitiator* m_initiator = nullptr;

private:
    Events& m_events;
};

class cl_RecordingGame : public cl_GameComponents
{
public:
    explicit cl_RecordingGame(Events& events)
        : m_events(events), m_dialog(events), m_video(events), m_character(events)
    {
    }
    bool IsInteractionAllowed() const override { return m_allowed; }
    bool OnLeftClick() override
    {
        m_events.push_back("game.LeftClick");
        /* The click is recorded whatever the answer, so a test can tell a click that was offered
           and refused from one that never arrived. */
        return m_takesLeftClick;
    }
    void OnRightClick() override { m_events.push_back("game.RightClick"); }
    cl_Character* GetCurrentCharacter() const override { return m_hasCharacter ? &m_character : nullptr; }
    cl_DialogSystem* GetDialogSystem() const override { return &m_dialog; }
    cl_VideoPlayer* GetVideoPlayer() const override { return &m_video; }

private:
    Events& m_events;

public:
    bool m_allowed = true;
    bool m_takesLeftClick = false;
    bool m_hasCharacter = true;
    /* Mutable because the const getters return non-const pointers to these members. */
    mutable cl_RecordingDialog m_dialog;
    mutable cl_RecordingVideo m_video;
    mutable cl_RecordingCharacter m_character;
};

class cl_RecordingScene : public cl_Scene
{
public:
    explicit cl_RecordingScene(Events& events) : m_events(events) {}
    cl_Backdrop* GetBackdrop() const override
    {
        /* The address of a static byte serves as a non-null backdrop. No real object lies behind
           it, so code under test may compare the pointer but must not use it. */
        static char backdrop;
        return m_hasBackdrop ? reinterpret_cast<cl_Backdrop*>(&backdrop) : nullptr;
    }
    bool HandleEdgeClick(float x, float y) override
    {
        m_events.push_back("scene.HandleEdgeClick");
        /* Both values stay at -1 until a click arrives, which shows whether and where the scene
           was asked. */
        m_clickX = x;
        m_clickY = y;
        return m_edgeExit;
    }
    st_ScreenRayResult PickScreenRay(float x, float y, uint32_t queryMask) override
    {
        /* The mask becomes part of the entry: a query with mask 4 is recorded as
           "scene.PickScreenRay 4". */
        m_events.push_back("scene.PickScreenRay " + std::to_string(queryMask));
        st_ScreenRayResult result;
        result.hit = m_hit;
        /* The position is the same fixed point for a hit and a miss; only the hit flag follows
           m_hit. */
        result.position = Ogre::Vector3(1, 2, 3);
        return result;
    }
    bool m_edgeExit = false;
    float m_clickX = -1.0f;
    float m_clickY = -1.0f;
    bool m_hit = true;
    bool m_hasBackdrop = false;

private:
    Events& m_events;
};

class cl_RecordingSceneManager : public cl_SceneManager
{
public:
    /* Returns null until ShowScene sets m_scene; the scene is not owned here. */
    cl_Scene* GetCurrentScene() const override { return m_scene; }
    cl_Scene* m_scene = nullptr;
};

/** A keyboard whose held keys the test chooses. */
class cl_FakeKeyboard : public OIS::Keyboard
{
public:
    /* No input manager creates this device, hence the null creator; key states come from m_down
       alone. */
    cl_FakeKeyboard() : OIS::Keyboard("fake", true, 0, nullptr) {}
    bool isKeyDown(OIS::KeyCode key) const override { return m_down.count(key) != 0; }
    /* The result is a reference, so the name has to live in a member; it is the same whichever key
       is asked for. */
    const std::string& getAsString(OIS::KeyCode key) override { return m_name; }
    void copyKeyStates(char keys[256]) const override
    {
        /* Writes all 256 entries, so the caller's array needs no clearing first: a held key gives
           1, any other 0. */
        for (int i = 0; i < 256; ++i)
            keys[i] = m_down.count(static_cast<OIS::KeyCode>(i)) ? 1 : 0;
    }
    void setBuffered(bool buffered) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType type) override { return nullptr; }
    void _initialize() override {}

    std::set<OIS::KeyCode> m_down;

private:
    std::string m_name = "key";
};

/** A temporary home with a documents folder and a working folder with fixture scripts. */
class cl_AppFolders
{
public:
    cl_AppFolders()
    {
        namespace fs = boost::filesystem;
        /* A random name keeps test runs that go on at the same time out of each other's folders. */
        m_root = fs::temp_directory_path() / fs::unique_path("vrel-app-%%%%-%%%%");
        fs::create_directories(m_root / "home" / "Documents");
        fs::create_directories(m_root / "work");
        fs::copy_file(fs::path(VREL_TEST_DATA) / "scripts" / "ExportedFunctions.lua",
                      m_root / "work" / "ExportedFunctions.lua");
        /* The stream is a temporary, closed at the end of this statement, so the file is written
           out before the application is created. Work() ends in a slash, so the file name can
           follow directly. */
        std::ofstream(Work() + "config.xml")
            << "<?xml version=\"1.0\" ?>\n<config>\n    <gamedata>" << Work() << "</gamedata>\n"
            << "    <trubdata>" << VREL_TEST_DATA << "/scripts/</trubdata>\n</config>\n";

        /* The old folder and variables are saved before anything is changed, since the destructor
           restores from these copies. */
        m_oldCwd = fs::current_path().string();
        SaveEnv("HOME");
        SaveEnv("XDG_DOCUMENTS_DIR");
        SaveEnv("XDG_CONFIG_HOME");
        setenv("HOME", (m_root / "home").string().c_str(), 1);
        /* With both XDG variables unset, the settings of the user who runs the tests cannot point
           away from the temporary home. */
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
        fs::current_path(m_root / "work");
    }
    ~cl_AppFolders()
    {
        /* Leaves the temporary tree before it is removed, so the process does not remain in a
           deleted folder. */
        boost::filesystem::current_path(m_oldCwd);
        for (auto& saved : m_env)
        {
            if (saved.second.first)
                setenv(saved.first.c_str(), saved.second.second.c_str(), 1);
            else
                unsetenv(saved.first.c_str());
        }
        /* The overload with an error code reports a failed removal without throwing, which matters
           in a destructor. */
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_root, ignored);
    }
    std::string Home() const { return (m_root / "home").string() + "/"; }
    std::string Work() const { return (m_root / "work").string() + "/"; }
    std::string UserFolder() const { return Home() + "Documents/Marrowick - Stallrunde/"; }

private:
    /* Keeps whether the variable was set apart from its value, so an unset variable is later unset
       again and not left empty. The value is copied because a later setenv may invalidate the
       pointer from getenv. */
    void SaveEnv(const char* name)
    {
        const char* value = getenv(name);
        m_env.emplace_back(name, std::make_pair(value != nullptr, value ? std::string(value) : ""));
    }
    boost::filesystem::path m_root;
    std::string m_oldCwd;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_env;
};

/** The application with its own managers in reach of the tests. */
class cl_TestApp : public VrelApp
{
public:
    using VrelApp::m_gui;
    using VrelApp::m_scenes;
    using VrelApp::m_sound;
    using VrelApp::m_gameTime;
    using VrelApp::SetTimeChannels;
    using VrelApp::m_mouse;
    using VrelApp::CaptureInput;
};

/** The application without a window, with the recording stand-ins in place. */
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = new cl_TestApp();
        m_gui = new cl_RecordingGUI(m_events);
        m_game = new cl_RecordingGame(m_events);
        m_scenes = new cl_RecordingSceneManager();
        m_scene = new cl_RecordingScene(m_events);
    }
    void TearDown() override
    {
        delete m_scene;
        delete m_scenes;
        delete m_game;
        delete m_gui;
        delete m_app;
    }

    /** Registers a recording minigame under the name and starts it. */
    void RunMinigame(const std::string& name)
    {
        cl_MinigameManager::GetSingletonPtr()->RegisterMinigame(name, new cl_RecordingMinigame(m_events));
        cl_MinigameManager::GetSingletonPtr()->StartMinigame(name, nullptr);
        /* Drops the entry written by Start, so a test sees only what happens after the minigame is
           running. */
        m_events.clear();
    }
    void ShowScene() { m_scenes->m_scene = m_scene; }

    /* Declared first, so it is built before the other members and destroyed after them; the
       folders exist for the whole life of the application. */
    cl_AppFolders m_folders;
    Events m_events;
    cl_TestApp* m_app = nullptr;
    /* Distinct from the application's own m_gui, which tests reach as m_app->m_gui. */
    cl_RecordingGUI* m_gui = nullptr;
    cl_RecordingGame* m_game = nullptr;
    cl_RecordingSceneManager* m_scenes = nullptr;
    cl_RecordingScene* m_scene = nullptr;
};
