/*
 * Swirls particles round a centre by turning their offsets about an axis, pushing them outwards
 * and rewriting their alpha. Affect drives the work: GetDerivedPosition gives the centre, Strength
 * the weight, Turned the rotation and FadeAlpha the alpha. Scripted axes pass through
 * SetRotationAxis, which keeps them at the unit length Turned needs.
 */
#include "minigames/LiquidAffector.h"

#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreMath.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float DRIFT = 0.08f; // of the distance, a second
}

void cl_LiquidAffector::Affect(std::vector<st_Particle>& particles, float seconds)
{
    const Ogre::Vector3 centre = GetDerivedPosition();
    const float turn = m_speed.GetValue(GetElapsedTime()) * seconds;
    const float grow = 1.0f + DRIFT * seconds;
    for (st_Particle& particle : particles)
    {
        Ogre::Vector3 relative = particle.position - centre;
        const float distance = relative.length();
        const float strength = Strength(distance);
        // Squaring makes the turn drop faster away from the peak: with offset 0 and radius 100, a
        // particle at distance 50 has strength 0.5 and gets a quarter of the turn.
        const float angle = turn * strength * strength;
        // The drift moves along the particle's own line from the centre, r (1 + 0.08 t), up to the radius.
        const float length = distance * grow;
        // A particle that would pass the radius is put back onto it: at distance 120 with radius
        // 100 the factor is 100 / 120. The distance test prevents a division by zero at the centre
        // when the radius is negative.
        relative *= length <= m_radius ? grow : distance > 0.0f ? std::max(0.0f, m_radius) / distance : 0.0f;
        particle.position = centre + Turned(relative, angle);
        particle.direction = Ogre::Vector3::ZERO;
        particle.rotation += angle;
        particle.colour.a = FadeAlpha(particle.Age());
    }
}

Ogre::Vector3 cl_LiquidAffector::Turned(const Ogre::Vector3& v, float angle) const
{
    if (angle == 0.0f)
        return v;
    // Rodrigues' rotation about the unit axis, written out: this runs for every particle every frame.
    const float c = std::cos(angle), s = std::sin(angle);
    const Ogre::Vector3& k = m_axis;
    const Ogre::Vector3 cross(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
    const float along = (k.x * v.x + k.y * v.y + k.z * v.z) * (1.0f - c);
    return Ogre::Vector3(v.x * c + cross.x * s + k.x * along, v.y * c + cross.y * s + k.y * along,
                         v.z * c + cross.z * s + k.z * along);
}

float cl_LiquidAffector::Strength(float distance) const
{
    if (m_radius <= 0.0f)
        return 0.0f;
    return std::max(0.0f, 1.0f - Ogre::Math::Abs(m_offset - distance / m_radius));
}

float cl_LiquidAffector::FadeAlpha(float age)
{
    return age < 0.5f ? 2.0f * age * age : 2.0f * (1.0f - age) * (1.0f - age);
}

Ogre::Vector3 cl_LiquidAffector::GetDerivedPosition() const
{
    const cl_ParticleTechnique* technique = GetParentTechnique();
    const cl_ParticleSystem* system = technique ? technique->GetParentSystem() : nullptr;
    return system ? system->LocalToWorld(m_position) : m_position;
}

void cl_LiquidAffector::SetRotationAxis(const Ogre::Vector3& axis)
{
    if (!axis.isZeroLength())
        m_axis = axis.normalisedCopy();
}

void cl_LiquidAffector::copyAttributesTo(cl_ParticleAffector* affector) const
{
    cl_ParticleAffector::copyAttributesTo(affector);
    // An affector of another type takes just the base attributes.
    if (auto* liquid = dynamic_cast<cl_LiquidAffector*>(affector))
    {
        liquid->m_speed = m_speed;
        liquid->m_axis = m_axis;
        liquid->m_position = m_position;
    }
}

bool cl_LiquidAffector::SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values)
{
    if (key == "rotation_speed")
        return cl_DynamicAttribute::Parse(values, m_speed);
    Ogre::Vector3 axis;
    // A zero axis is refused here so that the caller gets false; SetRotationAxis would ignore it
    // without a word.
    if (key != "rotation_axis" || values.size() != 3 ||
        !Ogre::StringConverter::parse(values[0] + " " + values[1] + " " + values[2], axis) || axis.isZeroLength())
        return false;
    SetRotationAxis(axis);
    return true;
}
