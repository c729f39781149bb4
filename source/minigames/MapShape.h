#pragma once
/**
 * The shape of an area on a map minigame's picture: a rectangle from its
 * upper-left to its bottom-right corner, or a circle of a centre and radius,
 * in the units the description gives them.
 */
#include <OgreString.h>
#include <OgreVector.h>

namespace pugi
{
class xml_node;
}

struct st_MapShape
{
    Ogre::String type;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float cx = 0.0f, cy = 0.0f, radius = 0.0f;

    /**
     * Reads the shape the type names ("rect": "upperleft" and "bottomright";
     * "circle": "center" and "radius"); false for any other type.
     */
    bool Read(const pugi::xml_node& element, const Ogre::String& shapeType);
    /** A circle strictly inside its radius; a rectangle with its edges. */
    bool Contains(float x, float y) const;
    /** A circle's centre; a rectangle's middle. */
    Ogre::Vector2 Centre() const;
};
