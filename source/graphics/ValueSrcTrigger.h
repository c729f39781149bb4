#pragma once
/**
 * A trigger that holds while a value source's value lies in a closed range;
 * a source that does not exist counts as out of range.
 */
#include "graphics/Trigger.h"

class cl_ValueSrcTrigger : public cl_ScriptTrigger
{
public:
    void Update(float dt) override;
    bool FromXml(pugi::xml_node element) override;

private:
    Ogre::String m_source;
    float m_min = 0.0f;
    float m_max = 0.0f;
};
