#pragma once
/**
 * Lets tag controllers follow the bones of characters and items: finds the
 * scene object by id and places a node at its bone. The item manager
 * installs it in the controller manager.
 */
#include "common/ISceneObjectTagPlacer.h"

class cl_SceneObjectTagPlacer : public ISceneObjectTagPlacer
{
public:
    bool PlaceAtTagPoint(const Ogre::String& sceneObjectId, const Ogre::String& slaveName,
                         const Ogre::String& boneName, Ogre::SceneNode* node) override;
};
