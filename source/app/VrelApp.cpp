#include "app/VrelApp.h"

#include "app/ChapterHost.h"
#include "app/GameComponentsHost.h"
#include "app/SaveGameHost.h"
#include "app/FrameCap.h"
#include "app/services/LogIngame.h"
#include "app/services/Preferences.h"
#include "app/services/VrelLog.h"
#include "assets/GameState.h"
#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "common/Argument.h"
#include "common/Command.h"
#include "common/ControllerManager.h"
#include "common/FileHelpers.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/LuaCommandReceiver.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/SyncManager.h"
#include "common/ValueSourceManager.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/VideoPlayer.h"
#include "graphics/Camera.h"
#include "graphics/Character.h"
#include "assets/sequences/SequencePool.h"
#include "graphics/CharacterManager.h"
#include "graphics/EffectManager.h"
#include "graphics/ItemManager.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/TriggerManager.h"
#include "graphics/effects/EntityEmitterFactory.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "gui/GameLoadingScreen.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/MainMenu.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"
#include "platform/Folders.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "statechart/StateChartSystem.h"

#include <OgreCamera.h>
#include <OgreConfigFile.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderQueue.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>

#include <OISInputManager.h>

#include <boost/filesystem.hpp>

#include <chrono>
#include <list>
#include <thread>

const char* const VrelApp::USER_FOLDER_NAME = "Marrowick - Stallrunde";

namespace
{
const char* const WATCHED_PREFERENCES[] = {"resolution", "quality", "FSAA", "subtitle"};
const char* const LOCATION_CAMERA = "LocationCam";
const uint32_t WALKABLE_QUERY_MASK = 4;

void OgreLog(const Ogre::String& message)
{
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage(message);
}

Ogre::String Preference(const Ogre::String& key)
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences ? preferences->GetValue(key) : "";
}

/** Parses a resource of "GAMEDATA"; a missing one leaves the document empty, a broken one is logged. */
void ReadGameDataXml(const Ogre::String& name, pugi::xml_document& document)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists("GAMEDATA") || !groups.resourceExists("GAMEDATA", name))
        return;
    const st_XmlResult read = ParseXml(document, groups.openResource(name, "GAMEDATA")->getAsString());
    if (!read)
        LogXmlFileFailure(name, read);
}
}

// ---------------------------------------------------------------------------------------------
// Construction and shutdown

VrelApp::VrelApp()
{
    m_userFolder = UserFolderFor(Platform::GetDocumentsFolder());
    if (!m_userFolder.empty())
    {
        try
        {
            CreateDirectories(m_userFolder);
        }
        catch (const boost::filesystem::filesystem_error& error)
        {
            m_userFolderError = error.what();
        }
    }
    m_workingFolder = StandardiseFolder(Platform::GetCurrentFolder());
    m_appState = STATE_NONE;
    m_quitRequested = false;

    CreateManagers();
    if (!m_userFolderError.empty())
        LOG_E("The user folder '%s' cannot be created: %s", m_userFolder.c_str(), m_userFolderError.c_str());

    for (const char* key : WATCHED_PREFERENCES)
        m_preferences->GetListeners(key).push_back(this);
    m_scriptSystem->RegisterCmdReceiver("vrel", this);
    m_preferences->Load("config.xml");
    m_scriptSystem->LoadLuaFile(m_preferences->GetScriptPath() + "Functions.lua");
}

void VrelApp::CreateManagers()
{
    cl_VreldataLoader* loader = new cl_VreldataLoader();
    m_chapterHost = new cl_ChapterHost(*this);
    loader->SetHost(m_chapterHost);
    m_log = new cl_VrelLog();
    m_log->SetMask(-1);
    m_log->SetForwardToOgre(true);
    m_log->SetKeepHistory(false);
    m_log->SetMask(m_log->GetMask() & ~LOG_UNUSED);
    m_preferences = new cl_Preferences(m_userFolder, m_workingFolder, m_dataBaseFolder);
    m_scriptSystem = new cl_LuaScriptSystem();
    m_scriptSystem->LoadLuaFile(m_workingFolder + "ExportedFunctions.lua");
    m_gameTime = new cl_OgreGameTime();
    m_valueSources = new cl_ValueSourceManager();
    m_controllers = new cl_ControllerManager();
    m_gameState = new cl_GameState();
    m_logIngame = new cl_logIngame();
    m_triggers = new cl_TriggerManager();
    m_gameComponents = new cl_GameComponents();
    m_saveGameHost = new cl_SaveGameHost(this);
    m_gameComponents->GetSaveGameManager()->SetHost(m_saveGameHost);
    m_gameComponentsHost = new cl_GameComponentsHost(this);
    m_gameComponents->SetHost(m_gameComponentsHost);
    m_pools = new cl_PoolManager();
    m_pools->SetHoverTextOwner(m_gameComponents);
    m_pools->GetSequencePool().SetStage(&m_sequenceStage);
    m_gui = new cl_GUISystem();
    m_scenes = new cl_SceneManager();
    m_characters = new cl_CharacterManager();
    m_items = new cl_ItemManager();
    m_cameraManager = new cl_Camera();
    m_stateCharts = new cl_StateChartSystem();
    m_sound = new cl_Sound();
    m_sync = new cl_SyncManager();
    m_minigames = new cl_MinigameManager();
    m_localizer = new cl_Localizer();
    m_effects = new cl_EffectManager();
}

VrelApp::~VrelApp()
{
    if (m_scriptSystem)
        m_scriptSystem->UnRegisterCmdReceiver("vrel");
    if (m_preferences)
    {
        for (const char* key : WATCHED_PREFERENCES)
            m_preferences->GetListeners(key).remove(this);
    }
    DeleteManagers();

    for (auto& entry : m_cursors)
    {
        // The arrow stands in for every missing file and is destroyed once, below.
        if (entry.second.normal != m_fallbackCursor)
            Platform::DestroyCursor(entry.second.normal);
        if (entry.second.small != m_fallbackCursor)
            Platform::DestroyCursor(entry.second.small);
    }
    m_cursors.clear();
    m_currentCursor = nullptr;
    m_savedCursor = nullptr;
    Platform::DestroyCursor(m_fallbackCursor);
    m_fallbackCursor = nullptr;
    Platform::SetCursorWindow(0);
}

template <typename T>
static void DeleteManager(T*& manager)
{
    delete manager;
    manager = nullptr;
}

void VrelApp::DeleteManagers()
{
    DeleteManager(m_logIngame);
    DeleteManager(m_localizer);
    DeleteManager(m_sync);
    DeleteManager(m_minigames);
    DeleteManager(m_scenes);
    DeleteManager(m_effects);
    DeleteManager(m_cameraManager);
    DeleteManager(m_items);
    DeleteManager(m_characters);
    DeleteManager(m_gui);
    if (m_pools)
        m_pools->SetHoverTextOwner(nullptr);
    DeleteManager(m_gameComponents);
    DeleteManager(m_saveGameHost);
    DeleteManager(m_gameComponentsHost);
    DeleteManager(m_pools);
    DeleteManager(m_triggers);
    // The controllers leave the game clock and their value sources when they are deleted, so
    // they go before both; the rest keeps the shutdown order the managers were written for.
    DeleteManager(m_controllers);
    DeleteManager(m_valueSources);
    DeleteManager(m_sound);
    DeleteManager(m_particles);
    DeleteManager(m_gameTime);
    DeleteManager(m_stateCharts);
    DeleteManager(m_rootReceiver);
    DeleteManager(m_scriptSystem);
    DeleteManager(m_gameState);
    DeleteManager(m_preferences);
    DeleteManager(m_log);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
    {
        if (Ogre::ResourceGroupManager* resources = Ogre::ResourceGroupManager::getSingletonPtr())
            resources->_unregisterScriptLoader(loader);
        loader->SetHost(nullptr);
        delete loader;
    }
    DeleteManager(m_chapterHost);
}

Ogre::String VrelApp::StandardiseFolder(const Ogre::String& folder)
{
    if (folder.empty())
        return folder;
    return Ogre::StringUtil::standardisePath(folder);
}

Ogre::String VrelApp::UserFolderFor(const Ogre::String& documentsFolder)
{
    if (documentsFolder.empty())
        return "";
    return StandardiseFolder(documentsFolder + "/" + USER_FOLDER_NAME + "/");
}

// ---------------------------------------------------------------------------------------------
// The receiver "vrel" and the preferences

bool VrelApp::ExecuteCmd(cl_Command& command)
{
    const Ogre::String& name = command.Name();
    cl_ArgList& arguments = command.GetArguments();
    cl_SaveGameManager* saves = m_gameComponents ? m_gameComponents->GetSaveGameManager() : nullptr;

    if (name == "quit")
    {
        RequestQuit();
        return true;
    }
    if (name == "quickload" || name == "autoload")
    {
        if (saves)
        {
            st_SaveGameEntry& entry = name == "quickload" ? saves->GetQuicksaveEntry() : saves->GetAutosaveEntry();
            if (entry.HoldsSave())
                saves->LoadEntry(entry);
        }
        return false;
    }
    if (name == "quicksave")
    {
        if (saves)
            saves->SaveQuicksave();
        return false;
    }
    if (name == "autosave")
    {
        if (saves)
            saves->AutosaveNow();
        return false;
    }
    if (name == "focus")
    {
        // The focus control belongs to the puppets, which come with the characters; without
        // a controlled character there is nothing to aim.
        if (arguments.GetCount() != 0 && arguments.GetCount() != 3)
            LOG_W("focus expects no argument or three numbers.");
        return false;
    }
    if (name == "GetConfigValue")
    {
        if (arguments.GetCount() < 1 || arguments.Get(0)->GetType() != cl_Argument::TYPE_STRING)
        {
            LOG_W("GetConfigValue expects the key as a string.");
            return false;
        }
        command.GetResults().Get(-1)->SetString(Preference(arguments.Get(0)->GetString()));
        return false;
    }
    return false;
}

void VrelApp::OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value, bool immediate)
{
    if (immediate)
        return;
    if (key == "resolution")
    {
        if (!m_root || !m_root->getRenderSystem())
            return;
        Ogre::RenderSystem* renderSystem = m_root->getRenderSystem();
        renderSystem->setConfigOption("Video Mode", value);
        m_root->saveConfig();
        const Ogre::ConfigOptionMap& options = renderSystem->getConfigOptions();
        auto mode = options.find("Video Mode");
        OgreLog("### changed video mode to " + (mode != options.end() ? mode->second.currentValue : ""));
    }
    else if (key == "quality")
    {
        if (m_scenes)
            m_scenes->SetQualityLevel(value == "mid" ? 1 : value == "high" ? 2 : 0);
    }
    else if (key == "FSAA")
    {
        if (!m_root || !m_root->getRenderSystem())
            return;
        m_root->getRenderSystem()->setConfigOption("FSAA", value);
        m_root->saveConfig();
    }
    else if (key == "subtitle")
    {
        if (m_gui && m_gui->GetIngameMenu())
            m_gui->GetIngameMenu()->SetSubtitles(value == "true");
    }
}

void VrelApp::RequestQuit()
{
    m_quitRequested = true;
}

void VrelApp::OnDone(int code)
{
    SendToCurrentCharacter("character.Moved");
}

void VrelApp::SendToCurrentCharacter(const Ogre::String& event)
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!state || !pools)
        return;
    cl_Asset* asset = pools->FindAsset(state->GetCurrentCharacter());
    if (asset && asset->GetLogic())
        asset->GetLogic()->SendEvent(event, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The run loop, the frame listener and the application states

bool VrelApp::Run()
{
    OgreBites::WindowEventUtilities::messagePump();
    if (!Setup())
        return false;
    if (m_preferences->GetValue("fpscap").empty())
        m_preferences->SetValue("fpscap", "100");
    m_preferences->Save();
    const int cap = cl_FrameCap::FromText(m_preferences->GetValue("fpscap"));

    for (;;)
    {
        const uint32_t start = m_gameTime->GetTimerMilliseconds();
        OgreBites::WindowEventUtilities::messagePump();
        if (!m_root->renderOneFrame())
        {
            DestroyScene();
            return true;
        }
        if (cap > 0)
        {
            const uint32_t sleep = cl_FrameCap::SleepMilliseconds(cap, start, m_gameTime->GetTimerMilliseconds());
            if (sleep > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(sleep * 1000));
        }
    }
}

bool VrelApp::frameStarted(const Ogre::FrameEvent& event)
{
    Platform::SetCursor(m_currentCursor ? (m_smallCursor ? m_currentCursor->small : m_currentCursor->normal)
                                        : nullptr);
    return BaseApplication::frameStarted(event);
}

bool VrelApp::frameEnded(const Ogre::FrameEvent& event)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    if (scenes && scenes->GetCurrentScene() && scenes->GetCurrentScene()->GetBackdrop())
        HoverPick(m_pointerX, m_pointerY);

    m_frameTime += event.timeSinceLastFrame;
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->Update(m_frameTime);
    m_frameTime = 0.0f;

    const bool minigameRuns = minigames && minigames->GetCurrentMinigame();
    if (m_appState == STATE_STARTSPLASH && !minigameRuns)
        SetAppState(STATE_MAINMENU);
    if (m_appState == STATE_DIFFICULTY && !minigameRuns)
        SetAppState(STATE_MAINMENU);
    if (m_appState == STATE_ENDSPLASH && !(minigames && minigames->GetCurrentMinigame()))
        return false;
    if (m_quitRequested && m_appState != STATE_ENDSPLASH)
    {
        if (!minigames || !minigames->HasMinigame("endsplash"))
            return false;
        SetAppState(STATE_ENDSPLASH);
    }
    UpdateStats();
    return true;
}

int VrelApp::SetAppState(int state)
{
    if (state == m_appState)
        return m_appState;
    RunLeaveActions(m_appState);
    RunEnterActions(state);
    m_appState = state;
    return m_appState;
}

void VrelApp::RunLeaveActions(int state)
{
    cl_IngameMenu* hud = m_gui ? m_gui->GetIngameMenu() : nullptr;
    switch (state)
    {
    case STATE_MAINMENU:
        if (m_gui && m_gui->GetMainMenu())
            m_gui->GetMainMenu()->Hide();
        if (hud)
            hud->ShowHud();
        break;
    case STATE_INGAME:
        if (hud)
        {
            hud->ResetHud();
            hud->HideHud();
        }
        if (m_gameTime)
            m_gameTime->GetTimeGroup("default").timeflow = 0.0f;
        if (m_sound)
        {
            if (cl_SoundChannel* sounds = m_sound->GetChannel(cl_Sound::CHANNEL_SOUNDS))
                sounds->Mute();
            if (cl_SoundChannel* speech = m_sound->GetChannel(cl_Sound::CHANNEL_SPEECH))
                speech->Mute();
        }
        if (m_minigames && m_minigames->GetCurrentMinigame())
            m_minigames->GetCurrentMinigame()->OnPause();
        break;
    case STATE_STARTSPLASH:
    case STATE_ENDSPLASH:
        if (hud)
            hud->ShowPointer();
        if (m_minigames)
            m_minigames->StopMinigame();
        break;
    case STATE_DIFFICULTY:
        if (m_minigames)
            m_minigames->StopMinigame();
        break;
    default:
        break;
    }
}

void VrelApp::RunEnterActions(int state)
{
    cl_IngameMenu* hud = m_gui ? m_gui->GetIngameMenu() : nullptr;
    switch (state)
    {
    case STATE_MAINMENU:
        if (hud && hud->IsHudShown())
            hud->HideHud();
        if (m_gui && m_gui->GetMainMenu())
        {
            const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
            m_gui->GetMainMenu()->Show(scenes && scenes->GetCurrentScene() ? "MainPage" : "");
        }
        break;
    case STATE_INGAME:
        if (hud)
        {
            hud->ResetHud();
            hud->ShowHud();
        }
        if (m_gameTime)
            m_gameTime->GetTimeGroup("default").timeflow = 1.0f;
        if (m_sound)
        {
            if (cl_SoundChannel* speech = m_sound->GetChannel(cl_Sound::CHANNEL_SPEECH))
                speech->Unmute();
            if (cl_SoundChannel* sounds = m_sound->GetChannel(cl_Sound::CHANNEL_SOUNDS))
                sounds->Unmute();
        }
        if (m_minigames && m_minigames->GetCurrentMinigame())
            m_minigames->GetCurrentMinigame()->OnResume();
        break;
    case STATE_STARTSPLASH:
        if (hud)
            hud->HidePointer();
        if (m_minigames)
            m_minigames->StartMinigame("startsplash", nullptr);
        break;
    case STATE_ENDSPLASH:
        if (hud)
            hud->HidePointer();
        if (m_minigames)
            m_minigames->StartMinigame("endsplash", nullptr);
        break;
    case STATE_DIFFICULTY:
        if (m_minigames)
            m_minigames->StartMinigame("easy", nullptr);
        break;
    default:
        break;
    }
}

cl_CharacterAsset* VrelApp::FindPartyMember(const Ogre::String& id) const
{
    // Party portraits and inventory icons carry the ids of their assets.
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || id.empty())
        return nullptr;
    return dynamic_cast<cl_CharacterAsset*>(pools->GetCharacterPool().Find(id));
}

cl_ItemAsset* VrelApp::FindInventoryItem(const Ogre::String& id) const
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools || id.empty())
        return nullptr;
    return dynamic_cast<cl_ItemAsset*>(pools->GetItemPool().Find(id));
}

bool VrelApp::IsHoverPickAllowed() const
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (game && game->GetDialogSystem()->IsActive())
        return false;
    if (minigames && minigames->GetCurrentMinigame())
        return false;
    if (scenes && (scenes->IsSceneChangePending() || scenes->IsAvatarSwitchPending()))
        return false;
    Ogre::Camera* camera = m_viewport ? m_viewport->getCamera() : nullptr;
    return camera && camera->getName() == LOCATION_CAMERA;
}

void VrelApp::HoverPick(float x, float y)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    if (!game)
        return;
    auto clearPartyMember = [game]() {
        if (game->GetHoveredPartyMember())
        {
            game->SetHoveredPartyMember(nullptr);
            game->UpdateHoverText();
        }
    };

    if (!IsHoverPickAllowed())
    {
        clearPartyMember();
        // Clearing refreshes the hover text and tells the listeners; a dialogue keeps its item.
        if (!game->GetDialogSystem()->IsActive() && game->GetHoveredItem())
            game->SetHoveredItem(nullptr);
        return;
    }

    const Ogre::String id = gui && gui->GetIngameMenu() ? gui->GetIngameMenu()->GetHudObjectAt(x, y) : "";
    cl_CharacterAsset* member = FindPartyMember(id);
    if (member)
    {
        if (member != game->GetHoveredPartyMember())
        {
            game->SetHoveredPartyMember(member);
            game->UpdateHoverText();
        }
        game->SetHoveredItem(nullptr);
        return;
    }
    cl_ItemAsset* item = FindInventoryItem(id);
    if (!item && scenes && scenes->GetCurrentScene())
        item = scenes->GetCurrentScene()->PickItem(x, y);
    clearPartyMember();
    game->SetHoveredItem(item);
}

void VrelApp::SetCamera(Ogre::Camera* camera)
{
    if (!m_window || !camera)
        return;
    if (!Ogre::Pass::getDirtyHashList().empty() || !Ogre::Pass::getPassGraveyard().empty())
    {
        for (auto& entry : m_root->getSceneManagers())
        {
            Ogre::RenderQueue* queue = entry.second->getRenderQueue();
            for (auto& group : queue->_getQueueGroups())
            {
                if (group)
                    group->clear(false);
            }
        }
        Ogre::Pass::processPendingPassUpdates();
    }
    OgreLog("SetCamera");
    m_previousCamera = m_viewport ? m_viewport->getCamera() : nullptr;
    m_window->removeAllViewports();
    m_viewport = m_window->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    m_viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
}

// ---------------------------------------------------------------------------------------------
// The set-up steps

void VrelApp::CreateRoot()
{
    // A log manager made before the root keeps the root from making its own, so the whole
    // start-up goes to the program's log file and not to the terminal.
    m_logManager = new Ogre::LogManager();
    m_logManager->createLog(m_userFolder + "quab.log", true, false, false);
    m_root = new Ogre::Root(m_workingFolder + "plugins.cfg", m_userFolder + "ogre.cfg", m_userFolder + "quab.log");
    m_overlaySystem = new Ogre::OverlaySystem();
}

void VrelApp::SetupResources()
{
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
    Ogre::ConfigFile config;
    try
    {
        config.load(m_workingFolder + "resources.cfg", "\t:=", true);
    }
    catch (const Ogre::FileNotFoundException&)
    {
        OgreLog("resources.cfg not found in " + m_workingFolder);
    }
    for (const auto& section : config.getSettingsBySection())
    {
        for (const auto& entry : section.second)
        {
            // Relative to the working folder, unless absolute (Ogre's own media).
            const bool absolute = !entry.second.empty() && entry.second[0] == '/';
            resources.addResourceLocation(absolute ? entry.second : m_workingFolder + entry.second, entry.first,
                                          section.first, false);
        }
    }

    Ogre::String language = m_preferences->GetValue("language");
    if (language.empty())
        language = "de";
    const Ogre::String data = m_preferences->GetDataPath();

    resources.createResourceGroup("INTERFACEDATA", true);
    resources.addResourceLocation(data + "interface", "FileSystem", "INTERFACEDATA");
    resources.addResourceLocation(data + "interface/materials", "FileSystem", "INTERFACEDATA");
    resources.addResourceLocation(data + "interface/textures", "FileSystem", "INTERFACEDATA");

    resources.createResourceGroup("GAMEDATA", true);
    resources.addResourceLocation(data, "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "common", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "sound", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "video", "FileSystem", "GAMEDATA");

    for (const char* extension : {".vda", ".zip"})
    {
        std::list<Ogre::String> archives;
        try
        {
            ListFiles(archives, data + "sound/", extension);
        }
        catch (const boost::filesystem::filesystem_error& error)
        {
            LOG_W("The sound archives cannot be listed: %s", error.what());
        }
        for (const Ogre::String& archive : archives)
            resources.addResourceLocation(archive, "Zip", "GAMEDATA", true);
    }

    resources.addResourceLocation(data + "screensaver", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "lang/" + language, "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "lang/" + language + "/movies", "FileSystem", "GAMEDATA");
    resources.addResourceLocation(data + "lang/" + language + "/interface", "FileSystem", "INTERFACEDATA");
}

void VrelApp::CreateCamera()
{
    m_camera = m_sceneManager->createCamera(LOCATION_CAMERA);
    m_camera->setFOVy(Ogre::Degree(33.75f));
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(m_camera);
    node->setPosition(0, 0, 1);
    node->lookAt(Ogre::Vector3(0, 0, 0), Ogre::Node::TS_WORLD);
    m_camera->setNearClipDistance(5);
}

void VrelApp::CreateViewports()
{
    m_window->removeAllViewports();
    m_viewport = m_window->addViewport(m_camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);
    m_viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 1));
}

void VrelApp::InitSystems()
{
    m_log->SetForwardToOgre(false);
    m_log->SetKeepHistory(false);

    Ogre::MaterialManager::getSingleton().setDefaultTextureFiltering(Ogre::TFO_ANISOTROPIC);
    Ogre::MaterialManager::getSingleton().setDefaultAnisotropy(8);
    m_window->setVSyncEnabled(true);
    m_sceneManager->setShadowTextureSize(1024);

    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        Ogre::ResourceGroupManager::getSingleton()._registerScriptLoader(loader);
    m_rootReceiver = new cl_LuaCommandReceiver("root");

    OgreLog("Set the timeflow");
    st_TimeGroup& defaultChannel = m_gameTime->GetTimeGroup("default");
    defaultChannel.timeflow = 1.0f;
    defaultChannel.maxcap = 1.0f;
    st_TimeGroup& gui = m_gameTime->GetTimeGroup("gui");
    gui.timeflow = 1.0f;
    gui.maxcap = 0.1f;
    st_TimeGroup& fx = m_gameTime->GetTimeGroup("fx");
    fx.timeflow = 1.0f;
    fx.maxcap = 0.2f;

    OgreLog("Init sound");
    m_sound->Init();
    pugi::xml_document sounds;
    ReadGameDataXml("sounds.xml", sounds);
    m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds"));

    OgreLog("Load savegames");
    cl_SaveGameManager* saves = m_gameComponents->GetSaveGameManager();
    saves->Init();
    saves->UnlockChapter("chapter1");

    OgreLog("Init scene manager");
    m_scenes->Init(m_sceneManager, m_camera);
    OgreLog("Init character manager");
    m_characters->SetSceneManager(m_sceneManager);
    OgreLog("Init item manager");
    m_items->SetSceneManager(m_sceneManager);

    m_particles = new cl_ParticleSystemManager();
    m_particles->AddEmitterFactory(new cl_EntityEmitterFactory());
}

void VrelApp::LoadResources()
{
    OgreLog("load resources");
    Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();

    m_loadingScreen = new cl_GameLoadingScreen();
    m_appState = STATE_LOADING;
    m_loadingScreen->SetWindow(m_window);
    m_loadingScreen->SetProgress(0.0f);
    m_loadingScreen->SetFractionDone(0.0f);
    m_loadingScreen->SetScriptGroupCount(7);
    m_loadingScreen->SetLoadGroupCount(3);
    m_loadingScreen->SetDataStepCount(0);
    m_loadingScreen->OnStart();
    m_window->update();
    resources.addResourceGroupListener(m_loadingScreen);

    m_sceneManager->addSpecialCaseRenderQueue(Ogre::RENDER_QUEUE_OVERLAY);
    m_sceneManager->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_INCLUDE);

    resources.initialiseAllResourceGroups();
    // Ogre 1.12 has no world geometry of its own; its place is taken by the default group.
    const Ogre::String defaultGroup = Ogre::RGN_DEFAULT;
    OgreLog("load group " + defaultGroup);
    resources.loadResourceGroup(defaultGroup);
    resources.loadResourceGroup("INTERFACEDATA");
    resources.loadResourceGroup("GAMEDATA");

    m_sceneManager->clearSpecialCaseRenderQueues();
    m_sceneManager->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_EXCLUDE);
    m_loadingScreen->OnEnd();
    m_window = m_loadingScreen->GetWindow();
    resources.removeResourceGroupListener(m_loadingScreen);
    delete m_loadingScreen;
    m_loadingScreen = nullptr;
}

void VrelApp::CreateScene()
{
    m_sceneManager->getRootSceneNode()->createChildSceneNode("_game", Ogre::Vector3::ZERO);
    m_gui->Init(m_sceneManager, m_window, m_scriptSystem->GetLuaState());
    m_scenes->SetHud(m_gui->GetIngameMenu());

    Ogre::SceneManager* menuScene = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_menu");
    menuScene->addRenderQueueListener(m_overlaySystem);
    m_gui->GetMainMenu()->Init(menuScene);

    m_gameComponents->SetHeldItem(nullptr);
    if (!m_gameComponents->GetDialogSystem()->IsActive())
        m_gameComponents->SetHoveredItem(nullptr);

    m_appState = STATE_MAINMENU;
    m_gui->GetMainMenu()->Show("");
    m_gui->GetIngameMenu()->SetFontSize(0.03375f);
    m_gui->GetIngameMenu()->SetHardwareCursor(Ogre::StringConverter::parseBool(Preference("hwcursor"), false));

    SetAppState(m_minigames->HasMinigame("startsplash") ? STATE_STARTSPLASH : STATE_MAINMENU);
    m_sound->GetMixer()->PlayMusic("artefaktthema", 1.0f, true, false);
}

// ---------------------------------------------------------------------------------------------
// Cursors

VrelApp::st_CursorPair* VrelApp::GetCursor(const Ogre::String& name)
{
    auto found = m_cursors.find(name);
    if (found == m_cursors.end())
    {
        const Ogre::String folder = (m_preferences ? m_preferences->GetDataPath() : "") + "interface/textures/";
        st_CursorPair pair;
        std::string error;
        pair.normal = Platform::LoadCursorFromFile(folder + name + ".cur", error);
        if (!pair.normal)
        {
            // Without its file the pointer would vanish over the window; the arrow keeps it usable.
            LOG_E("Cursor '%s' cannot be loaded (%s); showing the arrow instead.", name.c_str(), error.c_str());
            pair.normal = GetFallbackCursor();
        }
        pair.small = Platform::LoadCursorFromFile(folder + name + "_small.cur", error);
        if (!pair.small)
        {
            LOG_E("Cursor '%s_small' cannot be loaded (%s); showing the arrow instead.", name.c_str(),
                  error.c_str());
            pair.small = GetFallbackCursor();
        }
        found = m_cursors.emplace(name, pair).first;
    }
    m_currentCursor = &found->second;
    return m_currentCursor;
}

Platform::CursorHandle VrelApp::GetFallbackCursor()
{
    if (m_fallbackCursor)
        return m_fallbackCursor;
    // The classic 12 x 19 arrow: '#' outline, '.' fill, hotspot at the tip.
    static const char* const ARROW[] = {
        "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ",
        "#....#      ", "#.....#     ", "#......#    ", "#.......#   ", "#........#  ",
        "#.........# ", "#......#####", "#...#..#    ", "#..##..#    ", "#.#  #..#   ",
        "##   #..#   ", "#     #..#  ", "      #..#  ", "       ##   "};
    Platform::st_CursorImage image;
    image.m_width = 12;
    image.m_height = 19;
    image.m_rgba.assign(static_cast<size_t>(image.m_width * image.m_height * 4), 0);
    for (int y = 0; y < image.m_height; ++y)
    {
        for (int x = 0; x < image.m_width; ++x)
        {
            const char c = ARROW[y][x];
            if (c == ' ')
                continue;
            uint8_t* pixel = &image.m_rgba[static_cast<size_t>((y * image.m_width + x) * 4)];
            const uint8_t value = c == '.' ? 255 : 0;
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
        }
    }
    m_fallbackCursor = Platform::CreateCursor(image);
    return m_fallbackCursor;
}

// ---------------------------------------------------------------------------------------------
// Input

bool VrelApp::keyPressed(const OIS::KeyEvent& event)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();

    if (event.key == OIS::KC_ESCAPE)
    {
        if (game && game->GetVideoPlayer()->IsPlaying())
            game->GetVideoPlayer()->StopMovie();
        else if (m_appState == STATE_MAINMENU)
        {
            if (scenes && scenes->GetCurrentScene())
                SetAppState(STATE_INGAME);
        }
        else if (m_appState == STATE_INGAME && game)
        {
            if (game->GetDialogSystem()->IsActive())
                game->GetDialogSystem()->ChooseExitTopic();
            else if (!(minigames && minigames->GetCurrentMinigame()) && game->IsInteractionAllowed())
                SetAppState(STATE_MAINMENU);
        }
    }
    const OIS::Keyboard* keyboard = event.device ? static_cast<const OIS::Keyboard*>(event.device) : m_keyboard;
    if (keyboard && keyboard->isKeyDown(OIS::KC_Q) && keyboard->isKeyDown(OIS::KC_LWIN))
        RequestQuit();
    if (minigames && minigames->GetCurrentMinigame())
        minigames->GetCurrentMinigame()->OnKeyPressed(event.key);
    return gui ? gui->KeyPressed(event) : true;
}

bool VrelApp::keyReleased(const OIS::KeyEvent& event)
{
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    if (minigames && minigames->GetCurrentMinigame())
        minigames->GetCurrentMinigame()->OnKeyReleased(event.key);
    return gui ? gui->KeyReleased(event) : true;
}

void VrelApp::UpdateDesktopPointer(const OIS::MouseState& state)
{
    // The last count ShowCursor gave; the desktop pointer shows while it is 0 or more.
    static int displayCount = 0;
    const bool inside = state.X.abs != 0 && state.X.abs != state.width && state.Y.abs != 0 &&
                        state.Y.abs != state.height;
    if (inside)
    {
        while (displayCount >= 0)
            displayCount = Platform::ShowCursor(false);
    }
    else
    {
        while (displayCount < 0)
            displayCount = Platform::ShowCursor(true);
    }
}

bool VrelApp::mouseMoved(const OIS::MouseEvent& event)
{
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    const OIS::MouseState& state = event.state;
    if (gui && gui->GetIngameMenu() && !gui->GetIngameMenu()->GetHardwareCursor())
        UpdateDesktopPointer(state);
    if (scenes && scenes->GetCurrentScene() && scenes->GetCurrentScene()->GetBackdrop() && state.width > 0 &&
        state.height > 0)
    {
        m_pointerX = static_cast<float>(state.X.abs) / static_cast<float>(state.width);
        m_pointerY = static_cast<float>(state.Y.abs) / static_cast<float>(state.height);
    }
    return gui ? gui->MouseMoved(event) : true;
}

bool VrelApp::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    return gui ? gui->MousePressed(event, button) : true;
}

bool VrelApp::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    const OIS::MouseState& state = event.state;
    const float x = state.width > 0 ? static_cast<float>(state.X.abs) / static_cast<float>(state.width) : 0.0f;
    const float y = state.height > 0 ? static_cast<float>(state.Y.abs) / static_cast<float>(state.height) : 0.0f;
    cl_Minigame* minigame = minigames ? minigames->GetCurrentMinigame() : nullptr;
    const bool menuShown = gui && gui->GetMainMenu() && gui->GetMainMenu()->IsShown();

    if (!menuShown)
    {
        if (button == OIS::MB_Right)
        {
            if (minigame)
                minigame->OnMouseReleased(x, y, 1);
            else if (game)
                game->OnRightClick();
        }
        else if (button == OIS::MB_Left)
        {
            if (minigame)
                minigame->OnMouseReleased(x, y, 0);
            else if (game && !game->OnLeftClick() && !game->GetHeldItem())
                ClickToMove(x, y);
        }
    }
    return gui ? gui->MouseReleased(event, button) : true;
}

void VrelApp::ClickToMove(float x, float y)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    if (!scene || scene->HandleEdgeClick(x, y))
        return;
    st_ScreenRayResult result;
    scene->QueryScreenRay(result, x, y, WALKABLE_QUERY_MASK);
    cl_Character* character = game ? game->GetCurrentCharacter() : nullptr;
    if (!result.hit || !character)
        return;
    SendToCurrentCharacter("character.Move");
    if (game->IsInteractionAllowed())
        character->WalkToPoint(result.position, this);
}

void VrelApp::windowFocusChange(Ogre::RenderWindow* window)
{
    // The game goes on while another window has the focus.
    if (window)
        window->setActive(window->isVisible());
}
