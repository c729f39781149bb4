#pragma once
/**
 * The object viewer's look, shared by its screen and its lists: its
 * resource group, the name of the entry for all groups, and its buttons'
 * colours (a text button in the selected colour counts as selected).
 */
#include <OgreColourValue.h>
#include <OgrePrerequisites.h>

namespace mgtest
{
inline const char* const kGroup = "MGTest";
inline const char* const kAll = "ALL";
inline const Ogre::ColourValue kNormal(0.3f, 0.5f, 0.3f, 1.0f);
inline const Ogre::ColourValue kHovered(0.7f, 0.7f, 0.7f, 1.0f);
inline const Ogre::ColourValue kSelected(1.0f, 0.1f, 0.1f, 1.0f);

/** Colours a text button; other elements stay as they are. */
void SetButtonColour(Ogre::OverlayElement* element, const Ogre::ColourValue& colour);
} // namespace mgtest
