#pragma once
/** A running clock in seconds; SetValue moves it and it runs on from there. */
#include "common/SettableFloat.h"

class cl_FloatTime : public cl_SettableFloat
{
public:
    cl_FloatTime() = default;

    void Update(float dt) override { SetCurrentValue(GetValue() + dt); }
    void SetValue(float value) override { SetCurrentValue(value); }
};
