#pragma once
/**
 * The cone limit of the focus control: a rotation may turn by at most the
 * maximum angle (times the scale the control applies), about any axis. The
 * head's "constraint" "maxangle" makes one.
 */
#include "graphics/puppet/FocusTargetControl.h"

class cl_FocusTargetControl::cl_Constraint final : public cl_FocusTargetControl::IConstraint
{
public:
    explicit cl_Constraint(float maxDegrees) : m_maxAngle(maxDegrees) {}

    /** Clamps the rotation's angle to the maximum times the scale, about the same axis; true when it did. */
    bool Apply(Ogre::Quaternion& rotation, float scale) const override;
    /** The cone has no reference. */
    void SetReferenceOrientation(float, float, float, float) override {}

    float GetMaxAngle() const { return m_maxAngle; }

private:
    float m_maxAngle; // degrees
};
