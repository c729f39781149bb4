#include "minigames/MixtureBrew.h"

std::unique_ptr<IAlchemyBrew> cl_MixtureBrew::Create(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    return nullptr;
}
