#pragma once
/**
 * Knows every scene of the loaded chapter, holds the current one and moves
 * the player between scenes behind the curtain. It reads the chapter-data
 * section "scene", answers the receiver "scenemanager", keeps the camera's
 * shot in the game state and binds light cookies while objects render. It
 * also switches the controlled character between party members. The
 * application creates it and lends it the Ogre scene manager and camera;
 * chapter start and game loading call SwitchScene, clicks and sequences
 * request scenes and the game components read the pending flags.
 */
#include "assets/IGameStateListener.h"
#include "assets/ISyncedActionInitiator.h"
#include "common/ICommandReceiver.h"
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"
#include "assets/sequences/ICurtainListener.h"
#include "graphics/SceneLoader.h"

#include <OgrePrerequisites.h>
#include <OgreRenderObjectListener.h>

#include <map>
#include <memory>

class cl_Curtain;
class cl_Patch;
class cl_Scene;
class ISceneHud;

class cl_SceneManager : public Ogre::RenderObjectListener,
                        public ICommandReceiver,
                        public ICurtainListener,
                        public IGameStateListener,
                        public IVreldataParser,
                        public ISyncedActionInitiator,
                        public ISingleton<cl_SceneManager>
{
public:
    /** Registers "scenemanager", the section "scene" and the game-state listener. */
    cl_SceneManager();
    ~cl_SceneManager() override;

    /** Keeps the game scene manager and camera, creates the curtain, listens to rendered objects. */
    void Init(Ogre::SceneManager* sceneManager, Ogre::Camera* camera);
    /** The HUD whose pointer flags, subtitles and caption the switches drive; null for none. */
    void SetHud(ISceneHud* hud) { m_hud = hud; }
    ISceneHud* GetHud() const { return m_hud; }

    // Scene switches ---------------------------------------------------------------------------
    /** Asks for a switch through the curtain; unknown and overlay scenes are ignored. */
    void RequestScene(const Ogre::String& name);
    /** Switches at once (behind a closed curtain), then fades from black. */
    void SwitchScene(const Ogre::String& name, const Ogre::String& backdrop, bool sendEvents, bool placeAvatar);
    /** "" while a switch is pending, else the current scene's name. */
    Ogre::String GetCurrentSceneName() const;
    /** The current scene's name, also while a switch is pending (the one being entered once it loads). */
    const Ogre::String& GetLoadedSceneName() const { return m_currentSceneName; }
    /** Clears the target scene and fades to black. */
    void FadeToBlack(float seconds);
    /** Unloads the current scene and forgets it and its name. */
    virtual void UnloadCurrentScene();
    /** 0 low, 1 mid, 2 high; a loaded scene reloads at the new level. */
    virtual void SetQualityLevel(int level);
    int GetQualityLevel() const { return m_qualityLevel; }

    // Avatar switches --------------------------------------------------------------------------
    void SwitchAvatar(const Ogre::String& characterId);
    /** A click while an avatar switch is pending completes it behind a short fade. */
    void FinishAvatarSwitch();
    void CompleteAvatarSwitch();

    // What the rest of the game reads ----------------------------------------------------------
    /** Null while no scene is shown. */
    virtual cl_Scene* GetCurrentScene() const { return m_currentScene; }
    /** The scene of that name, null for none. */
    cl_Scene* FindScene(const Ogre::String& name) const;
    /** The current scene's patch of that name; null without a scene manager, a current scene or the patch. */
    static cl_Patch* FindCurrentPatch(const Ogre::String& name);
    const std::map<Ogre::String, std::unique_ptr<cl_Scene>>& GetScenes() const { return m_scenes; }
    cl_Curtain* GetCurtain() const { return m_curtain.get(); }
    cl_SceneLoader& GetSceneLoader() { return m_loader; }
    int GetShadowMode() const { return m_shadowMode; }
    void SetShadowMode(int mode) { m_shadowMode = mode; }
    const Ogre::String& GetTargetScene() const { return m_targetScene; }
    void SetTargetScene(const Ogre::String& name) { m_targetScene = name; }
    const Ogre::String& GetSpawnHint() const { return m_spawnHint; }
    void SetSpawnHint(const Ogre::String& hint) { m_spawnHint = hint; }
    const Ogre::String& GetNewAvatar() const { return m_newAvatar; }

    // The flags the game components read while they refuse clicks, and set for exits.
    virtual bool IsSceneChangePending() const { return m_switchPending; }
    void SetSceneChangePending(bool pending) { m_switchPending = pending; }
    bool IsRequestAfterWalk() const { return m_requestAfterWalk; }
    void SetRequestAfterWalk(bool afterWalk) { m_requestAfterWalk = afterWalk; }
    virtual bool IsAvatarSwitchPending() const { return m_avatarSwitchPending; }
    void SetAvatarSwitchPending(bool pending) { m_avatarSwitchPending = pending; }
    bool IsSwitchWithoutSpawn() const { return m_switchWithoutSpawn; }
    void SetSwitchWithoutSpawn(bool withoutSpawn) { m_switchWithoutSpawn = withoutSpawn; }
    virtual bool IsChangeBehindCurtain() const { return m_closedBySwitch; }
    virtual bool IsInteractionBlocked() const { return m_interactionBlocked; }
    void SetInteractionBlocked(bool blocked) { m_interactionBlocked = blocked; }

    Ogre::SceneManager* GetOgreSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }

    // ICommandReceiver
    bool ExecuteCmd(cl_Command& command) override;
    // IVreldataParser
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override;
    // ICurtainListener
    void OnCurtainClosed() override;
    void OnCurtainOpened() override;
    // IGameStateListener
    void OnPathChanged() override;
    void OnBeforeLoad() override;
    void OnLoad(cl_GameState& gameState) override;
    void NotifyGameStateSaving(cl_GameState& gameState) override;
    // ISyncedActionInitiator
    void OnDone(int code) override;
    void OnActionStarted() override {}
    void TimeOut(float seconds) override {}
    Ogre::String GetInitiatorName() override { return "scenemanager"; }
    // Ogre::RenderObjectListener
    void notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                  const Ogre::AutoParamDataSource* source, const Ogre::LightList* lights,
                                  bool suppressRenderStateChanges) override;

private:
    void BlockHudInput(bool blocked);
    /** Unloads and forgets the current scene, resets the HUD (a new game state or chapter path). */
    void DropCurrentScene();
    /** Reloads the loaded current scene with its element, or with a new one, at the manager's level. */
    void ReloadCurrentScene(pugi::xml_node element);
    /** After the old avatar's walk: both go to their off-duty places and the new one takes over. */
    void WalkAvatarsIntoPlace();

    std::unique_ptr<cl_Curtain> m_curtain;
    Ogre::String m_targetScene;
    std::map<Ogre::String, std::unique_ptr<cl_Scene>> m_scenes;
    Ogre::String m_currentSceneName;
    cl_Scene* m_currentScene = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    cl_SceneLoader m_loader;
    ISceneHud* m_hud = nullptr;
    int m_shadowMode = 1;
    bool m_switchPending = false;
    bool m_requestAfterWalk = false;
    int m_qualityLevel = 0;
    bool m_avatarSwitchPending = false;
    bool m_switchWithoutSpawn = false;
    bool m_closedBySwitch = false;
    bool m_interactionBlocked = false;
    Ogre::String m_newAvatar;
    Ogre::String m_spawnHint = "undefined";
};
