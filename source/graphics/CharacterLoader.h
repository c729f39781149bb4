#pragma once
/**
 * Applies a character description (the "character" element) to a character:
 * its puppet controls, walking distances, step sound, blob shadow, visual
 * states, event scripts and focus point. The character manager calls Load
 * for a new character, Reload when the chapter data brings a new
 * description, and Extend for every scene include that names the character.
 * The puppet's body itself is read by the puppet.
 */
#include <pugixml.hpp>

class cl_Character;

class cl_CharacterLoader
{
public:
    /**
     * Controls of a name the puppet has are configured again, others made;
     * the step sound and the blob shadow are rebuilt when the element has
     * them. False when the element or the character is missing.
     */
    static bool Load(pugi::xml_node element, cl_Character* character);
    /** Load with the visual states read afresh, then the current visual state again. */
    static void Reload(pugi::xml_node element, cl_Character* character);
    /** The element's "puppet" adds to the character's puppet; then Load and the current visual state again. */
    static void Extend(cl_Character* character, pugi::xml_node element);

private:
    static void ReadControls(pugi::xml_node controls, cl_Character* character);
    static void ReadDistances(pugi::xml_node element, cl_Character* character);
    static void ReadStepSound(pugi::xml_node element, cl_Character* character);
    static void ReadBlobShadow(pugi::xml_node element, cl_Character* character);
    static void ReadFocusPoint(pugi::xml_node element, cl_Character* character);
};
