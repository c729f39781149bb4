#pragma once
/**
 * The emitter type "FilledCircle": particles over the whole disc of the
 * circle emitter's radius in the node's XZ plane instead of on its rim, more
 * of them towards the rim (the distance from the centre is R (1 - v²) with v
 * uniform in 0..1). The brew in the alchemy pot and particle scripts use it;
 * the direction and every attribute are the circle emitter's.
 */
#include "graphics/effects/StandardEmitters.h"

class cl_FilledCircleEmitter : public cl_CircleEmitter
{
public:
    cl_FilledCircleEmitter() : cl_CircleEmitter("FilledCircle") {}
    ~cl_FilledCircleEmitter() override = default;

    void _initParticlePosition(st_Particle& particle) override;
};
