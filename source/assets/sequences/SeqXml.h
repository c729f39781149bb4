#pragma once
/**
 * How sequence elements are read and written: a string attribute as it
 * stands, a decimal read as a double and kept as a float, a whole number
 * with "%d", a boolean compared with one exact text; a missing or
 * unreadable attribute keeps the default. Writing uses "%g" and
 * "true"/"false". Used by the sequence pool, the triggers and the actions.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

namespace seqxml
{
/** True when the attribute is there; out is left alone when it is not. */
bool ReadString(const pugi::xml_node& element, const char* name, Ogre::String& out);
Ogre::String GetString(const pugi::xml_node& element, const char* name);
/** The attribute scanned as a double; out keeps its value when missing or unreadable. */
bool ReadFloat(const pugi::xml_node& element, const char* name, float& out);
bool ReadInt(const pugi::xml_node& element, const char* name, int& out);
/** True only when the attribute is exactly "true". */
bool IsTrue(const pugi::xml_node& element, const char* name);
/** True only when the attribute is exactly "false". */
bool IsFalse(const pugi::xml_node& element, const char* name);

/** The text of the named child element, "" when there is none. */
Ogre::String ChildText(const pugi::xml_node& element, const char* child);
/** The text of the element's first child when that child is text; "" otherwise. */
Ogre::String ContentText(const pugi::xml_node& element);

void SetString(pugi::xml_node& element, const char* name, const Ogre::String& value);
void SetFloat(pugi::xml_node& element, const char* name, float value);
void SetBool(pugi::xml_node& element, const char* name, bool value);
void Remove(pugi::xml_node& element, const char* name);
/** Appends a child element with the text as its content. */
void AppendTextChild(pugi::xml_node& element, const char* child, const Ogre::String& text);
/** Replaces the element's text content (its text children) by the text. */
void SetContentText(pugi::xml_node& element, const Ogre::String& text);
} // namespace seqxml
