/*
 * Finds a scene node by name, passing false so that an unknown name gives null.
 */
#include "common/SceneNodeLookup.h"

#include <OgreSceneManager.h>

Ogre::SceneNode* FindSceneNode(const Ogre::SceneManager* sceneManager, const Ogre::String& name)
{
    return sceneManager && !name.empty() ? sceneManager->getSceneNode(name, false) : nullptr;
}
