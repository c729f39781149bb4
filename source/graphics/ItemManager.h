#pragma once
/**
 * Loads the items of a chapter and places them in the scenes. The set-up
 * hands it the game's Ogre scene manager; the scenes add and withdraw their
 * items through it. This form registers no items, so every item a scene
 * lists fails to load with a warning.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <pugixml.hpp>

#include <map>

class cl_SceneObject;

class cl_ItemManager : public ISingleton<cl_ItemManager>
{
public:
    cl_ItemManager() = default;
    ~cl_ItemManager() override = default;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    /** The scene object of a loaded item; null when none is loaded. */
    virtual cl_SceneObject* GetItemObject(const Ogre::String& itemId) { return nullptr; }
    /**
     * Places a loaded item with a scene object: "" or "void" removes it from
     * the scene, else at the node, else at the named location. False when
     * no such item is loaded.
     */
    virtual bool PlaceItem(const Ogre::String& itemId, const Ogre::String& positionHelper,
                           Ogre::SceneNode* avatarNode)
    {
        return false;
    }

    /** Unloads every loaded item; none is loaded. */
    void UnloadItems() {}
    /** Loads the item of that id; false ("Failed to load item") when none is registered. */
    bool LoadItem(const Ogre::String& id);
    /** Loads the items a scene includes ("items" with "include" children); none is registered to load. */
    void LoadSceneIncludes(pugi::xml_node items) {}
    /** Places the item at the location and activates it; logs "Failed to add item '%s'!" when it cannot load. */
    bool AddItem(const Ogre::String& id, const Ogre::String& location = "");
    /** Withdraws the item from the scene; nothing for an item it does not hold. */
    void RemoveItemFromScene(const Ogre::String& id) {}
    /** Withdraws every held item from the scene. */
    void RemoveAllItemsFromScene() {}
    bool HasItem(const Ogre::String& id) const { return false; }
    /** The active atmosphere items by id; none. */
    const std::map<Ogre::String, cl_SceneObject*>& GetActiveAtmoItems() const { return m_atmoItems; }

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::map<Ogre::String, cl_SceneObject*> m_atmoItems;
};
