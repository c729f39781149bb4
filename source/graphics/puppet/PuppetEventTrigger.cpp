/*
 * Subscribes a trigger to named animation events of its puppet and runs the script bound to an
 * event when it arrives. FromXml collects the names, OnAnimationEvent looks the script up, and the
 * destructor cancels the subscriptions from the same set of names.
 */
#include "graphics/puppet/PuppetEventTrigger.h"

#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"

int cl_PuppetEventTrigger::ms_runningScripts = 0;

cl_PuppetEventTrigger::~cl_PuppetEventTrigger()
{
    // Asked before the pointer is used, because the puppet may be gone first.
    if (!cl_Puppet::Exists(m_puppet))
        return;
    for (const Ogre::String& event : m_puppetEvents)
        m_puppet->RemoveAnimationEventListener(event, this);
}

void cl_PuppetEventTrigger::FromXml(pugi::xml_node element)
{
    cl_EventTrigger::FromXml(element);
    if (!m_puppet)
        return;
    for (pugi::xml_node event = XmlFirstElement(element, "puppetevent"); event;
         event = XmlNextElement(event, "puppetevent"))
    {
        const Ogre::String name = XmlText(event);
        if (m_puppetEvents.insert(name).second)
            m_puppet->AddAnimationEventListener(name, this);
    }
}

void cl_PuppetEventTrigger::OnAnimationEvent(const Ogre::String& event)
{
    const Ogre::String* script = FindScript(event);
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (!script || !scripts)
        return;
    // The script may remove the trigger's object: it runs from copies, and nothing of the trigger is read after it.
    const Ogre::String code = *script;
    // A count rather than a flag, so a nested script's return does not end the outer run.
    ++ms_runningScripts;
    scripts->ExecuteString(code);
    --ms_runningScripts;
}
