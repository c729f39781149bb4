/*
 * Turns a condition or a single event into paired activate and deactivate calls, with m_active
 * remembering which side was called last. Derived kinds report through Follow or Pulse; loading
 * can switch the state as well. Script triggers answer the calls by running stored strings.
 */
#include "graphics/Trigger.h"

#include "common/ScriptSystem.h"
#include "common/XmlHelpers.h"

#include <cstring>

bool cl_Trigger::FromXml(pugi::xml_node element)
{
    if (m_enabled)
    {
        if (std::strcmp(XmlAttribute(element, "triggered"), "true") == 0)
        {
            if (!m_active)
                Activate();
            m_active = true;
        }
        else
        {
            if (m_active)
                Deactivate();
            m_active = false;
        }
    }
    // Applied last, so a new trigger declared both triggered and disabled still activates first.
    // Other values leave the flag alone.
    if (std::strcmp(XmlAttribute(element, "enabled"), "false") == 0)
        m_enabled = false;
    return true;
}

void cl_Trigger::Pulse()
{
    if (!m_enabled)
        return;
    if (!m_active)
        Activate();
    m_active = true;
    // Activate may have disabled the trigger; it then stays active and the deactivation is
    // skipped.
    if (m_enabled)
    {
        Deactivate();
        m_active = false;
    }
}

void cl_Trigger::Follow(bool holds)
{
    if (!m_enabled)
        return;
    if (holds && !m_active)
    {
        Activate();
        m_active = true;
    }
    else if (!holds && m_active)
    {
        Deactivate();
        m_active = false;
    }
}

bool cl_ScriptTrigger::FromXml(pugi::xml_node element)
{
    for (pugi::xml_node script = XmlFirstElement(element, "script"); script;
         script = XmlNextElement(script, "script"))
    {
        const char* event = XmlAttribute(script, "event");
        if (std::strcmp(event, "activate") == 0)
            m_activateScript = XmlText(script);
        else if (std::strcmp(event, "deactivate") == 0)
            m_deactivateScript = XmlText(script);
    }
    // The scripts must be stored by now, because the base may call Activate or Deactivate while it
    // reads the flags.
    return cl_Trigger::FromXml(element);
}

namespace
{
void Run(const Ogre::String& script)
{
    if (script.empty())
        return;
    // Without a script system the script is dropped silently.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->ExecuteString(script);
}
} // namespace

void cl_ScriptTrigger::Activate()
{
    Run(m_activateScript);
}

void cl_ScriptTrigger::Deactivate()
{
    Run(m_deactivateScript);
}
