#pragma once
/**
 * Loads the items of a chapter and places them in the scenes. The set-up
 * hands it the game's Ogre scene manager. This form loads no items yet.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

class cl_ItemManager : public ISingleton<cl_ItemManager>
{
public:
    cl_ItemManager() = default;
    ~cl_ItemManager() override = default;

    void SetSceneManager(Ogre::SceneManager* sceneManager) { m_sceneManager = sceneManager; }
    /** Unloads every loaded item; none is loaded yet. */
    void UnloadItems() {}
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

private:
    Ogre::SceneManager* m_sceneManager = nullptr;
};
