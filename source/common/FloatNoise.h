#pragma once
/**
 * Smoothed random noise: every period (1 / frequency) a new sample is drawn
 * in [minimum, maximum] and the value glides to it along a cosine curve.
 * Flickering lights and the GUI's and minigames' wobbles use it.
 */
#include "common/FloatSource.h"

class cl_FloatNoise : public cl_FloatSource
{
public:
    cl_FloatNoise(float minimum, float maximum, float frequency);

    void Update(float dt) override;

    /** Stores the range and clamps the current first sample into it. */
    void SetRange(float minimum, float maximum);
    /** Seconds between two samples from now on; the glide under way keeps its place in time. */
    void SetPeriod(float seconds);

protected:
    /** minimum + r * (maximum - minimum), r from the shared 15-bit generator. */
    float Draw() const;

private:
    float m_minimum;
    float m_maximum;
    float m_from;
    float m_to;
    float m_time = 0.0f;
    float m_period;
};
