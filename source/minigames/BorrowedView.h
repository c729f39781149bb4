#pragma once
/**
 * The backdrop and camera shot a puzzle in a location shows while it plays
 * (the stone wheels, the symbol panel): Take remembers what the location
 * showed and switches to the puzzle's own, GiveBack shows the location's
 * again. What the location lacks is warned of once, and the puzzle plays in
 * the view that is shown.
 */
#include "common/CameraShot.h"

#include <OgreString.h>

class IMinigameLocation;

class cl_BorrowedView
{
public:
    /** who names the puzzle in the warnings ("The stone wheels 'vault_wheels'"). */
    void Take(IMinigameLocation& location, const Ogre::String& backdrop, const Ogre::String& shot,
              const Ogre::String& who);
    /** Nothing unless Take came first; a second call does nothing. */
    void GiveBack(IMinigameLocation& location);

    bool IsTaken() const { return m_taken; }
    const Ogre::String& GetPreviousBackdrop() const { return m_previousBackdrop; }
    const st_Shot& GetSavedShot() const { return m_savedShot; }

private:
    Ogre::String m_previousBackdrop;
    st_Shot m_savedShot;
    bool m_taken = false;
};
