#pragma once
/**
 * The emitters every particle script may use: "Point" (at the emitter's
 * position), "Box" (anywhere in a box around it) and "Circle" (on a circle
 * around it in the node's XZ plane). Their factories are registered by the
 * particle-system manager itself.
 */
#include "graphics/effects/ParticleEmitter.h"

#include <vector>

class cl_PointEmitter : public cl_ParticleEmitter
{
public:
    cl_PointEmitter() : cl_ParticleEmitter("Point") {}
};

class cl_BoxEmitter : public cl_ParticleEmitter
{
public:
    cl_BoxEmitter() : cl_ParticleEmitter("Box") {}
    void _initParticlePosition(st_Particle& particle) override;
    void copyAttributesTo(cl_ParticleEmitter* emitter) const override;
    /** Full edge lengths, local to the system's node. */
    void SetSize(const Ogre::Vector3& size) { m_size = size; }
    const Ogre::Vector3& GetSize() const { return m_size; }

private:
    Ogre::Vector3 m_size = Ogre::Vector3(100.0f, 100.0f, 100.0f);
};

class cl_CircleEmitter : public cl_ParticleEmitter
{
public:
    cl_CircleEmitter() : cl_ParticleEmitter("Circle") {}
    void _initParticlePosition(st_Particle& particle) override;
    void copyAttributesTo(cl_ParticleEmitter* emitter) const override;
    void SetRadius(float radius) { m_radius = radius; }
    float GetRadius() const { return m_radius; }
    /** The circle's script property "radius" <v>: true when taken. */
    bool TranslateProperty(const Ogre::String& key, const std::vector<Ogre::String>& values);

protected:
    /** For types of their own built on the circle: their name, which systems copied from templates keep. */
    explicit cl_CircleEmitter(Ogre::String type) : cl_ParticleEmitter(std::move(type)) {}

private:
    float m_radius = 100.0f;
};
