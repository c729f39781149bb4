#pragma once
/**
 * Writes a typed value into XML and reads it back with its type: "type" is
 * one of "nil", "int", "double", "string", "bool", "list", "table"; scalars
 * are the element's text, lists hold "value" children, tables "pair"
 * children with a "key" and a "value". Pointers have no written form.
 */
#include <OgrePrerequisites.h>

class cl_Argument;
namespace pugi
{
class xml_node;
}

/** The name written in "type" for the argument's kind ("" for a pointer). */
Ogre::String ArgumentTypeName(const cl_Argument& argument);
/** The text form of a scalar (exact for doubles); "" for nil, lists and tables. */
Ogre::String ArgumentToText(const cl_Argument& argument);
/** Sets a scalar from its type name and text; false for an unknown type or unreadable text. */
bool ArgumentFromText(cl_Argument& out, const Ogre::String& typeName, const Ogre::String& text);

void ArgumentToXml(pugi::xml_node element, const cl_Argument& argument);
bool ArgumentFromXml(cl_Argument& out, const pugi::xml_node& element);
