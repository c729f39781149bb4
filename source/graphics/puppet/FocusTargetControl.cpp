/*
 * Turns a puppet's neck and eye bones so that the head and eyes point at a world-space target.
 * OnUpdate drives this: UpdateHead runs first and leaves the remaining angle, the out-of-range
 * flag and the head's new pose, which the finish test and the eyes then read. The bones come from
 * FromXml and are taken by AttachBones, on activation or when the puppet is attached. Changes to
 * the target state or the held bones clear m_settled, so that even a pass with zero time places
 * the bones once.
 */
#include "graphics/puppet/FocusTargetControl.h"

#include "common/Logger.h"
#include "common/Random15.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/Constraint.h"
#include "graphics/puppet/ConstraintEx.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/ManualBone.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreMath.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/** Limits on the head's constraint: beyond this factor the target is out of range. */
const float kOutOfRangeScale = 1.75f;
// Both clamp scales lie below the out-of-range factor, so a target a little past the limits is
// followed up to the clamp instead of being given up. A limit of 40 degrees becomes 48 for a neck
// at rest, 56 for one already turned, and the target is dropped beyond 70.
const float kRestingScale = 1.2f;
const float kTurningScale = 1.4f;
/** Head speed, degrees per second: from the slowest at rest to the fastest at 90 degrees to go. */
const float kSlowestHead = 45.0f;
const float kSpeedRange = 155.0f;
const float kFullSpeedAngle = 90.0f;
/** The eyes wander to a new point after 0.3 to 0.795 seconds and take 0.3 seconds to get there. */
const float kJitterShortest = 0.3f;
// Must not exceed kJitterShortest: each move starts from the end point of the last one, so a move
// cut short would make the eyes jump.
const float kJitterMove = 0.3f;

/** The turn's angle the short way round, radians, 0 to pi. */
float AngleOf(const Ogre::Quaternion& q)
{
    // q and -q are the same rotation, so the sign of w is dropped; the cap at 1 keeps rounding
    // from turning acos into NaN.
    const float w = std::min(1.0f, std::fabs(q.w));
    return 2.0f * std::acos(w);
}

float Clamp01(float value)
{
    return value <= 0.0f ? 0.0f : value >= 1.0f ? 1.0f : value;
}

/** The float attribute, or NaN when it is missing or no number. */
float ReadAngle(pugi::xml_node element, const char* name)
{
    // The fallback is NaN because 0 is a valid limit; ReadConstraint tells a missing value from a
    // real one with isfinite.
    return XmlAttributeFloat(element, name, std::numeric_limits<float>::quiet_NaN());
}
} // namespace

// Defined here rather than in the header, where cl_ManualBone is only declared: the unique_ptr
// members need the complete type to destroy it.
cl_FocusTargetControl::cl_FocusTargetControl() = default;

cl_FocusTargetControl::~cl_FocusTargetControl()
{
    ReleaseAll();
}

const Ogre::Quaternion& cl_FocusTargetControl::HeadAxisCorrection()
{
    // The inverse takes X to -Z, Y to X and Z to -Y. In the look frame X is therefore the head's
    // gaze, Y its sideways axis (the nod) and Z its reversed up axis (the turn).
    static const Ogre::Quaternion correction = Ogre::Quaternion(Ogre::Degree(90.0f), Ogre::Vector3::UNIT_Z) *
                                               Ogre::Quaternion(Ogre::Degree(-90.0f), Ogre::Vector3::UNIT_X);
    return correction;
}

Ogre::Quaternion cl_FocusTargetControl::LookAt(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                               const Ogre::Quaternion& axisCorrection, const Ogre::Vector3& target)
{
    Ogre::Quaternion look = orientation * axisCorrection.Inverse();
    const Ogre::Vector3 toTarget = target - position;
    // First about the look frame's Y, then about its turned Z: for a head, a nod, then a turn about its own up axis.
    const Ogre::Vector3 y = look.yAxis();
    // Taking off the part along Y leaves a direction in the plane X can sweep about Y, so the
    // rotation below is a pure turn about that axis.
    Ogre::Vector3 inPlane = toTarget - y * toTarget.dotProduct(y);
    inPlane.normalise();
    look = look.xAxis().getRotationTo(inPlane, Ogre::Vector3::UNIT_Y) * look;
    const Ogre::Vector3 z = look.zAxis();
    // After the first turn the target already lies in the look frame's X-Y plane, so this removes
    // little more than rounding, and the second turn brings X onto the target.
    Ogre::Vector3 direction = toTarget - z * toTarget.dotProduct(z);
    direction.normalise();
    look = look.xAxis().getRotationTo(direction, Ogre::Vector3::UNIT_Z) * look;
    return look * axisCorrection;
}

// ---- Description ---------------------------------------------------------------------------

bool cl_FocusTargetControl::FromXml(pugi::xml_node element)
{
    if (!element)
        return false;
    // Comes after the null check, so a missing element leaves the present bones alone. It must
    // precede the reads, because ReadBone leaves its outputs untouched when an element is absent
    // or has no name.
    ReleaseAll();
    m_source = DescribeSource(element);
    ReadBone(XmlFirstElement(element, "headbone"), m_headBone, m_headConstraint);
    ReadBone(XmlFirstElement(element, "lefteyebone"), m_leftEyeBone, m_leftEyeConstraint);
    ReadBone(XmlFirstElement(element, "righteyebone"), m_rightEyeBone, m_rightEyeConstraint);
    // An active control takes its new bones at once; it would otherwise hold none until it is granted again.
    if (m_active)
        AttachBones(false);
    return true;
}

void cl_FocusTargetControl::ReadBone(pugi::xml_node element, std::unique_ptr<cl_ManualBone>& bone,
                                     std::unique_ptr<IConstraint>& constraint)
{
    if (!element)
        return;
    Ogre::String name = XmlAttribute(element, "boneref");
    if (name.empty())
        name = XmlText(element);
    if (name.empty())
        return;
    bone.reset(new cl_ManualBone(name, XmlAttribute(element, "slave")));
    constraint = ReadConstraint(element);
}

std::unique_ptr<cl_FocusTargetControl::IConstraint> cl_FocusTargetControl::ReadConstraint(pugi::xml_node bone) const
{
    const pugi::xml_node element = XmlFirstElement(bone, "constraint");
    if (!element)
        return nullptr;
    // The presence of "maxangle" decides the kind: with a bad value the four axis limits are not
    // tried, and the constraint is skipped.
    if (element.attribute("maxangle"))
    {
        const float maxAngle = ReadAngle(element, "maxangle");
        if (std::isfinite(maxAngle) && maxAngle >= 0.0f)
            return std::unique_ptr<IConstraint>(new cl_Constraint(maxAngle));
    }
    else
    {
        // A single limit may be negative, as only the sums are tested: left 30 with right -10
        // passes (20), left -20 with right 10 is refused (-10).
        const float left = ReadAngle(element, "left");
        const float right = ReadAngle(element, "right");
        const float up = ReadAngle(element, "up");
        const float down = ReadAngle(element, "down");
        // Limits that cross (left below -right) would leave no turn to keep.
        if (std::isfinite(left) && std::isfinite(right) && std::isfinite(up) && std::isfinite(down) &&
            left + right >= 0.0f && up + down >= 0.0f)
            return std::unique_ptr<IConstraint>(new cl_ConstraintEx(right, left, up, down));
    }
    LOG_W("Skipping constraint of bone '%s': it needs \"maxangle\" (0 or more) or all of \"left\", \"right\", "
          "\"up\" and \"down\"!%s",
          bone.name(), DescribeSource(bone.parent()).c_str());
    // The bone is still used; a null constraint means its turn is not limited.
    return nullptr;
}

void cl_FocusTargetControl::WriteStatus(pugi::xml_node element) const
{
    cl_PuppetControl::WriteStatus(element);
    XmlSetAttribute(element, "focused", !m_hasTarget ? "false" : IsFocused() ? "true" : "trying");
}

// ---- Bones ---------------------------------------------------------------------------------

void cl_FocusTargetControl::ReleaseAll()
{
    // The target and the jitter state are kept, so an active control that reads a new description
    // goes on aiming at the same point.
    m_settled = false;
    m_missingReported = {false, false, false};
    m_headBone.reset();
    m_leftEyeBone.reset();
    m_rightEyeBone.reset();
    m_headConstraint.reset();
    m_leftEyeConstraint.reset();
    m_rightEyeConstraint.reset();
    m_remainingHeadAngle = 0.0f;
}

void cl_FocusTargetControl::ReleaseEyes()
{
    m_settled = false;
    // Only the hold is given up. The bone objects and their constraints stay, so a later
    // activation can take the eyes again.
    if (m_leftEyeBone)
        m_leftEyeBone->Release();
    if (m_rightEyeBone)
        m_rightEyeBone->Release();
}

// With heldOnly true the bones already held are taken again, as a new skeleton requires; with
// false only those not yet held are taken. Bones in the other state are skipped.
void cl_FocusTargetControl::AttachBones(bool heldOnly)
{
    m_settled = false;
    if (!m_puppet)
        return;
    cl_ManualBone* bones[] = {m_headBone.get(), m_leftEyeBone.get(), m_rightEyeBone.get()};
    for (size_t i = 0; i < 3; ++i)
    {
        cl_ManualBone* bone = bones[i];
        if (!bone || bone->IsAttached() != heldOnly)
            continue;
        const st_SlaveObject* slave =
            bone->GetSlaveName().empty() ? nullptr : m_puppet->FindSlaveObject(bone->GetSlaveName());
        // An unnamed slave, one that is not found and one without an entity all fall back to the
        // main entity.
        Ogre::Entity* entity = slave && slave->entity ? slave->entity : m_puppet->GetMainEntity();
        // Attach is evaluated first, so a bone reported earlier is still tried on later calls and
        // only its warning is suppressed. The flag is true for the head alone, where UpdateHead
        // turns the held bone as the neck above it.
        if (bone->Attach(entity, bone == m_headBone.get()) || m_missingReported[i])
            continue;
        m_missingReported[i] = true;
        LOG_W("Couldn't find the bone '%s' (or its parent) for the focus control!%s", bone->GetBoneName().c_str(),
              m_source.c_str());
    }
}

void cl_FocusTargetControl::OnAttach(cl_ControlledPuppet*)
{
    if (m_active)
        AttachBones(true);
}

void cl_FocusTargetControl::OnActivate(const st_ActivationRequest&)
{
    AttachBones(false);
}

void cl_FocusTargetControl::OnDeactivate()
{
    ReleaseEyes();
}

void cl_FocusTargetControl::Reset()
{
    cl_PuppetControl::Reset();
    m_headTargetOrientation = Ogre::Quaternion::IDENTITY;
    // The neck is not released here: while it is held, UpdateHead turns it back to rest over the
    // following passes.
    SetHasTarget(false);
    ReleaseEyes();
}

// ---- Target --------------------------------------------------------------------------------

void cl_FocusTargetControl::SetTarget(const Ogre::Vector3& point)
{
    SetTargetPoint(point);
    SetHasTarget(true);
    // UpdateHead rewrites this flag only for a head with a constraint; without one, an old true
    // would keep the eyes from aiming.
    SetTargetOutOfRange(false);
}

void cl_FocusTargetControl::SetTargetPoint(const Ogre::Vector3& point)
{
    // A point that moves (a target followed every frame) is followed by the passes with time.
    m_targetPoint = point;
}

void cl_FocusTargetControl::SetHasTarget(bool hasTarget)
{
    // Compared before the assignment: repeating the same value keeps the bones settled, while a
    // change forces one placing pass.
    m_settled = m_settled && hasTarget == m_hasTarget;
    m_hasTarget = hasTarget;
}

void cl_FocusTargetControl::SetTargetOutOfRange(bool outOfRange)
{
    m_settled = m_settled && outOfRange == m_targetOutOfRange;
    m_targetOutOfRange = outOfRange;
}

Ogre::Vector3 cl_FocusTargetControl::GetTargetPoint() const
{
    return m_hasTarget ? m_targetPoint : Ogre::Vector3::ZERO;
}

bool cl_FocusTargetControl::IsFocused() const
{
    if (!m_hasTarget || !m_headBone || !m_headBone->IsAttached())
        return false;
    const st_BonePose head = m_headBone->GetWorldPose(m_headBone->GetBone());
    Ogre::Vector3 toTarget = m_targetPoint - head.position;
    // normalise returns the former length; 0 means the target sits on the head's own position and
    // gives no direction to compare.
    if (toTarget.normalise() == 0.0f)
        return false;
    const Ogre::Vector3 looking = head.orientation * Ogre::Vector3::NEGATIVE_UNIT_Z;
    return looking.angleBetween(toTarget).valueDegrees() < kFocusedDegrees;
}

// ---- Update --------------------------------------------------------------------------------

bool cl_FocusTargetControl::OnUpdate(float dt)
{
    if (!m_headBone)
    {
        m_remainingHeadAngle = 0.0f;
        return false;
    }
    // A pass without time turns nothing: once the head and eyes were placed
    // after the target was set, released or the bones taken, it would place
    // them as they are (a point moved since counts from the next pass with time).
    const bool place = dt > 0.0f || !m_settled;
    // Runs before the test for being active because the neck stays held after deactivation and
    // must still move. It also refreshes the angle that the finish test reads.
    if (place && m_headBone->IsAttached())
        UpdateHead(dt);
    if (!m_active)
    {
        if (m_hasTarget && m_enabled)
            RequestActivation(kPriority, kChannels);
        m_settled = place && m_headBone->IsAttached();
        return true;
    }
    if (m_deactivationRequested)
    {
        // Dropping the target instead of leaving at once lets the head turn back first; the
        // control finishes only when the neck is at rest.
        SetHasTarget(false);
        Notify(IPuppetControlListener::CODE_INTERRUPTED);
    }
    // The exact comparison works because the last step home assigns the identity itself, and
    // acos(1) is 0.
    if (!m_hasTarget && m_remainingHeadAngle == 0.0f)
    {
        Notify(IPuppetControlListener::CODE_FINISHED);
        return false;
    }
    if (!place)
        return true;
    // Updated once before both eyes, so they share the same offset and wander together.
    UpdateJitter(dt);
    UpdateEye(m_leftEyeBone.get(), m_leftEyeConstraint.get());
    UpdateEye(m_rightEyeBone.get(), m_rightEyeConstraint.get());
    m_settled = m_headBone->IsAttached();
    return true;
}

void cl_FocusTargetControl::UpdateHead(float dt)
{
    m_headBone->MaskNewStates();
    Ogre::Bone* neck = m_headBone->GetHeldBone();
    Ogre::Bone* head = m_headBone->GetBone();
    const Ogre::Quaternion& rest = m_headBone->GetInitialOrientation();
    // The turns are taken from the rest orientation, so a neck that rests turned works too.
    const bool atRest = neck->getOrientation() == rest;
    const Ogre::Quaternion current = rest.Inverse() * neck->getOrientation();
    // Back to the initial pose, so that the aim is measured from rest and not from the last pass's
    // result. The current turn has to be read before this.
    neck->reset();
    const st_BonePose above = m_headBone->GetWorldPose(neck->getParent());
    Ogre::Quaternion aim = Ogre::Quaternion::IDENTITY;
    if (m_hasTarget)
    {
        const st_BonePose neckPose = above.Then(neck);
        const st_BonePose headPose = neckPose.Then(head);
        const Ogre::Quaternion look =
            LookAt(headPose.position, headPose.orientation, HeadAxisCorrection(), m_targetPoint);
        // Solves neck * aim * head = look for aim, the turn the neck needs on top of its rest
        // orientation.
        aim = neckPose.orientation.Inverse() * look * head->getOrientation().Inverse();
        if (m_headConstraint)
        {
            // Apply changes its argument, so the range test works on a copy and the aim stays
            // whole for the clamp.
            Ogre::Quaternion probe = aim;
            m_targetOutOfRange = m_headConstraint->Apply(probe, kOutOfRangeScale);
            // An identity aim sends the head home while the target is kept; the test is repeated
            // on each placing pass, so a target that comes back into range is picked up again.
            if (m_targetOutOfRange)
                aim = Ogre::Quaternion::IDENTITY;
            else
                m_headConstraint->Apply(aim, atRest ? kRestingScale : kTurningScale);
        }
    }
    m_headTargetOrientation = aim;
    const float toGo = AngleOf(current.Inverse() * aim);
    const float degrees = std::min(Ogre::Math::RadiansToDegrees(toGo), kFullSpeedAngle);
    // The speed falls as the head nears its goal but not below 45, so it arrives instead of
    // creeping closer forever. With 18 degrees to go it is 45 + 155 * 18 / 90 = 76, or 1.52
    // degrees in 0.02 seconds.
    m_headTurnSpeed = kSlowestHead + kSpeedRange * degrees / kFullSpeedAngle;
    const float step = Ogre::Math::DegreesToRadians(m_headTurnSpeed * dt);
    // Without time the neck stays exactly where it was (a blend by 0 might round it off its rest).
    if (step < toGo)
        aim = step > 0.0f ? Ogre::Quaternion::Slerp(step / toGo, current, aim, true) : current;
    neck->setOrientation(rest * aim);
    // By now aim is the orientation reached in this pass, so this is the angle away from rest, not
    // the angle left to the target.
    m_remainingHeadAngle = AngleOf(aim);
    m_headPose = above.Then(neck).Then(head);
}

void cl_FocusTargetControl::UpdateJitter(float dt)
{
    m_jitterTimer += dt;
    // The interval starts at 0, so the first pass with time draws a point, while a pass of 0
    // seconds draws none.
    if (m_jitterTimer > m_jitterInterval)
    {
        cl_Random15& random = cl_Random15::Shared();
        m_jitterTimer = 0.0f;
        // A draw of 150 leaves 50, which gives 50 / 200 + 0.3 = 0.55 seconds.
        m_jitterInterval = static_cast<float>(random.Next() % 100) / 200.0f + kJitterShortest;
        m_jitterStart = m_jitterEnd;
        const float amplitude = std::max(m_jitterAmplitude, m_secondJitterAmplitude);
        // Z turned about X stays perpendicular to X, the axis the eyes look along, so the whole
        // amplitude deflects the gaze in a random direction and none of it is lost as roll.
        const Ogre::Vector3 axis =
            Ogre::Quaternion(Ogre::Degree(random.NextUnit() * 360.0f), Ogre::Vector3::UNIT_X) * Ogre::Vector3::UNIT_Z;
        m_jitterEnd = Ogre::Quaternion(Ogre::Degree(amplitude), axis);
    }
    m_jitter = Ogre::Quaternion::Slerp(Clamp01(m_jitterTimer / kJitterMove), m_jitterStart, m_jitterEnd, true);
}

void cl_FocusTargetControl::UpdateEye(cl_ManualBone* eye, const IConstraint* constraint)
{
    if (!eye || !eye->IsAttached())
        return;
    eye->MaskNewStates();
    Ogre::Bone* bone = eye->GetHeldBone();
    // Done before the early return, so without a target in range the eye rests in its initial pose
    // while still held.
    bone->reset();
    if (!m_hasTarget || m_targetOutOfRange)
        return;
    // Eyes on the head's own bone take the head's pose of this pass.
    const bool onHead = m_headBone->IsAttached() && eye->GetParentBone() == m_headBone->GetBone();
    const st_BonePose parentPose = onHead ? m_headPose : eye->GetWorldPose(eye->GetParentBone());
    const st_BonePose eyePose = parentPose.Then(bone);
    const Ogre::Quaternion look =
        LookAt(eyePose.position, eyePose.orientation, Ogre::Quaternion::IDENTITY, m_targetPoint);
    const Ogre::Quaternion local = bone->getOrientation();
    // The jitter is applied in the eye's own frame and before the constraint, so wandering cannot
    // carry the eye past its limits. Removing the local orientation leaves the turn away from the
    // initial pose, which is what the constraint limits.
    Ogre::Quaternion turn = parentPose.orientation.Inverse() * look * m_jitter * local.Inverse();
    if (constraint)
        constraint->Apply(turn, 1.0f);
    bone->setOrientation(turn * local);
}
