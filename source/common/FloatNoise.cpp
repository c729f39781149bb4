#include "common/FloatNoise.h"

#include "common/Random15.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const float PI = 3.14159265358979f;
}

cl_FloatNoise::cl_FloatNoise(float minimum, float maximum, float frequency)
    : m_minimum(minimum), m_maximum(maximum), m_from(0.0f), m_to(0.0f),
      // Frequency 0 never wraps, so the value stays at the first sample.
      m_period(frequency == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / frequency)
{
    m_from = Draw();
    m_to = Draw();
}

float cl_FloatNoise::Draw() const
{
    return m_minimum + cl_Random15::Shared().NextUnit() * (m_maximum - m_minimum);
}

void cl_FloatNoise::Update(float dt)
{
    m_time += dt;
    // Only past the period: at time == period the value is exactly the second sample.
    if (m_period < m_time)
    {
        m_time = std::fmod(m_time, m_period);
        m_from = m_to;
        m_to = Draw();
    }
    const float f = m_time / m_period;
    const float g = 0.5f + 0.5f * std::cos((1.0f - f) * PI);
    SetCurrentValue(m_from * (1.0f - g) + m_to * g);
}

void cl_FloatNoise::SetRange(float minimum, float maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_from = std::max(minimum, std::min(maximum, m_from));
}

void cl_FloatNoise::SetPeriod(float seconds)
{
    if (seconds > 0.0f)
        m_period = seconds;
}
