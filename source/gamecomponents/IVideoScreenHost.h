#pragma once
/**
 * What the video player needs of the application while a movie is shown:
 * the window's camera, the curtain overlay and the HUD. The application
 * implements it and hands it to the video player.
 */
#include <OgrePrerequisites.h>

class IVideoScreenHost
{
public:
    /** Shows the camera in the window; the camera shown before is remembered. */
    virtual void SetVideoCamera(Ogre::Camera* camera) = 0;
    /** Shows the remembered camera again and forgets it. */
    virtual void RestoreCamera() = 0;
    /** Switches the curtain overlay off while the movie is shown, on afterwards. */
    virtual void SetCurtainShown(bool shown) = 0;
    virtual bool IsHudShown() const = 0;
    virtual void SetHudShown(bool shown) = 0;
    /** Clears the HUD's wait-pointer flag and refreshes the pointer. */
    virtual void ClearWaitPointer() = 0;

protected:
    ~IVideoScreenHost() = default;
};
