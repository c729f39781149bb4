#pragma once
/**
 * The minigame "default": an empty full-screen scene (the window's black
 * background, no HUD) until something stops it from outside. The manager
 * runs it in place of every name that is not registered, under that name;
 * the C cheat works here as everywhere.
 */
#include "minigames/FullscreenMinigame.h"

class cl_DefaultMinigame : public cl_FullscreenMinigame
{
public:
    void Start(const Ogre::String& name) override { EnterFullscreen(name); }
    void Stop() override { LeaveFullscreen(); }
};
