#pragma once
/**
 * One live particle of a technique, in world space. Emitters fill it,
 * affectors change it, the technique moves and ages it and draws it as a
 * billboard. The direction carries the speed.
 */
#include <OgreColourValue.h>
#include <OgreVector.h>

struct st_Particle
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 direction = Ogre::Vector3::ZERO;
    Ogre::Vector3 originalPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 originalDirection = Ogre::Vector3::ZERO;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    /** The colour it was born with; a multiplying colour affector works on it. */
    Ogre::ColourValue originalColour = Ogre::ColourValue::White;
    /** Radians: the billboard's turn in its own plane. */
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float timeToLive = 0.0f;
    float totalTimeToLive = 0.0f;

    /** 0 when born, 1 at the end of its life. */
    float Age() const { return totalTimeToLive > 0.0f ? 1.0f - timeToLive / totalTimeToLive : 1.0f; }
    /** Seconds since it was born. */
    float AgeSeconds() const { return totalTimeToLive - timeToLive; }
};
