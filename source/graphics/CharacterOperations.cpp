// The operations through which sequences, the scene manager, the click
// handling and the HUD drive a character: path planning, the action
// operations, focus, speech and the subtitle's place.
#include "graphics/Character.h"

#include "assets/ISyncedActionInitiator.h"
#include "common/Logger.h"
#include "common/SyncManager.h"
#include "graphics/Scene.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "graphics/puppet/TurnControl.h"

#include <OgreSceneNode.h>

#include <algorithm>

namespace
{
// The direction in which the mesh is searched for the triangle beneath a point.
const Ogre::Vector3 kDown(0.0f, -1.0f, 0.0f);
/** Where along a new path the first turn looks, and how closely. */
constexpr float kFirstTurnDistance = 60.0f;
// This tolerance and the next are in degrees and are converted to radians where the turn is
// started.
constexpr float kFirstTurnTolerance = 10.0f;
constexpr float kExamineTurnTolerance = 40.0f;
/** The final angle that keeps whatever direction the walk arrives in. */
constexpr float kAnyAngle = 360.0f;
constexpr float kSpeechHeight = 20.0f;

// The sum of the legs between neighbouring waypoints; 0 for an empty path or a single waypoint,
// since the loop starts at the second.
float PathLength(const std::vector<st_NavWaypoint>& path)
{
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i)
        length += path[i - 1].position.distance(path[i].position);
    return length;
}

/** The point the distance along the path from its start; its end when the path is shorter. */
Ogre::Vector3 PointAlong(const std::vector<st_NavWaypoint>& path, float distance)
{
    // The path must have at least one waypoint, as front() of an empty vector is undefined.
    // PlanPathTo gets here only with two or more.
    Ogre::Vector3 point = path.front().position;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const float leg = point.distance(path[i].position);
        // With waypoints at 0, 40 and 100 on a line and a distance of 60, the first leg uses up
        // 40, the remaining 20 is less than the second leg of 60, and the result is 40 + 60 * 20 /
        // 60 = 60. The strict comparison also keeps a leg of length 0 from becoming the divisor.
        if (distance < leg)
            return point + (path[i].position - point) * (distance / leg);
        distance -= leg;
        point = path[i].position;
    }
    return point;
}
} // namespace

// ---- Path planning -------------------------------------------------------------------------------

int cl_Character::PlanPathTo(const Ogre::Vector3& point, bool exact, const Ogre::Vector3& rayDirection)
{
    // Emptied first, so that a plan that fails or has arrived early leaves no waypoints of an
    // earlier walk behind.
    m_path.clear();
    if (!m_navmesh || !m_movement || !m_turn || !m_movement->IsEnabled() || !m_turn->IsEnabled())
        return PLAN_FAILED;
    // The larger of the wanted distance and the shortest walk worth starting, which differs for a
    // node and for a bare point. With an arrival distance of 3 and a least walk of 10, everything
    // nearer than 10 counts as arrived. Both m_arrivalDistance and m_actionTarget are read here,
    // so callers set them before planning.
    const float threshold = std::max(m_arrivalDistance, m_actionTarget ? m_minWalkToNode : m_minWalkToPoint);
    const Ogre::Vector3 position = Position();
    if (position.distance(point) < threshold)
    {
        m_movement->Stop();
        return PLAN_ARRIVED;
    }
    const st_NavLocation start = m_navmesh->FindTriangle(position, kDown);
    const st_NavLocation goal = m_navmesh->FindTriangle(point, rayDirection);
    // A negative triangle index means that the place is not on the mesh; without both ends there
    // is no path to look for.
    if (start.triangle < 0 || goal.triangle < 0)
    {
        m_movement->Stop();
        return PLAN_FAILED;
    }
    // The exact form runs between the points found on the mesh, the other between the positions as
    // they were given.
    if (exact)
        m_navmesh->FindPath(start.point, goal.point, m_path);
    else
        m_navmesh->FindPath(position, point, m_path);
    // When the movement control takes the new path into its present walk, the character walks on
    // without a first turn. The listener flag is set so that the end of the walk is reported.
    if (m_movement->MergePath(m_path))
    {
        m_movement->SetListenerWaiting(true);
        return PLAN_WALKING;
    }
    m_movement->Stop();
    // A path without waypoints means that none was found; a single waypoint leaves no leg to walk,
    // which counts as arrived.
    if (m_path.size() < 2)
        return m_path.empty() ? PLAN_FAILED : PLAN_ARRIVED;
    // The straight distance passed the earlier test, but the path may still be too short: a target
    // 12 away because it hangs above the mesh can have a path of 4, which is under a threshold of
    // 10.
    if (threshold > PathLength(m_path))
        return PLAN_ARRIVED;
    m_movement->SetStopDistance(m_minWalkToPoint);
    // The walk does not start here. The path stays in m_path while the character turns on the spot
    // towards a point a little way along it, or towards its end when the path is shorter.
    m_turn->SetListenerWaiting(true);
    m_turn->SetTurnTarget(cl_TurnControl::MODE_WALK, PointAlong(m_path, kFirstTurnDistance),
                          Ogre::Degree(kFirstTurnTolerance).valueRadians());
    return PLAN_TURNING_FIRST;
}

// ---- Walks and turns -----------------------------------------------------------------------------

void cl_Character::MoveTo(Ogre::SceneNode* target, float arrivalDistance, float finalAngle,
                          IActionInitiator* initiator)
{
    // The action begins before the target is checked, so that a null target is reported to the
    // initiator as a failed action.
    NewAction(initiator, STATE_MOVE_TO);
    if (!target)
    {
        ActionDone(IActionInitiator::DONE_FAILED);
        return;
    }
    // Negative angles and distances are raised to 0; the target and the distance must be in place
    // before PlanPathTo reads them.
    m_finalAngle = std::max(0.0f, finalAngle);
    m_arrivalDistance = std::max(0.0f, arrivalDistance);
    m_actionTarget = target;
    switch (PlanPathTo(target->_getDerivedPosition(), false, kDown))
    {
    case PLAN_ARRIVED:
        // Already near enough: only the final turn is left, and the action stays open until that
        // turn ends.
        if (TurnToNode(target, false))
            m_state = STATE_MOVE_FINAL_TURN;
        else
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    case PLAN_WALKING:
        m_state = STATE_MOVE_WALK;
        break;
    case PLAN_TURNING_FIRST:
        break; // the turn's end starts the walk
    default:
        ActionDone(IActionInitiator::DONE_FAILED);
        break;
    }
}

void cl_Character::WalkToPoint(const Ogre::Vector3& point, IActionInitiator* initiator)
{
    NewAction(initiator, STATE_MOVE_TO);
    // A bare point gives no direction to face, so any final angle will do and arriving finishes
    // the action without a last turn.
    m_finalAngle = kAnyAngle;
    m_arrivalDistance = m_minWalkToNode;
    switch (PlanPathTo(point, true, kDown))
    {
    case PLAN_ARRIVED:
        ActionDone(IActionInitiator::DONE_FINISHED);
        break;
    case PLAN_WALKING:
        m_state = STATE_MOVE_WALK;
        break;
    case PLAN_TURNING_FIRST:
        break;
    default:
        ActionDone(IActionInitiator::DONE_FAILED);
        break;
    }
}

void cl_Character::MoveToAnimOrigin(const Ogre::String& animationName, bool exact, IActionInitiator* initiator)
{
    // The target node starts where the character stands; the animation's first root key moves it.
    Ogre::SceneNode* node = PlaceAnimationOrigin(animationName);
    if (node && GetPuppet())
    {
        // The present placement becomes the node's initial state, the base from which Ogre applies
        // node animation, before the animation's origin is laid on it.
        node->setInitialState();
        GetPuppet()->ApplyAnimOriginToSceneNode(node, animationName);
    }
    // A null node is passed on too, since MoveTo reports it as failed. Even the exact form, with
    // distance 0, counts as arrived within m_minWalkToNode, because PlanPathTo takes the larger
    // value.
    MoveTo(node, exact ? 0.0f : 3.0f, exact ? 0.0f : 5.0f, initiator);
}

void cl_Character::Examine(Ogre::SceneNode* target, const Ogre::String& regionName, float distance,
                           IActionInitiator* initiator)
{
    m_examineRange = ExamineDistanceFor(distance);
    NewAction(initiator, STATE_EXAMINE);
    m_actionTarget = target;
    m_examineRegion = regionName;
    if (!target)
    {
        ActionDone(IActionInitiator::DONE_FAILED);
        return;
    }
    const Ogre::Vector3 point = target->_getDerivedPosition();
    // The look goes to the target before the body moves; a locked focus stays where it is.
    SetFocusPosition(point, 0.0f);
    // Standing in the region and within range, the character needs no walk and only turns. The
    // state stays STATE_EXAMINE, and the action stays open until the turn ends.
    if (m_navmesh && m_navmesh->IsInRegion(Position(), regionName, point, m_examineRange))
    {
        if (!TurnTowards(point, kExamineTurnTolerance))
            ActionDone(IActionInitiator::DONE_FAILED);
        return;
    }
    switch (PlanPathTo(point, true, kDown))
    {
    case PLAN_WALKING:
        m_state = STATE_EXAMINE_WALK;
        break;
    case PLAN_TURNING_FIRST:
        // The first turn needs a state of its own here, because STATE_EXAMINE already covers the
        // turn towards the target that ends the action. In MoveTo the starting state serves for
        // the first turn.
        m_state = STATE_EXAMINE_TURN_FIRST;
        break;
    case PLAN_ARRIVED:
        if (!TurnTowards(point, kExamineTurnTolerance))
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    default:
        ActionDone(IActionInitiator::DONE_FAILED);
        break;
    }
}

void cl_Character::TurnTo(const Ogre::Vector3& point, float toleranceDegrees, IActionInitiator* initiator)
{
    NewAction(initiator, STATE_TURN);
    // When the turn starts, nothing is reported yet; the action is left open for the turn's end.
    if (!TurnTowards(point, toleranceDegrees))
        ActionDone(IActionInitiator::DONE_FAILED);
}

// Starts a turn on the spot without beginning an action, so the caller reports the failure. False,
// with nothing changed, when the turn control is missing or disabled.
bool cl_Character::TurnTowards(const Ogre::Vector3& point, float toleranceDegrees)
{
    if (!m_turn || !m_turn->IsEnabled())
        return false;
    m_turn->SetListenerWaiting(true);
    m_turn->SetStartTolerances(Ogre::Degree(3.0f).valueRadians(), 5.0f);
    // The turn control takes radians: a tolerance of 40 degrees arrives as about 0.698.
    m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, point, Ogre::Degree(toleranceDegrees).valueRadians());
    return true;
}

void cl_Character::GoToPosition(const Ogre::String& sceneName, const Ogre::String& spawnHint,
                                IActionInitiator* initiator)
{
    cl_Scene* scene = CurrentScene();
    Ogre::SceneNode* spawn = scene ? scene->GetSpawnPointNode(spawnHint, sceneName) : nullptr;
    Ogre::SceneNode* lookAt = scene ? scene->GetSpawnTargetNode(spawnHint, sceneName) : nullptr;
    // Only the spawn point is required; the node to look at may be missing.
    if (!spawn)
    {
        Fail(initiator, STATE_GO_TO_TURN_FIRST);
        return;
    }
    NewAction(initiator, STATE_GO_TO_TURN_FIRST);
    m_finalAngle = kAnyAngle;
    m_arrivalDistance = m_minWalkToNode;
    // With a target node the way has two parts, first to that node and then on to the spawn point,
    // which waits in m_followUpNode. Without one the character goes straight to the spawn point
    // and nothing follows.
    Ogre::SceneNode* first = lookAt ? lookAt : spawn;
    m_followUpNode = lookAt ? spawn : nullptr;
    switch (PlanPathTo(first->_getDerivedPosition(), false, kDown))
    {
    case PLAN_TURNING_FIRST:
        break;
    case PLAN_WALKING:
        m_state = STATE_GO_TO_WALK;
        break;
    case PLAN_ARRIVED:
    {
        // Taken out and cleared before ActionDone, because the initiator may start another action
        // from within that call, and this one must not find an old follow-up node.
        Ogre::SceneNode* followUp = m_followUpNode;
        m_followUpNode = nullptr;
        ActionDone(IActionInitiator::DONE_FINISHED);
        if (m_state != STATE_IDLE || m_initiator)
            break; // OnDone handed out the next action
        // The action has been reported as done by now, so the rest of the way runs without an
        // initiator.
        if (followUp)
            WalkOnTo(followUp);
        else
            TurnToNode(first, true);
        break;
    }
    default:
        // Cleared so that no later action picks up the second part of a way that failed.
        m_followUpNode = nullptr;
        ActionDone(IActionInitiator::DONE_FAILED);
        break;
    }
}

void cl_Character::WalkOnTo(Ogre::SceneNode* node)
{
    // No initiator is passed, so nobody is told when this walk ends.
    MoveTo(node, m_minWalkToNode, kAnyAngle, nullptr);
}

void cl_Character::PlaceInScene(const Ogre::String& previousScene, const Ogre::String& spawnHint, bool walkIn)
{
    cl_Scene* scene = CurrentScene();
    if (scene)
    {
        const int environment = scene->GetEnvironmentKind();
        if (m_movement)
        {
            m_movement->SetSteeringMode(environment);
            // Any value of the scene's running setting other than exactly 0 allows running.
            m_movement->SetRunningAllowed(scene->GetRunning() != 0.0f);
        }
        if (m_turn)
            m_turn->SetEnvironmentType(environment);
    }
    // Without walkIn only the scene's settings for movement and turning are taken over; place,
    // visibility and activity stay as they are.
    if (!walkIn)
        return;
    Ogre::SceneNode* spawn = scene ? scene->GetSpawnPointNode(spawnHint, previousScene) : nullptr;
    Ogre::SceneNode* lookAt = scene ? scene->GetSpawnTargetNode(spawnHint, previousScene) : nullptr;
    Ogre::SceneNode* node = GetSceneNode();
    // Without a spawn point the character does not appear in this scene: its node is hidden and it
    // becomes inactive. The second false keeps Ogre from passing the visibility on to child nodes.
    if (!spawn)
    {
        if (node)
            node->setVisible(false, false);
        SetActive(false);
        return;
    }
    if (node)
        node->setVisible(true, false);
    SetActive(true);
    Reset();
    // Applies the current visual state again after the reset.
    SetVisualState(GetVisualStateName());
    SetLocation(spawn);
    // Comes last because the path is planned from the character's position, which SetLocation has
    // just changed.
    if (lookAt)
        WalkOnTo(lookAt);
}

// ---- Animations ----------------------------------------------------------------------------------

bool cl_Character::StartSpecialAnimation(const Ogre::String& path)
{
    if (!m_special || !m_special->IsEnabled())
        return false;
    SyncToken& token = m_special->GetSyncToken();
    // The token still belongs to the previous animation and is given back before a new one may
    // take its place; without a sync manager it is only cleared.
    if (cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr())
        sync->ReleaseToken(token);
    else
        token.Clear();
    // Only an initiator that is synchronised lends its token. For any other, or for none, the
    // token stays empty and the animation runs unsynchronised. This must be settled before
    // PlayAnimation.
    if (ISyncedActionInitiator* synced = dynamic_cast<ISyncedActionInitiator*>(m_initiator))
    {
        if (synced->IsSynchronised())
            token = synced->GetSyncToken();
    }
    m_special->SetListenerWaiting(true);
    m_special->PlayAnimation(path);
    return true;
}

void cl_Character::PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                                 const Ogre::Quaternion& orientation, IActionInitiator* initiator)
{
    NewAction(initiator, STATE_ANIMATION);
    cl_Scene* scene = CurrentScene();
    // A scene that is not loaded is treated like one that lacks the position.
    Ogre::SceneNode* node = scene && scene->IsLoaded() ? scene->GetSceneNode(position) : nullptr;
    if (!node)
    {
        LOG_W("PlayAnimation couldn't find the position '%s' to play animation '%s' at!", position.c_str(),
              path.c_str());
        ActionDone(IActionInitiator::DONE_FAILED);
        return;
    }
    m_animationPlacement.parent = node;
    m_animationPlacement.position = offset;
    m_animationPlacement.orientation = orientation;
    // The placement is only stored here and marked for the start of the animation. The mark has to
    // be set before the start is requested, and it is taken back when that fails.
    m_applyAtStart = true;
    if (!StartSpecialAnimation(path))
    {
        m_applyAtStart = false;
        ActionDone(IActionInitiator::DONE_FAILED);
    }
}

void cl_Character::PerformAnimation(const Ogre::String& path, IActionInitiator* initiator)
{
    NewAction(initiator, STATE_ANIMATION);
    // Plays where the character stands; clearing the mark keeps the placement of an earlier
    // PlayAnimation from being applied.
    m_applyAtStart = false;
    if (!StartSpecialAnimation(path))
        ActionDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::AbortAnimation()
{
    // Walks, turns and examinations go on undisturbed; only an animation action is ended.
    if (m_state == STATE_ANIMATION)
        ActionDone(IActionInitiator::DONE_ABORTED);
}

// ---- Focus ---------------------------------------------------------------------------------------

void cl_Character::BeginFocusAction(IActionInitiator* initiator)
{
    m_focusTimer = 0.0f;
    // While locked, the focus setters leave the present aim alone, so callers aim first and begin
    // the action afterwards.
    m_focusLocked = true;
    // The waiting one is told with its slot empty; a focus it starts from OnDone is ended too, so
    // that nobody waits for a focus that was overwritten.
    for (int i = 0; i < 2 && m_focusInitiator; ++i)
        EndFocusAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    // Entered before OnActionStarted is called, so the initiator is already the waiting one when
    // it is told.
    m_focusInitiator = initiator;
    if (initiator)
        initiator->OnActionStarted();
}

void cl_Character::FocusOn(cl_SceneObject* target, bool bodyFollows, float bodyTurnTolerance, float weight,
                           IActionInitiator* initiator)
{
    // A null target means letting go. The initiator still gets its start and its end, so a
    // sequence waiting for it can go on.
    if (!target)
    {
        ReleaseFocus();
        IActionInitiator::ReportStartedAndDone(initiator, IActionInitiator::DONE_FINISHED);
        return;
    }
    m_bodyFollowsFocus = bodyFollows;
    m_bodyTurnTolerance = bodyTurnTolerance;
    // The lock of an earlier focus is opened first, or SetFocusTarget would return without taking
    // the new target; BeginFocusAction closes it again.
    m_focusLocked = false;
    SetFocusTarget(target, weight);
    BeginFocusAction(initiator);
}

void cl_Character::FocusOn(IStageObject* target, IActionInitiator* initiator, bool turn, float turnTolerance,
                           float sweepAngle)
{
    cl_SceneObject* object = dynamic_cast<cl_SceneObject*>(target);
    if (target && !object)
    {
        // A stage object that is no scene object: its node's place is all there is to look at.
        Ogre::SceneNode* node = target->GetSceneNode();
        FocusOnPoint(node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO, turn, turnTolerance, sweepAngle,
                     initiator);
        return;
    }
    FocusOn(object, turn, turnTolerance, sweepAngle, initiator);
}

void cl_Character::FocusOnPoint(const Ogre::Vector3& point, bool bodyFollows, float bodyTurnTolerance, float weight,
                                IActionInitiator* initiator)
{
    m_bodyFollowsFocus = bodyFollows;
    m_bodyTurnTolerance = bodyTurnTolerance;
    m_focusLocked = false;
    // Without an enabled focus control nothing is aimed, but the action begins all the same. The
    // point replaces an object that was the target before.
    if (HasEnabledFocusControl())
    {
        m_focusTarget = nullptr;
        AimFocusControl(point, weight);
    }
    BeginFocusAction(initiator);
}

void cl_Character::FocusOnAtOnce(cl_Character* target, float bodyTurnTolerance)
{
    m_bodyTurnTolerance = bodyTurnTolerance;
    m_focusLocked = false;
    SetFocusTarget(target, 0.0f);
    // Locks only when there is a target; a null one releases the focus and leaves it open to later
    // calls. No initiator takes part.
    m_focusLocked = target != nullptr;
}

void cl_Character::LockFocusOn(IStageCharacter* target, float value)
{
    m_focusLocked = false;
    // A target that is null or no scene object releases the look, and the focus is locked in that
    // state as well.
    SetFocusTarget(dynamic_cast<cl_SceneObject*>(target), value);
    m_focusTimer = 0.0f;
    m_focusLocked = true;
}

void cl_Character::ReleaseFocus()
{
    m_focusLocked = false;
    if (HasEnabledFocusControl())
        ClearFocus();
    // Comes last, so that a focus the initiator starts from OnDone is not cleared again here.
    EndFocusAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
}

bool cl_Character::SetFocusTarget(cl_SceneObject* target, float weight)
{
    if (!HasEnabledFocusControl())
        return false;
    // True tells that there is an enabled focus control, not that the target was taken: a locked
    // focus keeps its old one.
    if (m_focusLocked)
        return true;
    m_focusTarget = target;
    if (!target)
    {
        m_focus->ReleaseTarget();
        return true;
    }
    // The focus node must be updated before its position is read, or the look would go to an
    // outdated place.
    target->UpdateFocusNode();
    Ogre::SceneNode* node = target->GetFocusNode();
    AimFocusControl(node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO, weight);
    return true;
}

bool cl_Character::SetFocusNode(Ogre::SceneNode* node, float weight)
{
    if (!HasEnabledFocusControl())
        return false;
    if (m_focusLocked)
        return true;
    m_focusTarget = nullptr;
    // The node's position is read once and the node is not kept, so the aim set here is a fixed
    // point.
    if (node)
        AimFocusControl(node->_getDerivedPosition(), weight);
    else
        m_focus->ReleaseTarget();
    return true;
}

bool cl_Character::SetFocusPosition(const Ogre::Vector3& point, float weight)
{
    if (!HasEnabledFocusControl())
        return false;
    if (m_focusLocked)
        return true;
    m_focusTarget = nullptr;
    AimFocusControl(point, weight);
    return true;
}

bool cl_Character::ActivateEmotionTemporary(const Ogre::String& emotion, float duration, float strength,
                                            float fadeIn, float fadeOut)
{
    return m_face && m_face->ActivateEmotionTemporary(emotion, duration, strength, fadeIn, fadeOut);
}

bool cl_Character::SetEyeSweepAngle(float angle)
{
    if (!m_focus)
        return false;
    m_focus->SetSecondJitterAmplitude(angle);
    return true;
}

// ---- Speech --------------------------------------------------------------------------------------

void cl_Character::BeginSpeech()
{
    if (m_face)
        m_face->SetSpeaking(true);
    if (m_autoAction)
    {
        // The setting is kept for EndSpeech, because automatic actions are switched off while the
        // character speaks.
        m_savedAutoFlag = m_autoAction->IsAuto();
        if (m_savedAutoFlag)
            m_autoAction->SetTimer(0.0f);
        m_autoAction->SetAuto(false);
    }
    m_speaking = true;
}

void cl_Character::EndSpeech()
{
    // Without a running speech there is no kept setting to put back, so the call does nothing.
    if (!m_speaking)
        return;
    if (m_face)
        m_face->SetSpeaking(false);
    if (m_autoAction)
    {
        // The timer starts anew only when the setting really changes: a character that was
        // automatic goes from false back to true and gets 0, one that was not keeps its timer.
        if (m_autoAction->IsAuto() != m_savedAutoFlag)
            m_autoAction->SetTimer(0.0f);
        m_autoAction->SetAuto(m_savedAutoFlag);
    }
    m_speaking = false;
}

void cl_Character::SetMouthOpening(float level)
{
    // Limited to 0 to 1, so 1.4 becomes 1 and -0.2 becomes 0; the value is kept even without a
    // face control.
    m_mouthOpening = level <= 0.0f ? 0.0f : level >= 1.0f ? 1.0f : level;
    if (m_face)
        m_face->SetLipSyncLevel(m_mouthOpening);
}

Ogre::Vector2 cl_Character::GetSpeachPosition() const
{
    // This place stands when there is no loaded scene with a camera, or neither a speech node nor
    // a node of the character's own.
    Ogre::Vector2 anchor(0.5f, 0.15f);
    cl_Scene* scene = CurrentScene();
    Ogre::SceneNode* node = GetSceneNode();
    if (scene && scene->IsLoaded() && scene->GetCamera())
    {
        // A named speech node goes first. With no name, or a name the scene does not know, the
        // place is derived from the character itself.
        Ogre::SceneNode* speechNode = m_speechNode.empty() ? nullptr : scene->GetSceneNode(m_speechNode);
        if (speechNode)
            scene->WorldToScreen(speechNode->_getDerivedPosition(), true, anchor.x, anchor.y);
        else if (node)
        {
            // The method is const, but the focus node has to be updated before its position is
            // read.
            const_cast<cl_Character*>(this)->UpdateFocusNode();
            Ogre::SceneNode* focus = GetFocusNode();
            const Ogre::Vector3 head = focus ? focus->_getDerivedPosition() : node->_getDerivedPosition();
            const Ogre::Vector3 up = node->_getDerivedOrientation() * Ogre::Vector3::UNIT_Y;
            // The offset follows the character's own up direction: for one standing upright with
            // its focus node at height 170, the point lies at 190.
            scene->WorldToScreen(head + up * kSpeechHeight, true, anchor.x, anchor.y);
        }
    }
    // Mode 2 replaces the computed place, mode 1 shifts it, and any other value leaves it alone.
    // In mode 1 an offset of (0.1, 0.05) moves (0.5, 0.15) to (0.6, 0.2).
    if (m_subtitleMode == 2)
        return Ogre::Vector2(m_subtitleX, m_subtitleY);
    if (m_subtitleMode == 1)
        return anchor + Ogre::Vector2(m_subtitleX, m_subtitleY);
    return anchor;
}

int cl_Character::GetSurface() const
{
    if (!m_navmesh)
        return 0;
    const st_NavLocation location = m_navmesh->FindTriangle(Position(), kDown);
    // Having no mesh and standing off the mesh both give 0.
    if (location.triangle < 0)
        return 0;
    const int id = m_navmesh->GetTriangles()[location.triangle].surfaceId;
    // A negative surface id marks a triangle without one of its own, which takes the default of
    // the mesh.
    return id >= 0 ? id : m_navmesh->GetDefaultSurfaceId();
}
