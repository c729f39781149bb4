/*
 * Makes a brew and hands it out only when its particle system was really created.
 */
#include "minigames/MixtureBrew.h"

#include "graphics/effects/ParticleSystemManager.h"

std::unique_ptr<IAlchemyBrew> cl_MixtureBrew::Create(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    if (!cl_ParticleSystemManager::GetSingletonPtr() || !sceneManager || !node)
        return nullptr;
    auto brew = std::make_unique<cl_MixtureBrew>();
    brew->m_mixture.BuildSystem(sceneManager, node);
    // BuildSystem returns nothing, so the system pointer shows whether it worked; leaving here
    // deletes the unfinished brew.
    if (!brew->m_mixture.GetSystem())
        return nullptr;
    return brew;
}

cl_MixtureBrew::~cl_MixtureBrew()
{
    m_mixture.DestroySystem();
}
