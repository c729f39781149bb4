#pragma once
/**
 * A trigger that pulses (activate, then deactivate script) whenever the
 * animation of a visible patch of the current scene passes one of its times,
 * forwards or backwards. The first frame after the patch shows only takes
 * the time.
 */
#include "graphics/Trigger.h"

#include <vector>

class cl_ScenePatchEventTrigger : public cl_ScriptTrigger
{
public:
    void Update(float dt) override;
    bool FromXml(pugi::xml_node element) override;

private:
    Ogre::String m_patch;
    std::vector<float> m_times;
    float m_previousTime = -1.0f;
};
