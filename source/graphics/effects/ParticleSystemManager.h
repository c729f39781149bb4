#pragma once
/**
 * The particle layer's registry of emitter types. The set-up adds the
 * program's own emitters ("Entity") to it; the particle systems that use
 * them come with the effects.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <map>

class cl_ParticleEmitterFactory;

class cl_ParticleSystemManager : public ISingleton<cl_ParticleSystemManager>
{
public:
    cl_ParticleSystemManager() = default;
    ~cl_ParticleSystemManager() override;

    /** Takes ownership. A factory of a name already registered is refused and deleted: false. */
    bool AddEmitterFactory(cl_ParticleEmitterFactory* factory);
    /** Destroys every particle-system template (a chapter's effects); the layer keeps none yet. */
    void DestroyAllTemplates() {}
    /** Null when no factory of that type is registered. */
    cl_ParticleEmitterFactory* GetEmitterFactory(const Ogre::String& name) const;

private:
    std::map<Ogre::String, cl_ParticleEmitterFactory*> m_emitterFactories;
};
