#pragma once
/**
 * A reader of one section of the chapter data files ("*.vrd", root
 * "vreldata"). Managers register under the section's element name with the
 * chapter-data loader, which hands them each such section of a resource group
 * and tells them when that group is unloaded.
 */
#include <OgrePrerequisites.h>

namespace pugi
{
class xml_node;
}

class IVreldataParser
{
public:
    /** Reads one section. The loader always passes unload false; a parser does nothing when it is true. */
    virtual void Parse(pugi::xml_node element, const Ogre::String& resourceGroup,
                       bool unload) = 0;
    /** The named resource group is being unloaded. */
    virtual void UnloadGroup(const Ogre::String& resourceGroup) = 0;

protected:
    // Parsers are owned by their managers, never deleted through the registry.
    ~IVreldataParser() = default;
};
