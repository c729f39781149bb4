#pragma once
/**
 * A trigger that holds while the player character is near a point: it
 * activates within the activate range and deactivates at the deactivate
 * range or beyond, so a wider deactivate range gives hysteresis. The point
 * is a position or the world position of a named scene node.
 */
#include "graphics/Trigger.h"

#include <OgreVector.h>

class cl_ProximityTrigger : public cl_ScriptTrigger
{
public:
    void Update(float dt) override;
    bool FromXml(pugi::xml_node element) override;

private:
    float m_activateRange = 0.0f;
    float m_deactivateRange = 0.0f;
    Ogre::Vector3 m_position = Ogre::Vector3::ZERO;
    Ogre::String m_targetNode;
};
