/*
 * Works out how many particles are due in a step and gives a new particle its starting state in
 * world space. CalculateRequestedParticles turns the emission rate into a whole count;
 * InitParticle fills one particle through the two virtual placement hooks, then adds speed, life,
 * size and colour. Dynamic attributes are read at the elapsed time of the system reached through
 * the parent technique. Without a technique or system the emitter falls back to local coordinates,
 * time 0 and scale 1.
 */
#include "graphics/effects/ParticleEmitter.h"

#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <algorithm>

void cl_ParticleEmitter::_initParticlePosition(st_Particle& particle)
{
    particle.position = GetDerivedPosition();
}

void cl_ParticleEmitter::_initParticleDirection(st_Particle& particle)
{
    const Ogre::Vector3 direction = DerivedDirection();
    const float angle = m_angle.GetValue(GetElapsedTime());
    // The angle is a limit, not the turn itself: 30 draws a turn between 0 and 30 degrees for this
    // particle, and 0 keeps the direction exact.
    particle.direction =
        angle != 0.0f ? direction.randomDeviant(Ogre::Degree(Ogre::Math::RangeRandom(0.0f, angle)), m_upVector)
                      : direction;
}

void cl_ParticleEmitter::copyAttributesTo(cl_ParticleEmitter* emitter) const
{
    // The target keeps its own type, technique and remainder. Fields are written directly because
    // the size setters would alter the width, height and square flags.
    emitter->m_name = m_name;
    emitter->m_enabled = m_enabled;
    emitter->m_autoDirection = m_autoDirection;
    emitter->m_emissionRate = m_emissionRate;
    emitter->m_angle = m_angle;
    emitter->m_timeToLive = m_timeToLive;
    emitter->m_velocity = m_velocity;
    emitter->m_position = m_position;
    emitter->m_direction = m_direction;
    emitter->m_upVector = m_upVector;
    emitter->m_particleWidth = m_particleWidth;
    emitter->m_particleHeight = m_particleHeight;
    emitter->m_hasWidth = m_hasWidth;
    emitter->m_hasHeight = m_hasHeight;
    emitter->m_square = m_square;
    emitter->m_colour = m_colour;
}

unsigned cl_ParticleEmitter::CalculateRequestedParticles(float seconds)
{
    if (!m_enabled || seconds <= 0.0f)
        return 0;
    const float rate = std::max(0.0f, m_emissionRate.GetValue(GetElapsedTime()));
    // The fraction too small for a particle is carried on: at rate 10 and steps of 0.125 s, 1.25,
    // 1.5, 1.75 and 2.0 are wanted, which gives 1, 1, 1 and 2 particles.
    const float wanted = rate * seconds + m_remainder;
    // A tiny allowance keeps 8 × 0.125 from coming out as 0.99999.
    const unsigned count = static_cast<unsigned>(wanted + 1e-4f);
    // The allowance can lift the count above the wanted value (0.99995 gives 1), so the clamp
    // keeps the remainder from going negative.
    m_remainder = std::max(0.0f, wanted - static_cast<float>(count));
    return count;
}

void cl_ParticleEmitter::InitParticle(st_Particle& particle)
{
    _initParticlePosition(particle);
    particle.originalPosition = particle.position;
    _initParticleDirection(particle);
    const float elapsed = GetElapsedTime();
    // The default hook leaves a unit vector, so from here on the direction is a velocity, and
    // originalDirection keeps the speed too.
    particle.direction *= m_velocity.GetValue(elapsed);
    particle.originalDirection = particle.direction;
    particle.timeToLive = particle.totalTimeToLive = std::max(0.0f, m_timeToLive.GetValue(elapsed));
    const float scale = m_technique && m_technique->GetParentSystem() ? m_technique->GetParentSystem()->GetScale().x : 1.0f;
    float width = m_technique ? m_technique->GetDefaultWidth() : 1.0f;
    float height = m_technique ? m_technique->GetDefaultHeight() : 1.0f;
    if (m_hasWidth)
        width = m_particleWidth.GetValue(elapsed);
    // Reuses the width already read, as a second reading of a random attribute could differ.
    if (m_square)
        height = width;
    else if (m_hasHeight)
        height = m_particleHeight.GetValue(elapsed);
    particle.width = std::max(0.0f, width) * scale;
    particle.height = std::max(0.0f, height) * scale;
    particle.colour = particle.originalColour = m_colour;
    particle.rotation = 0.0f;
}

void cl_ParticleEmitter::SetParticleSize(float width, float height)
{
    // A negative size clears its flag, so InitParticle takes the technique's default: (-1, 5)
    // overrides the height alone.
    m_hasWidth = width >= 0.0f;
    m_hasHeight = height >= 0.0f;
    m_square = false;
    m_particleWidth.SetValue(width);
    m_particleHeight.SetValue(height);
}

void cl_ParticleEmitter::SetParticleWidth(const cl_DynamicAttribute& width)
{
    m_particleWidth = width;
    m_hasWidth = true;
    m_square = false;
}

void cl_ParticleEmitter::SetParticleHeight(const cl_DynamicAttribute& height)
{
    m_particleHeight = height;
    m_hasHeight = true;
    m_square = false;
}

void cl_ParticleEmitter::SetParticleDimensions(const cl_DynamicAttribute& size)
{
    m_particleWidth = m_particleHeight = size;
    m_hasWidth = m_hasHeight = m_square = true;
}

void cl_ParticleEmitter::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Drops the carried fraction, so emission resumes from zero after a pause.
    m_remainder = 0.0f;
}

void cl_ParticleEmitter::SetDirection(const Ogre::Vector3& direction)
{
    // Kept at unit length so that the velocity attribute alone sets the speed; a zero vector has
    // no direction and becomes straight up.
    m_direction = direction.isZeroLength() ? Ogre::Vector3::UNIT_Y : direction.normalisedCopy();
    m_upVector = m_direction.perpendicular();
}

Ogre::Vector3 cl_ParticleEmitter::GetDerivedPosition() const
{
    return LocalToWorld(Ogre::Vector3::ZERO);
}

Ogre::Vector3 cl_ParticleEmitter::LocalToWorld(const Ogre::Vector3& offset) const
{
    const cl_ParticleSystem* system = m_technique ? m_technique->GetParentSystem() : nullptr;
    return system ? system->LocalToWorld(m_position + offset) : m_position + offset;
}

Ogre::Vector3 cl_ParticleEmitter::DerivedDirection() const
{
    const cl_ParticleSystem* system = m_technique ? m_technique->GetParentSystem() : nullptr;
    const Ogre::SceneNode* node = system ? system->GetParentNode() : nullptr;
    return node ? node->_getDerivedOrientation() * m_direction : m_direction;
}

float cl_ParticleEmitter::GetElapsedTime() const
{
    const cl_ParticleSystem* system = m_technique ? m_technique->GetParentSystem() : nullptr;
    return system ? system->GetElapsedTime() : 0.0f;
}
