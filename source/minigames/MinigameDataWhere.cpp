/*
 * Builds the location text from the loader's current file and the node's row and name; without a
 * loader the file name is empty.
 */
#include "minigames/MinigameDataWhere.h"

#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"

#include <pugixml.hpp>

Ogre::String MinigameDataWhere(const pugi::xml_node& node)
{
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    const Ogre::String file = loader ? loader->GetParsingFile() : Ogre::String();
    return "'" + file + "' (row " + std::to_string(XmlRow(node)) + "), element '" + node.name() + "'";
}
