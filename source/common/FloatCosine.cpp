/*
 * Advances a running time and publishes the scaled cosine of it; SetValue replaces that time and
 * recomputes with a zero step.
 */
#include "common/FloatCosine.h"

#include <cmath>

cl_FloatCosine::cl_FloatCosine(float frequency, float amplitude, float offset, float phase)
    : m_amplitude(amplitude), m_frequency(frequency), m_phase(phase), m_offset(offset)
{
}

void cl_FloatCosine::Update(float dt)
{
    m_time += dt;
    SetCurrentValue(std::cos((m_time + m_phase) * m_frequency) * m_amplitude + m_offset);
}

void cl_FloatCosine::SetValue(float time)
{
    m_time = time;
    cl_FloatCosine::Update(0.0f);
}
