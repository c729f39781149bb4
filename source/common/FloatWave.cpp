/*
 * Feeds accumulated time to a shape function and publishes the scaled result; moving the time
 * recomputes the value at once through a zero step.
 */
#include "common/FloatWave.h"

cl_FloatWave::cl_FloatWave(Shape shape, float frequency, float amplitude, float offset, float phase)
    : m_shape(shape), m_amplitude(amplitude), m_frequency(frequency), m_phase(phase),
      m_offset(offset)
{
}

void cl_FloatWave::Update(float dt)
{
    m_time += dt;
    SetCurrentValue(m_shape((m_time + m_phase) * m_frequency) * m_amplitude + m_offset);
}

void cl_FloatWave::SetValue(float time)
{
    m_time = time;
    cl_FloatWave::Update(0.0f);
}
