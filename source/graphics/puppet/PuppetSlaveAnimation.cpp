/*
 * Plays a clip on a slave object's entity and moves that object's scene node below its target as
 * the clip's time passes. Each time change, by step or by jump, goes to the base first and then to
 * UpdatePlacement with the resulting time. The slave is looked up by name at each use, so no
 * pointer to it is kept here.
 */
#include "graphics/puppet/PuppetSlaveAnimation.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/puppet/PuppetAnimWeight.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

cl_PuppetSlaveAnimation::cl_PuppetSlaveAnimation(cl_Puppet* puppet, cl_PuppetAnimWeight* node,
                                                 const Ogre::String& slave)
    : cl_PuppetAnimation(puppet, node)
    , m_slave(slave)
{
}

bool cl_PuppetSlaveAnimation::FromXml(pugi::xml_node element)
{
    if (!cl_PuppetAnimation::FromXml(element))
        return false;
    m_position = XmlAttribute(element, "position");
    m_storeStartPosition = Ogre::String(XmlAttribute(element, "storestartpos")) == "true";
    // Negative means no fixed time, so 0 is a valid one that holds the first frame. A negative
    // "hide" likewise means the window has no end.
    m_fixedTime = XmlAttributeFloat(element, "fixedtime", -1.0f);
    m_showTime = XmlAttributeFloat(element, "show", 0.0f);
    m_hideTime = XmlAttributeFloat(element, "hide", -1.0f);
    return true;
}

void cl_PuppetSlaveAnimation::SetAnimation(const Ogre::String& name)
{
    const st_SlaveObject* slave = m_puppet ? m_puppet->FindSlaveObject(m_slave) : nullptr;
    Ogre::Entity* entity = slave ? slave->entity : nullptr;
    if (!entity || !entity->getAllAnimationStates() || !entity->hasAnimationState(name))
    {
        LOG_W("Could not retrieve slave animation '%s'! %s", name.c_str(),
              m_puppet ? m_puppet->Where(m_puppet->GetLoadingElement()).c_str() : "");
        m_state = nullptr;
        return;
    }
    BindState(entity->getAnimationState(name));
}

void cl_PuppetSlaveAnimation::SetTimePosition(float t)
{
    const float time = m_fixedTime >= 0.0f ? m_fixedTime : t;
    cl_PuppetAnimation::SetTimePosition(time);
    UpdatePlacement(time);
}

void cl_PuppetSlaveAnimation::Advance(float dt)
{
    if (m_fixedTime >= 0.0f)
    {
        // The base versions are called explicitly, as the override would place the node a second
        // time. The step of 0 still runs the base's Advance without adding time.
        cl_PuppetAnimation::SetTimePosition(m_fixedTime);
        cl_PuppetAnimation::Advance(0.0f);
        UpdatePlacement(m_fixedTime);
        return;
    }
    cl_PuppetAnimation::Advance(dt);
    // Read after the base's step, so the window is tested against the new time.
    UpdatePlacement(GetTimePosition());
}

void cl_PuppetSlaveAnimation::Activate()
{
    // Only the change from inactive to active takes the start position; a repeated call leaves the
    // node where it is.
    if (!m_active && m_storeStartPosition && m_puppet)
    {
        const st_SlaveObject* slave = m_puppet->FindSlaveObject(m_slave);
        Ogre::SceneNode* node = slave ? slave->node : nullptr;
        Ogre::SceneNode* target = m_puppet->ResolveSlaveParent(m_slave, "avatar");
        if (node && target)
        {
            // The avatar's world position and orientation become the node's local ones, relative
            // to whatever parent it has.
            node->setPosition(target->_getDerivedPosition());
            node->setOrientation(target->_getDerivedOrientation());
        }
    }
    cl_PuppetAnimation::Activate();
}

void cl_PuppetSlaveAnimation::UpdatePlacement(float time)
{
    // With show 0.5 and hide 1.2, time 0.5 attaches and 1.2 no longer does. Outside the window the
    // node is left as it is; nothing is detached here.
    if (!m_puppet || !m_active || time < m_showTime || (m_hideTime >= 0.0f && time >= m_hideTime))
        return;
    const st_SlaveObject* slave = m_puppet->FindSlaveObject(m_slave);
    Ogre::SceneNode* node = slave ? slave->node : nullptr;
    if (!node)
        return;
    Ogre::SceneNode* target = m_position == "stored" ? m_puppet->GetStoredSlaveParent()
                                                      : m_puppet->ResolveSlaveParent(m_slave, m_position);
    if (node->getParentSceneNode() == target)
        return;
    // Ogre accepts a child only when it has no parent, so the old link is cut first.
    if (node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
    // Without a target the node stays detached and is not drawn with the scene.
    if (target)
        target->addChild(node);
}
