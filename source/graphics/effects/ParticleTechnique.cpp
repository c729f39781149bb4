#include "graphics/effects/ParticleTechnique.h"

#include "common/Logger.h"
#include "graphics/effects/ParticleAffector.h"
#include "graphics/effects/ParticleEmitter.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>

cl_ParticleTechnique::cl_ParticleTechnique() = default;

cl_ParticleTechnique::~cl_ParticleTechnique()
{
    DestroyBillboardSet();
}

void cl_ParticleTechnique::AddEmitter(cl_ParticleEmitter* emitter)
{
    if (!emitter)
        return;
    emitter->SetParentTechnique(this);
    m_emitters.emplace_back(emitter);
}

void cl_ParticleTechnique::AddAffector(cl_ParticleAffector* affector)
{
    if (!affector)
        return;
    affector->SetParentTechnique(this);
    m_affectors.emplace_back(affector);
}

cl_ParticleEmitter* cl_ParticleTechnique::GetEmitter(size_t index) const
{
    return index < m_emitters.size() ? m_emitters[index].get() : nullptr;
}

cl_ParticleEmitter* cl_ParticleTechnique::GetEmitter(const Ogre::String& name) const
{
    for (const auto& emitter : m_emitters)
        if (emitter->GetName() == name)
            return emitter.get();
    return nullptr;
}

cl_ParticleAffector* cl_ParticleTechnique::GetAffector(size_t index) const
{
    return index < m_affectors.size() ? m_affectors[index].get() : nullptr;
}

void cl_ParticleTechnique::Prepare()
{
    m_particles.clear();
    m_particles.reserve(m_quota);
    for (const auto& emitter : m_emitters)
        emitter->_prepare(this);
}

void cl_ParticleTechnique::Update(float seconds, bool emitting)
{
    if (!m_enabled)
        return;
    for (const auto& emitter : m_emitters)
        emitter->_preProcessParticles(this);

    // A particle whose time runs out in this step is gone before the affectors see it.
    for (size_t i = 0; i < m_particles.size();)
    {
        st_Particle& particle = m_particles[i];
        particle.timeToLive -= seconds;
        if (particle.timeToLive <= 0.0f)
        {
            particle = m_particles.back();
            m_particles.pop_back();
        }
        else
            ++i;
    }
    for (const auto& affector : m_affectors)
        if (affector->IsEnabled())
            affector->Affect(m_particles, seconds);
    for (st_Particle& particle : m_particles)
        particle.position += particle.direction * seconds;
    if (emitting)
        Emit(seconds);
}

void cl_ParticleTechnique::Emit(float seconds)
{
    for (const auto& emitter : m_emitters)
    {
        const unsigned requested = emitter->CalculateRequestedParticles(seconds);
        for (unsigned i = 0; i < requested && m_particles.size() < m_quota; ++i)
        {
            m_particles.emplace_back();
            emitter->InitParticle(m_particles.back());
            if (m_particles.back().timeToLive <= 0.0f)
                m_particles.pop_back();
        }
    }
}

void cl_ParticleTechnique::CreateBillboardSet(Ogre::SceneManager* sceneManager, const Ogre::String& name)
{
    DestroyBillboardSet();
    if (!sceneManager)
        return;
    m_sceneManager = sceneManager;
    m_billboards = sceneManager->createBillboardSet(name, static_cast<unsigned>(m_quota));
    m_billboards->setAutoextend(true);
    m_billboards->setBillboardsInWorldSpace(true);
    m_billboards->setDefaultDimensions(m_defaultWidth, m_defaultHeight);
    // Set before the set is attached: a node that never moves takes its bounds once, at its first
    // frame, and with the empty bounds of a set without particles it would cull them for good.
    m_billboards->setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), 1e9f);
    // A billboard turns its texture coordinates (Ogre's cheaper way): particle pictures are round
    // on a clear rim and their materials clamp, so the corners stay clear.
    m_billboards->setBillboardRotationType(Ogre::BBR_TEXCOORD);
    ApplyMaterial();
}

void cl_ParticleTechnique::ApplyMaterial()
{
    try
    {
        m_billboards->setMaterialName(m_material, Ogre::RGN_AUTODETECT);
    }
    catch (const Ogre::Exception&)
    {
        // Ogre throws for a material it does not know, leaving the set without any (which it
        // cannot draw): the particles draw plain white instead.
        LOG_W("Particle material '%s' was not found.", m_material.c_str());
        m_billboards->setMaterial(Ogre::MaterialManager::getSingleton().getDefaultMaterial(false));
    }
}

void cl_ParticleTechnique::SetMaterialName(const Ogre::String& material)
{
    m_material = material;
    if (m_billboards)
        ApplyMaterial();
}

void cl_ParticleTechnique::SetDefaultSize(float width, float height)
{
    m_defaultWidth = width;
    m_defaultHeight = height;
    if (m_billboards)
        m_billboards->setDefaultDimensions(width, height);
}

void cl_ParticleTechnique::DestroyBillboardSet()
{
    if (m_billboards && m_sceneManager)
    {
        m_billboards->detachFromParent();
        m_sceneManager->destroyBillboardSet(m_billboards);
    }
    m_billboards = nullptr;
    m_sceneManager = nullptr;
}

void cl_ParticleTechnique::UpdateBillboards()
{
    if (!m_billboards)
        return;
    m_billboards->clear();
    for (const st_Particle& particle : m_particles)
    {
        Ogre::Billboard* billboard = m_billboards->createBillboard(particle.position, particle.colour);
        if (!billboard)
            continue;
        billboard->setDimensions(particle.width, particle.height);
        billboard->setRotation(Ogre::Radian(particle.rotation));
    }
    // Positions are in world space, so the set's own bounds would be wrong wherever its node is.
    m_billboards->setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), 1e9f);
}
