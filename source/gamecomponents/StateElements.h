#pragma once
/**
 * Lookups in the game state's elements for the inventory, the party and
 * the quest log: children are walked in document order and an attribute's
 * text is compared exactly; the first match wins.
 */
#include "common/XmlHelpers.h"

#include <OgrePrerequisites.h>

namespace stateelements
{
/** The first child of that name whose attribute has that text; a null node when none (or no parent). */
inline pugi::xml_node FindChild(pugi::xml_node parent, const char* name, const char* attribute,
                                const Ogre::String& value)
{
    for (pugi::xml_node child = XmlFirstElement(parent, name); child; child = XmlNextElement(child, name))
    {
        const pugi::xml_attribute text = child.attribute(attribute);
        if (text && value == text.value())
            return child;
    }
    return pugi::xml_node();
}

/** The first child of that name, appended when missing. */
inline pugi::xml_node GetOrAppend(pugi::xml_node parent, const char* name)
{
    pugi::xml_node child = XmlFirstElement(parent, name);
    return child ? child : XmlAppendElement(parent, name);
}

/** A new last child of that name with one attribute. */
inline pugi::xml_node AppendWith(pugi::xml_node parent, const char* name, const char* attribute,
                                 const Ogre::String& value)
{
    pugi::xml_node child = XmlAppendElement(parent, name);
    child.append_attribute(attribute).set_value(value.c_str());
    return child;
}
} // namespace stateelements
