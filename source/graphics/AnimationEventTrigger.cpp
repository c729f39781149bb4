#include "graphics/AnimationEventTrigger.h"

#include "common/XmlHelpers.h"

#include <OgreStringConverter.h>

namespace
{
Ogre::String Trimmed(const char* text)
{
    Ogre::String value = text;
    Ogre::StringUtil::trim(value);
    return value;
}
} // namespace

bool cl_AnimationEventTrigger::FromXml(pugi::xml_node element)
{
    m_sceneObject = Trimmed(XmlChildText(element, "sceneobject"));
    m_patchItem = Trimmed(XmlChildText(element, "patchitem"));
    for (pugi::xml_node event = XmlFirstElement(element, "event"); event; event = XmlNextElement(event, "event"))
        m_events.push_back(Trimmed(XmlText(event)));
    return cl_ScriptTrigger::FromXml(element);
}
