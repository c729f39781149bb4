/*
 * Runs a set of techniques as one effect: it keeps their shared clock and state, places them
 * through a scene node and scale, and has their particles drawn by one billboard set per
 * technique. Start resets the clock, Update advances the techniques and then refreshes the
 * billboards, and StopFade lets the living particles run out. Visibility and node are remembered,
 * so techniques added later receive them too.
 */
#include "graphics/effects/ParticleSystem.h"

#include "graphics/effects/ParticleTechnique.h"

#include <OgreBillboardSet.h>
#include <OgreSceneNode.h>

cl_ParticleSystem::cl_ParticleSystem(Ogre::String name, Ogre::SceneManager* sceneManager)
    : m_name(std::move(name)), m_sceneManager(sceneManager)
{
}

cl_ParticleSystem::~cl_ParticleSystem()
{
    // Takes the billboard sets off the node while the techniques that hold them still exist.
    AttachToNode(nullptr);
}

void cl_ParticleSystem::AddTechnique(cl_ParticleTechnique* technique)
{
    if (!technique)
        return;
    // The parent is set first, as techniques and emitters reach scale, node and clock through it.
    // The system owns the technique from here on.
    technique->SetParentSystem(this);
    m_techniques.emplace_back(technique);
    CreateBillboardSet(technique, m_techniques.size() - 1);
}

void cl_ParticleSystem::CreateBillboardSet(cl_ParticleTechnique* technique, size_t index)
{
    if (!m_sceneManager)
        return;
    // Ogre wants unique object names within a scene manager; the index tells this system's
    // techniques apart.
    technique->CreateBillboardSet(m_sceneManager, m_name + "/technique" + std::to_string(index));
    Ogre::BillboardSet* billboards = technique->GetBillboardSet();
    billboards->setVisibilityFlags(m_visibilityFlags);
    billboards->setVisible(m_visible);
    if (m_node)
        m_node->attachObject(billboards);
}

cl_ParticleTechnique* cl_ParticleSystem::GetTechnique(size_t index) const
{
    return index < m_techniques.size() ? m_techniques[index].get() : nullptr;
}

cl_ParticleTechnique* cl_ParticleSystem::GetTechnique(const Ogre::String& name) const
{
    for (const auto& technique : m_techniques)
        if (technique->GetName() == name)
            return technique.get();
    return nullptr;
}

void cl_ParticleSystem::Start()
{
    m_state = STARTED;
    m_elapsed = 0.0f;
    for (const auto& technique : m_techniques)
        technique->Prepare();
}

void cl_ParticleSystem::Stop()
{
    m_state = STOPPED;
    for (const auto& technique : m_techniques)
    {
        technique->ClearParticles();
        // Update returns early once stopped, so the billboards must be emptied here or the last
        // particles would stay on screen.
        technique->UpdateBillboards();
    }
}

void cl_ParticleSystem::StopFade()
{
    // With nothing alive there is nothing to fade, so the state goes straight to STOPPED.
    if (m_state == STARTED)
        m_state = GetNumParticles() > 0 ? STOPPING : STOPPED;
}

void cl_ParticleSystem::Update(float seconds)
{
    if (m_state == STOPPED || seconds <= 0.0f)
        return;
    // The clock moves first, so attributes are read at the end of the step: a first step of 0.1 s
    // reads them at 0.1.
    m_elapsed += seconds;
    const bool emitting = m_state == STARTED;
    for (const auto& technique : m_techniques)
        technique->Update(seconds, emitting);
    if (m_state == STOPPING && GetNumParticles() == 0)
        m_state = STOPPED;
    // Also runs in the step that ends the fade, which removes the last particles from view.
    for (const auto& technique : m_techniques)
        technique->UpdateBillboards();
}

void cl_ParticleSystem::SetFastForward(float time, float interval)
{
    m_fastForwardTime = time;
    m_fastForwardInterval = interval;
}

void cl_ParticleSystem::FastForward()
{
    if (m_fastForwardTime <= 0.0f || m_fastForwardInterval <= 0.0f)
        return;
    // Counted in whole steps, so that rounding cannot add or drop one.
    const int steps = static_cast<int>(m_fastForwardTime / m_fastForwardInterval + 0.5f);
    for (int i = 0; i < steps; ++i)
        Update(m_fastForwardInterval);
}

size_t cl_ParticleSystem::GetNumParticles() const
{
    size_t count = 0;
    for (const auto& technique : m_techniques)
        count += technique->GetNumParticles();
    return count;
}

Ogre::Vector3 cl_ParticleSystem::LocalToWorld(const Ogre::Vector3& local) const
{
    const Ogre::Vector3 scaled = local * m_scale;
    if (!m_node)
        return scaled;
    // Scales, then rotates, then moves: with system scale 2, node scale 3 and an unrotated node at
    // x = 10, local x = 1 ends at 16.
    return m_node->_getDerivedPosition() + m_node->_getDerivedOrientation() * (scaled * m_node->_getDerivedScale());
}

Ogre::Vector3 cl_ParticleSystem::WorldToLocal(const Ogre::Vector3& world) const
{
    Ogre::Vector3 scale = m_scale;
    Ogre::Vector3 local = world;
    if (m_node)
    {
        local = m_node->_getDerivedOrientation().Inverse() * (world - m_node->_getDerivedPosition());
        scale *= m_node->_getDerivedScale();
    }
    // Undoes LocalToWorld axis by axis: (16 - 10) / 6 gives 1 again. An axis scaled to 0 cannot be
    // undone and yields 0 instead of a division by zero.
    for (int i = 0; i < 3; ++i)
        local[i] = scale[i] != 0.0f ? local[i] / scale[i] : 0.0f;
    return local;
}

void cl_ParticleSystem::SetVisibilityFlags(uint32_t flags)
{
    m_visibilityFlags = flags;
    for (const auto& technique : m_techniques)
        if (Ogre::BillboardSet* billboards = technique->GetBillboardSet())
            billboards->setVisibilityFlags(flags);
}

void cl_ParticleSystem::SetVisible(bool visible)
{
    m_visible = visible;
    for (const auto& technique : m_techniques)
        if (Ogre::BillboardSet* billboards = technique->GetBillboardSet())
            billboards->setVisible(visible);
}

void cl_ParticleSystem::AttachToNode(Ogre::SceneNode* node)
{
    for (const auto& technique : m_techniques)
    {
        Ogre::BillboardSet* billboards = technique->GetBillboardSet();
        if (!billboards)
            continue;
        // Ogre refuses to attach an object that already has a parent, so the old node has to let
        // go first.
        billboards->detachFromParent();
        if (node)
            node->attachObject(billboards);
    }
    // A still node takes the bounds of what hangs below it only when it is updated.
    if (node)
        node->needUpdate();
    m_node = node;
}
