#pragma once
/**
 * A slave animation of a weight node: a state of one slave object's entity.
 * While it plays and its time lies in [show, hide), it puts the slave's node
 * below its placement target (the puppet, a named node, or "stored": left in
 * the scene where it was put), so a prop shows only while an animation
 * shows it. A fixed time holds the state there whatever the weight does.
 */
#include "graphics/puppet/PuppetAnimation.h"

class cl_PuppetSlaveAnimation : public cl_PuppetAnimation
{
public:
    cl_PuppetSlaveAnimation(cl_Puppet* puppet, cl_PuppetAnimWeight* node, const Ogre::String& slave);

    /** The base's, then "position", "storestartpos", "fixedtime", "show" and "hide". */
    bool FromXml(pugi::xml_node element) override;
    void Advance(float dt) override;
    void SetTimePosition(float t) override;
    void SetAnimation(const Ogre::String& name) override;
    void Activate() override;
    /** Attaches the slave's node to its target while the animation is active and the time in [show, hide). */
    void UpdatePlacement(float time);

    const Ogre::String& GetSlave() const { return m_slave; }
    const Ogre::String& GetPosition() const { return m_position; }
    float GetFixedTime() const { return m_fixedTime; }
    float GetShowTime() const { return m_showTime; }
    float GetHideTime() const { return m_hideTime; }

private:
    Ogre::String m_slave;
    Ogre::String m_position;
    bool m_storeStartPosition = false;
    float m_fixedTime = -1.0f;
    float m_showTime = 0.0f;
    float m_hideTime = -1.0f;
};
