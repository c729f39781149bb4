#pragma once
/**
 * Where a state chart's conditions and executable content run. The
 * interpreter hands every condition and action to it with the event's data
 * and the instance id; the program's binding is the Lua one of the
 * state-chart system, shared by every interpreter.
 */
#include <OgrePrerequisites.h>

class cl_Argument;
class IAction;

class IDataBinding
{
public:
    virtual bool EvaluateCondition(const Ogre::String& condition, cl_Argument* eventData,
                                   const Ogre::String& instanceId) = 0;
    /** The action stays the caller's. */
    virtual void ExecuteAction(IAction* action, cl_Argument* eventData,
                               const Ogre::String& instanceId) = 0;
    /** Called after a state's exit content has run. */
    virtual void OnStateLeft(const Ogre::String& stateId, const Ogre::String& instanceId) = 0;
    virtual ~IDataBinding() = default;
};
