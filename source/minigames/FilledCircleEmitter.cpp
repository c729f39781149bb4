/*
 * Overrides just the placing of a new particle, choosing an angle and a distance from the centre
 * at random.
 */
#include "minigames/FilledCircleEmitter.h"

#include "graphics/effects/Particle.h"

#include <OgreMath.h>

#include <algorithm>

void cl_FilledCircleEmitter::_initParticlePosition(st_Particle& particle)
{
    const float radius = GetRadius();
    const float angle = Ogre::Math::RangeRandom(0.0f, Ogre::Math::TWO_PI);
    const float r = Ogre::Math::RangeRandom(0.0f, Ogre::Math::Sqrt(std::max(0.0f, radius)));
    // Stays within the radius R: for R = 4, r runs from 0 to 2, and r = 0 gives the rim, 1 gives 3
    // and 2 the centre.
    const float distance = radius - r * r;
    particle.position = LocalToWorld(Ogre::Vector3(distance * Ogre::Math::Cos(angle), 0.0f,
                                                   distance * Ogre::Math::Sin(angle)));
}
