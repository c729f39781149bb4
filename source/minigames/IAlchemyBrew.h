#pragma once
/**
 * What the cooking pot asks of its brew: the particle system in the pot
 * that colours, swirls, bubbles, splashes and ripples. The alchemy
 * minigame makes one at each Start and deletes it at Stop, which takes the
 * brew's particle system down with it (before the minigame's scene manager
 * goes). cl_MixtureBrew is the real one over cl_Mixture; tests give their own.
 */
#include <OgreColourValue.h>
#include <OgreVector.h>

class IAlchemyBrew
{
public:
    virtual ~IAlchemyBrew() = default;

    /** One frame: the colour fades to the target, the stirring slows down, the vortices turn. */
    virtual void Update(float seconds) = 0;
    virtual void SetBubbleRate(int rate) = 0;
    /** Smoke and rings at the world point for that many seconds (none on low quality). */
    virtual void Splash(float seconds, const Ogre::Vector3& point) = 0;
    virtual void StartRipples() = 0;
    virtual void StopRipples() = 0;
    /** The ripples follow the pointer's point on the pot's surface. */
    virtual void MoveRipples(const Ogre::Vector3& point) = 0;
    /** Adds to the stir speed (positive counter-clockwise) and to both vortex speeds. */
    virtual void AddStirImpulse(float amount) = 0;

    virtual float GetStirSpeed() const = 0;
    /** The brew's turning in radians since the recipe last reset it; positive counter-clockwise. */
    virtual float GetStirAngle() const = 0;
    virtual void SetStirAngle(float radians) = 0;
    /** The same turning, never reset: it rotates the pot's texture. */
    virtual float GetTextureAngle() const = 0;
    virtual Ogre::ColourValue GetColour() const = 0;
    virtual Ogre::ColourValue GetTargetColour() const = 0;
    virtual void SetTargetColour(const Ogre::ColourValue& colour) = 0;
    /** Where the vortex is strongest, as a fraction of its radius. */
    virtual void SetTargetVortexOffset(float offset) = 0;
};
