#pragma once
/**
 * Makes a character look at a point: turns the head (through the bone above
 * the head bone) and both eyes towards the target within their limits, at a
 * speed that grows with the angle still to go, lets the eyes wander a little
 * while they fix the target, gives up while the target lies far outside the
 * head's limits and brings the head back to rest once the target is released.
 * It moves skeleton bones it holds under manual control, not the weight tree.
 * The character sets, follows and releases the target; "vrel" "focus" aims it
 * by hand. Made from "focusctrl".
 */
#include "graphics/puppet/PuppetControl.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <array>
#include <memory>

class cl_FocusTargetControl : public cl_PuppetControl
{
public:
    /** An angular limit on a rotation, applied with a scale on its limits. */
    class IConstraint
    {
    public:
        virtual ~IConstraint() = default;
        /** Limits the rotation; true when it had to change it. */
        virtual bool Apply(Ogre::Quaternion& rotation, float scale) const = 0;
        virtual void SetReferenceOrientation(float w, float x, float y, float z) = 0;
    };
    class cl_Constraint;   // the cone: Constraint.h
    class cl_ConstraintEx; // the four axis limits: ConstraintEx.h
    class cl_ManualBone;   // a bone held under manual control: ManualBone.h

    /** Where a bone (or node) is in the world. */
    struct st_BonePose
    {
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;

        /** The pose of a child node of this one, from the child's own transform. */
        st_BonePose Then(const Ogre::Node* child) const;
    };

    /** Activation request: priority 50 on channel 8. */
    static const int kPriority = 50;
    static const unsigned kChannels = 8;
    /** The angle below which the head counts as pointing at the target. */
    static constexpr float kFocusedDegrees = 5.0f;

    cl_FocusTargetControl();
    /** Hands every bone it holds back to animation. */
    ~cl_FocusTargetControl() override;

    /**
     * Reads "headbone", "lefteyebone" and "righteyebone" (name in "boneref",
     * else the element's text; optional "slave"; the first "constraint":
     * "maxangle" for a cone, else all of "left", "right", "up", "down"),
     * after letting go of the bones and constraints it held. False without an
     * element; the element's name is not compared.
     */
    bool FromXml(pugi::xml_node element) override;
    /** The base's attributes, then "focused": "false" without a target, "true" when focused, else "trying". */
    void WriteStatus(pugi::xml_node element) const override;
    /** The base's reset; no target, the head's aim forgotten, the eyes handed back. */
    void Reset() override;
    /** While active, the bones it holds are taken again on the puppet's skeleton. */
    void OnAttach(cl_ControlledPuppet* puppet) override;
    bool OnUpdate(float dt) override;
    /** The eyes go back to animation; the neck stays held (at rest once the head came back). */
    void OnDeactivate() override;
    /** Takes the bones that are not held yet. */
    void OnActivate(const st_ActivationRequest& request) override;

    // What the owner writes ------------------------------------------------------------------
    /** Sets the point (world space), marks a target and clears "out of range"; the next pass aims there. */
    void SetTarget(const Ogre::Vector3& point);
    /** Only the point: an owner following a moving target. The next pass with time follows it. */
    void SetTargetPoint(const Ogre::Vector3& point);
    /** No target: the head goes back to rest and the control leaves. */
    void ReleaseTarget() { SetHasTarget(false); }
    void SetHasTarget(bool hasTarget);
    void SetTargetOutOfRange(bool outOfRange);
    /** How far (degrees) the eyes wander while they fix the target. */
    void SetEyeJitterAmplitude(float degrees) { m_jitterAmplitude = degrees; }
    /** The eye sweep's amplitude (degrees); the larger of the two amplitudes is used. */
    void SetSecondJitterAmplitude(float degrees) { m_secondJitterAmplitude = degrees; }

    // What the owner reads -------------------------------------------------------------------
    /** The target point while there is a target, else (0, 0, 0). */
    Ogre::Vector3 GetTargetPoint() const;
    bool HasTarget() const { return m_hasTarget; }
    bool IsTargetOutOfRange() const { return m_targetOutOfRange; }
    /** A target, a head bone, and the head's -Z within 5 degrees of the direction to the target. */
    bool IsFocused() const;
    /** The neck's rotation away from rest after the last update (radians); 0 at rest. */
    float GetRemainingHeadAngle() const { return m_remainingHeadAngle; }
    /** Degrees per second of the last head step: 45 at rest to 200 from 90 degrees on. */
    float GetHeadTurnSpeed() const { return m_headTurnSpeed; }
    float GetEyeJitterAmplitude() const { return m_jitterAmplitude; }
    float GetSecondJitterAmplitude() const { return m_secondJitterAmplitude; }
    float GetJitterInterval() const { return m_jitterInterval; }
    float GetJitterTimer() const { return m_jitterTimer; }

    const cl_ManualBone* GetHeadBone() const { return m_headBone.get(); }
    const cl_ManualBone* GetLeftEyeBone() const { return m_leftEyeBone.get(); }
    const cl_ManualBone* GetRightEyeBone() const { return m_rightEyeBone.get(); }
    const IConstraint* GetHeadConstraint() const { return m_headConstraint.get(); }
    const IConstraint* GetLeftEyeConstraint() const { return m_leftEyeConstraint.get(); }
    const IConstraint* GetRightEyeConstraint() const { return m_rightEyeConstraint.get(); }

    /**
     * The world orientation that turns the bone (world position and
     * orientation) to the target by two turns: first about the look frame's
     * Y, then about its turned Z. The look frame is the orientation times the
     * inverse of the axis correction; its X is the looking axis.
     */
    static Ogre::Quaternion LookAt(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                   const Ogre::Quaternion& axisCorrection, const Ogre::Vector3& target);
    /** The head looks along its -Z: rotation of +90 degrees about Z times -90 about X. */
    static const Ogre::Quaternion& HeadAxisCorrection();

private:
    void ReleaseAll();
    void ReleaseEyes();
    /** Reads one bone element: the bone (null without a name) and its constraint (null for none). */
    void ReadBone(pugi::xml_node element, std::unique_ptr<cl_ManualBone>& bone,
                  std::unique_ptr<IConstraint>& constraint);
    std::unique_ptr<IConstraint> ReadConstraint(pugi::xml_node element) const;
    void AttachBones(bool heldOnly);
    void UpdateHead(float dt);
    void UpdateJitter(float dt);
    void UpdateEye(cl_ManualBone* eye, const IConstraint* constraint);

    Ogre::Vector3 m_targetPoint = Ogre::Vector3::ZERO;
    bool m_hasTarget = false;
    bool m_targetOutOfRange = false;
    float m_remainingHeadAngle = 0.0f;
    float m_headTurnSpeed = 0.0f;
    std::unique_ptr<IConstraint> m_headConstraint;
    std::unique_ptr<cl_ManualBone> m_headBone;
    std::unique_ptr<IConstraint> m_leftEyeConstraint;
    std::unique_ptr<cl_ManualBone> m_leftEyeBone;
    std::unique_ptr<IConstraint> m_rightEyeConstraint;
    std::unique_ptr<cl_ManualBone> m_rightEyeBone;
    Ogre::Quaternion m_headTargetOrientation = Ogre::Quaternion::IDENTITY;
    float m_jitterAmplitude = 0.0f;
    float m_secondJitterAmplitude = 0.0f;
    Ogre::Quaternion m_jitterStart = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion m_jitterEnd = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion m_jitter = Ogre::Quaternion::IDENTITY;
    float m_jitterTimer = 0.0f;
    float m_jitterInterval = 0.0f;
    st_BonePose m_headPose; // the head bone after this pass's head update: the eyes on it start there
    bool m_settled = false; // head and eyes placed for the current target; a pass without time changes nothing
    Ogre::String m_source;  // the description, for warnings
    std::array<bool, 3> m_missingReported = {{}}; // head, left eye, right eye: warned once each
};
