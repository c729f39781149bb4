/*
 * Measures how far the current character is from a point on each update and calls Activate or
 * Deactivate when one of two ranges is crossed. FromXml fills the ranges and the point that Update
 * reads. m_active holds the side last reported, so a character who stays inside or outside
 * triggers nothing again.
 */
#include "graphics/ProximityTrigger.h"

#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

#include <OgreSceneNode.h>

void cl_ProximityTrigger::Update(float dt)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_Character* character = game ? game->GetCurrentCharacter() : nullptr;
    Ogre::SceneNode* avatar = character ? character->GetSceneNode() : nullptr;
    if (!avatar)
        return;
    // The name is resolved on every update, so a moving node is followed. When it does not
    // resolve, m_position keeps its last value.
    if (!m_targetNode.empty())
    {
        cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
        cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
        if (Ogre::SceneNode* target = scene ? scene->GetSceneNode(m_targetNode) : nullptr)
            m_position = target->_getDerivedPosition();
    }
    // Both sides in world space: the avatar may stand below a node that is not the root.
    const float distance = (m_position - avatar->_getDerivedPosition()).length();
    if (!m_enabled)
        return;
    // With activate 2 and deactivate 3, a distance of 2.5 meets neither branch and the state stays
    // as it was.
    if (m_active && distance >= m_deactivateRange)
    {
        Deactivate();
        m_active = false;
    }
    else if (!m_active && distance <= m_activateRange)
    {
        Activate();
        m_active = true;
    }
}

bool cl_ProximityTrigger::FromXml(pugi::xml_node element)
{
    if (pugi::xml_node range = element.child("range"))
    {
        m_activateRange = XmlAttributeFloat(range, "activate", m_activateRange);
        m_deactivateRange = XmlAttributeFloat(range, "deactivate", m_deactivateRange);
    }
    if (pugi::xml_node position = element.child("position"))
    {
        m_position.x = XmlAttributeFloat(position, "x", m_position.x);
        m_position.y = XmlAttributeFloat(position, "y", m_position.y);
        m_position.z = XmlAttributeFloat(position, "z", m_position.z);
        // Line breaks around the text would otherwise count as a node name and start a lookup in
        // Update.
        m_targetNode = XmlText(position);
        Ogre::StringUtil::trim(m_targetNode);
    }
    return cl_ScriptTrigger::FromXml(element);
}
