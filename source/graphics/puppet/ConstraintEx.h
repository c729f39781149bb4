#pragma once
/**
 * The axis limits of the focus control: the turn about the local X axis is
 * kept within right and left, the turn about the local Y axis within up and
 * down (degrees, times the scale the control applies); the roll is dropped
 * when a limit bites. A "constraint" with "left", "right", "up" and "down"
 * makes one, typically for an eye.
 */
#include "graphics/puppet/FocusTargetControl.h"

class cl_FocusTargetControl::cl_ConstraintEx final : public cl_FocusTargetControl::IConstraint
{
public:
    cl_ConstraintEx(float right, float left, float up, float down)
        : m_right(right), m_left(left), m_up(up), m_down(down)
    {
    }

    /**
     * Clamps the X turn to [-right, left] and the Y turn to [-up, down] (both
     * scaled); when either changed, the rotation becomes the X turn times the
     * Y turn and the result is true, otherwise it stays as it was.
     */
    bool Apply(Ogre::Quaternion& rotation, float scale) const override;
    /** Kept for the owner; the limits do not use it. */
    void SetReferenceOrientation(float w, float x, float y, float z) override { m_reference = Ogre::Quaternion(w, x, y, z); }

    float GetRight() const { return m_right; }
    float GetLeft() const { return m_left; }
    float GetUp() const { return m_up; }
    float GetDown() const { return m_down; }
    const Ogre::Quaternion& GetReferenceOrientation() const { return m_reference; }

private:
    float m_right;
    float m_left;
    float m_up;
    float m_down;
    Ogre::Quaternion m_reference = Ogre::Quaternion::IDENTITY;
};
