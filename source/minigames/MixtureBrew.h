#pragma once
/**
 * The cooking pot's brew on the particle layer: cl_Mixture's particle
 * system "suppe" on the pot's node, made for one run of the alchemy
 * minigame and destroyed with this object (before the minigame's scene
 * manager goes).
 */
#include "minigames/IAlchemyBrew.h"
#include "minigames/Mixture.h"

#include <OgrePrerequisites.h>

#include <memory>

class cl_MixtureBrew : public IAlchemyBrew
{
public:
    /** The brew on the node; null without the particle layer or when it cannot make the system. */
    static std::unique_ptr<IAlchemyBrew> Create(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);
    ~cl_MixtureBrew() override;

    void Update(float seconds) override { m_mixture.Update(seconds); }
    void SetBubbleRate(int rate) override { m_mixture.SetBubbleRate(rate); }
    void Splash(float seconds, const Ogre::Vector3& point) override { m_mixture.Splash(seconds, point); }
    void StartRipples() override { m_mixture.StartRipples(); }
    void StopRipples() override { m_mixture.StopRipples(); }
    void MoveRipples(const Ogre::Vector3& point) override { m_mixture.MoveRipples(point); }
    void AddStirImpulse(float amount) override { m_mixture.AddStirImpulse(amount); }
    float GetStirSpeed() const override { return m_mixture.GetStirSpeed(); }
    float GetStirAngle() const override { return m_mixture.GetStirAngle(); }
    void SetStirAngle(float radians) override { m_mixture.SetStirAngle(radians); }
    float GetTextureAngle() const override { return m_mixture.GetTextureAngle(); }
    Ogre::ColourValue GetColour() const override { return m_mixture.GetColour(); }
    Ogre::ColourValue GetTargetColour() const override { return m_mixture.GetTargetColour(); }
    void SetTargetColour(const Ogre::ColourValue& colour) override { m_mixture.SetTargetColour(colour); }
    void SetTargetVortexOffset(float offset) override { m_mixture.SetTargetVortexOffset(offset); }

    cl_Mixture& GetMixture() { return m_mixture; }

private:
    cl_Mixture m_mixture;
};
