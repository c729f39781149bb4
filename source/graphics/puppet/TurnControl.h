#pragma once
/**
 * Turns a character with turn animations: on the spot towards a point or into
 * a pose (a place to stand and a direction to face), or with a walk-start turn
 * that leads into walking. It picks the animations from its turn table, plays
 * them through the weight tree, and over the last part of each turn morphs
 * the node onto the exact target, so the character ends where its owner
 * wanted. The character sets the target and listens (3 started, 1 finished,
 * 4 interrupted); after a walk turn it starts the movement control at the
 * final feet position of the chosen turn. Made from "turnctrl".
 */
#include "graphics/puppet/PuppetControl.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <vector>

class cl_TurnControl : public cl_PuppetControl
{
public:
    enum en_Mode
    {
        MODE_STAND = 0,
        MODE_WALK = 1,
    };
    enum en_TurnType
    {
        TURN_STAND = 0,
        TURN_WALK = 1,
    };
    /** One turn animation of the table. */
    struct st_TurnEntry
    {
        int type = TURN_STAND;
        float angle = 0.0f; // radians, 0 to 2 pi from forward through the node's -x side
        Ogre::String animation; // weight-node path
        float finalFeetPosition = 0.0f; // seconds into the walk cycle
    };
    /** A stand turn: one entry alone (second -1) or a blended pair; entries are table indices. */
    struct st_StandChoice
    {
        int first = -1;
        int second = -1;
        float firstWeight = 1.0f;
        float secondWeight = 0.0f;
    };

    static constexpr int kPriority = 500;
    static constexpr unsigned kChannels = 3;

    cl_TurnControl();

    /**
     * Empties the table, then reads "morphduration" and every "turn" child
     * ("angle" in degrees, default the previous entry's; "anim"; "type"
     * "stand" or "walk"; "finalFeetPos"). A turn without "anim" or "type", or
     * of another type, is skipped with a warning. False only without an element.
     */
    bool FromXml(pugi::xml_node element) override;
    /** Current turns to 0 at once when active, the base's reset, no target. */
    void Reset() override;
    bool OnUpdate(float dt) override;
    /** Forgets the current turn animations. */
    void OnDeactivate() override;
    /** Walk mode starts a walk turn, stand mode a stand turn. */
    void OnActivate(const st_ActivationRequest& request) override;

    /** Face the point (mode 0 stand, 1 walk) within the tolerance (radians); restarts an active turn. */
    void SetTurnTarget(int mode, const Ogre::Vector3& lookPoint, float toleranceAngle);
    /** Stand at the position facing the direction, within the tolerances; restarts an active turn. */
    void SetPoseTarget(const Ogre::Vector3& position, const Ogre::Vector3& direction, float toleranceAngle,
                       float toleranceDistance);
    /** After the owner changed the target fields while active: the current turns fade out, a new one starts. */
    void Restart();

    // Checks --------------------------------------------------------------------------------------
    /** Degrees from the node's forward through its -x side, 0 to 360; 0 without node or target. */
    float GetTurnAngle(const Ogre::Vector3& point) const;
    /** Angle in degrees, tolerance in radians; true without a target. */
    bool IsFacing(float angleDegrees, float tolerance) const;
    /** True without a position target or node. */
    bool IsAtPosition(const Ogre::Vector3& point, float tolerance) const;
    /** Facing the look point and at the position target within the turn tolerances. */
    bool IsDone() const;
    /** Seconds left of the current turn; -1 in the update after its weights changed. */
    float GetRemainingTime() const;
    /** The stand turn for an angle (degrees): the bracketing pair of stand entries, else the nearest alone. */
    st_StandChoice ChooseStandTurn(float angleDegrees) const;
    /** The walk entry nearest the angle (degrees, no wrap-around); -1 without walk entries. */
    int ChooseWalkTurn(float angleDegrees) const;

    const std::vector<st_TurnEntry>& GetTurnTable() const { return m_table; }
    float GetMorphDuration() const { return m_morphDuration; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    bool HasTarget() const { return m_hasTarget; }
    void SetHasTarget(bool hasTarget) { m_hasTarget = hasTarget; }
    bool HasPositionTarget() const { return m_hasPositionTarget; }
    const Ogre::Vector3& GetLookPoint() const { return m_lookPoint; }
    void SetLookPoint(const Ogre::Vector3& point) { m_lookPoint = point; }
    const Ogre::Vector3& GetPositionTarget() const { return m_positionTarget; }
    float GetTurnToleranceAngle() const { return m_toleranceAngle; }
    void SetTurnToleranceAngle(float radians) { m_toleranceAngle = radians; }
    float GetTurnToleranceDistance() const { return m_toleranceDistance; }
    /** The walk-cycle time the last chosen walk turn ends on. */
    float GetFinalFeetPosition() const { return m_finalFeetPosition; }
    /** 0 "tight", 1 "narrow", 2 any other scene. */
    int GetEnvironmentType() const { return m_environmentType; }
    void SetEnvironmentType(int type) { m_environmentType = type; }
    /** Whether a stand turn is needed at all: radians and world units. */
    void SetStartTolerances(float angle, float distance)
    {
        m_startToleranceAngle = angle;
        m_startToleranceDistance = distance;
    }
    float GetStartToleranceAngle() const { return m_startToleranceAngle; }
    float GetStartToleranceDistance() const { return m_startToleranceDistance; }
    cl_PuppetMainAnimation* GetFirstAnimation() const { return m_first; }
    cl_PuppetMainAnimation* GetSecondAnimation() const { return m_second; }

private:
    void StartStandTurn();
    void StartWalkTurn();
    /** Another stand turn for what the finished one left over. */
    void StartFollowUp();
    /** Plays the turn animation from 0 with the weight and fade. */
    void PlayTurn(cl_PuppetMainAnimation* animation, float weight, float fade);
    /** Turns and moves the node by the fraction of what is left to the target. */
    void Morph(float fraction);
    /** Onto the target at once. */
    void Snap();
    /** Snap, no target, 1 or 4 to a waiting listener; false (the control leaves). */
    bool EndTurn(int code);
    /** The shortest rotation from the node's forward onto the flattened direction to the look point. */
    Ogre::Quaternion RotationToTarget() const;
    /** Turns the node by the fraction of the rotation to target (its angle taken within ±180 degrees). */
    void TurnByRotationToTarget(float fraction);

    std::vector<st_TurnEntry> m_table; // stand entries first, then walk entries
    float m_toleranceAngle = 0.0f;
    float m_toleranceDistance = 0.0f;
    float m_morphDuration = 0.25f;
    float m_elapsed = 0.0f;
    float m_fallbackDuration = 0.0f;
    int m_mode = MODE_STAND;
    bool m_hasTarget = false;
    bool m_hasPositionTarget = false;
    Ogre::Vector3 m_lookPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 m_positionTarget = Ogre::Vector3::ZERO;
    float m_finalFeetPosition = 0.0f;
    cl_PuppetMainAnimation* m_first = nullptr;
    cl_PuppetMainAnimation* m_second = nullptr;
    int m_environmentType = 2;
    float m_startToleranceAngle = 0.0f;
    float m_startToleranceDistance = 0.0f;
    int m_followUps = 0; // follow-up turns of the current target
};
