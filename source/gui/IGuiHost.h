#pragma once
/**
 * The user interface's way up to the application, which lives in the
 * library above it: the cursors, the application states, quitting and the
 * viewport's camera. The application implements it (cl_GuiHost) and hands
 * it to the GUI system; the HUD and the main menu reach it through the GUI
 * system. The running minigame is reached through IMinigameInput.
 */
#include <OgrePrerequisites.h>

class IGuiHost
{
public:
    /** Makes the named cursor pair current, loading it on first use ("interface/textures/<name>.cur"). */
    virtual void GetCursor(const Ogre::String& name) = 0;
    /** The pressed-cursor flag: true shows the small cursor of the current pair. */
    virtual void SetSmallCursor(bool small) = 0;
    /** Keeps the current cursor pair aside and shows none, until RestoreCursor. */
    virtual void ParkCursor() = 0;
    /** Makes the pair that ParkCursor kept current again; nothing when none is kept. */
    virtual void RestoreCursor() = 0;
    /** The application states of VrelApp (1 main menu, 2 loading, 3 in game, ...). */
    virtual void SetAppState(int state) = 0;
    virtual int GetAppState() const = 0;
    /** Ends the run at the next frame end (through the end splash when there is one). */
    virtual void RequestQuit() = 0;
    /** Shows the camera in the window; the camera shown before becomes the previous camera. */
    virtual void SetCamera(Ogre::Camera* camera) = 0;
    /** The camera SetCamera replaced last; null when none is kept. */
    virtual Ogre::Camera* GetPreviousCamera() const = 0;
    /** Forgets the previous camera, once whoever took the screen has given it back. */
    virtual void ClearPreviousCamera() = 0;

protected:
    ~IGuiHost() = default;
};
