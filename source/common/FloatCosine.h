#pragma once
/**
 * A cosine wave: cos((time + phase) * frequency) * amplitude + offset, angles in
 * radians. SetValue moves the wave's time. The cosine twin of cl_FloatSine.
 */
#include "common/SettableFloat.h"

class cl_FloatCosine : public cl_SettableFloat
{
public:
    cl_FloatCosine(float frequency, float amplitude, float offset, float phase);

    void Update(float dt) override;
    void SetValue(float time) override;

private:
    float m_amplitude;
    float m_frequency;
    float m_time = 0.0f;
    float m_phase;
    float m_offset;
};
