#pragma once
/**
 * The minigame "easy", which the application runs while a new game waits
 * for its difficulty: an empty full-screen scene like "default" that
 * Escape ends (the next tick returns false and the manager stops it).
 */
#include "minigames/FullscreenMinigame.h"

class cl_MGEasy : public cl_FullscreenMinigame
{
public:
    bool Update(float seconds) override { return !m_done; }
    void OnKeyPressed(int key) override;
    void Start(const Ogre::String& name) override;
    void Stop() override { LeaveFullscreen(); }

private:
    bool m_done = false;
};
