#pragma once
/**
 * A particle system of the particle layer: techniques made from a template
 * (or built in code), with start, stop, stop with fading, fast-forward,
 * elapsed time, scale and visibility flags. A system that lives in an Ogre
 * scene manager draws each technique through a billboard set attached to its
 * scene node. The particle-system manager owns and updates the systems.
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <vector>

class cl_ParticleTechnique;

class cl_ParticleSystem
{
public:
    enum en_State
    {
        STOPPED,
        STARTED,
        STOPPING // no more particles are born; the live ones finish
    };

    /** A null scene manager makes a system that only simulates (templates and tests). */
    cl_ParticleSystem(Ogre::String name, Ogre::SceneManager* sceneManager);
    ~cl_ParticleSystem();
    cl_ParticleSystem(const cl_ParticleSystem&) = delete;
    cl_ParticleSystem& operator=(const cl_ParticleSystem&) = delete;

    /** Takes ownership; the billboard set is made when the system has a scene manager. */
    void AddTechnique(cl_ParticleTechnique* technique);
    size_t GetNumTechniques() const { return m_techniques.size(); }
    cl_ParticleTechnique* GetTechnique(size_t index) const;
    cl_ParticleTechnique* GetTechnique(const Ogre::String& name) const;

    /** Starts again from no particles and zero elapsed time. */
    void Start();
    /** Removes every particle at once. */
    void Stop();
    /** Stops emitting; the system is stopped when the last live particle has died. */
    void StopFade();
    en_State GetState() const { return m_state; }
    /** A step of the simulation (nothing while stopped), then the billboards. */
    void Update(float seconds);

    /** What FastForward runs: that much time in steps of the interval (0 time: nothing). */
    void SetFastForward(float time, float interval);
    float GetFastForwardTime() const { return m_fastForwardTime; }
    float GetFastForwardInterval() const { return m_fastForwardInterval; }
    void FastForward();

    float GetElapsedTime() const { return m_elapsed; }
    size_t GetNumParticles() const;

    /** A point local to the node, in world space: the system's scale, then the node's transform. */
    Ogre::Vector3 LocalToWorld(const Ogre::Vector3& local) const;
    /** The reverse of LocalToWorld (a zero scale component gives 0 there). */
    Ogre::Vector3 WorldToLocal(const Ogre::Vector3& world) const;

    const Ogre::Vector3& GetScale() const { return m_scale; }
    void SetScale(const Ogre::Vector3& scale) { m_scale = scale; }
    uint32_t GetVisibilityFlags() const { return m_visibilityFlags; }
    void SetVisibilityFlags(uint32_t flags);
    void SetVisible(bool visible);

    /** Moves every billboard set to the node (null: detached). */
    void AttachToNode(Ogre::SceneNode* node);
    void DetachFromNode() { AttachToNode(nullptr); }
    Ogre::SceneNode* GetParentNode() const { return m_node; }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

    const Ogre::String& GetName() const { return m_name; }
    const Ogre::String& GetTemplateName() const { return m_templateName; }
    void SetTemplateName(const Ogre::String& name) { m_templateName = name; }
    /** Of a template: the particle script it was read from (empty when built in code). */
    const Ogre::String& GetOrigin() const { return m_origin; }
    void SetOrigin(const Ogre::String& origin) { m_origin = origin; }

private:
    void CreateBillboardSet(cl_ParticleTechnique* technique, size_t index);

    Ogre::String m_name;
    Ogre::String m_templateName;
    Ogre::String m_origin;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    std::vector<std::unique_ptr<cl_ParticleTechnique>> m_techniques;
    en_State m_state = STOPPED;
    float m_elapsed = 0.0f;
    float m_fastForwardTime = 0.0f;
    float m_fastForwardInterval = 0.0f;
    Ogre::Vector3 m_scale = Ogre::Vector3::UNIT_SCALE;
    uint32_t m_visibilityFlags = 0xFFFFFFFF;
    bool m_visible = true;
};
