#pragma once
/**
 * Shows the locations: the current scene, scene changes behind the curtain
 * and avatar switches. The application binds it to the game's Ogre scene
 * manager and camera, sets the scene quality and reads whether a scene is
 * shown or a change is pending. This form shows no scene yet: no scene is
 * ever current and nothing is pending.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

class cl_Scene;

class cl_SceneManager : public ISingleton<cl_SceneManager>
{
public:
    cl_SceneManager() = default;
    ~cl_SceneManager() override = default;

    /** Binds the manager to the game scene manager "sm_game" and the camera "LocationCam". */
    void Init(Ogre::SceneManager* sceneManager, Ogre::Camera* camera);
    /** 0 low, 1 mid, 2 high. */
    virtual void SetQualityLevel(int level) { m_qualityLevel = level; }
    int GetQualityLevel() const { return m_qualityLevel; }

    /** Unloads the current scene and clears its name; nothing while no scene is shown. */
    virtual void UnloadCurrentScene() {}
    /** Null while no scene is shown. */
    virtual cl_Scene* GetCurrentScene() const { return nullptr; }
    virtual bool IsSceneChangePending() const { return false; }
    virtual bool IsAvatarSwitchPending() const { return false; }
    virtual bool IsInteractionBlocked() const { return false; }
    virtual bool IsChangeBehindCurtain() const { return false; }

    /**
     * Remembers the exit item being used and marks that the next scene change
     * waits until the controlled character has walked out through it.
     */
    void UseExit(const Ogre::String& exitItemId)
    {
        m_exitInUse = exitItemId;
        m_waitsForExitWalk = true;
    }
    const Ogre::String& GetExitInUse() const { return m_exitInUse; }
    bool WaitsForExitWalk() const { return m_waitsForExitWalk; }

    Ogre::SceneManager* GetOgreSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    int m_qualityLevel = 0;
    Ogre::String m_exitInUse = "undefined";
    bool m_waitsForExitWalk = false;
};
