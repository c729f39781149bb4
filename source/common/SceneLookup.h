#pragma once
/**
 * Scene nodes, lights and entities of a name, or null: Ogre throws for a
 * name it does not know (and asserts on an empty node name). Scenes,
 * effects, cameras, controllers, items and the sequence stage look them up
 * through it.
 */
#include <OgrePrerequisites.h>

/** Null for a null manager, an empty name or a name without a node. */
Ogre::SceneNode* FindSceneNode(const Ogre::SceneManager* sceneManager, const Ogre::String& name);
/** Null for a null manager or a name without a light. */
Ogre::Light* FindLight(Ogre::SceneManager* sceneManager, const Ogre::String& name);
/** Null for a null manager or a name without an entity. */
Ogre::Entity* FindEntity(Ogre::SceneManager* sceneManager, const Ogre::String& name);
