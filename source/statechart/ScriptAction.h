#pragma once
/**
 * A piece of Lua script text inside a state chart: the one kind of
 * executable content. The Lua data binding runs it; the chart owns it.
 */
#include "statechart/IAction.h"

#include <OgrePrerequisites.h>

class cl_ScriptAction : public IAction
{
public:
    explicit cl_ScriptAction(const Ogre::String& script) : m_script(script) {}
    ~cl_ScriptAction() override = default;

    const Ogre::String& GetScript() const { return m_script; }

private:
    const Ogre::String m_script;
};
