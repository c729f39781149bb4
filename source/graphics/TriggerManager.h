#pragma once
/**
 * The action triggers of the loaded scene (zones, timers, conditions). The
 * application creates and deletes it with the other managers; the scene
 * loader hands it a scene's "triggers" section and takes them back at
 * unload. This form creates no triggers.
 */
#include "common/ISingleton.h"

#include <pugixml.hpp>

class cl_TriggerManager : public ISingleton<cl_TriggerManager>
{
public:
    cl_TriggerManager() = default;
    ~cl_TriggerManager() override = default;

    /** The scene's "triggers" section (null when absent); creates no trigger yet. */
    void LoadFromXml(pugi::xml_node triggers) {}
    /** Removes the triggers the section named. */
    void RemoveByXml(pugi::xml_node triggers) {}
};
