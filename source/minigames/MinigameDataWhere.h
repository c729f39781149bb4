#pragma once
/**
 * Where a minigame's chapter data says something, for the warnings about
 * broken elements: "'file.vrd' (row n), element 'name'", the file being the
 * one the chapter loader reads at the time.
 */
#include <OgreString.h>

namespace pugi
{
class xml_node;
}

Ogre::String MinigameDataWhere(const pugi::xml_node& node);
