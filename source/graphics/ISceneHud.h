#pragma once
/**
 * What the scene manager needs of the in-game HUD: the pointer flags it sets
 * during scene and avatar switches, the subtitles it hides before a switch,
 * the mouse-over caption and the reset when a scene is dropped. The HUD of
 * the user interface implements it; the application hands it over.
 */
#include <OgrePrerequisites.h>

class ISceneHud
{
public:
    /** Set while a scene switch or an avatar switch runs; takes effect at UpdatePointer. */
    virtual void SetInputBlocked(bool blocked) = 0;
    virtual bool IsInputBlocked() const = 0;
    /** Set while the pointer is at a scene edge with an edge exit; takes effect at UpdatePointer. */
    virtual void SetEdgeExit(bool atExit) = 0;
    /** Chooses the pointer from the flags. */
    virtual void UpdatePointer() = 0;
    virtual void HideAllSubtitles() = 0;
    virtual void SetMouseOverText(const Ogre::String& text) = 0;
    /** Closes the panels and clears the texts. */
    virtual void ResetHud() = 0;

protected:
    ~ISceneHud() = default;
};
