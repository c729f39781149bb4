#pragma once
/**
 * Makes one type of particle emitter available to particle scripts by
 * name. The particle layer keeps the factories in its registry.
 */
#include <OgrePrerequisites.h>

class cl_ParticleEmitterFactory
{
public:
    virtual ~cl_ParticleEmitterFactory() = default;
    /** The emitter type that particle scripts name. */
    virtual Ogre::String GetName() const = 0;
};
