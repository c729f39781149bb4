#pragma once
/**
 * The action triggers of the loaded scene (zones, timers, conditions). The
 * application creates and deletes it with the other managers; the triggers
 * come with the scene loader, so this form holds none.
 */
#include "common/ISingleton.h"

class cl_TriggerManager : public ISingleton<cl_TriggerManager>
{
public:
    cl_TriggerManager() = default;
    ~cl_TriggerManager() override = default;
};
