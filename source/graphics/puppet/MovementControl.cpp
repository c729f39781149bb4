/*
 * Leads a puppet along waypoints by blending walk and run animations and turning its scene node.
 * SetPath stores the waypoints and asks for activation; OnActivate resolves the animations, and
 * each active update runs Step. Step finds the nearest path point once and hands it on: drop
 * passed waypoints, press the node onto the surface, choose the gait, turn. The later helpers rely
 * on that point lying on the first remaining segment. An empty path is the end signal: reaching
 * the goal and a stop request both clear it, and OnUpdate then returns false.
 */
#include "graphics/puppet/MovementControl.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IPuppetControlListener.h"
#include "graphics/puppet/PuppetMainAnimation.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const char* const kLoopGroup = "skeletal/walk/loop";
const char* const kLoopPrefix = "skeletal/walk/loop/";
const char* const kStraight = "skeletal/walk/loop/straight_fast";
const char* const kLeft = "skeletal/walk/loop/left";
const char* const kRight = "skeletal/walk/loop/right";
const char* const kRunGroup = "skeletal/walk/run";
const char* const kRun = "skeletal/walk/run/run";

const float kBlendTime = 0.5f;
const float kRunFade = 0.2f;
const float kWalkBackFade = 0.25f;
const float kRunSteeringLimit = 0.3f;
/** Degrees a running character turns in a second of game time. */
const float kRunTurnRate = 90.0f;
/**
 * Degrees off the heading beyond which the path ahead bends too sharply for
 * a run: at the run's turn rate and pace a runner would swing wide of it, off
 * the walkable floor, so the bend is walked.
 */
const float kSharpTurn = 30.0f;
/** r below this: the nearest point lies on the first segment. */
const float kOnSegment = 1.01f;

struct st_Steering
{
    // Multiplies the sideways part of the direction. Gain 6 reaches full steering at a sideways
    // part of 1/6, about 10 degrees, gain 2 at 1/2, which is 30 degrees.
    float gain;
    float freeAngle; // degrees
};
/** By steering mode: "tight", "narrow", any other scene. */
const st_Steering kSteering[] = {{6.0f, 20.0f}, {4.0f, 30.0f}, {2.0f, 60.0f}};

const st_Steering& SteeringOf(int mode)
{
    // Modes other than 0 and 1, negative ones included, use the last row, so the index stays in
    // range.
    return kSteering[mode == 0 || mode == 1 ? mode : 2];
}

} // namespace

cl_MovementControl::cl_MovementControl()
{
    m_blendTime = kBlendTime;
}

bool cl_MovementControl::FromXml(pugi::xml_node element)
{
    // An element of another name is accepted and leaves the distances as they are.
    if (Ogre::String(element.name()) != "movectrl")
        return true;
    // NaN as the fallback tells unreadable text from any number that could be written. A missing
    // attribute is no error and is skipped without a warning.
    const float unset = std::numeric_limits<float>::quiet_NaN();
    Ogre::String unusable;
    const auto read = [&](const char* name, float& value) {
        if (!element.attribute(name))
            return;
        const float read = XmlAttributeFloat(element, name, unset);
        if (std::isnan(read))
            unusable += unusable.empty() ? Ogre::String(name) : Ogre::String(", ") + name;
        else
            value = read;
    };
    read("minstartrun", m_runStartDistance);
    read("maxstoprun", m_runStopDistance);
    read("stopwalk", m_stopDistance);
    if (!unusable.empty())
        LOG_W("The movement control keeps its values for attributes that are no numbers: %s!%s", unusable.c_str(),
              DescribeSource(element).c_str());
    return true;
}

void cl_MovementControl::SetPath(const Path& waypoints)
{
    // A new path cancels a stop that has not been carried out yet. If the control is already
    // active, the path is exchanged under the running walk without a new activation.
    m_stopRequested = false;
    m_path = waypoints;
    if (!m_active && m_enabled)
        RequestActivation(kPriority, kChannels);
}

bool cl_MovementControl::MergePath(const Path& waypoints)
{
    if (m_path.size() < 2 || waypoints.size() < 2)
        return false;
    const Ogre::Vector3 current = (m_path[1].position - m_path[0].position).normalisedCopy();
    const Ogre::Vector3 next = (waypoints[1].position - waypoints[0].position).normalisedCopy();
    // 0.8 allows about 37 degrees between the two first segments. Two equal waypoints give a zero
    // direction and a product of 0, so they are refused; the negated test refuses NaN as well.
    if (!(current.dotProduct(next) > 0.8f))
        return false;
    SetPath(waypoints);
    return true;
}

void cl_MovementControl::Stop()
{
    // Only marks the wish: the path is cleared in the next Step, and OnUpdate ends the movement
    // from there.
    m_stopRequested = true;
    Notify(IPuppetControlListener::CODE_INTERRUPTED);
}

void cl_MovementControl::ClearPath()
{
    m_path.clear();
    m_stopRequested = false;
}

void cl_MovementControl::Reset()
{
    if (m_active)
    {
        SetAnimationWeight(m_straight, 0.0f, 0.0f);
        SetAnimationWeight(m_left, 0.0f, 0.0f);
        SetAnimationWeight(m_right, 0.0f, 0.0f);
        SetWeightByPath(kRunGroup, 0.0f, 0.0f);
    }
    m_enabled = true;
    m_active = false;
    m_deactivationRequested = false;
    Notify(IPuppetControlListener::CODE_INTERRUPTED);
    // The walk loops stay where the reset put them: nothing remembered is given back.
    m_rememberedWeights.clear();
    m_rememberedPoses.clear();
    m_rememberedSpeeds.clear();
    m_running = false;
    ClearPath();
}

void cl_MovementControl::RestoreAnimations()
{
    if (m_active)
    {
        SetWeightByPath(kLoopGroup, 0.0f, m_blendTime);
        SetWeightByPath(kRunGroup, 0.0f, m_blendTime);
    }
    // The walk loops keep their weights under their faded-out groups.
    m_rememberedWeights.clear();
    m_rememberedPoses.clear();
    m_rememberedSpeeds.clear();
}

bool cl_MovementControl::OnUpdate(float dt)
{
    if (!m_active)
    {
        // Asks again in each update, which covers a path that was set while the control was
        // disabled.
        if (!m_path.empty() && m_enabled)
            RequestActivation(kPriority, kChannels);
        return true;
    }
    Step(dt);
    // Tested before the deactivation request, so a path that ends in the same update is reported
    // as finished, not as interrupted.
    if (m_path.empty())
    {
        Notify(IPuppetControlListener::CODE_FINISHED);
        return false;
    }
    if (m_deactivationRequested)
    {
        Notify(IPuppetControlListener::CODE_INTERRUPTED);
        return false;
    }
    return true;
}

void cl_MovementControl::OnActivate(const st_ActivationRequest&)
{
    m_running = false;
    ResolveAnimations();
    SetTimeByPath(kLoopPrefix, m_walkStartPhase);
    // The walk rises as fast as whatever it replaces fades out.
    for (const char* path : {kLoopPrefix, kStraight, kLeft, kRight})
        SetWeightByPath(path, 1.0f, m_puppet ? m_puppet->GetMaxFadeOutTime() : 0.0f);
    // The run itself gets full weight under a group at 0. Switching gaits then only has to move
    // the group weights.
    SetWeightByPath(kRunGroup, 0.0f, 0.0f);
    SetWeightByPath(kRun, 1.0f, 0.0f);
    // Gives the loops their weights in the same pass. With no time elapsed a runner cannot turn
    // yet, but a walker can, as its turn does not depend on time.
    Step(0.0f);
    Notify(IPuppetControlListener::CODE_STARTED);
}

void cl_MovementControl::ResolveAnimations()
{
    m_straight = GetAnimation(kStraight);
    m_left = GetAnimation(kLeft);
    m_right = GetAnimation(kRight);
    m_run = GetAnimation(kRun);
}

float cl_MovementControl::WalkPhase() const
{
    // -1 stands for a missing straight loop; ChooseGait raises it to 0 before using it as a phase.
    return m_straight ? m_straight->GetRelativeTime() : -1.0f;
}

void cl_MovementControl::Step(float dt)
{
    Ogre::SceneNode* node = m_puppet ? m_puppet->GetSceneNode() : nullptr;
    // The nearest point stays the nearest while passed waypoints are dropped, and
    // the surface step moves the node across the path, not along it: one search a step.
    const Ogre::Vector3 nearest = NearestPoint(node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO);
    if (m_stopRequested)
        ClearPath();
    else
        AdvanceAlongPath(nearest);
    if (m_path.empty() || !node)
        return;
    // With one waypoint left there is no segment to stand on; the next step clears the path.
    if (m_path.size() > 1)
        KeepOnSurface(nearest);
    // Read again, because KeepOnSurface may have moved the node.
    const Ogre::Vector3 position = node->_getDerivedPosition();
    const Ogre::Vector3 side = node->_getDerivedOrientation() * Ogre::Vector3::UNIT_X;
    // The target is measured along the path from the nearest point but aimed at from the node,
    // which draws a strayed puppet back to the path.
    const Ogre::Vector3 direction = (PointAlongPath(nearest, kLookAhead) - position).normalisedCopy();
    ChooseGait(SteeringValue(direction.dotProduct(side)), position, nearest);
    TurnTowards(direction, dt);
}

void cl_MovementControl::AdvanceAlongPath(const Ogre::Vector3& nearest)
{
    if (m_path.size() <= 1)
    {
        m_path.clear();
        return;
    }
    const float phase = WalkPhase();
    // g is 0 at phases 0, 0.5 and 1, and 1 at 0.25 and 0.75. The limit below thus swings between
    // 1.5 and 0.5 times the stop distance; at phase 0.1, g is 0.4 and the factor 1.34.
    const float g = 4.0f * std::min({phase, 1.0f - phase, std::fabs(0.5f - phase)});
    if (nearest.distance(m_path.back().position) < (1.5f - g * g) * m_stopDistance)
    {
        m_path.clear();
        return;
    }
    size_t passed = 0;
    while (m_path.size() - passed >= 2)
    {
        const Ogre::Vector3& first = m_path[passed].position;
        const Ogre::Vector3& second = m_path[passed + 1].position;
        const float length = first.distance(second);
        // On the segment the distances to both ends add up to its length: 4 + 6 over 10 gives 1. A
        // point 1 past the end gives (1 + 11) / 10 = 1.2, so the segment is passed. The small
        // margin absorbs rounding. Segments of length 0 count as passed, which also avoids
        // dividing by 0.
        if (length > 0.0f && (nearest.distance(second) + nearest.distance(first)) / length < kOnSegment)
            break;
        ++passed;
    }
    // Erased once after the loop, since the loop holds references into the path.
    m_path.erase(m_path.begin(), m_path.begin() + passed);
}

void cl_MovementControl::KeepOnSurface(const Ogre::Vector3& nearest)
{
    Ogre::SceneNode* node = m_puppet->GetSceneNode();
    const st_NavWaypoint& first = m_path[0];
    const st_NavWaypoint& second = m_path[1];
    const float length = first.position.distance(second.position);
    // Share of the first segment already covered: 4 of 10 gives 0.4, so the normal is 0.6 of the
    // first and 0.4 of the second.
    const float t = length > 0.0f ? nearest.distance(first.position) / length : 0.0f;
    Ogre::Vector3 normal = first.normal * (1.0f - t) + second.normal * t;
    // normalise returns the former length. Opposite normals can cancel to 0, and then there is no
    // direction to shift along.
    if (normal.normalise() > 0.0f)
    {
        const Ogre::Vector3 position = node->_getDerivedPosition();
        // Only the part of the gap along the normal is closed; a sideways offset is left to the
        // steering. On level ground a node 0.2 above the path sinks by 0.2.
        node->translate(normal * (nearest - position).dotProduct(normal), Ogre::Node::TS_WORLD);
    }
    // Upright again, heading kept: the local y turns onto the world's up by the shortest arc.
    node->lookAt(node->_getDerivedPosition() + Ogre::Vector3::UNIT_Y, Ogre::Node::TS_WORLD, Ogre::Vector3::UNIT_Y);
}

void cl_MovementControl::ChooseGait(float b, const Ogre::Vector3& position, const Ogre::Vector3& nearest)
{
    const float remaining = RemainingLength(position, nearest);
    // The run needs both its animation and a state for it; otherwise the character keeps walking.
    const bool possible = m_runningAllowed && m_run && m_run->GetState();
    // A runner turns slowly: a sharp bend ahead is walked, as the last stretch to the goal is.
    const bool start = possible && !m_running && remaining > m_runStartDistance &&
                       std::fabs(b) < kRunSteeringLimit && !SharpTurnAhead(position, nearest);
    if (start)
    {
        // The run starts at the phase the walk had.
        SetTimeByPath(kRunGroup, std::max(0.0f, WalkPhase()) * m_run->GetLength());
        SetWeightByPath(kRunGroup, 1.0f, kRunFade);
        SetWeightByPath(kLoopGroup, 0.0f, kRunFade);
        m_running = true;
        return;
    }
    // Starting and stopping use separate distances. With the start distance the larger, the gap
    // between them keeps the gait from flickering.
    if (m_running && (remaining < m_runStopDistance || SharpTurnAhead(position, nearest)))
    {
        // The walk resumes at the run's phase: a run at 0.25 and a straight loop of 1.2 seconds
        // give a time of 0.3.
        const float runPhase = m_run ? std::max(0.0f, m_run->GetRelativeTime()) : 0.0f;
        SetTimeByPath(kLoopGroup, runPhase * (m_straight ? std::max(0.0f, m_straight->GetLength()) : 0.0f));
        SetWeightByPath(kLoopGroup, 1.0f, kWalkBackFade);
        SetWeightByPath(kRunGroup, 0.0f, kWalkBackFade);
        // Falls through to the blend below, so the loops already fit the steering while their
        // group fades in.
        m_running = false;
    }
    else if (m_running)
        return;
    BlendWalkLoops(b);
}

bool cl_MovementControl::SharpTurnAhead(const Ogre::Vector3& position, const Ogre::Vector3& nearest) const
{
    const Ogre::Quaternion orientation = m_puppet->GetSceneNode()->_getDerivedOrientation();
    const Ogre::Vector3 up = orientation * Ogre::Vector3::UNIT_Y;
    Ogre::Vector3 ahead = PointAlongPath(nearest, m_runStopDistance) - position;
    // Removes the part along the node's up axis, so a slope does not count as a bend.
    ahead -= up * ahead.dotProduct(up);
    if (ahead.normalise() <= 0.0f)
        return false;
    // A smaller cosine means a larger angle. At 45 degrees 0.71 lies below cos 30 = 0.87 and the
    // bend is sharp; at 20 degrees 0.94 does not.
    return ahead.dotProduct(orientation * Ogre::Vector3::UNIT_Z) < std::cos(kSharpTurn * Ogre::Math::fDeg2Rad);
}

void cl_MovementControl::BlendWalkLoops(float b)
{
    // Needs b between -1 and 1, as SteeringValue delivers, so the three weights add up to 1. b =
    // 0.3 gives straight 0.7 and left 0.3; b = -1 gives right alone.
    SetAnimationWeight(m_straight, b > 0.0f ? 1.0f - b : 1.0f + b, 0.0f);
    SetAnimationWeight(m_left, b > 0.0f ? b : 0.0f, 0.0f);
    SetAnimationWeight(m_right, b > 0.0f ? 0.0f : -b, 0.0f);
}

void cl_MovementControl::TurnTowards(const Ogre::Vector3& direction, float dt)
{
    Ogre::SceneNode* node = m_puppet->GetSceneNode();
    const Ogre::Quaternion orientation = node->_getDerivedOrientation();
    const Ogre::Vector3 up = orientation * Ogre::Vector3::UNIT_Y;
    Ogre::Vector3 heading = direction - up * direction.dotProduct(up);
    // A direction straight up or down, or a zero one, leaves no heading to turn to.
    if (heading.normalise() <= 0.0f)
        return;
    Ogre::Radian radians;
    Ogre::Vector3 axis;
    (orientation * Ogre::Vector3::UNIT_Z).getRotationTo(heading, Ogre::Vector3::ZERO).ToAngleAxis(radians, axis);
    float angle = radians.valueDegrees();
    // Brings the angle into the signed range for the shorter way round: 350 becomes -10.
    if (angle > 180.0f)
        angle -= 360.0f;
    float turn = 0.0f;
    if (m_running)
    {
        // Game time of this pass: the settling passes and a stopped clock turn nothing.
        const float cap = dt * kRunTurnRate;
        // With dt = 0.1 the cap is 9 degrees, so an angle of 25 turns by 9 and the rest follows in
        // later steps.
        turn = std::min(cap, std::max(-cap, angle));
    }
    else
        turn = FreeConeTurn(angle);
    // The axis was computed from world directions, hence the turn in world space.
    if (turn != 0.0f)
        node->rotate(axis, Ogre::Degree(turn), Ogre::Node::TS_WORLD);
}

float cl_MovementControl::SteeringValue(float side) const
{
    return std::min(1.0f, std::max(-1.0f, SteeringOf(m_steeringMode).gain * side));
}

float cl_MovementControl::FreeConeTurn(float angleDegrees) const
{
    const float free = SteeringOf(m_steeringMode).freeAngle;
    // Turns just back to the edge of the cone: with 60 free, 75 gives 15 and -75 gives -15. Inside
    // the cone the node is not turned here.
    if (angleDegrees > free)
        return angleDegrees - free;
    if (angleDegrees < -free)
        return angleDegrees + free;
    return 0.0f;
}

Ogre::Vector3 cl_MovementControl::NearestPoint(const Ogre::Vector3& position) const
{
    if (m_path.empty())
        return position;
    // Plain floats: this runs over every segment in every step.
    const float px = position.x, py = position.y, pz = position.z;
    // Starting with the first waypoint also answers for a path of one waypoint, where the loop
    // does not run.
    Ogre::Vector3 best = m_path[0].position;
    float bestDistance = best.squaredDistance(position);
    for (size_t i = 0; i + 1 < m_path.size(); ++i)
    {
        const Ogre::Vector3& a = m_path[i].position;
        const Ogre::Vector3& b = m_path[i + 1].position;
        const float abx = b.x - a.x, aby = b.y - a.y, abz = b.z - a.z;
        // This is the squared length, which the projection divides by. Equal waypoints give 0 and
        // keep t at 0.
        const float length = abx * abx + aby * aby + abz * abz;
        float t = 0.0f;
        // Clamped to the segment: from x = 0 to 10, a position at x = 12 gives 120 / 100 = 1.2 and
        // becomes 1, the end point.
        if (length > 0.0f)
            t = std::min(1.0f, std::max(0.0f, ((px - a.x) * abx + (py - a.y) * aby + (pz - a.z) * abz) / length));
        const float qx = a.x + abx * t, qy = a.y + aby * t, qz = a.z + abz * t;
        const float distance = (qx - px) * (qx - px) + (qy - py) * (qy - py) + (qz - pz) * (qz - pz);
        // Strictly less, so on a tie the earlier segment wins.
        if (distance < bestDistance)
        {
            best = Ogre::Vector3(qx, qy, qz);
            bestDistance = distance;
        }
    }
    return best;
}

Ogre::Vector3 cl_MovementControl::PointAlongPath(const Ogre::Vector3& nearest, float distance) const
{
    if (m_path.empty())
        return nearest;
    // The walk goes from here straight to the second waypoint, which is right only while the
    // nearest point lies on the first segment. With 3 left to that waypoint, a distance of 5 ends
    // 2 into the next segment.
    Ogre::Vector3 current = nearest;
    for (size_t i = 1; i < m_path.size(); ++i)
    {
        const Ogre::Vector3& next = m_path[i].position;
        const float toNext = current.distance(next);
        // For distances from 0 up, passing this test means toNext is above 0, so the division is
        // defined.
        if (distance < toNext)
            return current + (next - current) * (distance / toNext);
        current = next;
        distance -= toNext;
    }
    // The path is shorter than the distance asked for: its last waypoint is the answer.
    return m_path.back().position;
}

float cl_MovementControl::RemainingLength(const Ogre::Vector3& position, const Ogre::Vector3& nearest) const
{
    if (m_path.empty())
        return 0.0f;
    if (m_path.size() == 1)
        return position.distance(m_path[0].position);
    float length = nearest.distance(m_path[1].position);
    for (size_t i = 0; i + 1 < m_path.size(); ++i)
        length += m_path[i].position.distance(m_path[i + 1].position);
    return length;
}
