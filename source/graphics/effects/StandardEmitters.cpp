/*
 * Picks a random start point for each new particle, in a box or on a circle's rim, and passes it
 * through LocalToWorld so that it follows the emitter. The copy methods carry the shape's
 * dimensions to another emitter of the same type.
 */
#include "graphics/effects/StandardEmitters.h"

#include "graphics/effects/Particle.h"

#include <OgreMath.h>
#include <OgreStringConverter.h>

void cl_BoxEmitter::_initParticlePosition(st_Particle& particle)
{
    // SymmetricRandom gives -1..1, so half the edge length spans the box: an edge of 100 yields
    // -50..50.
    const Ogre::Vector3 offset(Ogre::Math::SymmetricRandom() * 0.5f * m_size.x,
                               Ogre::Math::SymmetricRandom() * 0.5f * m_size.y,
                               Ogre::Math::SymmetricRandom() * 0.5f * m_size.z);
    particle.position = LocalToWorld(offset);
}

void cl_BoxEmitter::copyAttributesTo(cl_ParticleEmitter* emitter) const
{
    cl_ParticleEmitter::copyAttributesTo(emitter);
    if (auto* box = dynamic_cast<cl_BoxEmitter*>(emitter))
        box->m_size = m_size;
}

void cl_CircleEmitter::_initParticlePosition(st_Particle& particle)
{
    const float angle = Ogre::Math::RangeRandom(0.0f, Ogre::Math::TWO_PI);
    particle.position = LocalToWorld(Ogre::Vector3(m_radius * std::cos(angle), 0.0f, m_radius * std::sin(angle)));
}

void cl_CircleEmitter::copyAttributesTo(cl_ParticleEmitter* emitter) const
{
    cl_ParticleEmitter::copyAttributesTo(emitter);
    if (auto* circle = dynamic_cast<cl_CircleEmitter*>(emitter))
        circle->m_radius = m_radius;
}

bool cl_CircleEmitter::TranslateProperty(const Ogre::String& key, const std::vector<Ogre::String>& values)
{
    // Parsed into a local, so a refused value leaves the radius as it was.
    float radius = 0.0f;
    if (key != "radius" || values.size() != 1 || !Ogre::StringConverter::parse(values[0], radius))
        return false;
    m_radius = radius;
    return true;
}
