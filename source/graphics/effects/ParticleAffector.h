#pragma once
/**
 * The base of the particle layer's affectors: what changes a technique's live
 * particles between birth and death (forces, colour over life, growth). The
 * technique runs its affectors in order on every update; a template's
 * affectors are copied into each system made from it.
 */
#include <OgrePrerequisites.h>

#include <vector>

class cl_ParticleTechnique;
struct st_Particle;

class cl_ParticleAffector
{
public:
    explicit cl_ParticleAffector(Ogre::String type) : m_type(std::move(type)) {}
    virtual ~cl_ParticleAffector() = default;
    cl_ParticleAffector(const cl_ParticleAffector&) = delete;
    cl_ParticleAffector& operator=(const cl_ParticleAffector&) = delete;

    /** Changes every live particle for a step of the seconds. */
    virtual void Affect(std::vector<st_Particle>& particles, float seconds) = 0;
    /** Copies the name and the enabled flag; derived types copy their own after calling this. */
    virtual void copyAttributesTo(cl_ParticleAffector* affector) const;
    /** A script property of this affector type (its values as words): false when unknown or bad. */
    virtual bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) { return false; }

    const Ogre::String& GetAffectorType() const { return m_type; }
    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    cl_ParticleTechnique* GetParentTechnique() const { return m_technique; }
    void SetParentTechnique(cl_ParticleTechnique* technique) { m_technique = technique; }
    /** The owning system's elapsed time (0 outside a system), on which dynamic attributes are read. */
    float GetElapsedTime() const;

private:
    Ogre::String m_type;
    Ogre::String m_name;
    bool m_enabled = true;
    cl_ParticleTechnique* m_technique = nullptr;
};
