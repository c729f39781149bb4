#pragma once
/**
 * Loads the items of a chapter and places them in the scenes. The set-up
 * hands it the game's Ogre scene manager; sequences place items and walk to
 * them. This form loads no items yet, so every lookup finds none.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

class cl_SceneObject;

class cl_ItemManager : public ISingleton<cl_ItemManager>
{
public:
    cl_ItemManager() = default;
    ~cl_ItemManager() override = default;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    /** Unloads every loaded item; none is loaded yet. */
    void UnloadItems() {}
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

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
};
