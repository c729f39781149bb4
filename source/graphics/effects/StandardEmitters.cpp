#include "graphics/effects/StandardEmitters.h"

#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

namespace
{
/** A point local to the emitter, in world space. */
Ogre::Vector3 ToWorld(const cl_ParticleEmitter& emitter, const Ogre::Vector3& offset)
{
    const cl_ParticleTechnique* technique = emitter.GetParentTechnique();
    const cl_ParticleSystem* system = technique ? technique->GetParentSystem() : nullptr;
    const Ogre::SceneNode* node = system ? system->GetParentNode() : nullptr;
    Ogre::Vector3 local = offset * (system ? system->GetScale() : Ogre::Vector3::UNIT_SCALE);
    if (node)
        local = node->_getDerivedOrientation() * (local * node->_getDerivedScale());
    return emitter.GetDerivedPosition() + local;
}
} // namespace

void cl_BoxEmitter::_initParticlePosition(st_Particle& particle)
{
    const Ogre::Vector3 offset(Ogre::Math::SymmetricRandom() * 0.5f * m_size.x,
                               Ogre::Math::SymmetricRandom() * 0.5f * m_size.y,
                               Ogre::Math::SymmetricRandom() * 0.5f * m_size.z);
    particle.position = ToWorld(*this, offset);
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
    particle.position = ToWorld(*this, Ogre::Vector3(m_radius * std::cos(angle), 0.0f, m_radius * std::sin(angle)));
}

void cl_CircleEmitter::copyAttributesTo(cl_ParticleEmitter* emitter) const
{
    cl_ParticleEmitter::copyAttributesTo(emitter);
    if (auto* circle = dynamic_cast<cl_CircleEmitter*>(emitter))
        circle->m_radius = m_radius;
}
