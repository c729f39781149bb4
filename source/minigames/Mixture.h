#pragma once
/**
 * The brew in the alchemy pot: the particle system "suppe" made from the
 * template "alchemy" (its technique 0, a base layer of swirling particles),
 * with bubbles, splash rings, stirring ripples and splash smoke built in code.
 * The alchemy minigame creates it at its start, calls BuildSystem once and
 * Update every frame, and commands it (stirring, splashes, ripples, bubble
 * rate, target colour); deleting it destroys the particle system, so it goes
 * before the scene manager it was built in. It registers nothing: the set-up
 * has made "FilledCircle" and "Liquid" known.
 *
 * Without the template "alchemy" (or without its emitter "point") it warns
 * once and builds technique 0 in code like the others; an emitter or affector
 * type the particle layer does not know is left out with a warning. With the
 * preference "quality" exactly "low" the splash smoke, the splash rings and
 * the ripples are never switched on.
 */
#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class cl_LiquidAffector;
class cl_ParticleAffector;
class cl_ParticleEmitter;
class cl_ParticleSystem;
class cl_ParticleTechnique;

class cl_Mixture
{
public:
    cl_Mixture() = default;
    /** Destroys the particle system when it is still there. */
    virtual ~cl_Mixture();
    cl_Mixture(const cl_Mixture&) = delete;
    cl_Mixture& operator=(const cl_Mixture&) = delete;

    /** Creates "suppe" in the scene manager on the node and starts it; once after construction. */
    void BuildSystem(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);
    /** Destroys "suppe" through the particle-system manager (again: nothing); every command then does nothing. */
    void DestroySystem();
    /** The frame's step: colour, stirring, vortex offset, angles, the splash timer and the ripples. */
    virtual void Update(float seconds);

    /** Bubbles a second. */
    void SetBubbleRate(int rate);
    /** Smoke and rings at the world point for the seconds (none when "quality" is "low"; the timer runs anyway). */
    void Splash(float seconds, const Ogre::Vector3& point);
    /** Ripples follow MoveRipples (emitted unless "quality" is "low"). */
    void StartRipples();
    void StopRipples();
    /** The ripple emitter goes to the world point; the move feeds the ripples' strength at the next Update. */
    void MoveRipples(const Ogre::Vector3& point);
    /** Adds to the stirring speed (radians a second, positive counter-clockwise); both vortices turn with it. */
    void AddStirImpulse(float amount);

    const Ogre::ColourValue& GetTargetColour() const { return m_targetColour; }
    void SetTargetColour(const Ogre::ColourValue& colour) { m_targetColour = colour; }
    const Ogre::ColourValue& GetColour() const { return m_colour; }
    /** Radians turned since the recipe last reset it. */
    float GetStirAngle() const { return m_stirAngle; }
    void SetStirAngle(float angle) { m_stirAngle = angle; }
    /** Radians turned since BuildSystem, never reset: the pot texture's turn. */
    float GetTextureAngle() const { return m_textureAngle; }
    float GetStirSpeed() const { return m_stirSpeed; }
    /** Sets the stirring speed as AddStirImpulse does (both vortices follow). */
    void SetStirSpeed(float speed);
    float GetVortexOffset() const { return m_vortexOffset; }
    float GetTargetVortexOffset() const { return m_targetVortexOffset; }
    void SetTargetVortexOffset(float offset) { m_targetVortexOffset = offset; }
    float GetSplashTimer() const { return m_splashTimer; }
    bool AreRipplesOn() const { return m_ripplesOn; }
    float GetRippleStrength() const { return m_rippleStrength; }

    /** Null before BuildSystem and after DestroySystem. */
    cl_ParticleSystem* GetSystem() const { return m_system; }
    cl_ParticleEmitter* GetBaseEmitter() const { return m_baseEmitter; }
    cl_ParticleEmitter* GetBubbleEmitter() const { return m_bubbleEmitter; }
    cl_ParticleEmitter* GetSmokeEmitter() const { return m_smokeEmitter; }
    cl_ParticleEmitter* GetCircleEmitter() const { return m_circleEmitter; }
    cl_ParticleEmitter* GetRippleEmitter() const { return m_rippleEmitter; }
    cl_LiquidAffector* GetVortex() const { return m_vortex; }
    cl_LiquidAffector* GetBubbleVortex() const { return m_bubbleVortex; }

private:
    cl_ParticleTechnique* BaseTechnique(Ogre::SceneManager* sceneManager);
    void BuildBase(cl_ParticleTechnique* technique);
    void BuildBubbles();
    void BuildRings();
    void BuildRipples();
    void BuildSmoke();
    /** A technique made in code and added to the system: billboards of the material and default size. */
    cl_ParticleTechnique* AddTechnique(const Ogre::String& material, float width, float height);
    cl_ParticleEmitter* AddEmitter(cl_ParticleTechnique* technique, const Ogre::String& type);
    cl_ParticleAffector* AddAffector(cl_ParticleTechnique* technique, const Ogre::String& type);
    void SetVortexSpeeds();
    void ResetState();
    /** The world point local to the system's node, where emitters are placed. */
    Ogre::Vector3 ToLocal(const Ogre::Vector3& point) const;
    static bool IsLowQuality();

    Ogre::ColourValue m_targetColour = Ogre::ColourValue::White;
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
    float m_stirAngle = 0.0f;
    float m_textureAngle = 0.0f;
    float m_vortexOffset = 0.0f;
    float m_targetVortexOffset = 0.0f;
    float m_stirSpeed = 0.0f;
    float m_splashTimer = 0.0f;
    bool m_ripplesOn = false;
    Ogre::Vector3 m_ripplePrevious = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_rippleDelta = Ogre::Vector3::ZERO;
    float m_rippleStrength = 0.0f;

    // All owned by the particle system; null without it.
    cl_ParticleSystem* m_system = nullptr;
    cl_LiquidAffector* m_vortex = nullptr;       // technique 0's, its speed the stirring
    cl_LiquidAffector* m_bubbleVortex = nullptr; // the bubbles'
    cl_ParticleEmitter* m_baseEmitter = nullptr;
    cl_ParticleEmitter* m_bubbleEmitter = nullptr;
    cl_ParticleEmitter* m_smokeEmitter = nullptr;
    cl_ParticleEmitter* m_circleEmitter = nullptr;
    cl_ParticleEmitter* m_rippleEmitter = nullptr;
};
