/*
 * Reads script children into a map keyed by event and answers lookups from it; a second read adds
 * to the earlier bindings without clearing them.
 */
#include "graphics/EventTrigger.h"

#include "common/XmlHelpers.h"

void cl_EventTrigger::FromXml(pugi::xml_node element)
{
    for (pugi::xml_node script = XmlFirstElement(element, "script"); script; script = XmlNextElement(script, "script"))
        m_scripts[XmlAttribute(script, "event")] = XmlText(script);
}

const Ogre::String* cl_EventTrigger::FindScript(const Ogre::String& event) const
{
    const auto found = m_scripts.find(event);
    return found == m_scripts.end() ? nullptr : &found->second;
}
