#pragma once
/**
 * A game clock for tests whose timer stands where the test puts it.
 */
#include "common/GameTime.h"

class cl_StoppedClock : public cl_GameTime
{
public:
    float GetElapsed() override { return 0.0f; }
    float GetLastUpdateMilliseconds() override { return 0.0f; }
    uint32_t GetTimerMilliseconds() override { return milliseconds; }
    uint32_t milliseconds = 0;
};
