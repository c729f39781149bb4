#pragma once
/**
 * The affector type "Liquid": a vortex that turns particles around its centre
 * about its axis, strongest at the fraction `offset` of `radius` and falling
 * off linearly to nothing one radius away from there; it lets them drift
 * outwards by 8 % of their distance a second, keeps them inside `radius`,
 * cancels their own motion and fades them in and out over their life (alpha
 * 0 at birth and death, 0.5 at mid-life). Its turn is added to each
 * particle's rotation, so the picture turns with the brew seen from above.
 * The brew in the alchemy pot sets its speed and offset every frame.
 *
 * The centre is a position local to the system's node, placed as an
 * emitter's; the axis is in world space. A template copy takes the axis, the
 * speed and the position, not `offset` and `radius` (the copy keeps its own,
 * 0 and 100 from the factory).
 */
#include "graphics/effects/DynamicAttribute.h"
#include "graphics/effects/ParticleAffector.h"

#include <OgreVector.h>

class cl_LiquidAffector : public cl_ParticleAffector
{
public:
    cl_LiquidAffector() : cl_ParticleAffector("Liquid") {}
    ~cl_LiquidAffector() override = default;

    void Affect(std::vector<st_Particle>& particles, float seconds) override;
    void copyAttributesTo(cl_ParticleAffector* affector) const override;
    /** "rotation_axis" x y z and "rotation_speed" <dyn> (radians a second), as for any vortex. */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;

    /** Radians a second, read at the system's elapsed time (fixed 0 at first). */
    cl_DynamicAttribute& RotationSpeed() { return m_speed; }
    const cl_DynamicAttribute& RotationSpeed() const { return m_speed; }
    /** A zero vector keeps the axis as it was; (0, 1, 0) at first. */
    void SetRotationAxis(const Ogre::Vector3& axis);
    const Ogre::Vector3& GetRotationAxis() const { return m_axis; }
    void SetPosition(const Ogre::Vector3& position) { m_position = position; }
    const Ogre::Vector3& GetPosition() const { return m_position; }
    float GetOffset() const { return m_offset; }
    void SetOffset(float offset) { m_offset = offset; }
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

    /** The centre in world space. */
    Ogre::Vector3 GetDerivedPosition() const;
    /** How strongly a particle at the distance from the centre is turned: 0..1. */
    float Strength(float distance) const;
    /** The alpha of a particle at the age fraction (0 at birth, 1 at death). */
    static float FadeAlpha(float age);

private:
    /** The vector turned by the angle (radians) about the axis, right-handed. */
    Ogre::Vector3 Turned(const Ogre::Vector3& v, float angle) const;

    cl_DynamicAttribute m_speed{0.0f};
    Ogre::Vector3 m_axis = Ogre::Vector3::UNIT_Y;
    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    float m_offset = 0.0f;
    float m_radius = 100.0f;
};
