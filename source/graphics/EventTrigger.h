#pragma once
/**
 * Lua script texts bound to event names, read from the "script" children
 * of a trigger element. The puppet event trigger of every scene object
 * builds on it.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>

class cl_EventTrigger
{
public:
    cl_EventTrigger() = default;
    virtual ~cl_EventTrigger() = default;
    cl_EventTrigger(const cl_EventTrigger&) = delete;
    cl_EventTrigger& operator=(const cl_EventTrigger&) = delete;

    /** Each "script" binds its text to its "event" ("" when missing); a later one for an event replaces it. */
    virtual void FromXml(pugi::xml_node element);

    const std::map<Ogre::String, Ogre::String>& GetScripts() const { return m_scripts; }
    /** The script of the event, null when none is bound. */
    const Ogre::String* FindScript(const Ogre::String& event) const;

private:
    std::map<Ogre::String, Ogre::String> m_scripts;
};
