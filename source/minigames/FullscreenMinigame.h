#pragma once
/**
 * A minigame that takes over the screen: while it runs it has an Ogre scene
 * manager "minigame_" + name of its own with the camera "MinigameCam_" +
 * name in the window, the HUD hidden and no dialogue. Derived minigames
 * call EnterFullscreen first in their Start, attach their content below
 * GetRootNode, and call LeaveFullscreen last in their Stop, which destroys
 * the scene manager with everything in it and gives the window's camera and
 * the HUD back.
 */
#include "minigames/Minigame.h"

class cl_FullscreenMinigame : public cl_Minigame
{
public:
    ~cl_FullscreenMinigame() override;

    /** Null while the minigame does not run (or without a render engine). */
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    Ogre::Camera* GetCamera() const { return m_camera; }
    /** "_root_" + name, below the scene manager's root at the origin. */
    Ogre::SceneNode* GetRootNode() const { return m_rootNode; }
    bool IsFullscreen() const { return m_entered; }

protected:
    /**
     * Creates the scene manager, camera (45 degrees, at (0, 0, -100) looking
     * at the origin, near clip 5) and root node, shows the camera, sets full
     * ambient light, notes the HUD's shown state, ends a dialogue and hides
     * the HUD; the "default" time flow stays as it is. Paired with one LeaveFullscreen;
     * a second call before it does nothing.
     */
    void EnterFullscreen(const Ogre::String& name);
    /**
     * Shows the camera the window had before, destroys the scene manager,
     * resets the HUD and shows it again when it was shown. The "default"
     * time flow belongs to the application's states: a flow set while the
     * minigame ran (a quit entering the end splash) stays. Does nothing
     * when the minigame is not full screen.
     */
    void LeaveFullscreen();

private:
    void TakeCamera();
    void GiveCameraBack();
    void HideHud();
    void RestoreHud();

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_rootNode = nullptr;
    bool m_hudWasShown = false;
    bool m_entered = false;
    /** The window's camera when the minigame took over, for when nobody kept it (a movie in between). */
    Ogre::Camera* m_cameraBefore = nullptr;
};
