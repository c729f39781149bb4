#pragma once
/**
 * The "particle" kind of scene effect: a particle system of the particle
 * layer made from a template, hung under a scene node, started and stopped
 * with the effect's activity and tuned through parameters (emission rates,
 * emitters on or off, restart, re-parenting, fast-forward) and value-source
 * bindings. An effect enabled at load starts 0.2 s later, fast-forwarded.
 */
#include "graphics/effects/BaseEffect.h"

#include <cstdint>

class cl_ParticleSystem;

class cl_ParticleEffect : public cl_BaseEffect
{
public:
    cl_ParticleEffect(Ogre::String kind, Ogre::String id) : cl_BaseEffect(std::move(kind), std::move(id)) {}
    ~cl_ParticleEffect() override;

    /** "<emitter> emissionrate" (suffix in any case; "all" for every emitter), else the base. */
    void SetParameter(const Ogre::String& name, float value) override;
    /** Also "<emitter> enabled", "restart", "parent" (a scene node's name) and "offset" (seconds). */
    void SetParameter(const Ogre::String& name, const cl_Argument& value) override;
    void Update(float seconds) override;
    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override;
    void Unload() override;
    void OnActiveChanged(bool on) override;
    virtual void Restart();

    cl_ParticleSystem* GetParticleSystem() const { return m_system; }
    float GetStartDelay() const { return m_startDelay; }

private:
    /** The emitters named so (every one for "all") in every technique. */
    template <typename F>
    void ForEmitters(const Ogre::String& emitterName, F apply) const;
    /** Hangs the system under the scene node of that name, when there is one. */
    void AttachToSceneNode(const Ogre::String& parent);

    Ogre::SceneManager* m_sceneManager = nullptr;
    cl_ParticleSystem* m_system = nullptr; // owned through the particle-system manager
    float m_startDelay = -1.0f;
};
