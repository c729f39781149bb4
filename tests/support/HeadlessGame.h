#pragma once
/**
 * A whole game without window, sound device or HUD drawing, for the save
 * games: the gameplay model of cl_LuaWorld, the preferences over a
 * temporary user folder, the game components with their save-game manager,
 * the scene manager, the GUI and the minigames, and the chapter-data loader
 * over the demo game's data. Besides the demo's chapter "ch01" the chapter
 * list holds the fixture chapter "fx02" (start scene "fx02_hall"), kept in a
 * temporary script folder beside links to the demo's own chapter folders.
 * The application states are the host's own number.
 */
#include "app/SaveGameHost.h"
#include "app/services/Preferences.h"
#include "assets/LuaWorld.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/VideoPlayer.h"
#include "graphics/Camera.h"
#include "graphics/CharacterManager.h"
#include "graphics/Curtain.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneManager.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"
#include "common/XmlHelpers.h"
#include "sound/Sound.h"
#include "sound/SoundPool.h"
#include "support/HeadlessChapterHost.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <boost/filesystem.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game
{
const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";

constexpr const char* kFixtureChapters = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<vreldata>
    <chapterdata id="fx02" title="fx02_title">
        <trubdata>fx02</trubdata>
        <startscene isscript="false">fx02_hall</startscene>
    </chapterdata>
    <scene assetref="fx02_hall"/>
</vreldata>
)xml";

constexpr const char* kFixtureScenes = R"xml(<assetpool>
    <asset id="fx02_hall" name="Hall"/>
</assetpool>
)xml";

constexpr const char* kFixtureGameState = R"xml(<gamestate>
    <currentscene sceneid="fx02_hall" backdrop="default"/>
    <currentcharacter characterid="characters_player"/>
    <currentchapter>fx02</currentchapter>
    <items/>
    <scenes><scene idref="fx02_hall"/></scenes>
    <topics/>
</gamestate>
)xml";
} // namespace game

/** The application states as a number of the host's own; every change is recorded. */
class cl_TestSaveGameHost : public cl_SaveGameHost
{
public:
    cl_TestSaveGameHost() : cl_SaveGameHost(nullptr) {}
    int GetAppState() override { return m_appState; }
    void SetAppState(int state) override
    {
        m_appState = state;
        m_states.push_back(state);
    }
    int m_appState = 0;
    std::vector<int> m_states;
};

class cl_TestDialog : public cl_DialogSystem
{
public:
    bool IsActive() const override { return m_active; }
    bool m_active = false;
};

class cl_TestVideo : public cl_VideoPlayer
{
public:
    bool IsPlaying() const override { return m_playing; }
    bool m_playing = false;
};

/** The game components with a switch for each of the things that hold the party. */
class cl_TestGameComponents : public cl_GameComponents
{
public:
    bool IsInteractionAllowed() const override { return m_allowed && cl_GameComponents::IsInteractionAllowed(); }
    /** The real dialogues, unless a test holds the party with an active stand-in. */
    cl_DialogSystem* GetDialogSystem() const override
    {
        return m_dialog.m_active ? &m_dialog : cl_GameComponents::GetDialogSystem();
    }
    cl_VideoPlayer* GetVideoPlayer() const override { return &m_video; }
    bool m_allowed = true;
    mutable cl_TestDialog m_dialog;
    mutable cl_TestVideo m_video;
};

/** A minigame that runs until it is stopped and does nothing. */
class cl_IdleMinigame : public cl_Minigame
{
};

class cl_HeadlessGame : public cl_HeadlessChapterRuntime
{
public:
    /** Save games go to the user folder's "savegames"; "" makes a temporary user folder. */
    explicit cl_HeadlessGame(const std::string& userFolder = "")
        : m_userFolder(userFolder.empty() ? m_temp.Path("user") + "/" : userFolder),
          m_chapterHost(game::kData, m_temp.Path("scripts") + "/")
    {
        namespace fs = boost::filesystem;
        fs::create_directories(m_userFolder);
        fs::create_directories(m_temp.Path("scripts"));
        fs::create_symlink(game::kData + "scripts/ch01", m_temp.Path("scripts/ch01"));
        fs::create_symlink(game::kData + "scripts/common", m_temp.Path("scripts/common"));
        m_temp.Write("scripts/fx02/scenes.xml", game::kFixtureScenes);
        m_temp.Write("scripts/fx02/gamestate.xml", game::kFixtureGameState);
        m_temp.Write("gamedata/fixture_chapters.vrd", game::kFixtureChapters);
        m_temp.Write("work/config.xml", "<config><autosave></autosave></config>");
    }
    ~cl_HeadlessGame() { Stop(); }

    /** Ogre, the chapter list and every manager; the save games are listed (Init). */
    void Start(const char* logName, Ogre::LogListener* ogreLog = nullptr)
    {
        StartOgre(logName, &m_chapterHost, ogreLog);
        m_preferences = std::make_unique<cl_Preferences>(m_userFolder, m_temp.Path("work") + "/", game::kData);
        m_preferences->Load("config.xml");
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
        m_game = std::make_unique<cl_TestGameComponents>();
        m_gui = std::make_unique<cl_GUISystem>();
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        m_characters = std::make_unique<cl_CharacterManager>();
        m_characters->SetSceneManager(m_ogre);
        m_chapterHost.m_loadCharacters = [this] { m_characters->LoadAllCharacters(); };
        m_chapterHost.m_removeCharacters = [this] { m_characters->RemoveAllCharacters(); };
        m_items = std::make_unique<cl_ItemManager>();
        m_shots = std::make_unique<cl_Camera>();
        m_scenes = std::make_unique<cl_SceneManager>();
        m_scenes->Init(m_ogre, m_ogre->createCamera("LocationCam"));
        m_scenes->SetHud(m_gui->GetIngameMenu());
        m_minigames = std::make_unique<cl_MinigameManager>();
        Groups().createResourceGroup("GAMEDATA", true);
        Groups().addResourceLocation(game::kData + "common", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(game::kData + "lang/de", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(game::kData + "sound", "FileSystem", "GAMEDATA", false);
        Groups().addResourceLocation(m_temp.Path("gamedata"), "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
        // The demo's sound definitions, so that charts that play sounds find them.
        pugi::xml_document sounds;
        if (ReadXmlFile(sounds, game::kData + "sound/sounds.xml"))
            m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds"));
        Saves().SetHost(&m_host);
        Saves().Init();
    }

    void Stop()
    {
        if (!m_root)
            return;
        m_minigames.reset();
        m_scenes.reset();
        m_shots.reset();
        m_items.reset();
        m_characters.reset();
        m_gui.reset();
        m_game.reset();
        m_sound.reset();
        m_preferences.reset();
        StopOgre();
    }

    cl_SaveGameManager& Saves() const { return *m_game->GetSaveGameManager(); }
    std::string SaveFolder() const { return m_userFolder + "savegames/"; }

    /** Plays a minigame until StopMinigame. */
    void RunMinigame()
    {
        m_minigames->RegisterMinigame("idle", new cl_IdleMinigame);
        m_minigames->StartMinigame("idle", nullptr);
    }

    cl_TempFolder m_temp;
    std::string m_userFolder;
    cl_HeadlessChapterHost m_chapterHost;
    cl_LuaWorld m_world;
    cl_TestSaveGameHost m_host;
    std::unique_ptr<cl_Preferences> m_preferences;
    std::unique_ptr<cl_Sound> m_sound;
    std::unique_ptr<cl_TestGameComponents> m_game;
    std::unique_ptr<cl_GUISystem> m_gui;
    Ogre::SceneManager* m_ogre = nullptr;
    std::unique_ptr<cl_CharacterManager> m_characters;
    std::unique_ptr<cl_ItemManager> m_items;
    std::unique_ptr<cl_Camera> m_shots;
    std::unique_ptr<cl_SceneManager> m_scenes;
    std::unique_ptr<cl_MinigameManager> m_minigames;
};
