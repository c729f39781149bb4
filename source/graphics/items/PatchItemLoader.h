#pragma once
/**
 * Reads a "patchitem" element into a patch item: its animations with their
 * events, and its visual states. The item manager calls it when it loads or
 * reloads a patch item.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

class cl_PatchItem;

class cl_PatchItemLoader
{
public:
    /** Null without a scene manager, and (with an error) for an element that is no "patchitem". */
    static cl_PatchItem* Load(pugi::xml_node element, Ogre::SceneManager* sceneManager);
    /** On reload the animations and visual states are read afresh. */
    static bool LoadFromXml(cl_PatchItem* item, pugi::xml_node element, bool reload);
};
