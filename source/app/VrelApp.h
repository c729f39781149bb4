#pragma once
/**
 * The application: works out the user and working folders, creates every
 * manager in a fixed order and deletes them in another, runs the main loop
 * with its frame cap and application states, routes keyboard and mouse
 * input, answers the command receiver "vrel" and is the initiator of the
 * player's click-to-move walks. The entry point builds one and runs it.
 */
#include "app/SpeechStage.h"
#include "app/ViewportCover.h"
#include "app/BaseApplication.h"
#include "app/services/ConsoleLogListener.h"
#include "assets/ISyncedActionInitiator.h"
#include "common/ICommandReceiver.h"
#include "common/IPreferenceListener.h"
#include "graphics/SequenceStage.h"
#include "platform/Cursor.h"

#include <map>

class cl_Camera;
class cl_ChapterHost;
class cl_VideoScreenHost;
class cl_SaveGameHost;
class cl_GameComponentsHost;
class cl_MainMenuHost;
class cl_MinigameHost;
class cl_SaveGameManager;
class cl_CharacterAsset;
class cl_CharacterManager;
class cl_ControllerManager;
class cl_EffectManager;
class cl_GameComponents;
class cl_DeferredScripts;
class cl_GameLoadingScreen;
class cl_GameState;
class cl_GUISystem;
class cl_GuiHost;
class cl_IngameMenu;
class cl_ItemAsset;
class cl_ItemManager;
class cl_Localizer;
class cl_logIngame;
class cl_LuaCommandReceiver;
class cl_LuaScriptSystem;
class cl_MinigameManager;
class cl_OgreGameTime;
class cl_ParticleSystemManager;
class cl_PoolManager;
class cl_Preferences;
class cl_SceneManager;
class cl_Sound;
class cl_StateChartSystem;
class cl_SyncManager;
class cl_TriggerManager;
class cl_ValueSourceManager;
class cl_VrelLog;

class VrelApp : public BaseApplication,
                public ICommandReceiver,
                public IPreferenceListener,
                public ISyncedActionInitiator
{
public:
    enum : int
    {
        STATE_NONE = 0,
        STATE_MAINMENU = 1,
        STATE_LOADING = 2,
        STATE_INGAME = 3,
        STATE_STARTSPLASH = 5,
        STATE_ENDSPLASH = 6,
        STATE_DIFFICULTY = 7
    };

    /** A cursor in its normal and its small size; either may be null (no cursor). */
    struct st_CursorPair
    {
        Platform::CursorHandle normal = nullptr;
        Platform::CursorHandle small = nullptr;
    };

    /** The folder below the documents folder that holds the player's files. */
    static const char* const USER_FOLDER_NAME;

    VrelApp();
    ~VrelApp() override;

    // The run loop and the frame listener.
    bool Run() override;
    /** The frame cap of the preference "fpscap", which an empty value sets to 100 first. */
    int ReadFrameCap();
    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;

    // The set-up steps this application does its own way.
    void CreateRoot() override;
    void CreateCamera() override;
    void CreateScene() override;
    void CreateViewports() override;
    void InitSystems() override;
    void SetupResources() override;
    void LoadResources() override;
    /** "interface/textures/window_icon.pam" in the data folder, beside the cursors. */
    std::string GetIconFile() const override;

    /** Ends the run at the next frame end (through the end splash when there is one). */
    virtual void RequestQuit();

    // Input.
    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button) override;
    void windowFocusChange(Ogre::RenderWindow* window) override;

    /** The receiver "vrel". */
    bool ExecuteCmd(cl_Command& command) override;
    void OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value, bool immediate) override;

    /** A click-to-move walk has ended: the controlled character's chart gets "character.Moved". */
    void OnDone(int code) override;
    void OnActionStarted() override {}
    void TimeOut(float seconds) override {}

    /** Leaves the current state, enters the new one; nothing when it is the current one. */
    int SetAppState(int state);
    int GetAppState() const { return m_appState; }
    /**
     * The start or the end splash runs: the application's own minigame, without owner or scene,
     * which the world's resets and chapter loads behind it leave running.
     */
    bool ShowsSplash() const { return m_appState == STATE_STARTSPLASH || m_appState == STATE_ENDSPLASH; }
    /** Shows another camera in the window; the camera shown before becomes the previous camera. */
    void SetCamera(Ogre::Camera* camera);
    Ogre::Camera* GetPreviousCamera() const { return m_previousCamera; }
    void SetPreviousCamera(Ogre::Camera* camera) { m_previousCamera = camera; }
    Ogre::Viewport* GetViewport() const { return m_viewport; }

    /** Loads the named cursor pair once and makes it the current pair. */
    st_CursorPair* GetCursor(const Ogre::String& name);
    /** Shows the cursors over the render window, the arrow until the HUD sets a pair. */
    void BindCursorsToWindow();
    st_CursorPair* GetCurrentCursorPair() const { return m_currentCursor; }
    void SetCurrentCursorPair(st_CursorPair* pair) { m_currentCursor = pair; }
    st_CursorPair* GetSavedCursorPair() const { return m_savedCursor; }
    void SetSavedCursorPair(st_CursorPair* pair) { m_savedCursor = pair; }
    void SetSmallCursor(bool small) { m_smallCursor = small; }
    bool GetSmallCursor() const { return m_smallCursor; }

    bool IsQuitRequested() const { return m_quitRequested; }
    const Ogre::String& GetUserFolder() const { return m_userFolder; }
    const Ogre::String& GetWorkingFolder() const { return m_workingFolder; }
    float GetPointerX() const { return m_pointerX; }
    float GetPointerY() const { return m_pointerY; }

    /** The user folder for a documents folder: "" when that is unknown. */
    static Ogre::String UserFolderFor(const Ogre::String& documentsFolder);
    /** Backslashes to slashes and one trailing slash; "" stays "". */
    static Ogre::String StandardiseFolder(const Ogre::String& folder);

protected:
    // The application states: what entering and leaving each one does.
    using StateAction = void (VrelApp::*)();
    struct st_StateActions
    {
        int state;
        StateAction enter;
        StateAction leave;
    };
    static const st_StateActions ms_stateActions[];
    cl_IngameMenu* Hud() const;
    void EnterMainMenu();
    void LeaveMainMenu();
    void EnterInGame();
    void LeaveInGame();
    /** Time, sounds, speech and a running minigame go on (true) or wait (false). */
    void SetWorldRunning(bool running);
    /** Stops the sequences while the world still runs behind a menu the game was never left for (the title screen). */
    void HoldSequencesBehindTitle();
    /** The game-time channels "default", "gui" and "fx" with their flow and longest step. */
    void SetTimeChannels();
    bool IsMainMenuShown() const;
    /** Draws the location's objects and clears the window unless the main menu covers the location camera's view. */
    void UpdateLocationVisibility();
    void EnterStartSplash();
    void EnterEndSplash();
    void LeaveSplash();
    void EnterDifficulty();
    void StopMinigame();

    // The receiver "vrel": its commands by name.
    using CommandHandler = bool (VrelApp::*)(cl_Command&);
    struct st_CommandEntry
    {
        const char* name;
        CommandHandler handler;
    };
    static const st_CommandEntry ms_commands[];
    cl_SaveGameManager* SaveGames() const;
    bool CmdQuit(cl_Command& command);
    bool CmdQuickload(cl_Command& command);
    bool CmdAutoload(cl_Command& command);
    bool CmdQuicksave(cl_Command& command);
    bool CmdAutosave(cl_Command& command);
    bool CmdFocus(cl_Command& command);
    bool CmdGetConfigValue(cl_Command& command);

    /** A line for the Ogre log, when there is one. */
    static void OgreLog(const Ogre::String& message);
    /** The preference's value; empty before the preferences exist. */
    Ogre::String Preference(const Ogre::String& key) const;

    void CreateManagers();
    void DeleteManagers();
    void RunLeaveActions(int state);
    void RunEnterActions(int state);
    void HoverPick(float x, float y);
    bool IsHoverPickAllowed() const;
    /** The asset in the characters pool of that id, null when none. */
    cl_CharacterAsset* FindPartyMember(const Ogre::String& id) const;
    /** The asset in the items pool of that id, null when none. */
    cl_ItemAsset* FindInventoryItem(const Ogre::String& id) const;
    void ClickToMove(float x, float y);
    /** Hides the desktop's pointer over the window and shows it on the window's border. */
    void UpdateDesktopPointer(const OIS::MouseState& state);
    /** The desktop's arrow, for cursors whose file is missing. */
    Platform::CursorHandle GetFallbackCursor();

    Ogre::String m_userFolder;
    Ogre::String m_workingFolder;
    Ogre::String m_dataBaseFolder;
    std::map<Ogre::String, st_CursorPair> m_cursors;
    st_CursorPair* m_currentCursor = nullptr;
    st_CursorPair* m_savedCursor = nullptr;
    bool m_smallCursor = false;
    bool m_quitRequested = false;
    /** The start splash begins at the end of the first frame, after the start scripts' requests. */
    bool m_startSplashDue = false;
    /** Escape ended "easy" in the game: the main menu opens once it has stopped, as in state 7. */
    bool m_menuAfterEasy = false;
    /** The mouse buttons (one bit each) last pressed while a minigame ran. */
    unsigned m_minigamePresses = 0;
    int m_appState = STATE_NONE;
    Ogre::Camera* m_previousCamera = nullptr;
    Ogre::Viewport* m_viewport = nullptr;
    /** Listens to the window; the main menu's screen stops the viewport's clearing. */
    cl_ViewportCover m_viewportCover;

    cl_ConsoleLogListener m_console;
    cl_VrelLog* m_log = nullptr;
    cl_Preferences* m_preferences = nullptr;
    cl_LuaScriptSystem* m_scriptSystem = nullptr;
    cl_OgreGameTime* m_gameTime = nullptr;
    cl_ValueSourceManager* m_valueSources = nullptr;
    cl_ControllerManager* m_controllers = nullptr;
    cl_GameState* m_gameState = nullptr;
    cl_logIngame* m_logIngame = nullptr;
    cl_TriggerManager* m_triggers = nullptr;
    cl_GameComponents* m_gameComponents = nullptr;
    cl_PoolManager* m_pools = nullptr;
    cl_GUISystem* m_gui = nullptr;
    cl_SceneManager* m_scenes = nullptr;
    cl_CharacterManager* m_characters = nullptr;
    cl_ItemManager* m_items = nullptr;
    cl_Camera* m_cameraManager = nullptr;
    cl_StateChartSystem* m_stateCharts = nullptr;
    cl_Sound* m_sound = nullptr;
    cl_SyncManager* m_sync = nullptr;
    cl_MinigameManager* m_minigames = nullptr;
    cl_Localizer* m_localizer = nullptr;
    cl_EffectManager* m_effects = nullptr;
    cl_LuaCommandReceiver* m_rootReceiver = nullptr;
    cl_ParticleSystemManager* m_particles = nullptr;
    /** What the sequences act on; handed to the sequence pool. */
    cl_SequenceStage m_sequenceStage;
    cl_SpeechStage m_speechStage;

    float m_pointerX = 0.0f;
    float m_pointerY = 0.0f;
    cl_GameLoadingScreen* m_loadingScreen = nullptr;
    cl_DeferredScripts* m_deferredScripts = nullptr;
    /** How the chapter-data loader reaches the managers above the core services. */
    cl_ChapterHost* m_chapterHost = nullptr;
    /** How the save games reach the application states, scenes, HUD and minigames. */
    cl_SaveGameHost* m_saveGameHost = nullptr;
    cl_VideoScreenHost* m_videoScreenHost = nullptr;
    cl_GameComponentsHost* m_gameComponentsHost = nullptr;
    cl_MainMenuHost* m_mainMenuHost = nullptr;
    cl_MinigameHost* m_minigameHost = nullptr;
    /** How the user interface reaches the cursors, states and camera. */
    cl_GuiHost* m_guiHost = nullptr;
    Platform::CursorHandle m_fallbackCursor = nullptr;
    /** Why the user folder could not be created, logged once the log exists. */
    Ogre::String m_userFolderError;
};
