#pragma once
/**
 * How the minigames' descriptions read their numbers and points, and whether
 * a picture they name is there: numbers as the C conversions "%lf" and "%d"
 * read them, keeping the value when the text is missing or no number; a point
 * as two reals in one text, split at the first blank.
 */
#include <OgrePrerequisites.h>
#include <OgreString.h>

namespace pugi
{
class xml_node;
}

/** Keeps value when the attribute is missing or no number; true when it was read. */
bool ReadMinigameFloat(const pugi::xml_node& node, const char* name, float& value);
bool ReadMinigameInt(const pugi::xml_node& node, const char* name, int& value);
/** "x y": each half by Ogre's parseReal (0 when no number); without a blank x is 0 and y the whole text. */
void ParseMinigamePoint(const char* text, float& x, float& y);
/**
 * A texture of the name (made in code or loaded) or a file of the name in any
 * group; always true without a render engine, where nothing is drawn.
 */
bool MinigamePictureExists(const Ogre::String& image);
/**
 * A texture unit showing the picture: a texture of that name already made or
 * loaded in any group is taken as it is (a material in a group of its own
 * would otherwise make a second, empty one); else the name, loaded on use.
 */
Ogre::TextureUnitState* AddMinigamePicture(Ogre::Pass* pass, const Ogre::String& image);
/**
 * The minigame screens' interface scripts ("Minigame.material", then
 * "Minigame.overlay" with the dance's panel), parsed when the start-up left
 * them to the first screen that needs them; nothing when they are parsed.
 */
void ParseMinigameScreenScripts();
