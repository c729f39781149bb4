#pragma once
/**
 * A trigger of the loaded scene: a condition checked every frame that runs
 * an activate script when it starts to hold and a deactivate script when it
 * stops. `cl_TriggerManager` owns and ticks them; the scene's "triggers"
 * section declares them. `cl_ScriptTrigger` carries the two Lua scripts.
 */
#include <OgrePrerequisites.h>

#include <pugixml.hpp>

class cl_Trigger
{
public:
    cl_Trigger() = default;
    virtual ~cl_Trigger() = default;

    /** Evaluates the condition. */
    virtual void Update(float dt) {}
    /** Reads the flags "triggered" and "enabled"; the kinds read their own part first. */
    virtual bool FromXml(pugi::xml_node element);
    virtual void Activate() {}
    virtual void Deactivate() {}

    bool IsActive() const { return m_active; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const Ogre::String& GetName() const { return m_name; }
    void SetName(const Ogre::String& name) { m_name = name; }

protected:
    /** Activates unless active (when enabled), then deactivates while still enabled: one event. */
    void Pulse();
    /** Enabled triggers follow the condition: activate when it starts, deactivate when it stops. */
    void Follow(bool holds);

    bool m_active = false;
    bool m_enabled = true;
    Ogre::String m_name;
};

class cl_ScriptTrigger : public cl_Trigger
{
public:
    /** Reads the "script" children, then the flags. */
    bool FromXml(pugi::xml_node element) override;
    void Activate() override;
    void Deactivate() override;

protected:
    Ogre::String m_activateScript;
    Ogre::String m_deactivateScript;
};
