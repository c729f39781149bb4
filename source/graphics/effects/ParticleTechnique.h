#pragma once
/**
 * One layer of a particle system: its emitters, affectors and live particles
 * (at most the quota), drawn through one Ogre billboard set in world space
 * when the system lives in a scene manager. The system updates its
 * techniques; without a scene manager the simulation runs alone.
 */
#include "graphics/effects/Particle.h"

#include <OgrePrerequisites.h>

#include <memory>
#include <vector>

class cl_ParticleAffector;
class cl_ParticleEmitter;
class cl_ParticleSystem;

class cl_ParticleTechnique
{
public:
    cl_ParticleTechnique();
    ~cl_ParticleTechnique();
    cl_ParticleTechnique(const cl_ParticleTechnique&) = delete;
    cl_ParticleTechnique& operator=(const cl_ParticleTechnique&) = delete;

    /** Takes ownership. */
    void AddEmitter(cl_ParticleEmitter* emitter);
    void AddAffector(cl_ParticleAffector* affector);
    size_t GetNumEmitters() const { return m_emitters.size(); }
    cl_ParticleEmitter* GetEmitter(size_t index) const;
    /** The first emitter of that name, or null. */
    cl_ParticleEmitter* GetEmitter(const Ogre::String& name) const;
    size_t GetNumAffectors() const { return m_affectors.size(); }
    cl_ParticleAffector* GetAffector(size_t index) const;

    /** The system starts: the particles go and every emitter is prepared. */
    void Prepare();
    /** Ages, kills, affects and moves the particles, then emits when emitting is set. */
    void Update(float seconds, bool emitting);
    /** Fills the billboard set with the live particles. */
    void UpdateBillboards();
    void ClearParticles() { m_particles.clear(); }

    /** The billboard set in the system's scene manager (a technique of a template has none). */
    void CreateBillboardSet(Ogre::SceneManager* sceneManager, const Ogre::String& name);
    void DestroyBillboardSet();
    Ogre::BillboardSet* GetBillboardSet() const { return m_billboards; }

    const std::vector<st_Particle>& GetParticles() const { return m_particles; }
    size_t GetNumParticles() const { return m_particles.size(); }

    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }
    cl_ParticleSystem* GetParentSystem() const { return m_system; }
    void SetParentSystem(cl_ParticleSystem* system) { m_system = system; }
    size_t GetQuota() const { return m_quota; }
    void SetQuota(size_t quota) { m_quota = quota; }
    const Ogre::String& GetMaterialName() const { return m_material; }
    /** Also for a billboard set that exists: one Ogre does not know leaves it as it was, with a warning. */
    void SetMaterialName(const Ogre::String& material);
    float GetDefaultWidth() const { return m_defaultWidth; }
    float GetDefaultHeight() const { return m_defaultHeight; }
    void SetDefaultSize(float width, float height);
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    void Emit(float seconds);
    void ApplyMaterial();

    Ogre::String m_name;
    cl_ParticleSystem* m_system = nullptr;
    size_t m_quota = 500;
    Ogre::String m_material = "BaseWhite";
    float m_defaultWidth = 10.0f;
    float m_defaultHeight = 10.0f;
    bool m_enabled = true;
    std::vector<std::unique_ptr<cl_ParticleEmitter>> m_emitters;
    std::vector<std::unique_ptr<cl_ParticleAffector>> m_affectors;
    std::vector<st_Particle> m_particles;
    Ogre::BillboardSet* m_billboards = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
};
