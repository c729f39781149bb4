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
    particle.direction =
        angle != 0.0f ? direction.randomDeviant(Ogre::Degree(Ogre::Math::RangeRandom(0.0f, angle)), m_upVector)
                      : direction;
}

void cl_ParticleEmitter::copyAttributesTo(cl_ParticleEmitter* emitter) const
{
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
    emitter->m_colour = m_colour;
}

unsigned cl_ParticleEmitter::CalculateRequestedParticles(float seconds)
{
    if (!m_enabled || seconds <= 0.0f)
        return 0;
    const float rate = std::max(0.0f, m_emissionRate.GetValue(GetElapsedTime()));
    const float wanted = rate * seconds + m_remainder;
    // A tiny allowance keeps 8 × 0.125 from coming out as 0.99999.
    const unsigned count = static_cast<unsigned>(wanted + 1e-4f);
    m_remainder = std::max(0.0f, wanted - static_cast<float>(count));
    return count;
}

void cl_ParticleEmitter::InitParticle(st_Particle& particle)
{
    _initParticlePosition(particle);
    particle.originalPosition = particle.position;
    _initParticleDirection(particle);
    const float elapsed = GetElapsedTime();
    particle.direction *= m_velocity.GetValue(elapsed);
    particle.originalDirection = particle.direction;
    particle.timeToLive = particle.totalTimeToLive = std::max(0.0f, m_timeToLive.GetValue(elapsed));
    const float scale = m_technique && m_technique->GetParentSystem() ? m_technique->GetParentSystem()->GetScale().x : 1.0f;
    particle.width = (m_particleWidth >= 0.0f ? m_particleWidth : m_technique ? m_technique->GetDefaultWidth() : 1.0f) * scale;
    particle.height = (m_particleHeight >= 0.0f ? m_particleHeight : m_technique ? m_technique->GetDefaultHeight() : 1.0f) * scale;
    particle.colour = m_colour;
}

void cl_ParticleEmitter::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    m_remainder = 0.0f;
}

void cl_ParticleEmitter::SetDirection(const Ogre::Vector3& direction)
{
    m_direction = direction.isZeroLength() ? Ogre::Vector3::UNIT_Y : direction.normalisedCopy();
    m_upVector = m_direction.perpendicular();
}

Ogre::Vector3 cl_ParticleEmitter::GetDerivedPosition() const
{
    const cl_ParticleSystem* system = m_technique ? m_technique->GetParentSystem() : nullptr;
    if (!system)
        return m_position;
    const Ogre::Vector3 local = m_position * system->GetScale();
    const Ogre::SceneNode* node = system->GetParentNode();
    if (!node)
        return local;
    return node->_getDerivedPosition() + node->_getDerivedOrientation() * (local * node->_getDerivedScale());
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
