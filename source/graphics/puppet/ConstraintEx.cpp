/*
 * Splits a turn into pitch and yaw, clamps each to its own scaled range and rebuilds the rotation
 * only when one was outside.
 */
#include "graphics/puppet/ConstraintEx.h"

#include <OgreMath.h>

#include <algorithm>

bool cl_FocusTargetControl::cl_ConstraintEx::Apply(Ogre::Quaternion& rotation, float scale) const
{
    Ogre::Quaternion q = rotation;
    q.normalise();
    const float aboutX = q.getPitch(true).valueDegrees();
    const float aboutY = q.getYaw(true).valueDegrees();
    // With right 10, left 20 and scale 0.5, the X turn stays within -5 to 10 degrees.
    const float clampedX = std::max(-m_right * scale, std::min(aboutX, m_left * scale));
    const float clampedY = std::max(-m_up * scale, std::min(aboutY, m_down * scale));
    if (clampedX == aboutX && clampedY == aboutY)
        return false;
    rotation = Ogre::Quaternion(Ogre::Degree(clampedX), Ogre::Vector3::UNIT_X) *
               Ogre::Quaternion(Ogre::Degree(clampedY), Ogre::Vector3::UNIT_Y);
    rotation.normalise();
    return true;
}
