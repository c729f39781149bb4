/*
 * Polls a named value source on each update and activates the trigger once when the value enters
 * the range. A missing source and a value outside the range take the same way out, through
 * Follow(false).
 */
#include "graphics/ValueSrcTrigger.h"

#include "common/FloatSource.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"

#include <OgreStringConverter.h>

void cl_ValueSrcTrigger::Update(float dt)
{
    cl_ValueSourceManager* values = cl_ValueSourceManager::GetSingletonPtr();
    cl_FloatSource* source = values ? values->GetFloatSource(m_source) : nullptr;
    if (source)
    {
        const float value = values->GetValue(m_source);
        if (m_min <= value && value <= m_max)
        {
            // In range only ever activates.
            if (m_enabled && !m_active)
            {
                Activate();
                m_active = true;
            }
            return;
        }
    }
    Follow(false);
}

bool cl_ValueSrcTrigger::FromXml(pugi::xml_node element)
{
    m_source = XmlChildText(element, "valuesrc");
    Ogre::StringUtil::trim(m_source);
    // Without this element both bounds keep their default of 0, so only a value of exactly 0
    // counts as in range.
    if (pugi::xml_node range = element.child("activerange"))
    {
        m_min = XmlAttributeFloat(range, "min", m_min);
        m_max = XmlAttributeFloat(range, "max", m_max);
    }
    return cl_ScriptTrigger::FromXml(element);
}
