#pragma once
/**
 * Builds a scene item from its "item" element, and applies a changed
 * element to a live item (the puppet is read only once). The item manager
 * calls it when it loads or reloads an item.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

class cl_SceneItem;

class cl_SceneItemLoader
{
public:
    /** Null (with an error) for an element that is no "item" with "assetref", and without a scene manager. */
    static cl_SceneItem* Load(Ogre::SceneManager* sceneManager, pugi::xml_node element);
    /** Controls of a name the puppet has are read again, never added twice. */
    static bool LoadFromXml(pugi::xml_node element, cl_SceneItem* item, bool reload);
};
