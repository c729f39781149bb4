#pragma once
/**
 * The cooking pot's brew on the particle layer: cl_Mixture's particle
 * system "suppe" on the pot's node, made for one run of the alchemy
 * minigame and destroyed with this object.
 */
#include "minigames/IAlchemyBrew.h"

#include <OgrePrerequisites.h>

#include <memory>

class cl_MixtureBrew
{
public:
    /** The brew on the node; null when the particle layer cannot make its system. */
    static std::unique_ptr<IAlchemyBrew> Create(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);
};
