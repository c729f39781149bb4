#pragma once
/**
 * A character in a scene, performing one action at a time for an
 * initiator. The application's click-to-move hands the controlled
 * character a walk. Characters come with the character loader; this base
 * cannot walk, so a walk fails at once.
 */
#include <OgreVector.h>

class IActionInitiator;

class cl_Character
{
public:
    cl_Character() = default;
    virtual ~cl_Character() = default;

    /** Walks to the world point; the initiator's OnDone gets 0 on arrival, 2 when the walk fails. */
    virtual void WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator);
};
