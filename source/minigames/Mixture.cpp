/*
 * Builds a layered particle system for a liquid and drives it from a few smoothed numbers.
 * BuildSystem first obtains the system and its base technique, then adds bubbles, rings, ripples
 * and smoke, starts the system and clears the motion state. Commands mostly set targets, speeds
 * and timers or switch emitters on; Update then carries these numbers into the emitters and the
 * two vortices each step. The emitter and vortex pointers may be null when a type could not be
 * made, so each use tests them.
 */
#include "minigames/Mixture.h"

#include "app/services/Preferences.h"
#include "common/Logger.h"
#include "graphics/effects/DynamicAttribute.h"
#include "graphics/effects/ParticleEmitter.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "graphics/effects/StandardAffectors.h"
#include "graphics/effects/StandardEmitters.h"
#include "minigames/LiquidAffector.h"

namespace
{
// Used both to create the system and to find it again in DestroySystem, so the two must keep the
// same name.
const char* const SYSTEM = "suppe";
const char* const TEMPLATE = "alchemy";
const char* const TEMPLATE_EMITTER = "point";

/** The stirring loses this share of its speed a second. */
constexpr float STIR_DAMPING = 0.7f;

// A curve through two points, each a time and a value: Line(0, 0, 5, 2) goes from 0 at time 0 to 2
// at time 5.
cl_DynamicAttribute Line(float t0, float v0, float t1, float v1)
{
    return cl_DynamicAttribute::Curved({{t0, v0}, {t1, v1}});
}

// dynamic_cast gives null for a null emitter as well as for one of another type, so the call then
// does nothing. The helpers below rely on the same thing, which lets the result of AddAffector be
// passed in unchecked.
void SetRadius(cl_ParticleEmitter* emitter, float radius)
{
    if (auto* circle = dynamic_cast<cl_CircleEmitter*>(emitter))
        circle->SetRadius(radius);
}

void SetScale(cl_ParticleAffector* affector, const cl_DynamicAttribute& x, const cl_DynamicAttribute& y)
{
    if (auto* scale = dynamic_cast<cl_ScaleAffector*>(affector))
    {
        scale->SetXRate(x);
        scale->SetYRate(y);
    }
}

void SetRotationSpeed(cl_ParticleAffector* affector, float speed)
{
    if (auto* rotator = dynamic_cast<cl_TextureRotatorAffector*>(affector))
        rotator->RotationSpeed().SetValue(speed);
}

/** A colour fade over the particle's life, multiplied with the colour it was born with. */
void SetFade(cl_ParticleAffector* affector, std::initializer_list<std::pair<float, float>> alphas)
{
    auto* colour = dynamic_cast<cl_ColourAffector*>(affector);
    if (!colour)
        return;
    // The points added below are white with varying alpha, so multiplying changes only the opacity
    // and leaves the brew's colour as it is.
    colour->SetMultiply(true);
    for (const auto& point : alphas)
        colour->AddColour(point.first, Ogre::ColourValue(1.0f, 1.0f, 1.0f, point.second));
}

// The vortex starts with speed 0; from then on SetVortexSpeeds sets its speed. Null when the
// affector is missing or of another type, and the later loops skip it.
cl_LiquidAffector* SetUpVortex(cl_ParticleAffector* affector)
{
    auto* vortex = dynamic_cast<cl_LiquidAffector*>(affector);
    if (!vortex)
        return nullptr;
    vortex->SetEnabled(true);
    vortex->SetRotationAxis(Ogre::Vector3::UNIT_Y);
    vortex->SetName("vortex");
    vortex->RotationSpeed().SetValue(0.0f);
    return vortex;
}
} // namespace

cl_Mixture::~cl_Mixture()
{
    DestroySystem();
}

void cl_Mixture::BuildSystem(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    if (m_system)
        return;
    // BaseTechnique also sets m_system. That member, not the returned technique, tells whether the
    // build can go on, and AddTechnique needs it for the other layers.
    cl_ParticleTechnique* base = BaseTechnique(sceneManager);
    if (!m_system)
        return;
    m_system->AttachToNode(node);
    BuildBase(base);
    BuildBubbles();
    BuildRings();
    BuildRipples();
    BuildSmoke();
    m_system->Start();
    // Clears angles, offsets, speed, splash timer and ripple strength, and passes the zero speed
    // to the vortices that were just made. The colours are left alone, so a target colour set
    // before the build still holds.
    ResetState();
}

cl_ParticleTechnique* cl_Mixture::BaseTechnique(Ogre::SceneManager* sceneManager)
{
    cl_ParticleSystemManager* manager = cl_ParticleSystemManager::GetSingletonPtr();
    if (!manager)
    {
        LOG_W("The brew in the pot has no particle layer; it stays empty.");
        return nullptr;
    }
    const cl_ParticleSystem* source = manager->GetTemplate(TEMPLATE);
    if (!source)
        LOG_W("Particle template '%s' is in no particle script; the brew's base layer is built in code.", TEMPLATE);
    // The template name is passed only when the template was found; otherwise an empty system is
    // made and the base technique is added below.
    m_system = source ? manager->CreateSystem(SYSTEM, TEMPLATE, sceneManager) : manager->CreateSystem(SYSTEM, sceneManager);
    if (!m_system)
        return nullptr;

    cl_ParticleTechnique* technique = m_system->GetTechnique(0);
    cl_ParticleEmitter* point = technique ? technique->GetEmitter(TEMPLATE_EMITTER) : nullptr;
    // The template's own emitter is switched off, because BuildBase adds a filled circle as the
    // source of this layer.
    if (point)
        point->SetEnabled(false);
    else if (source)
        LOG_W("Particle script '%s', template '%s': no emitter '%s' in its first technique.", source->GetOrigin().c_str(),
              TEMPLATE, TEMPLATE_EMITTER);
    // Reached without the template, or when its system has no technique. The new one gets the same
    // material and size as the scripted one below, so BuildBase can treat both alike.
    if (!technique)
        return AddTechnique("mixture/partikel", 30.0f, 24.0f);
    technique->SetMaterialName("mixture/partikel");
    technique->SetDefaultSize(30.0f, 24.0f);
    return technique;
}

void cl_Mixture::BuildBase(cl_ParticleTechnique* technique)
{
    m_vortex = SetUpVortex(AddAffector(technique, "Liquid"));
    SetRotationSpeed(AddAffector(technique, "TextureRotator"), 1.0f);
    // Width and height rates stand at 5 to 4 (2.0 to 1.6), like the default size 30 by 24. The
    // other layers with unequal sides keep this ratio too, so change both numbers together.
    SetScale(AddAffector(technique, "Scale"), Line(0.0f, 0.0f, 5.0f, 2.0f), Line(0.0f, 0.0f, 5.0f, 1.6f));
    m_baseEmitter = AddEmitter(technique, "FilledCircle");
    if (!m_baseEmitter)
        return;
    SetRadius(m_baseEmitter, 32.0f);
    m_baseEmitter->SetEnabled(true);
    m_baseEmitter->TimeToLive().SetValue(5.0f);
    // Ten particles a second living five seconds each make about 50 alive at once.
    m_baseEmitter->EmissionRate().SetValue(10.0f);
    m_baseEmitter->SetParticleDimensions(cl_DynamicAttribute::Random(2.0f, 3.0f));
}

void cl_Mixture::BuildBubbles()
{
    cl_ParticleTechnique* technique = AddTechnique("mixture/bubble", 5.0f, 4.0f);
    m_bubbleEmitter = AddEmitter(technique, "FilledCircle");
    if (m_bubbleEmitter)
    {
        SetRadius(m_bubbleEmitter, 32.0f);
        m_bubbleEmitter->SetEnabled(true);
        m_bubbleEmitter->SetColour(Ogre::ColourValue::White);
        m_bubbleEmitter->TimeToLive().SetValue(1.0f);
        // The emitter is enabled but gives off nothing until SetBubbleRate sets a rate above 0.
        m_bubbleEmitter->EmissionRate().SetValue(0.0f);
    }
    // The bubbles have a vortex of their own, which gets the same speed and offset as the base
    // layer's, so both layers turn together.
    m_bubbleVortex = SetUpVortex(AddAffector(technique, "Liquid"));
    SetScale(AddAffector(technique, "Scale"), Line(0.0f, 0.0f, 1.0f, 10.0f), Line(0.0f, 0.0f, 1.0f, 8.0f));
    SetFade(AddAffector(technique, "Colour"), {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}});
}

void cl_Mixture::BuildRings()
{
    cl_ParticleTechnique* technique = AddTechnique("mixture/circle", 5.0f, 4.0f);
    m_circleEmitter = AddEmitter(technique, "Point");
    if (m_circleEmitter)
    {
        // Off until Splash switches it on; Update switches it off again when the splash timer runs
        // out.
        m_circleEmitter->SetEnabled(false);
        m_circleEmitter->SetColour(Ogre::ColourValue::White);
        m_circleEmitter->TimeToLive().SetValue(2.0f);
        m_circleEmitter->EmissionRate() = cl_DynamicAttribute::Random(0.1f, 5.0f);
    }
    SetScale(AddAffector(technique, "Scale"), Line(0.0f, 1.0f, 1.0f, 50.0f), Line(0.0f, 1.0f, 1.0f, 40.0f));
    SetFade(AddAffector(technique, "Colour"), {{0.0f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}});
}

void cl_Mixture::BuildRipples()
{
    cl_ParticleTechnique* technique = AddTechnique("mixture/ripple", 5.0f, 4.0f);
    m_rippleEmitter = AddEmitter(technique, "FilledCircle");
    if (m_rippleEmitter)
    {
        m_rippleEmitter->SetEnabled(false);
        m_rippleEmitter->SetColour(Ogre::ColourValue::White);
        m_rippleEmitter->TimeToLive().SetValue(1.0f);
        // Holds only until the first Update with ripples on, which replaces the rate and sets the
        // radius from the ripple strength.
        m_rippleEmitter->EmissionRate() = cl_DynamicAttribute::Random(30.0f, 50.0f);
    }
    SetScale(AddAffector(technique, "Scale"), Line(0.0f, 1.0f, 1.0f, 25.0f), Line(0.0f, 1.0f, 1.0f, 20.0f));
    SetRotationSpeed(AddAffector(technique, "TextureRotator"), 1.0f);
    SetFade(AddAffector(technique, "Colour"), {{0.0f, 1.0f}, {0.9f, 1.0f}, {1.0f, 0.0f}});
}

void cl_Mixture::BuildSmoke()
{
    cl_ParticleTechnique* technique = AddTechnique("mixture/smoke", 20.0f, 20.0f);
    m_smokeEmitter = AddEmitter(technique, "FilledCircle");
    if (m_smokeEmitter)
    {
        // Shares its switching with the rings: on in Splash, off when the timer ends. Unlike the
        // rings it also takes the brew's colour in Update.
        m_smokeEmitter->SetEnabled(false);
        SetRadius(m_smokeEmitter, 5.0f);
        m_smokeEmitter->SetColour(Ogre::ColourValue::White);
        m_smokeEmitter->TimeToLive().SetValue(5.0f);
        m_smokeEmitter->EmissionRate().SetValue(100.0f);
        m_smokeEmitter->Angle().SetValue(180.0f);
        m_smokeEmitter->Velocity() = cl_DynamicAttribute::Random(20.0f, 40.0f);
        m_smokeEmitter->SetDirection(Ogre::Vector3::UNIT_Y);
        m_smokeEmitter->SetParticleDimensions(cl_DynamicAttribute::Random(20.0f, 80.0f));
    }
    // Points down, against the upward emission direction set above.
    if (auto* force = dynamic_cast<cl_LinearForceAffector*>(AddAffector(technique, "LinearForce")))
        force->SetForce(Ogre::Vector3(0.0f, -5.0f, 0.0f));
    SetFade(AddAffector(technique, "Colour"), {{0.0f, 0.0f}, {0.2f, 0.5f}, {0.9f, 0.5f}, {1.0f, 0.0f}});
}

// Needs m_system, so it may run only after the system was created. The new technique is handed to
// the system, and the returned pointer is only for setting it up further.
cl_ParticleTechnique* cl_Mixture::AddTechnique(const Ogre::String& material, float width, float height)
{
    auto* technique = new cl_ParticleTechnique();
    technique->SetMaterialName(material);
    technique->SetEnabled(true);
    technique->SetDefaultSize(width, height);
    m_system->AddTechnique(technique);
    return technique;
}

// The emitter belongs to the technique once added. It is not enabled here, since some layers start
// switched off; each Build method decides that itself.
cl_ParticleEmitter* cl_Mixture::AddEmitter(cl_ParticleTechnique* technique, const Ogre::String& type)
{
    cl_ParticleEmitter* emitter = cl_ParticleSystemManager::GetSingleton().CreateEmitter(type);
    if (!emitter)
    {
        LOG_W("Particle emitter type '%s' is not registered; the brew goes without it.", type.c_str());
        return nullptr;
    }
    technique->AddEmitter(emitter);
    return emitter;
}

cl_ParticleAffector* cl_Mixture::AddAffector(cl_ParticleTechnique* technique, const Ogre::String& type)
{
    cl_ParticleAffector* affector = cl_ParticleSystemManager::GetSingleton().CreateAffector(type);
    if (!affector)
    {
        LOG_W("Particle affector type '%s' is not registered; the brew goes without it.", type.c_str());
        return nullptr;
    }
    // Unlike emitters, affectors are enabled at once, as they have nothing to act on while their
    // layer emits nothing.
    affector->SetEnabled(true);
    technique->AddAffector(affector);
    return affector;
}

void cl_Mixture::ResetState()
{
    m_stirAngle = m_textureAngle = 0.0f;
    m_vortexOffset = m_targetVortexOffset = 0.0f;
    m_stirSpeed = 0.0f;
    m_splashTimer = 0.0f;
    m_rippleDelta = Ogre::Vector3::ZERO;
    m_rippleStrength = 0.0f;
    SetVortexSpeeds();
}

void cl_Mixture::DestroySystem()
{
    // Looked up by name: the pointer is not read, in case the system went some other way.
    cl_ParticleSystemManager* manager = cl_ParticleSystemManager::GetSingletonPtr();
    // A system that now bears the name but is another object is left standing, since only the same
    // pointer is destroyed.
    if (m_system && manager && manager->GetSystem(SYSTEM) == m_system)
        manager->DestroySystem(m_system);
    m_system = nullptr;
    // These parts go with the system, so the pointers are cleared with it; the null tests in the
    // commands and in Update depend on that.
    m_vortex = m_bubbleVortex = nullptr;
    m_baseEmitter = m_bubbleEmitter = m_smokeEmitter = m_circleEmitter = m_rippleEmitter = nullptr;
}

void cl_Mixture::Update(float seconds)
{
    // The share of the remaining gap that colour and vortex offset close in this step: at 0.05
    // seconds w is 0.1, so a tenth of the way to the target. The two weights add up to one.
    const float w = 2.0f * seconds;
    m_colour = m_colour * (1.0f - w) + m_targetColour * w;
    // Rings and ripples are not in this list and keep the white they were built with.
    for (cl_ParticleEmitter* emitter : {m_baseEmitter, m_bubbleEmitter, m_smokeEmitter})
        if (emitter)
            emitter->SetColour(m_colour);

    // Loses a share in proportion to the step: speed 2.0 after 0.1 seconds is 2.0 - 2.0 * 0.7 *
    // 0.1 = 1.86. The sign is kept, so stirring either way slows down alike.
    m_stirSpeed += m_stirSpeed * -STIR_DAMPING * seconds;
    SetVortexSpeeds();

    m_vortexOffset = m_targetVortexOffset * w + m_vortexOffset * (1.0f - w);
    for (cl_LiquidAffector* vortex : {m_vortex, m_bubbleVortex})
        if (vortex)
            vortex->SetOffset(m_vortexOffset);

    // Uses the damped speed and the offset just smoothed above. Speed 2, 0.1 seconds and offset
    // 0.5 turn it by 0.1 radians; with offset 0 the angles stand still however fast the stirring
    // is.
    const float turn = m_stirSpeed * seconds * m_vortexOffset;
    m_stirAngle += turn;
    m_textureAngle += turn;

    // The emitters are switched off only in the step that brings the timer to 0 or below; after
    // that this block is skipped.
    if (m_splashTimer > 0.0f)
    {
        m_splashTimer -= seconds;
        if (m_splashTimer <= 0.0f)
            for (cl_ParticleEmitter* emitter : {m_smokeEmitter, m_circleEmitter})
                if (emitter)
                    emitter->SetEnabled(false);
    }

    if (m_ripplesOn)
    {
        const float moved = m_rippleDelta.length() * seconds;
        // A running average, nine parts old strength to one part new movement. From strength 0, a
        // delta of length 10 over 0.1 seconds gives moved 1 and strength 0.1; a step without
        // movement then brings it to 0.09.
        m_rippleStrength = m_rippleStrength * 0.9f + moved * 0.1f;
        // The movement is used up here, so a step without a new MoveRipples counts as standing
        // still and the ripples fade.
        m_rippleDelta = Ogre::Vector3::ZERO;
        if (m_rippleEmitter)
        {
            // Strength 0.1 gives between 40 and 100 ripples a second, spread over a radius of 0.1.
            m_rippleEmitter->EmissionRate() =
                cl_DynamicAttribute::Random(m_rippleStrength * 400.0f, m_rippleStrength * 1000.0f);
            SetRadius(m_rippleEmitter, m_rippleStrength);
        }
    }
}

void cl_Mixture::SetBubbleRate(int rate)
{
    if (m_bubbleEmitter)
        m_bubbleEmitter->EmissionRate().SetValue(static_cast<float>(rate));
}

void cl_Mixture::Splash(float seconds, const Ogre::Vector3& point)
{
    if (!IsLowQuality())
        for (cl_ParticleEmitter* emitter : {m_smokeEmitter, m_circleEmitter})
            if (emitter)
            {
                emitter->SetEnabled(true);
                emitter->SetPosition(ToLocal(point));
            }
    // Replaces the time left and does not add to it: with 0.4 seconds remaining, a splash of 2
    // seconds ends 2 seconds from now.
    m_splashTimer = seconds;
}

void cl_Mixture::StartRipples()
{
    // Set even when low quality keeps the emitter off, so Update goes on computing the ripple
    // strength.
    m_ripplesOn = true;
    if (m_rippleEmitter && !IsLowQuality())
        m_rippleEmitter->SetEnabled(true);
}

void cl_Mixture::StopRipples()
{
    m_ripplesOn = false;
    if (m_rippleEmitter)
        m_rippleEmitter->SetEnabled(false);
}

void cl_Mixture::MoveRipples(const Ogre::Vector3& point)
{
    if (!m_rippleEmitter)
        return;
    // Has to be read before the new position is set, or the difference below would be zero. Both
    // positions are local to the node, so moving the node itself adds no ripple strength.
    m_ripplePrevious = m_rippleEmitter->GetPosition();
    m_rippleEmitter->SetPosition(ToLocal(point));
    m_rippleDelta = m_rippleEmitter->GetPosition() - m_ripplePrevious;
}

void cl_Mixture::AddStirImpulse(float amount)
{
    // Goes through SetStirSpeed so the vortices follow at once and not only at the next Update. A
    // negative amount slows the stirring or turns it the other way.
    SetStirSpeed(m_stirSpeed + amount);
}

void cl_Mixture::SetStirSpeed(float speed)
{
    m_stirSpeed = speed;
    SetVortexSpeeds();
}

// The one place that copies m_stirSpeed into the vortices; whatever changes the speed must call it
// afterwards.
void cl_Mixture::SetVortexSpeeds()
{
    for (cl_LiquidAffector* vortex : {m_vortex, m_bubbleVortex})
        if (vortex)
            vortex->RotationSpeed().SetValue(m_stirSpeed);
}

Ogre::Vector3 cl_Mixture::ToLocal(const Ogre::Vector3& point) const
{
    // Without a system there is no node to convert to, so the point comes back unchanged.
    return m_system ? m_system->WorldToLocal(point) : point;
}

bool cl_Mixture::IsLowQuality()
{
    const cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    // Asked anew at each Splash and StartRipples, so a changed setting takes effect with the next
    // of them. Without a preferences object the full effects are shown.
    return preferences && preferences->GetValue("quality") == "low";
}
