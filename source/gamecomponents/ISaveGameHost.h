#pragma once
/**
 * The save games' way up to what sits above the game components: the
 * application's states, the scene manager with its curtain, the HUD and the
 * minigames. The application implements it and hands it to the save-game
 * manager; each operation is one call of the named manager, or nothing
 * without it.
 */
#include <OgrePrerequisites.h>

class ISaveGameHost
{
public:
    /** The application states the save games move between. */
    enum : int
    {
        APP_STATE_LOADING = 2,
        APP_STATE_INGAME = 3
    };

    // VrelApp
    virtual int GetAppState() = 0;
    virtual void SetAppState(int state) = 0;

    // cl_SceneManager with its curtain
    /** True while the scene manager has a current scene. */
    virtual bool HasCurrentScene() = 0;
    /**
     * Clears a pending avatar switch, a pending scene change and its wait for
     * an exit walk, makes the curtain black at once, marks a scene change
     * pending towards the scene and switches to it with the backdrop, with or
     * without the scene assets' "scene.Leave" and "scene.Enter".
     */
    virtual void EnterScene(const Ogre::String& scene, const Ogre::String& backdrop, bool sendEvents) = 0;

    // cl_IngameMenu
    virtual void ResetHud() = 0;

    // cl_MinigameManager
    virtual bool IsMinigameRunning() = 0;

protected:
    ~ISaveGameHost() = default;
};
