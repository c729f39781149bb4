#pragma once
/**
 * A periodic wave: shape((time + phase) * frequency) * amplitude + offset,
 * angles in radians. SetValue moves the wave's time. The sine and cosine
 * sources are this wave with their shape.
 */
#include "common/SettableFloat.h"

class cl_FloatWave : public cl_SettableFloat
{
public:
    using Shape = float (*)(float);

    cl_FloatWave(Shape shape, float frequency, float amplitude, float offset, float phase);

    void Update(float dt) override;
    void SetValue(float time) override;

private:
    Shape m_shape;
    float m_amplitude;
    float m_frequency;
    float m_time = 0.0f;
    float m_phase;
    float m_offset;
};
