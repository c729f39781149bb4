#pragma once
/**
 * The arithmetic of the main loop's frame-rate cap: the preference "fpscap"
 * turned into a cap, and the part of a frame's budget that the loop sleeps
 * away. Used by the application's run loop.
 */
#include <OgrePrerequisites.h>

#include <cstdint>

class cl_FrameCap
{
public:
    /** 0 (no cap) for 0 or less and for text that is no number; 1 to 10 give 10, 1000 and more 1000. */
    static int FromText(const Ogre::String& text);
    /**
     * Whole milliseconds to sleep after a frame that began at startMs and
     * ended at nowMs (timer readings) under the cap; 0 when the cap is off
     * or the frame used its budget up.
     */
    static uint32_t SleepMilliseconds(int cap, uint32_t startMs, uint32_t nowMs);
};
