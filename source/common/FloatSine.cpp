/*
 * Accumulates time and publishes the sine computed from it.
 */
#include "common/FloatSine.h"

#include <cmath>

cl_FloatSine::cl_FloatSine(float frequency, float amplitude, float offset, float phase)
    : m_amplitude(amplitude), m_frequency(frequency), m_phase(phase), m_offset(offset)
{
}

void cl_FloatSine::Update(float dt)
{
    m_time += dt;
    // With frequency 2, phase 0.5 and time 1, the sine gets 3 radians.
    SetCurrentValue(std::sin((m_time + m_phase) * m_frequency) * m_amplitude + m_offset);
}

void cl_FloatSine::SetValue(float time)
{
    m_time = time;
    cl_FloatSine::Update(0.0f);
}
