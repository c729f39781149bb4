#pragma once
/**
 * Creates sequence actions by their type name. The names are compared in
 * a fixed order, exactly; a kind that this program does not build yet is
 * reported like an unknown name. A new kind is one line of the table.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

class cl_SeqAction;

namespace seqfactory
{
/**
 * The action of the element's "type", built from the element; null without
 * "type" (silently) and for an unknown or unbuilt name (logged).
 */
cl_SeqAction* CreateAction(const pugi::xml_node& element);
/** The action of a type name built from no element; null when the name makes none. */
cl_SeqAction* CreateAction(const Ogre::String& type);
} // namespace seqfactory
