#pragma once
/**
 * The scene effects (compositors, particles, light shafts, sounds). The
 * application creates and deletes it with the other managers; effects come
 * with the scenes, so this form holds none.
 */
#include "common/ISingleton.h"

class cl_EffectManager : public ISingleton<cl_EffectManager>
{
public:
    cl_EffectManager() = default;
    ~cl_EffectManager() override = default;
};
