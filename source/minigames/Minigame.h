#pragma once
/**
 * The base of every minigame (the game's puzzles, the splash screens, the
 * credits). The minigame manager starts and stops them; the application
 * hands them keys and mouse releases while one runs and pauses them while
 * the game is left for a menu.
 */
#include <OgrePrerequisites.h>

class cl_Minigame
{
public:
    virtual ~cl_Minigame() = default;

    virtual void OnPause() {}
    virtual void OnResume() {}
    /** x and y as fractions of the window, 0 to 1; only while the main menu is hidden. */
    virtual void OnMouseMoved(float x, float y) {}
    /** button is the OIS mouse button id; only while the main menu is hidden. */
    virtual void OnMousePressed(float x, float y, int button) {}
    /** x and y run from 0 to 1 across the window; button 0 is left, 1 right. */
    virtual void OnMouseReleased(float x, float y, int button) {}
    /** The OIS key code. */
    virtual void OnKeyPressed(int key) {}
    virtual void OnKeyReleased(int key) {}
    virtual bool Start(const Ogre::String& name) = 0;
    virtual void Stop() = 0;
};
