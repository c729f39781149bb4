#pragma once
/**
 * Makes the affector type "Liquid" (cl_LiquidAffector) known to the particle
 * layer, each new one with offset 0 and radius 100; the set-up registers one
 * at start-up, before any particle script is read.
 */
#include "graphics/effects/ParticleAffectorFactory.h"

class cl_LiquidAffectorFactory : public cl_ParticleAffectorFactory
{
public:
    ~cl_LiquidAffectorFactory() override = default;

    Ogre::String GetName() const override { return "Liquid"; }
    cl_ParticleAffector* CreateAffector() override;
};
