/*
 * Creates a particle system from a template through the particle-system manager and steers it by
 * text parameters. A parameter name is matched by its ending, the emitter's name is cut from its
 * front, and the value goes to each matching emitter. Loading only arms a short countdown; Update
 * runs it down, starts the system and then applies the bound values. Without a system, the methods
 * that steer it do nothing, so a failed creation needs no special handling by callers.
 */
#include "graphics/effects/ParticleEffect.h"

#include "common/Argument.h"
#include "common/FloatSource.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/ParticleEmitter.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

#include <cctype>

namespace
{
const Ogre::String EMISSION_RATE = " emissionrate";
const Ogre::String ENABLED = " enabled";
constexpr float START_DELAY = 0.2f;

bool EndsWithNoCase(const Ogre::String& text, const Ogre::String& suffix)
{
    // This check also keeps the subtraction below from wrapping around. Only the text is lowered,
    // so the suffix has to be given in lower case.
    if (text.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

/** The part before the first blank. */
Ogre::String EmitterName(const Ogre::String& parameter)
{
    // Given "smoke emissionrate" this yields "smoke"; without a blank, find returns npos and the
    // whole text comes back.
    return parameter.substr(0, parameter.find(' '));
}
} // namespace

cl_ParticleEffect::~cl_ParticleEffect()
{
    Unload();
}

// Emitters that share a name all receive the call, also across techniques; a name that matches
// none is silently ignored.
template <typename F>
void cl_ParticleEffect::ForEmitters(const Ogre::String& emitterName, F apply) const
{
    if (!m_system)
        return;
    const bool all = emitterName == "all";
    for (size_t t = 0; t < m_system->GetNumTechniques(); ++t)
    {
        const cl_ParticleTechnique* technique = m_system->GetTechnique(t);
        for (size_t e = 0; e < technique->GetNumEmitters(); ++e)
        {
            cl_ParticleEmitter* emitter = technique->GetEmitter(e);
            if (all || emitter->GetName() == emitterName)
                apply(*emitter);
        }
    }
}

void cl_ParticleEffect::SetParameter(const Ogre::String& name, float value)
{
    if (EndsWithNoCase(name, EMISSION_RATE))
        ForEmitters(EmitterName(name), [value](cl_ParticleEmitter& emitter) { emitter.EmissionRate().SetValue(value); });
    else
        cl_BaseEffect::SetParameter(name, value);
}

void cl_ParticleEffect::SetParameter(const Ogre::String& name, const cl_Argument& value)
{
    // Goes through the float overload, so that both ways of setting a rate share one path.
    if (EndsWithNoCase(name, EMISSION_RATE))
        SetParameter(name, static_cast<float>(value.GetDouble()));
    else if (EndsWithNoCase(name, ENABLED))
    {
        const bool on = value.GetBool();
        ForEmitters(EmitterName(name), [on](cl_ParticleEmitter& emitter) { emitter.SetEnabled(on); });
    }
    else if (name == "restart")
        Restart();
    else if (name == "parent")
        AttachToSceneNode(value.GetString());
    else if (name == "offset")
    {
        if (m_system)
            m_system->SetFastForward(static_cast<float>(value.GetDouble()), 1.0f);
    }
    else
        cl_BaseEffect::SetParameter(name, value);
}

void cl_ParticleEffect::AttachToSceneNode(const Ogre::String& parent)
{
    // When no node has that name the system keeps its present place.
    Ogre::SceneNode* node = FindSceneNode(m_sceneManager, parent);
    if (m_system && node)
        m_system->AttachToNode(node);
}

void cl_ParticleEffect::Update(float seconds)
{
    // The block runs until the delay drops to 0 or below, and so starts the system once: with
    // steps of 0.15 s, 0.2 becomes 0.05 and then -0.1, which starts it on the second update. If
    // the effect was switched off in the meantime, the delay runs out without a start.
    if (m_startDelay > 0.0f)
    {
        m_startDelay -= seconds;
        if (m_startDelay <= 0.0f && IsActive() && m_system)
        {
            m_system->Start();
            m_system->FastForward();
        }
    }
    // Applied on every update, so a bound parameter overwrites whatever a caller set for it since
    // the last one. Bindings without a source are skipped.
    for (const auto& binding : GetBindings())
        if (binding.second)
            SetParameter(binding.first, binding.second->GetValue());
}

void cl_ParticleEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    m_sceneManager = sceneManager;
    cl_ParticleSystemManager* particles = cl_ParticleSystemManager::GetSingletonPtr();
    const pugi::xml_node templateElement = element.child("template");
    if (templateElement && particles)
        m_system = particles->CreateSystem(GetId(), XmlText(templateElement), sceneManager);
    if (m_system)
    {
        const pugi::xml_node parentElement = element.child("parent");
        const Ogre::String parent = parentElement ? XmlText(parentElement) : "_game";
        // Bit 1 is always set, 2 is added for reflection and 4 for refraction; an effect with both
        // gets 7.
        uint32_t flags = 1;
        if (Ogre::String(XmlAttribute(element, "reflection")) == "true")
            flags |= 2;
        if (Ogre::String(XmlAttribute(element, "refraction")) == "true")
            flags |= 4;
        m_system->SetVisibilityFlags(flags);
        // A negative delay means that no start is pending; only the enabled branch below arms it.
        m_startDelay = -1.0f;
        // Detached first, so a parent name that is not found leaves the system without a node.
        m_system->DetachFromNode();
        AttachToSceneNode(parent);
        const pugi::xml_attribute enabled = element.attribute("enabled");
        // A missing attribute counts as enabled. A present one must read exactly "true"; "True" or
        // "1" disables the effect.
        if (enabled && Ogre::String(enabled.value()) != "true")
        {
            m_system->Start();
            SetActive(false);
            m_system->Stop();
        }
        else
            m_startDelay = START_DELAY;
    }
    cl_BaseEffect::LoadFromXml(element, sceneManager);
}

void cl_ParticleEffect::OnActiveChanged(bool on)
{
    if (!m_system)
        return;
    if (on)
        m_system->Start();
    else
        m_system->StopFade();
}

// Leaves the active state and a pending start delay as they are.
void cl_ParticleEffect::Restart()
{
    if (m_system)
        m_system->Start();
}

// The manager owns the system, so it is destroyed there and not deleted here; if the manager is
// already gone, only the pointer is dropped. With the pointer null, a later call, such as the
// destructor's, does nothing more.
void cl_ParticleEffect::Unload()
{
    if (m_system)
    {
        m_system->Stop();
        m_system->DetachFromNode();
        if (cl_ParticleSystemManager* particles = cl_ParticleSystemManager::GetSingletonPtr())
            particles->DestroySystem(m_system);
    }
    m_system = nullptr;
    m_sceneManager = nullptr;
}
