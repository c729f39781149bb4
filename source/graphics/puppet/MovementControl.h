#pragma once
/**
 * Walks or runs a character along a path of waypoints (position and surface
 * normal, as `cl_Navmesh::FindPath` gives them). The root motion of the walk
 * and run loops moves the node forward; this control chooses the gait, blends
 * the straight, left and right walk loops to steer, turns the node towards a
 * point further along the path, keeps it upright on the path's surface and
 * declares arrival. The character hands it each path and hears 3 (started),
 * 1 (arrived) or 4 (stopped) while it waits. Made from "movectrl".
 */
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/PuppetControl.h"

#include <OgreVector.h>

#include <vector>

class cl_MovementControl : public cl_PuppetControl
{
public:
    using Path = std::vector<st_NavWaypoint>;

    static constexpr int kPriority = 500;
    static constexpr unsigned kChannels = 3;
    /** How far ahead along the path the node heads for. */
    static constexpr float kLookAhead = 60.0f;

    cl_MovementControl();

    /**
     * Reads "minstartrun", "maxstoprun" and "stopwalk" of a "movectrl"
     * element; an absent attribute keeps the current value, one that is no
     * number keeps it too and the element gives one warning. An element of
     * another name changes nothing. Always true.
     */
    bool FromXml(pugi::xml_node element) override;
    /** Walk loops and run to 0 at once when active, the base's reset without touching the tree again, no path. */
    void Reset() override;
    /** Fades the walk and run groups out over the blend time and forgets the other changes. */
    void RestoreAnimations() override;
    /** Inactive with a path: asks for the body. Active: one step; false once the path is done or the body is wanted. */
    bool OnUpdate(float dt) override;
    /** The walk cycle from the walk start phase, then one step and 3 to a waiting listener. */
    void OnActivate(const st_ActivationRequest& request) override;

    /** Replaces the path by a copy and, when inactive and enabled, asks for the body. Clears a requested stop. */
    void SetPath(const Path& waypoints);
    /**
     * Takes the new path, keeping the gait, when both paths have two
     * waypoints or more and their first segments point within 36.87 degrees
     * (dot product above 0.8). False (nothing changed) otherwise.
     */
    bool MergePath(const Path& waypoints);
    /** The path ends at the next step; a waiting listener hears 4 now. */
    void Stop();
    /** No path, no requested stop. */
    void ClearPath();

    // Path geometry, for the position given (normally the node's) -------------------------------
    /** The point of the path nearest to the position: the position without waypoints, ties keep the earlier. */
    Ogre::Vector3 NearestPoint(const Ogre::Vector3& position) const;
    /** From the nearest point, the distance further along the waypoints; the last one when they run out. */
    Ogre::Vector3 PointAlongPath(const Ogre::Vector3& nearest, float distance) const;
    /**
     * From the nearest point to the second waypoint plus every segment, the
     * first one included in full; 0 without waypoints, and the distance from
     * the position to a single waypoint.
     */
    float RemainingLength(const Ogre::Vector3& position, const Ogre::Vector3& nearest) const;

    /** The steering value b from a side component s: gain × s clamped to [-1, 1]. */
    float SteeringValue(float side) const;
    /** The turn while walking: 0 inside the free angle, the excess beyond it (degrees). */
    float FreeConeTurn(float angleDegrees) const;

    const Path& GetPath() const { return m_path; }
    bool IsRunning() const { return m_running; }
    bool IsStopRequested() const { return m_stopRequested; }
    float GetWalkStartPhase() const { return m_walkStartPhase; }
    void SetWalkStartPhase(float seconds) { m_walkStartPhase = seconds; }
    float GetStopDistance() const { return m_stopDistance; }
    void SetStopDistance(float distance) { m_stopDistance = distance; }
    float GetRunStartDistance() const { return m_runStartDistance; }
    void SetRunStartDistance(float distance) { m_runStartDistance = distance; }
    float GetRunStopDistance() const { return m_runStopDistance; }
    void SetRunStopDistance(float distance) { m_runStopDistance = distance; }
    /** 0 "tight", 1 "narrow", 2 any other scene; other values count as 2. */
    int GetSteeringMode() const { return m_steeringMode; }
    void SetSteeringMode(int mode) { m_steeringMode = mode; }
    bool IsRunningAllowed() const { return m_runningAllowed; }
    void SetRunningAllowed(bool allowed) { m_runningAllowed = allowed; }

private:
    /** The step's turn cap comes from dt, the game time of the pass (0 in the settling passes). */
    void Step(float dt);
    void AdvanceAlongPath(const Ogre::Vector3& nearest);
    void KeepOnSurface(const Ogre::Vector3& nearest);
    void ChooseGait(float b, const Ogre::Vector3& position, const Ogre::Vector3& nearest);
    /**
     * Whether the path bends sharply within the run stop distance ahead: the
     * point that far along it lies more than the sharp-turn angle off the
     * node's heading, in the node's horizontal plane.
     */
    bool SharpTurnAhead(const Ogre::Vector3& position, const Ogre::Vector3& nearest) const;
    void BlendWalkLoops(float b);
    void TurnTowards(const Ogre::Vector3& direction, float dt);
    /** The walk cycle's phase: the straight loop's normalised time, -1 without its state. */
    float WalkPhase() const;
    /** The walk and run animations, looked up once per activation. */
    void ResolveAnimations();

    float m_walkStartPhase = 0.0f;
    Path m_path;
    int m_steeringMode = 2;
    float m_stopDistance = 25.0f;
    float m_runStartDistance = 500.0f;
    float m_runStopDistance = 220.0f;
    bool m_running = false;
    bool m_runningAllowed = true;
    bool m_stopRequested = false;
    cl_PuppetMainAnimation* m_straight = nullptr;
    cl_PuppetMainAnimation* m_left = nullptr;
    cl_PuppetMainAnimation* m_right = nullptr;
    cl_PuppetMainAnimation* m_run = nullptr;
};
