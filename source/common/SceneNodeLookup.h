#pragma once
/**
 * The scene node of a name, or null: Ogre throws for a name it does not
 * know and asserts on an empty one. Scenes, effects, cameras, controllers
 * and the sequence stage look nodes up through it.
 */
#include <OgrePrerequisites.h>

/** Null for a null manager, an empty name or a name without a node. */
Ogre::SceneNode* FindSceneNode(const Ogre::SceneManager* sceneManager, const Ogre::String& name);
