#pragma once
/**
 * The game clock the application creates: its millisecond timer is the Ogre
 * root's timer once a root exists, and before that (or in tools and tests
 * without a root) a steady clock that started with the program.
 */
#include "common/GameTime.h"

class cl_OgreGameTime : public cl_GameTime
{
public:
    cl_OgreGameTime() = default;
    ~cl_OgreGameTime() override = default;

    /** The dispatch, then the timer reading as the last update. */
    void Update(float dt) override;
    /** Timer milliseconds since the last update. */
    float GetElapsed() override;
    float GetLastUpdateMilliseconds() override { return m_lastUpdate; }
    uint32_t GetTimerMilliseconds() override;

private:
    float m_lastUpdate = 0.0f;
};
