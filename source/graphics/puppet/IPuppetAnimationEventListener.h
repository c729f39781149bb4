#pragma once
/**
 * Hears the animation events of a puppet it subscribed to through
 * `cl_Puppet::AddAnimationEventListener`. Scene triggers implement it; a
 * listener unsubscribes before it goes.
 */
#include <OgrePrerequisites.h>

class IPuppetAnimationEventListener
{
public:
    virtual void OnAnimationEvent(const Ogre::String& event) = 0;

protected:
    ~IPuppetAnimationEventListener() = default;
};
