/*
 * Reads numbers out of XML text with sscanf, going through a local first, so the caller's variable
 * changes only after a successful conversion.
 */
#include "minigames/MinigameNumbers.h"

#include "common/XmlHelpers.h"

#include <pugixml.hpp>

#include <cstdio>

bool ReadMinigameFloat(const pugi::xml_node& node, const char* attribute, float& value)
{
    const char* text = XmlAttribute(node, attribute, nullptr);
    double read = 0.0;
    // sscanf stops at the first character that does not fit: "12px" still gives 12, while an empty
    // text gives no conversion and fails.
    if (!text || std::sscanf(text, "%lf", &read) != 1)
        return false;
    value = float(read);
    return true;
}

bool ReadMinigameInt(const pugi::xml_node& node, const char* attribute, int& value)
{
    const char* text = XmlAttribute(node, attribute, nullptr);
    int read = 0;
    if (!text || std::sscanf(text, "%d", &read) != 1)
        return false;
    value = read;
    return true;
}

int MinigameTextInt(const pugi::xml_node& element)
{
    int read = 0;
    return std::sscanf(XmlText(element), "%d", &read) == 1 ? read : 0;
}
