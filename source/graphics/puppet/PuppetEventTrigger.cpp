#include "graphics/puppet/PuppetEventTrigger.h"

#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"

void cl_PuppetEventTrigger::FromXml(pugi::xml_node element)
{
    for (pugi::xml_node script = XmlFirstElement(element, "script"); script; script = XmlNextElement(script, "script"))
        m_scripts[XmlAttribute(script, "event")] = XmlText(script);
    if (!m_puppet)
        return;
    for (pugi::xml_node event = XmlFirstElement(element, "puppetevent"); event;
         event = XmlNextElement(event, "puppetevent"))
        m_puppetEvents.insert(XmlText(event));
}

void cl_PuppetEventTrigger::OnAnimationEvent(const Ogre::String& event)
{
    const auto found = m_scripts.find(event);
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    if (found != m_scripts.end() && scripts)
        scripts->ExecuteString(found->second);
}
