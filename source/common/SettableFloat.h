#pragma once
/**
 * A value source whose value scripts and code may set (the "valuemanager"
 * command "SetValue"): constants, clocks and waves.
 */
#include "common/FloatSource.h"

class cl_SettableFloat : public cl_FloatSource
{
public:
    virtual void SetValue(float value) = 0;
};
