#pragma once
/**
 * The receiving end of an action trigger: a trigger calls OnTriggered when it
 * fires, OnUntriggered when a success trigger takes its firing back, and
 * reads GetId to write its outputs.
 */
#include <OgrePrerequisites.h>

class cl_BaseActionTrigger;

class IActionTriggerListener
{
public:
    virtual void OnTriggered(cl_BaseActionTrigger* trigger) = 0;
    virtual void OnUntriggered(cl_BaseActionTrigger* trigger) = 0;
    virtual Ogre::String GetId() const = 0;

protected:
    ~IActionTriggerListener() = default;
};
