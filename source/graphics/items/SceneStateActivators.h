#pragma once
/**
 * Visual-state elements that switch parts of the current location rather
 * than of a puppet: effects, triggers, Ogre lights and backdrop patches.
 * Items, patch items and characters carry them in their visual states.
 */
#include "graphics/items/PuppetStateActivators.h"

/** A missing effect ends the element's activation with an error. */
class cl_EffectStateActivator : public cl_NamedSwitchActivator
{
public:
    cl_EffectStateActivator() : cl_NamedSwitchActivator("enabled") {}
    void Activate(cl_VisualStateHolder* holder) override;
};

/** A missing trigger ends the element's activation with an error. */
class cl_TriggerStateActivator : public cl_NamedSwitchActivator
{
public:
    cl_TriggerStateActivator() : cl_NamedSwitchActivator("enabled") {}
    void Activate(cl_VisualStateHolder* holder) override;
};

/** A missing light is reported and passed over. */
class cl_LightStateActivator : public cl_NamedSwitchActivator
{
public:
    cl_LightStateActivator() : cl_NamedSwitchActivator("enabled") {}
    void Activate(cl_VisualStateHolder* holder) override;
};

class cl_PatchStateActivator : public IVisualStateElement
{
public:
    struct st_Entry
    {
        Ogre::String name;
        bool animated = false;
        bool visible = false;
        int mode = 1;
        float timePosition = -1.0f;
        float delay = 0.0f;
    };

    bool ReadEntry(pugi::xml_node entry) override;
    void Activate(cl_VisualStateHolder* holder) override;
    const std::vector<st_Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<st_Entry> m_entries;
};
