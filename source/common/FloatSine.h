#pragma once
/**
 * A sine wave: sin((time + phase) * frequency) * amplitude + offset, angles in
 * radians. SetValue moves the wave's time. Lights pulse with it.
 */
#include "common/SettableFloat.h"

class cl_FloatSine : public cl_SettableFloat
{
public:
    cl_FloatSine(float frequency, float amplitude, float offset, float phase);

    void Update(float dt) override;
    void SetValue(float time) override;

private:
    float m_amplitude;
    float m_frequency;
    float m_time = 0.0f;
    float m_phase;
    float m_offset;
};
