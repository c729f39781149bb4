#pragma once
/**
 * The emitter type "Entity", which emits particles from the surface of a
 * scene entity. Registered by the set-up; the emitter itself comes with the
 * particle effects.
 */
#include "graphics/effects/ParticleEmitterFactory.h"

class cl_EntityEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    Ogre::String GetName() const override { return "Entity"; }
};
