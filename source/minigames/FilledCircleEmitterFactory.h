#pragma once
/**
 * Makes the emitter type "FilledCircle" (cl_FilledCircleEmitter) known to the
 * particle layer; the set-up registers one at start-up, before any particle
 * script is read. A script sets the circle's "radius" as for "Circle".
 */
#include "graphics/effects/ParticleEmitterFactory.h"

class cl_FilledCircleEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    ~cl_FilledCircleEmitterFactory() override = default;

    Ogre::String GetName() const override { return "FilledCircle"; }
    cl_ParticleEmitter* CreateEmitter() override;
    bool TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                const std::vector<Ogre::String>& values) override;
};
