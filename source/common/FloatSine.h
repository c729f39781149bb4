#pragma once
/**
 * A sine wave: sin((time + phase) * frequency) * amplitude + offset, angles in
 * radians. SetValue moves the wave's time. Lights pulse with it.
 */
#include "common/FloatWave.h"

#include <cmath>

class cl_FloatSine : public cl_FloatWave
{
public:
    cl_FloatSine(float frequency, float amplitude, float offset, float phase)
        : cl_FloatWave([](float x) { return std::sin(x); }, frequency, amplitude, offset, phase)
    {
    }
};
