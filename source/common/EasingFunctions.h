#pragma once
/**
 * Easing curves chosen by name, for actions that move a value over time (the
 * camera control of the sequences picks its curves by these names), and the
 * stand-alone second half of the in-out quadratic curve a minigame uses.
 */
#include <OgrePrerequisites.h>

/**
 * f(t, b, c, d): t the time elapsed, b the start value, c the total change,
 * d the duration (positive). Gives b at t = 0 and b + c at t = d.
 */
using EasingFunction = float (*)(float t, float b, float c, float d);

/** Sets function to the curve of that exact name; any other name gives the linear curve. */
void GetEasingFunction(const Ogre::String& name, EasingFunction& function);

/** -0.5 * ((x - 1) * (x - 3) - 1): from 0.5 at x = 1 to 1 at x = 2. */
float EaseInOutQuadSecondHalf(float x);
