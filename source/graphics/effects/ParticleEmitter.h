#pragma once
/**
 * The base of the particle layer's emitters: where and how fast a technique's
 * particles are born. A template's emitters are copied into each system made
 * from it (CopyAttributesTo). Derived types ("Point", "Box", "Circle",
 * "Entity", ...) override the placement hooks; the technique calls them for
 * every new particle in the order prepare, pre-process, position, direction.
 */
#include "graphics/effects/DynamicAttribute.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class cl_ParticleTechnique;
struct st_Particle;

class cl_ParticleEmitter
{
public:
    explicit cl_ParticleEmitter(Ogre::String type) : m_type(std::move(type)) {}
    virtual ~cl_ParticleEmitter() = default;
    cl_ParticleEmitter(const cl_ParticleEmitter&) = delete;
    cl_ParticleEmitter& operator=(const cl_ParticleEmitter&) = delete;

    // Hooks of the emission; derived emitters override what they place differently.
    /** The system starts (again). */
    virtual void _prepare(cl_ParticleTechnique* technique) {}
    /** Once per update, before any particle of that update is born. */
    virtual void _preProcessParticles(cl_ParticleTechnique* technique) {}
    /** Default: the emitter's own position in world space. */
    virtual void _initParticlePosition(st_Particle& particle);
    /** Default: the emitter's direction, deviated randomly by up to the angle around its up vector. */
    virtual void _initParticleDirection(st_Particle& particle);
    /** Copies the attributes every emitter has; derived types copy their own after calling this. */
    virtual void copyAttributesTo(cl_ParticleEmitter* emitter) const;

    /** Particles to emit for this step (rate × seconds plus what the last steps left over). */
    unsigned CalculateRequestedParticles(float seconds);
    /** Sets up a new particle completely: position, direction, speed, life, size and colour. */
    void InitParticle(st_Particle& particle);

    const Ogre::String& GetEmitterType() const { return m_type; }
    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }
    cl_ParticleTechnique* GetParentTechnique() const { return m_technique; }
    void SetParentTechnique(cl_ParticleTechnique* technique) { m_technique = technique; }

    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool IsAutoDirection() const { return m_autoDirection; }
    void SetAutoDirection(bool on) { m_autoDirection = on; }

    cl_DynamicAttribute& EmissionRate() { return m_emissionRate; }
    cl_DynamicAttribute& Angle() { return m_angle; } // degrees
    cl_DynamicAttribute& TimeToLive() { return m_timeToLive; }
    cl_DynamicAttribute& Velocity() { return m_velocity; }
    const cl_DynamicAttribute& EmissionRate() const { return m_emissionRate; }
    const cl_DynamicAttribute& Angle() const { return m_angle; }

    /** Local to the system's node, scaled with the system. */
    const Ogre::Vector3& GetPosition() const { return m_position; }
    void SetPosition(const Ogre::Vector3& position) { m_position = position; }
    const Ogre::Vector3& GetDirection() const { return m_direction; }
    void SetDirection(const Ogre::Vector3& direction);
    const Ogre::Vector3& GetUpVector() const { return m_upVector; }
    /** Fixed sizes; below 0: the technique's default size. */
    void SetParticleSize(float width, float height);
    /** The width of each new particle, read at the system's elapsed time (the height stays as it was). */
    void SetParticleWidth(const cl_DynamicAttribute& width);
    void SetParticleHeight(const cl_DynamicAttribute& height);
    /** Width and height of each new particle from one reading: random sizes make square particles. */
    void SetParticleDimensions(const cl_DynamicAttribute& size);
    bool HasParticleWidth() const { return m_hasWidth; }
    bool HasParticleHeight() const { return m_hasHeight; }
    const cl_DynamicAttribute& ParticleWidth() const { return m_particleWidth; }
    const cl_DynamicAttribute& ParticleHeight() const { return m_particleHeight; }
    void SetColour(const Ogre::ColourValue& colour) { m_colour = colour; }
    const Ogre::ColourValue& GetColour() const { return m_colour; }

    /** The emitter position in world space: the system's node transform and scale applied. */
    Ogre::Vector3 GetDerivedPosition() const;
    /** A point at the offset from the emitter (local to the system's node) in world space. */
    Ogre::Vector3 LocalToWorld(const Ogre::Vector3& offset) const;
    /** The system's elapsed time, on which the dynamic attributes are read. */
    float GetElapsedTime() const;

protected:
    Ogre::Vector3 DerivedDirection() const;

private:
    Ogre::String m_type;
    Ogre::String m_name;
    cl_ParticleTechnique* m_technique = nullptr;
    bool m_enabled = true;
    bool m_autoDirection = false;
    cl_DynamicAttribute m_emissionRate{10.0f};
    cl_DynamicAttribute m_angle{0.0f};
    cl_DynamicAttribute m_timeToLive{3.0f};
    cl_DynamicAttribute m_velocity{100.0f};
    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_direction = Ogre::Vector3::UNIT_Y;
    Ogre::Vector3 m_upVector = Ogre::Vector3::UNIT_Z;
    cl_DynamicAttribute m_particleWidth; // without one: the technique's default size
    cl_DynamicAttribute m_particleHeight;
    bool m_hasWidth = false;
    bool m_hasHeight = false;
    bool m_square = false; // the height takes the width's reading
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    float m_remainder = 0.0f;
};
