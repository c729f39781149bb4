#include "app/FrameCap.h"

#include <cstdlib>

int cl_FrameCap::FromText(const Ogre::String& text)
{
    const int value = std::atoi(text.c_str());
    if (value <= 0)
        return 0;
    if (value <= 10)
        return 10;
    if (value >= 1000)
        return 1000;
    return value;
}

uint32_t cl_FrameCap::SleepMilliseconds(int cap, uint32_t startMs, uint32_t nowMs)
{
    if (cap <= 0)
        return 0;
    const float budget = 1000.0f / static_cast<float>(cap);
    // Unsigned difference, so a timer that wraps between the readings still gives the frame's length.
    const float elapsed = static_cast<float>(nowMs - startMs);
    if (budget <= elapsed)
        return 0;
    return static_cast<uint32_t>(budget - elapsed);
}
