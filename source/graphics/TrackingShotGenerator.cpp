/*
 * Resolves the followed object by name on each call and drags a stored point after it like a
 * weight on a slack rope. The point moves just when it is asked for, so its position depends on
 * the earlier calls.
 */
#include "graphics/TrackingShotGenerator.h"

#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"

#include <OgreSceneNode.h>

cl_TrackingShotGenerator::cl_TrackingShotGenerator(pugi::xml_node element)
{
    // An absent attribute keeps the member's default.
    if (pugi::xml_attribute name = element.attribute("objectname"))
        m_objectName = name.value();
    if (pugi::xml_attribute kind = element.attribute("targetname"))
        m_targetKind = kind.value();
    m_tolerance = XmlAttributeFloat(element, "tolerance", m_tolerance);
}

namespace
{
cl_Character* FindTrackedObject(const Ogre::String& name)
{
    if (name.empty() || name == "avatar")
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        return game ? game->GetCurrentCharacter() : nullptr;
    }
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    return characters ? characters->FindCharacter(name) : nullptr;
}
} // namespace

Ogre::Vector3 cl_TrackingShotGenerator::GetTrackedPoint()
{
    cl_Character* object = FindTrackedObject(m_objectName);
    Ogre::SceneNode* node = object ? object->GetSceneNode() : nullptr;
    // No object or node: the origin is returned and the stored point is left as it was.
    if (!node)
        return Ogre::Vector3::ZERO;
    // The point stands still while the puppet is inactive.
    if (!object->IsPuppetActive())
        return m_trackedPoint;
    Ogre::SceneNode* source = node;
    if (m_targetKind == "focusNode")
    {
        if (Ogre::SceneNode* focus = object->GetFocusNode())
            source = focus;
    }
    const Ogre::Vector3 raw = source->_getDerivedPosition();
    const Ogre::Vector3 offset = raw - m_trackedPoint;
    const float length = offset.length();
    // With tolerance 2 and an object 5 away, the point moves 3 towards it and stays 2 behind. The
    // strict comparison also avoids dividing by zero when both values are 0.
    if (length > m_tolerance)
        m_trackedPoint += offset * ((length - m_tolerance) / length);
    return m_trackedPoint;
}
