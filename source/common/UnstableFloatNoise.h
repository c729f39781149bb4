#pragma once
/**
 * Noise that drops out now and then: it runs as cl_FloatNoise for its up
 * time, then stands still (or falls to a default value) for a random down
 * time between a minimum and a maximum. Failing lamps use it.
 */
#include "common/FloatNoise.h"

class cl_UnstableFloatNoise : public cl_FloatNoise
{
public:
    cl_UnstableFloatNoise(float minimum, float maximum, float frequency, float minDownTime,
                          float maxDownTime, float upTime, bool defaultOnDown,
                          float defaultValue);

    void Update(float dt) override;

    bool IsUp() const { return m_up; }

private:
    bool m_up = true;
    float m_timer;
    float m_minDownTime;
    float m_maxDownTime;
    float m_upTime;
    bool m_defaultOnDown;
    float m_defaultValue;
};
