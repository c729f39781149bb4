#pragma once
/**
 * The affectors that the game's particle scripts use: "LinearForce" (a
 * constant acceleration), "Scale" (growth per second), "Colour" (colour
 * over the particle's life, linear between time points) and
 * "TextureRotator" (turns each billboard in its plane). Their factories
 * are registered by the particle-system manager itself.
 */
#include "graphics/effects/DynamicAttribute.h"
#include "graphics/effects/ParticleAffector.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <utility>

class cl_LinearForceAffector : public cl_ParticleAffector
{
public:
    cl_LinearForceAffector() : cl_ParticleAffector("LinearForce") {}
    void Affect(std::vector<st_Particle>& particles, float seconds) override;
    void copyAttributesTo(cl_ParticleAffector* affector) const override;
    /** "force_vector" x y z. */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;
    void SetForce(const Ogre::Vector3& force) { m_force = force; }

private:
    Ogre::Vector3 m_force = Ogre::Vector3::ZERO;
};

class cl_ScaleAffector : public cl_ParticleAffector
{
public:
    cl_ScaleAffector() : cl_ParticleAffector("Scale") {}
    void Affect(std::vector<st_Particle>& particles, float seconds) override;
    void copyAttributesTo(cl_ParticleAffector* affector) const override;
    /**
     * "xyz_scale" units per second for width and height (a size never drops
     * below 0); "x_scale" and "y_scale" <dyn> give the width's and the height's
     * rate instead, read at the particle's age in seconds.
     */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;
    void SetRate(float rate) { m_rate = rate; }
    void SetXRate(const cl_DynamicAttribute& rate) { m_xRate = rate, m_hasX = true; }
    void SetYRate(const cl_DynamicAttribute& rate) { m_yRate = rate, m_hasY = true; }

private:
    float m_rate = 0.0f;
    cl_DynamicAttribute m_xRate;
    cl_DynamicAttribute m_yRate;
    bool m_hasX = false;
    bool m_hasY = false;
};

class cl_ColourAffector : public cl_ParticleAffector
{
public:
    cl_ColourAffector() : cl_ParticleAffector("Colour") {}
    void Affect(std::vector<st_Particle>& particles, float seconds) override;
    void copyAttributesTo(cl_ParticleAffector* affector) const override;
    /**
     * "time_colour" t r g b [a] (t the life fraction 0..1); "colour_operation"
     * "set" or "multiply" (with the colour the particle was born with).
     */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;
    void AddColour(float time, const Ogre::ColourValue& colour);
    void SetMultiply(bool multiply) { m_multiply = multiply; }
    /** The colour at a life fraction (white without points). */
    Ogre::ColourValue ColourAt(float time) const;

private:
    std::vector<std::pair<float, Ogre::ColourValue>> m_colours;
    bool m_multiply = false;
};

class cl_TextureRotatorAffector : public cl_ParticleAffector
{
public:
    cl_TextureRotatorAffector() : cl_ParticleAffector("TextureRotator") {}
    void Affect(std::vector<st_Particle>& particles, float seconds) override;
    void copyAttributesTo(cl_ParticleAffector* affector) const override;
    /** "rotation_speed" <dyn>: radians per second, read at the system's elapsed time. */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;
    cl_DynamicAttribute& RotationSpeed() { return m_speed; }

private:
    cl_DynamicAttribute m_speed{0.0f};
};
