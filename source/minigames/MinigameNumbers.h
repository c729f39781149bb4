#pragma once
/**
 * The numbers of a minigame's element as its readers take them: an
 * attribute or a text read with "%lf" or "%d", the value left as it was
 * when the text is missing or holds no number. The wheel of fortune and
 * the lock pick read their descriptions with them.
 */
namespace pugi
{
class xml_node;
}

/** True when the attribute held a number; otherwise value is kept. */
bool ReadMinigameFloat(const pugi::xml_node& node, const char* attribute, float& value);
bool ReadMinigameInt(const pugi::xml_node& node, const char* attribute, int& value);
/** The element's text as "%d"; 0 when it holds no number (or there is no element). */
int MinigameTextInt(const pugi::xml_node& element);
