#pragma once
/**
 * Runs a script bound to a named animation event of its puppet. Every scene
 * object owns one; the item and character loaders hand it their "trigger"
 * element. This form keeps the scripts and the event names; the puppet's
 * animation events come with the characters.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>
#include <set>

class cl_Puppet;

class cl_PuppetEventTrigger
{
public:
    explicit cl_PuppetEventTrigger(cl_Puppet* puppet) : m_puppet(puppet) {}

    /** "script" children (attribute "event", the script as text) and "puppetevent" names; later scripts replace. */
    void FromXml(pugi::xml_node element);
    /** Runs the script bound to the event, if any. */
    void OnAnimationEvent(const Ogre::String& event);

    const std::map<Ogre::String, Ogre::String>& GetScripts() const { return m_scripts; }
    const std::set<Ogre::String>& GetPuppetEvents() const { return m_puppetEvents; }

private:
    std::map<Ogre::String, Ogre::String> m_scripts;
    std::set<Ogre::String> m_puppetEvents;
    cl_Puppet* m_puppet = nullptr;
};
