#pragma once
/**
 * Told whenever a state enters or leaves an instance's configuration, in the
 * middle of a transition. The asset logic listens to its interpreter.
 */
#include <OgrePrerequisites.h>

class IStateChartListener
{
public:
    virtual void OnStateEntered(const Ogre::String& stateId, const Ogre::String& instanceId) = 0;
    virtual void OnStateExited(const Ogre::String& stateId, const Ogre::String& instanceId) = 0;

protected:
    ~IStateChartListener() = default;
};
