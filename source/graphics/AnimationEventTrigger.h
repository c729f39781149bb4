#pragma once
/**
 * A trigger that pulses (activate, then deactivate script) on every
 * animation event it listens to, from a scene object's puppet or a patch
 * item named in its element.
 */
#include "graphics/Trigger.h"

#include <vector>

class cl_AnimationEventTrigger : public cl_ScriptTrigger
{
public:
    bool FromXml(pugi::xml_node element) override;
    /** A subscribed event happened on the bound puppet or patch item. */
    void OnAnimationEvent(const Ogre::String& event) { Pulse(); }

    const Ogre::String& GetSceneObjectName() const { return m_sceneObject; }
    const Ogre::String& GetPatchItemName() const { return m_patchItem; }
    const std::vector<Ogre::String>& GetEvents() const { return m_events; }

private:
    Ogre::String m_sceneObject;
    Ogre::String m_patchItem;
    std::vector<Ogre::String> m_events;
};
