// The application: construction of the managers, their order of destruction and the folders.
#include "app/VrelApp.h"

#include "app/ChapterHost.h"
#include "app/GameComponentsHost.h"
#include "app/MainMenuHost.h"
#include "app/GuiHost.h"
#include "app/SaveGameHost.h"
#include "app/VideoScreenHost.h"
#include "app/services/LogIngame.h"
#include "app/services/Preferences.h"
#include "app/services/VrelLog.h"
#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "common/Argument.h"
#include "common/ControllerManager.h"
#include "common/DeferredScripts.h"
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
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SaveGameManager.h"
#include "gamecomponents/VideoPlayer.h"
#include "graphics/Camera.h"
#include "graphics/Character.h"
#include "assets/sequences/SequencePool.h"
#include "graphics/CharacterManager.h"
#include "graphics/EffectManager.h"
#include "graphics/ItemManager.h"
#include "graphics/SceneManager.h"
#include "graphics/TriggerManager.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "gui/GUISystem.h"
#include "gui/MainMenu.h"
#include "app/MinigameHost.h"
#include "minigames/MinigameManager.h"
#include "platform/Folders.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "statechart/StateChartSystem.h"

#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>

#include <boost/filesystem.hpp>

// Also the folder's name on disk: changing it makes the game look for the user's files in a new
// place.
const char* const VrelApp::USER_FOLDER_NAME = "Marrowick - Stallrunde";

namespace
{
// The constructor and the destructor both walk this list, so a key added here is registered and
// removed without further changes.
const char* const WATCHED_PREFERENCES[] = {"resolution", "quality", "FSAA", "subtitle"};
}

// A message sent while no Ogre log manager exists is dropped.
void VrelApp::OgreLog(const Ogre::String& message)
{
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage(message);
}

Ogre::String VrelApp::Preference(const Ogre::String& key) const
{
    return m_preferences ? m_preferences->GetValue(key) : Ogre::String();
}

// The order matters: the folders are settled first because the preferences take them, then the
// managers are created, then the application registers itself, and only then are the configuration
// and the first scripts loaded.
VrelApp::VrelApp()
{
    m_userFolder = UserFolderFor(Platform::GetDocumentsFolder());
    if (!m_userFolder.empty())
    {
        // A failure here does not stop the start. Its text is kept, because the log does not exist
        // yet, and is reported once CreateManagers has made it.
        try
        {
            CreateDirectories(m_userFolder);
        }
        catch (const boost::filesystem::filesystem_error& error)
        {
            m_userFolderError = error.what();
        }
    }
    // The standardised path ends in a slash, so file names can be appended directly: "C:\Game"
    // becomes "C:/Game/", and the script below "C:/Game/ExportedFunctions.lua".
    m_workingFolder = StandardiseFolder(Platform::GetCurrentFolder());
    m_appState = STATE_NONE;
    m_quitRequested = false;

    CreateManagers();
    if (!m_userFolderError.empty())
        LOG_E("The user folder '%s' cannot be created: %s", m_userFolder.c_str(), m_userFolderError.c_str());

    // The application listens before config.xml is loaded, so it is already in place when the
    // values come in.
    for (const char* key : WATCHED_PREFERENCES)
        m_preferences->GetListeners(key).push_back(this);
    // Registered before Functions.lua runs, so that "vrel" commands in it have a receiver.
    m_scriptSystem->RegisterCmdReceiver("vrel", this);
    m_preferences->Load("config.xml");
    m_scriptSystem->LoadLuaFile(m_preferences->GetScriptPath() + "Functions.lua");
}

// Creates the managers so that each one handed to another already exists. Hosts are separate
// objects that the application owns; the managers only borrow them, which is why DeleteManagers
// deletes a manager before its host.
void VrelApp::CreateManagers()
{
    cl_VreldataLoader* loader = new cl_VreldataLoader();
    m_chapterHost = new cl_ChapterHost(*this);
    loader->SetHost(m_chapterHost);
    m_log = new cl_VrelLog();
    // The Ogre log gets the lines only until the set-up ends, and only once
    // the root exists: errors and warnings reach the console all along.
    m_log->AddListener(&m_console);
    // All bits on at first; the line with LOG_UNUSED then takes that one kind out again.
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
    // The save-game manager and the video player come from the game components, so these must
    // exist before the two hosts can be set.
    m_gameComponents->GetSaveGameManager()->SetHost(m_saveGameHost);
    m_videoScreenHost = new cl_VideoScreenHost(this);
    m_gameComponents->GetVideoPlayer()->SetHost(m_videoScreenHost);
    m_gameComponentsHost = new cl_GameComponentsHost(this);
    m_gameComponents->SetHost(m_gameComponentsHost);
    // The pools come after the game components, from which they borrow the hover text's owner and
    // the movie screen. The stages are members of the application, so they are not deleted with
    // the managers.
    m_pools = new cl_PoolManager();
    m_pools->SetHoverTextOwner(m_gameComponents);
    m_pools->GetSequencePool().SetStage(&m_sequenceStage);
    m_pools->GetSequencePool().SetMovieScreen(m_gameComponents->GetVideoPlayer());
    m_pools->GetSequencePool().SetSpeechStage(&m_speechStage);
    m_gui = new cl_GUISystem();
    m_mainMenuHost = new cl_MainMenuHost(this);
    m_gui->GetMainMenu()->SetHost(m_mainMenuHost);
    m_guiHost = new cl_GuiHost(this);
    m_gui->SetHost(m_guiHost);
    m_scenes = new cl_SceneManager();
    m_characters = new cl_CharacterManager();
    m_items = new cl_ItemManager();
    m_cameraManager = new cl_Camera();
    m_stateCharts = new cl_StateChartSystem();
    m_sound = new cl_Sound();
    // The same stage serves the speech actions and the mouths, so both find the speaking
    // characters in the same way.
    m_sound->SetLipSyncTarget(&m_speechStage);
    m_sync = new cl_SyncManager();
    m_minigames = new cl_MinigameManager();
    m_minigameHost = new cl_MinigameHost(this);
    m_minigames->SetHost(m_minigameHost);
    m_localizer = new cl_Localizer();
    m_effects = new cl_EffectManager();
}

// The application first withdraws from the script system and the preferences, which must still be
// alive for that, then deletes the managers, and frees the cursors and the window listener last.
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
        // Both halves of a pair are tested separately, since one file can be missing while the
        // other was loaded.
        if (entry.second.small != m_fallbackCursor)
            Platform::DestroyCursor(entry.second.small);
    }
    m_cursors.clear();
    // These point at pairs in the map just emptied, so they must not survive it.
    m_currentCursor = nullptr;
    m_savedCursor = nullptr;
    Platform::DestroyCursor(m_fallbackCursor);
    m_fallbackCursor = nullptr;
    Platform::SetCursorWindow(0);
    // The cover is a member and goes with the application; the window would otherwise keep a
    // pointer to it.
    if (m_window)
        m_window->removeListener(&m_viewportCover);
}

// Takes the pointer by reference so that the member itself becomes null. A manager that was never
// created is fine, as deleting null does nothing. While the destructor runs, the member still
// holds the old address.
template <typename T>
static void DeleteManager(T*& manager)
{
    delete manager;
    manager = nullptr;
}

// The order is deliberate: a manager goes before the host it borrows, and before others it still
// uses while shutting down. Check both when adding or moving a line.
void VrelApp::DeleteManagers()
{
    DeleteManager(m_logIngame);
    DeleteManager(m_localizer);
    DeleteManager(m_sync);
    DeleteManager(m_minigames);
    DeleteManager(m_minigameHost);
    DeleteManager(m_scenes);
    DeleteManager(m_effects);
    DeleteManager(m_cameraManager);
    DeleteManager(m_items);
    DeleteManager(m_characters);
    DeleteManager(m_gui);
    DeleteManager(m_mainMenuHost);
    DeleteManager(m_guiHost);
    // The pools outlive the game components, so they must let go of the hover text's owner before
    // it is deleted.
    if (m_pools)
        m_pools->SetHoverTextOwner(nullptr);
    DeleteManager(m_gameComponents);
    DeleteManager(m_saveGameHost);
    DeleteManager(m_videoScreenHost);
    DeleteManager(m_gameComponentsHost);
    DeleteManager(m_pools);
    DeleteManager(m_triggers);
    // The controllers leave the game clock and their value sources when they are deleted, so
    // they go before both; the rest keeps the shutdown order the managers were written for.
    DeleteManager(m_controllers);
    DeleteManager(m_valueSources);
    DeleteManager(m_sound);
    DeleteManager(m_particles);
    DeleteManager(m_deferredScripts);
    DeleteManager(m_gameTime);
    DeleteManager(m_stateCharts);
    DeleteManager(m_rootReceiver);
    DeleteManager(m_scriptSystem);
    DeleteManager(m_gameState);
    DeleteManager(m_preferences);
    // The log goes after the managers above, so they can still write to it while they are being
    // deleted.
    DeleteManager(m_log);
    // No member holds the loader, so it is found through its singleton pointer. If it is already
    // gone, only its host is left to delete.
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
    {
        // Ogre keeps a plain pointer to each registered script loader, so the loader must leave
        // its list before it is deleted.
        if (Ogre::ResourceGroupManager* resources = Ogre::ResourceGroupManager::getSingletonPtr())
            resources->_unregisterScriptLoader(loader);
        loader->SetHost(nullptr);
        delete loader;
    }
    DeleteManager(m_chapterHost);
}

// An empty folder stays empty, so callers can still recognise that there is none.
Ogre::String VrelApp::StandardiseFolder(const Ogre::String& folder)
{
    if (folder.empty())
        return folder;
    return Ogre::StringUtil::standardisePath(folder);
}

// Without a documents folder the result is empty and the constructor creates nothing. Otherwise
// "/home/me/Documents" gives "/home/me/Documents/Marrowick - Stallrunde/".
Ogre::String VrelApp::UserFolderFor(const Ogre::String& documentsFolder)
{
    if (documentsFolder.empty())
        return "";
    return StandardiseFolder(documentsFolder + "/" + USER_FOLDER_NAME + "/");
}
