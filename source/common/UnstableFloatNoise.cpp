/*
 * Alternates between up phases of fixed length, in which the cl_FloatNoise update runs, and down
 * phases of random length, in which it is held back. A single timer counts down the current phase,
 * and Update flips the phase when it runs out.
 */
#include "common/UnstableFloatNoise.h"

#include "common/Random15.h"

cl_UnstableFloatNoise::cl_UnstableFloatNoise(float minimum, float maximum, float frequency,
                                             float minDownTime, float maxDownTime, float upTime,
                                             bool defaultOnDown, float defaultValue)
    : cl_FloatNoise(minimum, maximum, frequency), m_timer(upTime), m_minDownTime(minDownTime),
      m_maxDownTime(maxDownTime), m_upTime(upTime), m_defaultOnDown(defaultOnDown),
      m_defaultValue(defaultValue)
{
    SetCurrentValue(Draw());
}

void cl_UnstableFloatNoise::Update(float dt)
{
    m_timer -= dt;
    // At most one phase change happens in an update, and the overshoot is dropped: with 0.1 left
    // and a dt of 0.5, the new phase still gets its full length.
    if (m_timer <= 0.0f)
    {
        m_up = !m_up;
        if (!m_up)
        {
            if (m_defaultOnDown)
                SetCurrentValue(m_defaultValue);
            // Limits of 2 and 6 with a draw of 0.5 give a down time of 4.
            m_timer = m_minDownTime +
                      cl_Random15::Shared().NextUnit() * (m_maxDownTime - m_minDownTime);
        }
        else
        {
            m_timer = m_upTime;
        }
    }
    if (m_up)
        cl_FloatNoise::Update(dt);
}
