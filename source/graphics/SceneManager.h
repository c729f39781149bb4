#pragma once
/**
 * Shows the locations: the current scene, scene changes behind the curtain
 * and avatar switches. The application binds it to the game's Ogre scene
 * manager and camera, sets the scene quality and reads whether a scene is
 * shown or a change is pending. This form knows the chapter's "scene"
 * sections and switches between them without drawing anything: the scene
 * that becomes current is a scene without backdrop, its asset hears
 * "scene.Leave" and "scene.Enter", and the game state records it.
 */
#include "assets/IGameStateListener.h"
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"

#include <OgrePrerequisites.h>

#include <map>
#include <memory>

class cl_Scene;

class cl_SceneManager : public IGameStateListener, public IVreldataParser, public ISingleton<cl_SceneManager>
{
public:
    /** Registers the parser "scene" with the chapter-data loader and listens to the game state. */
    cl_SceneManager();
    ~cl_SceneManager() override;

    /** Binds the manager to the game scene manager "sm_game" and the camera "LocationCam". */
    void Init(Ogre::SceneManager* sceneManager, Ogre::Camera* camera);
    /** 0 low, 1 mid, 2 high. */
    virtual void SetQualityLevel(int level) { m_qualityLevel = level; }
    int GetQualityLevel() const { return m_qualityLevel; }

    /** The chapter-data section "scene": a scene filed under its "assetref". */
    void Parse(TiXmlElement* element, const Ogre::String& resourceGroup, bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override {}

    /**
     * Switches to the named scene at once: with send events the old scene's
     * asset hears "scene.Leave" with the new name and the new one
     * "scene.Enter" with the old name; the game state records the scene and
     * backdrop. The current name changes nothing; an unknown one neither.
     * In every case the switch is no longer pending.
     */
    void SwitchScene(const Ogre::String& name, const Ogre::String& backdrop, bool sendEvents, bool placeAvatar);
    /** "" while a switch is pending, else the current scene's name. */
    Ogre::String GetCurrentSceneName() const;

    /** Unloads the current scene and clears its name; nothing while no scene is shown. */
    virtual void UnloadCurrentScene();
    /** Null while no scene is shown. */
    virtual cl_Scene* GetCurrentScene() const { return m_currentScene; }
    virtual bool IsSceneChangePending() const { return m_switchPending; }
    virtual bool IsAvatarSwitchPending() const { return m_avatarSwitchPending; }
    virtual bool IsInteractionBlocked() const { return false; }
    virtual bool IsChangeBehindCurtain() const { return false; }
    void SetSwitchPending(bool pending) { m_switchPending = pending; }
    void SetRequestAfterWalk(bool request) { m_requestAfterWalk = request; }
    bool IsRequestAfterWalk() const { return m_requestAfterWalk; }
    void SetAvatarSwitchPending(bool pending) { m_avatarSwitchPending = pending; }
    /** True when a "scene" section of that name was read and it is an overlay scene. */
    bool IsOverlayScene(const Ogre::String& name) const;

    // The game state: the current scene is unloaded before another state is applied.
    void OnBeforeLoad() override;
    void OnPathChanged() override;

    Ogre::SceneManager* GetOgreSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }

private:
    struct st_SceneEntry
    {
        std::unique_ptr<cl_Scene> scene;
        bool isOverlay = false;
    };

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    int m_qualityLevel = 0;
    std::map<Ogre::String, st_SceneEntry> m_scenes;
    Ogre::String m_currentSceneName;
    cl_Scene* m_currentScene = nullptr;
    bool m_switchPending = false;
    bool m_requestAfterWalk = false;
    bool m_avatarSwitchPending = false;
};
