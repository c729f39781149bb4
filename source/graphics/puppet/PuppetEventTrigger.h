#pragma once
/**
 * Runs the script bound to an animation event of its puppet. Every scene
 * object owns one; the item and character loaders hand it their "trigger"
 * element, whose "puppetevent" names it subscribes to on the puppet: a
 * weight path, "#" and an event name for that node's main animation, a
 * plain name for the puppet-wide events.
 */
#include "graphics/EventTrigger.h"
#include "graphics/puppet/IPuppetAnimationEventListener.h"

#include <set>

class cl_Puppet;

class cl_PuppetEventTrigger : public cl_EventTrigger, public IPuppetAnimationEventListener
{
public:
    explicit cl_PuppetEventTrigger(cl_Puppet* puppet) : m_puppet(puppet) {}
    /** Unsubscribes from the puppet when the puppet is still there. */
    ~cl_PuppetEventTrigger() override;

    /** The scripts, then a subscription per new "puppetevent" name when there is a puppet. */
    void FromXml(pugi::xml_node element) override;
    /** Runs the script bound to the event, if any; the script may delete this trigger. */
    void OnAnimationEvent(const Ogre::String& event) override;

    const std::set<Ogre::String>& GetPuppetEvents() const { return m_puppetEvents; }
    /** True while any puppet event script runs: what it deletes must wait until it has returned. */
    static bool IsRunningScript() { return ms_runningScripts > 0; }

private:
    cl_Puppet* m_puppet = nullptr;
    std::set<Ogre::String> m_puppetEvents;
    static int ms_runningScripts;
};
