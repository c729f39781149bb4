/*
 * Carries out one turn at a time for a puppet: OnUpdate asks for activation while a target is
 * waiting, OnActivate starts a stand or walk turn, and later updates morph the scene node towards
 * the target as the time runs out. EndTurn then snaps what is left and reports to the listener.
 * m_first and m_second point at the playing animations; with both null a turn runs on
 * m_fallbackDuration alone. Angles passed between the methods are degrees from 0 to 360, while
 * tolerances and the angles in the table are radians. The target fields must be complete before
 * Restart, which reads them at once.
 */
#include "graphics/puppet/TurnControl.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const float kStandBlendTime = 0.2f;
const float kStandFade = 0.2f;
const float kWalkFade = 0.15f;
const float kRestartFade = 0.1f;
/** How long a turn without animation morphs onto its target. */
const float kNoTurnDuration = 0.25f;
/**
 * Follow-up turns for what a turn left over. The last frame's root motion can
 * overshoot the morph by a little; with tolerances near 0 that would start
 * follow-ups for ever, so after these the snap takes the rest.
 */
const int kMaxFollowUps = 4;

/** The direction flattened onto the plane across the up vector, unit length; zero when nothing is left. */
Ogre::Vector3 Flattened(Ogre::Vector3 direction, const Ogre::Vector3& up)
{
    direction -= up * direction.dotProduct(up);
    direction.normalise();
    return direction;
}

/** Degrees between two angles on the circle, 0 to 180. */
float CircleDistance(float a, float b)
{
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}
} // namespace

cl_TurnControl::cl_TurnControl()
{
    m_blendTime = kStandBlendTime;
}

bool cl_TurnControl::FromXml(pugi::xml_node element)
{
    m_table.clear();
    if (!element)
        return false;
    if (element.attribute("morphduration"))
    {
        const float morph = XmlAttributeFloat(element, "morphduration", std::numeric_limits<float>::quiet_NaN());
        if (std::isnan(morph))
            LOG_W("The turn control keeps its morph duration: \"morphduration\" is no number!%s",
                  DescribeSource(element).c_str());
        else
            m_morphDuration = morph;
    }
    // Walk entries are collected apart and appended after the loop, whatever their order in the
    // XML. ChooseStandTurn counts stand entries from the front and stops at the first walk entry,
    // so a stand entry behind one would never be chosen.
    std::vector<st_TurnEntry> walkTurns;
    float previousAngle = 0.0f;
    for (pugi::xml_node turn = XmlFirstElement(element, "turn"); turn; turn = XmlNextElement(turn, "turn"))
    {
        const Ogre::String type = XmlAttribute(turn, "type");
        st_TurnEntry entry;
        entry.animation = XmlAttribute(turn, "anim");
        if (entry.animation.empty() || type.empty())
        {
            LOG_W("Skipping turn missing mandatory argument!%s", DescribeSource(turn).c_str());
            continue;
        }
        if (type != "stand" && type != "walk")
        {
            LOG_W("Skipping turn of unknown type '%s'!%s", type.c_str(), DescribeSource(turn).c_str());
            continue;
        }
        previousAngle = XmlAttributeFloat(turn, "angle", previousAngle);
        entry.angle = Ogre::Degree(previousAngle).valueRadians();
        entry.type = type == "walk" ? TURN_WALK : TURN_STAND;
        entry.finalFeetPosition = XmlAttributeFloat(turn, "finalFeetPos", 0.0f);
        (entry.type == TURN_WALK ? walkTurns : m_table).push_back(entry);
    }
    m_table.insert(m_table.end(), walkTurns.begin(), walkTurns.end());
    return true;
}

void cl_TurnControl::Reset()
{
    if (m_active)
    {
        SetAnimationWeight(m_first, 0.0f, 0.0f);
        SetAnimationWeight(m_second, 0.0f, 0.0f);
    }
    cl_PuppetControl::Reset();
    m_blendTime = kStandBlendTime;
    m_first = nullptr;
    m_second = nullptr;
    m_elapsed = 0.0f;
    m_fallbackDuration = 0.0f;
    m_hasTarget = false;
    m_hasPositionTarget = false;
    m_followUps = 0;
}

void cl_TurnControl::OnDeactivate()
{
    m_first = nullptr;
    m_second = nullptr;
}

void cl_TurnControl::OnActivate(const st_ActivationRequest&)
{
    m_followUps = 0;
    if (m_mode == MODE_WALK)
        StartWalkTurn();
    else
        StartStandTurn();
}

void cl_TurnControl::SetTurnTarget(int mode, const Ogre::Vector3& lookPoint, float toleranceAngle)
{
    m_hasTarget = true;
    m_lookPoint = lookPoint;
    m_mode = mode;
    m_toleranceAngle = toleranceAngle;
    m_hasPositionTarget = false;
    if (m_active)
        Restart();
}

void cl_TurnControl::SetPoseTarget(const Ogre::Vector3& position, const Ogre::Vector3& direction,
                                   float toleranceAngle, float toleranceDistance)
{
    m_mode = MODE_STAND;
    m_hasTarget = true;
    // The look point lies 100 units out along the direction, so its bearing hardly changes while
    // the node is still off the position: 1 unit sideways shifts it by about 0.6 degrees. A zero
    // direction leaves the point on the position, which GetTurnAngle reads as angle 0.
    m_lookPoint = position + direction.normalisedCopy() * 100.0f;
    m_toleranceAngle = toleranceAngle;
    m_toleranceDistance = toleranceDistance;
    m_hasPositionTarget = true;
    m_positionTarget = position;
    if (m_active)
        Restart();
}

void cl_TurnControl::Restart()
{
    // The old animations fade out before the pointers are reused. If a stand target is met
    // already, nothing new starts, and OnUpdate ends the turn as finished once GetRemainingTime
    // reaches 0.
    SetAnimationWeight(m_first, 0.0f, kRestartFade);
    SetAnimationWeight(m_second, 0.0f, kRestartFade);
    m_first = nullptr;
    m_second = nullptr;
    m_followUps = 0;
    if (m_mode == MODE_WALK)
        StartWalkTurn();
    else if (!IsDone())
        StartStandTurn();
}

bool cl_TurnControl::OnUpdate(float dt)
{
    if (!m_active)
    {
        if (!m_hasTarget)
            return true;
        if (m_mode == MODE_STAND && IsDone())
            return EndTurn(IPuppetControlListener::CODE_FINISHED);
        if (m_enabled)
            RequestActivation(kPriority, kChannels);
        return true;
    }
    m_elapsed += dt;
    const float remaining = GetRemainingTime();
    if (remaining != 0.0f)
    {
        // -1 (weights just changed) and a standing clock morph nothing.
        if (remaining < m_morphDuration)
            Morph(std::min(1.0f, std::max(0.0f, dt / remaining)));
        return true;
    }
    if (!m_first)
        return EndTurn(IPuppetControlListener::CODE_FINISHED);
    // No time is left, yet the animation has not finished, as when it is held at speed 0. The turn
    // waits here, and this is the one place where a deactivation request ends it as interrupted.
    if (!m_first->IsFinished())
        return m_deactivationRequested ? EndTurn(IPuppetControlListener::CODE_INTERRUPTED) : true;
    // Follow-ups are for a stand turn that played one entry alone; a blended pair is weighted for
    // the angle itself and leaves its rest to Snap.
    if (m_mode == MODE_STAND && !m_second && m_followUps < kMaxFollowUps && !IsDone())
    {
        StartFollowUp();
        return true;
    }
    return EndTurn(IPuppetControlListener::CODE_FINISHED);
}

void cl_TurnControl::StartFollowUp()
{
    ++m_followUps;
    cl_PuppetMainAnimation* previous = m_first;
    StartStandTurn();
    // The finished turn gives way unless it plays again.
    if (previous != m_first && previous != m_second)
        SetAnimationWeight(previous, 0.0f, kStandFade);
}

void cl_TurnControl::StartStandTurn()
{
    m_elapsed = 0.0f;
    m_blendTime = kStandBlendTime;
    m_first = nullptr;
    m_second = nullptr;
    const float angle = GetTurnAngle(m_lookPoint);
    // The start tolerances decide whether an animation plays, the turn tolerances when the target
    // counts as reached. A small rest gets neither an animation nor the started code: with both
    // pointers null, OnUpdate just morphs while kNoTurnDuration runs down.
    const bool needed = !IsFacing(angle, m_startToleranceAngle) ||
                        !IsAtPosition(m_positionTarget, m_startToleranceDistance);
    if (!needed)
    {
        m_fallbackDuration = kNoTurnDuration;
        return;
    }
    const st_StandChoice choice = ChooseStandTurn(angle);
    m_fallbackDuration = kNoTurnDuration;
    if (choice.first >= 0)
        m_first = GetAnimation(m_table[choice.first].animation);
    if (choice.second >= 0)
        m_second = GetAnimation(m_table[choice.second].animation);
    PlayTurn(m_first, choice.firstWeight, kStandFade);
    // Two entries can name the same animation. Playing it again would overwrite its first weight,
    // so it plays once and m_second is cleared.
    if (m_second != m_first)
        PlayTurn(m_second, choice.secondWeight, kStandFade);
    else
        m_second = nullptr;
    Notify(IPuppetControlListener::CODE_STARTED);
}

void cl_TurnControl::StartWalkTurn()
{
    m_elapsed = 0.0f;
    m_first = nullptr;
    m_second = nullptr;
    m_fallbackDuration = 0.0f;
    const int chosen = ChooseWalkTurn(GetTurnAngle(m_lookPoint));
    if (chosen >= 0)
    {
        m_finalFeetPosition = m_table[chosen].finalFeetPosition;
        m_first = GetAnimation(m_table[chosen].animation);
    }
    if (m_first)
    {
        m_fallbackDuration = m_first->GetLength();
        m_blendTime = -1.0f;
        // In "tight" scenes the morph alone turns the body: the walk start only moves it.
        m_first->SetApplyRotation(m_environmentType != 0);
        m_first->SetApplyTranslation(true);
        m_first->SetApplyScale(true);
        PlayTurn(m_first, 1.0f, kWalkFade);
    }
    Notify(IPuppetControlListener::CODE_STARTED);
}

void cl_TurnControl::PlayTurn(cl_PuppetMainAnimation* animation, float weight, float fade)
{
    if (!animation)
        return;
    SetAnimationWeight(animation, weight, fade);
    // Rewinding matters when a finished animation is chosen again, as in a follow-up: it would
    // otherwise stand at its end with no time left.
    SetAnimationTime(animation, 0.0f);
}

cl_TurnControl::st_StandChoice cl_TurnControl::ChooseStandTurn(float angleDegrees) const
{
    st_StandChoice choice;
    size_t standCount = 0;
    while (standCount < m_table.size() && m_table[standCount].type == TURN_STAND)
        ++standCount;
    // Only stand entries bracket: beyond them the walk turns would blend with weights outside [0, 1].
    for (size_t i = 0; i + 1 < standCount; ++i)
    {
        // g and h are the signed distances from the wanted angle to two neighbours, so the entries
        // must ascend to bracket it. For 120 degrees between 90 and 180, g is -30 and h is 60: the
        // weights are 60/90 and 30/90, and 90 * 2/3 + 180 * 1/3 gives 120 again.
        const float g = Ogre::Radian(m_table[i].angle).valueDegrees() - angleDegrees;
        const float h = Ogre::Radian(m_table[i + 1].angle).valueDegrees() - angleDegrees;
        if (g <= 0.0f && h > 0.0f)
        {
            choice.first = static_cast<int>(i);
            choice.second = static_cast<int>(i + 1);
            choice.firstWeight = h / (h - g);
            choice.secondWeight = -g / (h - g);
            return choice;
        }
    }
    // No bracket: the nearest stand turn alone, around the circle.
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < standCount; ++i)
    {
        // With stand entries at 90, 180 and 270 an angle of 350 has no bracket; 270 is 80 degrees
        // away and 90 is 100 away, so 270 plays alone. A tie keeps the earlier entry.
        const float distance = CircleDistance(Ogre::Radian(m_table[i].angle).valueDegrees(), angleDegrees);
        if (distance < best)
        {
            best = distance;
            choice.first = static_cast<int>(i);
        }
    }
    return choice;
}

int cl_TurnControl::ChooseWalkTurn(float angleDegrees) const
{
    int chosen = -1;
    float best = 360.0f;
    for (size_t i = 0; i < m_table.size(); ++i)
    {
        if (m_table[i].type != TURN_WALK)
            continue;
        // The plain difference doesn't wrap: for 350 degrees an entry at 0 is 350 away and one at
        // 270 is 80 away. To win on both sides of straight ahead, a table needs an entry near 0
        // and one near 360.
        const float distance = std::fabs(Ogre::Radian(m_table[i].angle).valueDegrees() - angleDegrees);
        if (distance < best)
        {
            best = distance;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

float cl_TurnControl::GetTurnAngle(const Ogre::Vector3& point) const
{
    Ogre::SceneNode* node = m_puppet ? m_puppet->GetSceneNode() : nullptr;
    if (!node || !m_hasTarget)
        return 0.0f;
    const Ogre::Quaternion orientation = node->_getDerivedOrientation();
    const Ogre::Vector3 from = m_hasPositionTarget ? m_positionTarget : node->_getDerivedPosition();
    const Ogre::Vector3 direction = Flattened(point - from, orientation * Ogre::Vector3::UNIT_Y);
    if (direction.isZeroLength())
        return 0.0f;
    const float angle = (orientation * Ogre::Vector3::UNIT_Z).angleBetween(direction).valueDegrees();
    // angleBetween gives 0 to 180 without a side, so the +x side is mirrored: a point 90 degrees
    // off towards +x becomes 270, one towards -x stays 90. The test for above 0 keeps straight
    // ahead at 0 rather than 360.
    if (angle > 0.0f && direction.dotProduct(orientation * Ogre::Vector3::UNIT_X) > 0.0f)
        return 360.0f - angle;
    return angle;
}

bool cl_TurnControl::IsFacing(float angleDegrees, float tolerance) const
{
    if (!m_hasTarget)
        return true;
    // In "tight" and "narrow" scenes a walk turn is always corrected fully.
    if (m_mode == MODE_WALK && m_environmentType != 2)
        return false;
    // The accepted range wraps round forward: 0.1 radians is about 5.7 degrees and accepts 0 to
    // 5.7 and 354.3 to 360. A tolerance of 0 rejects even an angle of 0.
    const float t = Ogre::Radian(tolerance).valueDegrees();
    return (angleDegrees >= 0.0f && angleDegrees < t) || (angleDegrees >= 360.0f - t && angleDegrees <= 360.0f);
}

bool cl_TurnControl::IsAtPosition(const Ogre::Vector3& point, float tolerance) const
{
    Ogre::SceneNode* node = m_puppet ? m_puppet->GetSceneNode() : nullptr;
    if (!m_hasPositionTarget || !node)
        return true;
    return node->_getDerivedPosition().distance(point) < tolerance;
}

bool cl_TurnControl::IsDone() const
{
    return IsFacing(GetTurnAngle(m_lookPoint), m_toleranceAngle) && IsAtPosition(m_positionTarget, m_toleranceDistance);
}

float cl_TurnControl::GetRemainingTime() const
{
    if (!m_first && !m_second)
        return std::max(m_fallbackDuration - m_elapsed, m_puppet ? m_puppet->GetMaxFadeOutTime() : 0.0f);
    if ((m_first && m_first->HasWeightChanged()) || (m_second && m_second->HasWeightChanged()))
        return -1.0f;
    // Playing: the state is on and runs (a held one counts as not playing).
    float remaining = 0.0f;
    for (const cl_PuppetMainAnimation* animation : {m_first, m_second})
    {
        if (animation && animation->IsActive() && animation->GetNode()->GetSpeed() != 0.0f)
            remaining = std::max(remaining, animation->GetLength() - animation->GetTimePosition());
    }
    return remaining;
}

Ogre::Quaternion cl_TurnControl::RotationToTarget() const
{
    Ogre::SceneNode* node = m_puppet ? m_puppet->GetSceneNode() : nullptr;
    if (!node)
        return Ogre::Quaternion::IDENTITY;
    const Ogre::Quaternion orientation = node->_getDerivedOrientation();
    // Measured from where the node stands now, while GetTurnAngle uses the position target when
    // there is one; the two agree once the node is in place. Flattening keeps the node from
    // pitching towards a higher or lower point.
    const Ogre::Vector3 direction =
        Flattened(m_lookPoint - node->_getDerivedPosition(), orientation * Ogre::Vector3::UNIT_Y);
    if (direction.isZeroLength())
        return Ogre::Quaternion::IDENTITY;
    return (orientation * Ogre::Vector3::UNIT_Z).getRotationTo(direction, Ogre::Vector3::ZERO);
}

void cl_TurnControl::TurnByRotationToTarget(float fraction)
{
    Ogre::Radian radians;
    Ogre::Vector3 axis;
    RotationToTarget().ToAngleAxis(radians, axis);
    float angle = radians.valueDegrees();
    // ToAngleAxis can give more than 180 degrees; 270 becomes -90, so half of it turns 45 degrees
    // the short way instead of 135 the long way.
    if (angle > 180.0f)
        angle -= 360.0f;
    if (angle != 0.0f && !axis.isZeroLength())
        m_puppet->GetSceneNode()->rotate(axis, Ogre::Degree(angle * fraction), Ogre::Node::TS_WORLD);
}

void cl_TurnControl::Morph(float fraction)
{
    Ogre::SceneNode* node = m_puppet ? m_puppet->GetSceneNode() : nullptr;
    if (fraction <= 0.0f || !node)
        return;
    if (!IsFacing(GetTurnAngle(m_lookPoint), m_toleranceAngle))
        TurnByRotationToTarget(fraction);
    if (!IsAtPosition(m_positionTarget, m_toleranceDistance))
        node->translate((m_positionTarget - node->_getDerivedPosition()) * fraction, Ogre::Node::TS_WORLD);
}

void cl_TurnControl::Snap()
{
    Ogre::SceneNode* node = m_puppet ? m_puppet->GetSceneNode() : nullptr;
    if (!node)
        return;
    // The move comes first because RotationToTarget measures from the node's position; turning
    // first would aim from the old place.
    if (m_hasPositionTarget && node->_getDerivedPosition().distance(m_positionTarget) >= m_toleranceDistance)
        node->translate(m_positionTarget - node->_getDerivedPosition(), Ogre::Node::TS_WORLD);
    if (!IsFacing(GetTurnAngle(m_lookPoint), m_toleranceAngle))
        TurnByRotationToTarget(1.0f);
}

bool cl_TurnControl::EndTurn(int code)
{
    // Snap needs the target still set, since IsFacing accepts any angle without one. The target is
    // cleared before Notify so that a new one set by the listener in its callback isn't wiped.
    Snap();
    m_hasTarget = false;
    Notify(code);
    return false;
}
