/*
 * Cuts a turn that is too wide back to the scaled limit and reports whether it did.
 */
#include "graphics/puppet/Constraint.h"

#include <OgreMath.h>

#include <algorithm>

bool cl_FocusTargetControl::cl_Constraint::Apply(Ogre::Quaternion& rotation, float scale) const
{
    // q and -q are the same turn: read the short way round.
    Ogre::Quaternion q = rotation.w < 0.0f ? -rotation : rotation;
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    q.ToAngleAxis(angle, axis);
    const float limit = m_maxAngle * scale;
    const float degrees = angle.valueDegrees();
    // With a maximum of 60 and a scale of 0.5, a turn of 40 degrees becomes 30.
    const float clamped = std::max(-limit, std::min(degrees, limit));
    if (clamped == degrees)
        return false;
    rotation = Ogre::Quaternion(Ogre::Degree(clamped), axis);
    return true;
}
