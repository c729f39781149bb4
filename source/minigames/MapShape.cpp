/*
 * Reads a rectangle or circle from its child elements and answers point tests and centre queries
 * on it. Read sets the type first, and Contains and Centre choose their formula by it.
 */
#include "minigames/MapShape.h"

#include "common/XmlHelpers.h"
#include "minigames/MinigameValues.h"

#include <OgreStringConverter.h>

#include <pugixml.hpp>

bool st_MapShape::Read(const pugi::xml_node& element, const Ogre::String& shapeType)
{
    type = shapeType;
    if (type == "rect")
    {
        // The second corner is read only when the first exists; the result is true either way, as
        // it tells only that the type is known.
        if (const pugi::xml_node corner = XmlFirstElement(element, "upperleft"))
        {
            ParseMinigamePoint(XmlText(corner), x1, y1);
            if (const pugi::xml_node other = XmlFirstElement(element, "bottomright"))
                ParseMinigamePoint(XmlText(other), x2, y2);
        }
        return true;
    }
    if (type == "circle")
    {
        if (const pugi::xml_node centre = XmlFirstElement(element, "center"))
        {
            ParseMinigamePoint(XmlText(centre), cx, cy);
            // Unreadable text gives radius 0, and such a circle contains no point.
            if (const pugi::xml_node size = XmlFirstElement(element, "radius"))
                radius = Ogre::StringConverter::parseReal(XmlText(size), 0.0f);
        }
        return true;
    }
    return false;
}

bool st_MapShape::Contains(float x, float y) const
{
    // Comparing squares saves the root: with radius 5 around (0, 0), the point (3, 4) gives 25 <
    // 25 and is outside.
    if (type == "circle")
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
    if (type == "rect")
        return x1 <= x && x <= x2 && y1 <= y && y <= y2;
    return false;
}

Ogre::Vector2 st_MapShape::Centre() const
{
    if (type == "rect")
        return Ogre::Vector2((x1 + x2) * 0.5f, (y1 + y2) * 0.5f);
    return Ogre::Vector2(cx, cy);
}
