#include "graphics/effects/ParticleSystemManager.h"

#include "common/Logger.h"
#include "graphics/effects/ParticleEmitterFactory.h"

cl_ParticleSystemManager::~cl_ParticleSystemManager()
{
    for (auto& entry : m_emitterFactories)
        delete entry.second;
}

bool cl_ParticleSystemManager::AddEmitterFactory(cl_ParticleEmitterFactory* factory)
{
    if (!factory)
        return false;
    const Ogre::String name = factory->GetName();
    if (!m_emitterFactories.emplace(name, factory).second)
    {
        LOG_W("Emitter type '%s' is registered already.", name.c_str());
        delete factory;
        return false;
    }
    return true;
}

cl_ParticleEmitterFactory* cl_ParticleSystemManager::GetEmitterFactory(const Ogre::String& name) const
{
    auto found = m_emitterFactories.find(name);
    return found == m_emitterFactories.end() ? nullptr : found->second;
}
