#pragma once
/**
 * The affectors that the game's particle scripts use: "LinearForce" (a
 * constant acceleration), "Scale" (growth per second) and "Colour" (colour
 * over the particle's life, linear between time points). Their factories
 * are registered by the particle-system manager itself.
 */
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
    /** "xyz_scale" units per second (a size never drops below 0). */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;
    void SetRate(float rate) { m_rate = rate; }

private:
    float m_rate = 0.0f;
};

class cl_ColourAffector : public cl_ParticleAffector
{
public:
    cl_ColourAffector() : cl_ParticleAffector("Colour") {}
    void Affect(std::vector<st_Particle>& particles, float seconds) override;
    void copyAttributesTo(cl_ParticleAffector* affector) const override;
    /** "time_colour" t r g b [a] (t the life fraction 0..1); "colour_operation" "set" or "multiply". */
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override;
    void AddColour(float time, const Ogre::ColourValue& colour);
    /** The colour at a life fraction (white without points). */
    Ogre::ColourValue ColourAt(float time) const;

private:
    std::vector<std::pair<float, Ogre::ColourValue>> m_colours;
    bool m_multiply = false;
};
