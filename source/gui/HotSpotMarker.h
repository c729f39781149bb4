#pragma once
#include <OgrePrerequisites.h>

namespace Ogre
{
class OverlayElement;
}

/** One pulsing marker over a hot spot while Space is held; the HUD keys it by the hot spot's id. */
struct st_HotSpotMarker
{
    float centreX = 0.0f;
    float centreY = 0.0f;
    float baseWidth = 0.0f;
    float baseHeight = 0.0f;
    Ogre::OverlayElement* panel = nullptr;
    Ogre::String id;
    bool seen = false;
};
