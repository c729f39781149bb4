/*
 * Looks up scene objects by name and gives null where Ogre would throw.
 */
#include "common/SceneLookup.h"

#include <OgreSceneManager.h>

Ogre::SceneNode* FindSceneNode(const Ogre::SceneManager* sceneManager, const Ogre::String& name)
{
    // The false argument makes getSceneNode return null for an unknown name.
    return sceneManager && !name.empty() ? sceneManager->getSceneNode(name, false) : nullptr;
}

Ogre::Light* FindLight(Ogre::SceneManager* sceneManager, const Ogre::String& name)
{
    // getLight throws for an unknown name, so hasLight is asked first.
    return sceneManager && sceneManager->hasLight(name) ? sceneManager->getLight(name) : nullptr;
}

Ogre::Entity* FindEntity(Ogre::SceneManager* sceneManager, const Ogre::String& name)
{
    return sceneManager && sceneManager->hasEntity(name) ? sceneManager->getEntity(name) : nullptr;
}
