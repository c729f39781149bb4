#pragma once
/**
 * A cosine wave: cos((time + phase) * frequency) * amplitude + offset, angles
 * in radians. SetValue moves the wave's time.
 */
#include "common/FloatWave.h"

#include <cmath>

class cl_FloatCosine : public cl_FloatWave
{
public:
    cl_FloatCosine(float frequency, float amplitude, float offset, float phase)
        : cl_FloatWave([](float x) { return std::cos(x); }, frequency, amplitude, offset, phase)
    {
    }
};
