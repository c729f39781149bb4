#pragma once
/**
 * What the minigames need of the application: the window's camera. A
 * full-screen minigame shows its own camera through it and gives the one it
 * replaced back when it stops. The application implements it and hands it
 * to the minigame manager; without a host the minigames switch no camera.
 */
#include <OgrePrerequisites.h>

class IMinigameHost
{
public:
    /** VrelApp::SetCamera: shows the camera in the window and keeps the one shown before. */
    virtual void SetCamera(Ogre::Camera* camera) = 0;
    /** The camera the window shows now; null before the window has a viewport. */
    virtual Ogre::Camera* GetCamera() = 0;
    /** The camera SetCamera kept; null when none is kept. */
    virtual Ogre::Camera* GetPreviousCamera() = 0;
    virtual void ClearPreviousCamera() = 0;

protected:
    ~IMinigameHost() = default;
};
