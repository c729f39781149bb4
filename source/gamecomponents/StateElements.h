#pragma once
/**
 * Lookups in the game state's elements for the inventory, the party and
 * the quest log: children are walked in document order and an attribute's
 * text is compared exactly; the first match wins.
 */
#include <OgrePrerequisites.h>

#include <tinyxml.h>

namespace stateelements
{
/** The first child of that name whose attribute has that text; null when none (or no parent). */
inline TiXmlElement* FindChild(TiXmlElement* parent, const char* name, const char* attribute,
                               const Ogre::String& value)
{
    if (!parent)
        return nullptr;
    for (TiXmlElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name))
    {
        const char* text = child->Attribute(attribute);
        if (text && value == text)
            return child;
    }
    return nullptr;
}
} // namespace stateelements
