#pragma once
/** A constant value source; only SetValue changes it. */
#include "common/SettableFloat.h"

class cl_StaticFloat : public cl_SettableFloat
{
public:
    explicit cl_StaticFloat(float value) { SetCurrentValue(value); }

    void SetValue(float value) override { SetCurrentValue(value); }
};
