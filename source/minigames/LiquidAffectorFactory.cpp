/*
 * Allocates a liquid affector, sets its vortex shape and returns it.
 */
#include "minigames/LiquidAffectorFactory.h"

#include "minigames/LiquidAffector.h"

cl_ParticleAffector* cl_LiquidAffectorFactory::CreateAffector()
{
    auto* liquid = new cl_LiquidAffector();
    liquid->SetOffset(0.0f);
    liquid->SetRadius(100.0f);
    return liquid;
}
