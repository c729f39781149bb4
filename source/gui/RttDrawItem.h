#pragma once
/**
 * One thing to draw into a render texture: a text line or an image (then
 * the text is the material name), placed in relative units of the texture
 * (0 to 1, y downwards). The main menu keeps one in every page entry; the
 * drawing of a text item writes back its measured width and height.
 */
#include <OgreColourValue.h>
#include <OgrePrerequisites.h>

#include <map>

struct st_RttDrawItem
{
    Ogre::String text;
    /** The anchor that the alignment places: left edge (0), centre (1) or right edge (2). */
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float charHeight = 0.1f;
    bool isImage = false;
    Ogre::ColourValue colour = Ogre::ColourValue::Black;
    /** 0 left, 1 centred on x, 2 ending at x; any other value acts as 0. */
    int alignment = 0;
    /** Extra overlay-element parameters, applied by name in key order. */
    std::map<Ogre::String, Ogre::String> parameters;

    /** The left edge as the alignment places it. */
    float LeftEdge() const
    {
        if (alignment == 1)
            return x - width * 0.5f;
        if (alignment == 2)
            return x - width;
        return x;
    }
};
