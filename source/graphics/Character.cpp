// The character's action protocol, its state machine over the control
// events, its frame and its activation. The operations that start actions
// are in CharacterOperations.cpp, locations and saves in CharacterState.cpp.
#include "graphics/Character.h"

#include "graphics/BlobShadow.h"
#include "graphics/StepSound.h"

#include "assets/ISyncedActionInitiator.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/Random15.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "graphics/puppet/TurnControl.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

namespace
{
// Direction of the ray IdleGlance casts from the character's position to find out whether it
// stands on a navmesh triangle.
const Ogre::Vector3 kDown(0.0f, -1.0f, 0.0f);
/** How long a focus action may take to reach its target. */
constexpr float kFocusTimeOut = 2.0f;
// In degrees, like the glance tolerance below; both are converted to radians before they reach the
// turn control.
constexpr float kExamineTurnTolerance = 40.0f;
constexpr float kGlanceBodyTolerance = 30.0f;
// Seconds of undisturbed idling before the next glance, unless the auto action supplies its own
// interval.
constexpr float kIdleInterval = 6.0f;

Ogre::String InitiatorName(IActionInitiator* initiator)
{
    // The name serves the log alone. A null initiator or one without a name gives "unknown", since
    // dynamic_cast turns both into null.
    ISyncedActionInitiator* named = dynamic_cast<ISyncedActionInitiator*>(initiator);
    return named ? named->GetInitiatorName() : Ogre::String("unknown");
}

void WithdrawReport(cl_PuppetControl* control)
{
    // The slots are optional, so a missing control is simply passed over.
    if (control)
        control->SetListenerWaiting(false);
}
} // namespace

cl_Character::cl_Character(const Ogre::String& id) : cl_SceneObject(nullptr, id), m_id(id)
{
    Construct();
}

cl_Character::cl_Character(Ogre::SceneManager* sceneManager, const Ogre::String& id)
    : cl_SceneObject(sceneManager, id), m_id(id)
{
    Construct();
}

cl_Character::cl_Character(Ogre::SceneManager* sceneManager, cl_Puppet* sharedPuppet, const Ogre::String& id)
    : cl_SceneObject(sceneManager, sharedPuppet, id), m_id(id)
{
    Construct();
}

void cl_Character::Construct()
{
    if (cl_Puppet* puppet = GetPuppet())
        puppet->SetRestingEnabled(true);
}

cl_Character::~cl_Character()
{
    // The game is going or the character is removed: initiators are let go, not called back,
    // since what they would start next may already be gone.
    IActionInitiator::LetGo(m_initiator);
    IActionInitiator::LetGo(m_focusInitiator);
    delete m_stepSound;
    delete m_blobShadow;
    // The clock may already be gone when the game shuts down, hence the pointer access instead of
    // a reference.
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->RemoveListener(this);
    // A shared puppet outlives this character: its controls must not call it any more.
    for (cl_PuppetControl* control : std::initializer_list<cl_PuppetControl*>{
             m_idle, m_movement, m_turn, m_focus, m_face, m_special, m_autoAction, m_autoAnimation})
    {
        // With a shared puppet another character may have registered itself in the meantime, so
        // just the registrations that still point here are cleared.
        if (control && control->GetListener() == this)
            control->SetListener(nullptr);
        if (control && control->GetOwner() == this)
            control->SetOwner(nullptr);
    }
}

void cl_Character::RememberControl(cl_PuppetControl* control)
{
    // The control's dynamic type picks the slot and the first match wins. A later control of the
    // same kind takes over the slot, and null or an unlisted kind changes nothing. The slots do
    // not own their controls.
    if (auto* idle = dynamic_cast<cl_IdleAnimationControl*>(control))
        m_idle = idle;
    else if (auto* movement = dynamic_cast<cl_MovementControl*>(control))
        m_movement = movement;
    else if (auto* turn = dynamic_cast<cl_TurnControl*>(control))
        m_turn = turn;
    else if (auto* focus = dynamic_cast<cl_FocusTargetControl*>(control))
        m_focus = focus;
    else if (auto* face = dynamic_cast<cl_FaceControl*>(control))
        m_face = face;
    else if (auto* special = dynamic_cast<cl_SpecialAnimationControl*>(control))
        m_special = special;
    else if (auto* autoAction = dynamic_cast<cl_AutoActionControl*>(control))
        m_autoAction = autoAction;
    else if (auto* autoAnimation = dynamic_cast<cl_AutoAnimationControl*>(control))
        m_autoAnimation = autoAnimation;
}

void cl_Character::SetBlobShadow(cl_BlobShadow* shadow)
{
    // Setting the shadow already held must not delete it, or the member would keep a dangling
    // pointer. SetStepSound follows the same rule.
    if (shadow != m_blobShadow)
        delete m_blobShadow;
    m_blobShadow = shadow;
}

void cl_Character::SetStepSound(cl_StepSound* steps)
{
    if (steps != m_stepSound)
        delete m_stepSound;
    m_stepSound = steps;
}

void cl_Character::MarkLoaded()
{
    // Later states are left alone, so a repeated call cannot throw a running action back to
    // inactive.
    if (m_state == STATE_UNINITIALIZED)
        m_state = STATE_INACTIVE;
}

cl_Scene* cl_Character::CurrentScene() const
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes ? scenes->GetCurrentScene() : nullptr;
}

Ogre::Vector3 cl_Character::Position() const
{
    // World position, with the parents' transforms included; a character without a node counts as
    // standing at the origin.
    Ogre::SceneNode* node = GetSceneNode();
    return node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

float cl_Character::ExamineDistanceFor(float distance) const
{
    // A positive argument wins, then a positive setting, then the default. With the setting at -1,
    // an argument of 150 gives 150 and an argument of 0 gives 280; with the setting at 120, an
    // argument of 0 gives 120.
    if (distance > 0.0f)
        return distance;
    return m_examineDistance > 0.0f ? m_examineDistance : kDefaultExamineDistance;
}

// ---- The action protocol ------------------------------------------------------------------------

void cl_Character::NewAction(IActionInitiator* initiator, int state)
{
    const Ogre::String reference = GetAssetRef();
    // This is logged and nothing more: the steps below are carried out for an inactive character
    // too.
    if (!IsActive())
        VREL_LOG(LOG_CHARACTER | LOG_ERROR, "Inactive character '%s' can't perform actions!", reference.c_str());
    if (initiator)
        VREL_LOG(LOG_CHARACTER, "'%s' received new action '%s'!", reference.c_str(),
                 InitiatorName(initiator).c_str());
    // A focus left over from idling is dropped, while a locked one was requested explicitly and
    // lasts through the new action.
    if (HasEnabledFocusControl() && !m_focusLocked)
        ClearFocus();
    // The old initiator may hand out an action of its own when it hears the end; that one is
    // ended as well, so that the new action finds the character free.
    for (int i = 0; i < 2 && (m_initiator || m_state > STATE_IDLE); ++i)
        ActionDone(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    // From here on the start report is owed; the first started event or ActionDone pays it. The
    // action's target is cleared, so a caller has to set its own after this call.
    m_initiator = initiator;
    m_startPending = true;
    m_state = state;
    m_actionTarget = nullptr;
}

void cl_Character::ActionDone(int code)
{
    // Kept for comparison, because the start report below can replace m_initiator.
    IActionInitiator* initiator = m_initiator;
    if (m_startPending)
    {
        // Cleared before the call so that the start is reported once even if the initiator calls
        // back into the character. An action that ends before any control started is thereby still
        // announced before its end.
        m_startPending = false;
        if (initiator)
        {
            initiator->OnActionStarted();
            if (m_initiator != initiator)
                return; // the start report handed the character a new action
        }
    }
    if (initiator)
    {
        const Ogre::String name = InitiatorName(initiator);
        const Ogre::String reference = GetAssetRef();
        const char* who = reference.c_str();
        switch (code)
        {
        case IActionInitiator::DONE_ABORTED_WHILE_PROCESSING:
            VREL_LOG(LOG_CHARACTER | LOG_WARNING, "'%s' aborted processing of action '%s'!", who, name.c_str());
            break;
        case IActionInitiator::DONE_FINISHED:
            VREL_LOG(LOG_CHARACTER | LOG_INFO, "'%s' finished action '%s'!", who, name.c_str());
            break;
        case IActionInitiator::DONE_ABORTED:
            VREL_LOG(LOG_CHARACTER | LOG_INFO, "'%s' aborted action '%s'!", who, name.c_str());
            break;
        default:
            VREL_LOG(LOG_CHARACTER | LOG_WARNING, "'%s' failed to perform action '%s'!", who, name.c_str());
            break;
        }
    }
    // The state goes idle before the controls are stopped. Idle awaits no control, so an event
    // raised while stopping cannot end the action a second time.
    m_idleTimer = 0.0f;
    m_state = STATE_IDLE;
    StopActionControls();
    // Cleared before the call, so that the initiator may start the next action from OnDone.
    IActionInitiator::HandBack(m_initiator, code);
}

void cl_Character::StopActionControls()
{
    // Reports are withdrawn before anything is stopped. The turn control merely loses its report
    // here and is not told to stop.
    WithdrawReport(m_special);
    WithdrawReport(m_turn);
    WithdrawReport(m_movement);
    if (m_movement && m_movement->IsEnabled())
        m_movement->Stop();
    if (m_special && m_special->IsActive())
        m_special->StopAnimation();
}

void cl_Character::Fail(IActionInitiator* initiator, int state)
{
    // Going through NewAction ends whatever was running and makes the start report due, so the
    // initiator hears a start and then the failure, just as if the action had begun and gone
    // wrong.
    NewAction(initiator, state);
    ActionDone(IActionInitiator::DONE_FAILED);
}

// ---- The state machine --------------------------------------------------------------------------

namespace
{
enum en_Awaited
{
    AWAIT_NONE,
    AWAIT_MOVEMENT,
    AWAIT_TURN,
    AWAIT_SPECIAL
};

/** The control that ends each action state's step. */
en_Awaited AwaitedControl(int state)
{
    // STATE_MOVE_TO belongs to the turns despite its name, as it is the turn before the walk. The
    // resting states fall to the default and await nothing, which makes OnControlEvent drop late
    // events.
    switch (state)
    {
    case cl_Character::STATE_EXAMINE_WALK:
    case cl_Character::STATE_MOVE_WALK:
    case cl_Character::STATE_GO_TO_WALK:
        return AWAIT_MOVEMENT;
    case cl_Character::STATE_MOVE_TO:
    case cl_Character::STATE_MOVE_FINAL_TURN:
    case cl_Character::STATE_EXAMINE:
    case cl_Character::STATE_TURN:
    case cl_Character::STATE_EXAMINE_TURN_FIRST:
    case cl_Character::STATE_GO_TO_TURN_FIRST:
        return AWAIT_TURN;
    case cl_Character::STATE_ANIMATION:
        return AWAIT_SPECIAL;
    default:
        return AWAIT_NONE;
    }
}

/** The turns that lead into a walk. */
bool WalksAfterTheTurn(int state)
{
    // OnFinishedStep answers the end of each of these turns with StartWalking.
    return state == cl_Character::STATE_MOVE_TO || state == cl_Character::STATE_EXAMINE_TURN_FIRST ||
           state == cl_Character::STATE_GO_TO_TURN_FIRST;
}
} // namespace

void cl_Character::OnControlEvent(cl_PuppetControl* control, int code)
{
    // These codes say something about the control itself, not about the progress of a step.
    if (code == CODE_ACTIVATED || code == CODE_DEACTIVATED || code == CODE_LISTENER_REPLACED || !control)
        return;
    // The started event of any control settles the owed report, even one the current step does not
    // await.
    if (code == CODE_STARTED && m_startPending)
    {
        m_startPending = false;
        IActionInitiator* initiator = m_initiator;
        // The state is compared as well as the initiator, because the same initiator, or none, may
        // stand behind a different action after the callback.
        const int state = m_state;
        if (initiator)
            initiator->OnActionStarted();
        if (m_initiator != initiator || m_state != state)
            return; // the start report changed the action
    }
    const en_Awaited awaited = AwaitedControl(m_state);
    // Several controls can be busy at once, for example the turn control while the character
    // walks. An event counts when it comes from the control that the present step waits for.
    const bool fromAwaited = (awaited == AWAIT_MOVEMENT && control == m_movement) ||
                             (awaited == AWAIT_TURN && control == m_turn) ||
                             (awaited == AWAIT_SPECIAL && control == m_special);
    if (!fromAwaited || (WalksAfterTheTurn(m_state) && !m_movement))
        return;
    if (m_state == STATE_ANIMATION)
    {
        // Animations are handled apart because their started event matters too: it is the moment
        // for placing the character.
        OnAnimationEvent(code);
        return;
    }
    // A started event matches neither branch, so the step simply continues.
    if (code == CODE_FINISHED)
        OnFinishedStep(control);
    else if (code == CODE_FAILED || code == CODE_INTERRUPTED)
        ActionDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::OnAnimationEvent(int code)
{
    // The placement has two stages: the started event moves the character to the animation's
    // place, and the next event applies the stored placement and clears the flag. Both go before
    // ActionDone, so the initiator finds the character in its final place.
    if (m_applyAtStart)
    {
        // The base class is called directly because the character's own SetLocation warns while an
        // action runs.
        if (code == CODE_STARTED)
            cl_SceneObject::SetLocation(m_animationPlacement);
        else
        {
            ApplyStoredPlacement();
            m_applyAtStart = false;
        }
    }
    if (code == CODE_FINISHED)
        ActionDone(IActionInitiator::DONE_FINISHED);
    else if (code == CODE_FAILED || code == CODE_INTERRUPTED)
        ActionDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::OnFinishedStep(cl_PuppetControl* control)
{
    // Each case enters the next state before configuring the next control, since events are
    // matched against m_state and TurnToNode chooses its tolerances by it.
    switch (m_state)
    {
    case STATE_EXAMINE_WALK:
    {
        // The target's position is read now and not at the start of the walk, so a target that
        // moved meanwhile is still faced.
        const Ogre::Vector3 target = m_actionTarget ? m_actionTarget->_getDerivedPosition() : Position();
        m_state = STATE_EXAMINE;
        SetFocusPosition(target, 0.0f);
        if (!TurnTowards(target, kExamineTurnTolerance))
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    }
    case STATE_MOVE_TO:
        // The path was planned before the turn and has been waiting in m_path.
        m_state = STATE_MOVE_WALK;
        if (!StartWalking())
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    case STATE_MOVE_WALK:
        // A walk to a bare point has no node whose orientation could be taken, so it ends on
        // arrival.
        if (!m_actionTarget)
        {
            ActionDone(IActionInitiator::DONE_FINISHED);
            break;
        }
        m_state = STATE_MOVE_FINAL_TURN;
        if (!TurnToNode(m_actionTarget, false))
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    case STATE_MOVE_FINAL_TURN:
        // Zero for both tolerances asks for an exact match, so the remaining error is removed by
        // placing the character on the node. With a distance of 3 and an angle of 5 degrees it
        // stays where the turn left it.
        if (m_finalAngle == 0.0f && m_arrivalDistance == 0.0f && m_actionTarget)
        {
            m_applyAtStart = false;
            cl_SceneObject::SetLocation(m_actionTarget); // the step's own placing: no warning
        }
        ActionDone(IActionInitiator::DONE_FINISHED);
        break;
    case STATE_EXAMINE_TURN_FIRST:
        m_state = STATE_EXAMINE_WALK;
        if (!StartWalking())
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    case STATE_GO_TO_TURN_FIRST:
        m_state = STATE_GO_TO_WALK;
        if (!StartWalking())
            ActionDone(IActionInitiator::DONE_FAILED);
        break;
    case STATE_GO_TO_WALK:
    {
        // Taken out of the member before ActionDone, because OnDone may start another action and
        // the old node must not be left over for that one.
        Ogre::SceneNode* followUp = m_followUpNode;
        m_followUpNode = nullptr;
        ActionDone(IActionInitiator::DONE_FINISHED);
        // The walk on belongs to no action; an action handed out from OnDone takes precedence.
        if (followUp && m_state == STATE_IDLE && !m_initiator)
            WalkOnTo(followUp);
        break;
    }
    default: // the examine's last turn, an idle glance, a turn on the spot
        ActionDone(IActionInitiator::DONE_FINISHED);
        break;
    }
}

bool cl_Character::StartWalking()
{
    // False makes the caller end the action as failed.
    if (!m_movement || !m_movement->IsEnabled())
        return false;
    // An earlier stop may have withdrawn the report; without it this walk's end would not be
    // awaited.
    m_movement->SetListenerWaiting(true);
    // The walk cycle starts from the stance in which the turn left the feet.
    if (m_turn)
        m_movement->SetWalkStartPhase(m_turn->GetFinalFeetPosition());
    m_movement->SetPath(m_path);
    return true;
}

bool cl_Character::TurnToNode(Ogre::SceneNode* node, bool backwards)
{
    if (!m_turn || !m_turn->IsEnabled() || !node)
        return false;
    m_turn->SetListenerWaiting(true);
    // The turn after a walk accepts a looser start, 15 degrees and the minimum walking distance to
    // a point, while other turns use 3 degrees and 5 units.
    if (m_state == STATE_MOVE_FINAL_TURN)
        m_turn->SetStartTolerances(Ogre::Degree(15.0f).valueRadians(), m_minWalkToPoint);
    else
        m_turn->SetStartTolerances(Ogre::Degree(3.0f).valueRadians(), 5.0f);
    // The node's local z axis rotated into the world is the facing. A node yawed by 90 degrees
    // makes the character face along world x, or along negative x when backwards.
    const Ogre::Vector3 facing = node->_getDerivedOrientation() * (backwards ? Ogre::Vector3::NEGATIVE_UNIT_Z
                                                                             : Ogre::Vector3::UNIT_Z);
    m_turn->SetPoseTarget(node->_getDerivedPosition(), facing, Ogre::Degree(m_finalAngle).valueRadians(),
                          m_arrivalDistance);
    return true;
}

// ---- The frame ----------------------------------------------------------------------------------

void cl_Character::Update(float dt)
{
    // Advanced before UpdateFocus so that the time-out there includes this frame.
    m_focusTimer += dt;
    UpdateFocus();
    UpdateScaling(dt);
    // The state is read after UpdateFocus, whose callbacks may have started an action.
    if (m_state == STATE_IDLE)
        UpdateIdle(dt);
    else if (m_state == STATE_EXAMINE_WALK && m_actionTarget)
        UpdateExamineStop();
    if (m_blobShadow)
    {
        // The shadow comes last and so picks up the scale that UpdateScaling has just set.
        if (const Ogre::SceneNode* node = GetSceneNode())
            m_blobShadow->SetScale(node->getScale().x);
        m_blobShadow->Update(m_navmesh);
    }
}

void cl_Character::UpdateScaling(float dt)
{
    m_scaleElapsed += dt;
    if (!m_scaling)
        return;
    // A duration of 0 gives 1 at once, which jumps to the target and avoids the division. Scaling
    // from 1 to 2 over 4 seconds gives t = 0.25 and a scale of 1.25 after one second.
    float t = m_scaleDuration > 0.0f ? m_scaleElapsed / m_scaleDuration : 1.0f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    // The base class is used because the character's own SetScale would end the scaling.
    cl_SceneObject::SetScale(m_scaleStart + (m_scaleTarget - m_scaleStart) * t);
    // The frame that reaches 1 has already set the target scale, so nothing remains to be done.
    m_scaling = t < 1.0f;
}

void cl_Character::UpdateIdle(float dt)
{
    // A sequence or dialogue holding the character keeps it from glancing around.
    if (!m_autoAction || !m_autoAction->IsEnabled() || m_busyCount > 0)
    {
        // The wait starts over once the hold ends, instead of resuming where it stood.
        m_idleTimer = 0.0f;
        return;
    }
    if (m_idleTimer > m_idleInterval)
        IdleGlance();
    else
        m_idleTimer += dt;
}

void cl_Character::UpdateExamineStop()
{
    // Without a navmesh there is no early stop, and the walk runs to the end of its path.
    if (!m_navmesh)
        return;
    const Ogre::Vector3 target = m_actionTarget->_getDerivedPosition();
    // The test uses 80 percent of the examine range, so a range of 280 stops the walk at 224 and
    // leaves the character clearly inside it.
    if (!m_navmesh->IsInRegion(Position(), m_examineRegion, target, 0.8f * m_examineRange))
        return;
    if (m_movement)
    {
        // Withdrawn before stopping: the state is still the walk, so an event from Stop would
        // otherwise count as this step's end or failure.
        m_movement->SetListenerWaiting(false);
        m_movement->Stop();
    }
    // From now on the turn control is awaited, and its finish ends the examine.
    m_state = STATE_EXAMINE;
    if (!TurnTowards(target, kExamineTurnTolerance))
        ActionDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::IdleGlance()
{
    if (HasEnabledFocusControl() && !m_focusLocked)
        ClearFocus();
    m_idleTimer = 0.0f;
    // Back to the standard interval; the auto action below may replace it.
    m_idleInterval = kIdleInterval;

    bool glanced = false;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    // Looking around is reserved for the current character while it stands on the navmesh; a
    // negative triangle means that there is no ground under it.
    if (m_turn && m_navmesh && m_navmesh->PickTriangle(Position(), kDown).triangle >= 0 && game &&
        game->GetCurrentCharacter() == this)
    {
        // Set even when the draw below chooses to do nothing, so the current character keeps the
        // standard interval while others wait for the auto action's trigger time.
        glanced = true;
        // One time in three each: 0 looks at a hot spot, 1 at the camera, 2 nowhere.
        const int r = cl_Random15::Shared().Next() % 3;
        if (r == 0)
            GlanceAtHotSpot();
        else if (r == 1)
            GlanceAtCamera();
    }
    // An auto action that already runs by itself needs no trigger, and a speaking face is not
    // disturbed.
    if (m_autoAction && !m_autoAction->IsAuto() && !(m_face && m_face->IsSpeaking()))
    {
        m_autoAction->Trigger();
        if (!glanced)
            m_idleInterval = m_autoAction->GetTriggerTime();
    }
}

bool cl_Character::GlanceAtHotSpot()
{
    cl_Scene* scene = CurrentScene();
    if (!scene)
        return false;
    std::vector<st_HotSpotTarget> targets;
    scene->GetHotSpotPositions(targets);
    // The glancer itself is no target: its head would aim at its own focus node.
    std::vector<const st_HotSpotTarget*> candidates;
    // The candidates point into the targets vector, which therefore has to stay unchanged until
    // one is chosen. Entries with neither object nor node offer nothing to look at.
    for (const st_HotSpotTarget& target : targets)
    {
        if (target.object != this && (target.object || target.node))
            candidates.push_back(&target);
    }
    // Every target weighs 1; the first whose running total exceeds the draw is taken.
    const int total = static_cast<int>(candidates.size());
    // This also guards the modulo below against zero.
    if (total == 0)
        return false;
    const int x = cl_Random15::Shared().Next() % total;
    int sum = 0;
    for (const st_HotSpotTarget* target : candidates)
    {
        // With three candidates and a draw of 1, the first total 1 does not exceed the draw and
        // the second total 2 does, so the second candidate is taken.
        sum += 1;
        if (sum <= x)
            continue;
        // UpdateFocus reads these two while the character is idle and lets the body follow when
        // the head alone does not reach the target.
        m_bodyFollowsFocus = true;
        m_bodyTurnTolerance = kGlanceBodyTolerance;
        if (target->object)
            SetFocusTarget(target->object, 0.0f);
        else
            SetFocusNode(target->node, 0.0f);
        return true;
    }
    return false;
}

void cl_Character::GlanceAtCamera()
{
    cl_Scene* scene = CurrentScene();
    Ogre::Camera* camera = scene ? scene->GetCamera() : nullptr;
    const Ogre::Vector3 point = camera ? camera->getDerivedPosition() : Ogre::Vector3::ZERO;
    // The glance runs as an examine without an initiator, so nobody is told of its end. It has to
    // begin before the focus is set, because NewAction releases an unlocked focus.
    NewAction(nullptr, STATE_EXAMINE);
    if (!camera || !SetFocusPosition(point, 0.0f) || !TurnTowards(point, kExamineTurnTolerance))
        ActionDone(IActionInitiator::DONE_FAILED);
}

// ---- Activation, reset and scale ---------------------------------------------------------------

bool cl_Character::IsActive() const
{
    return GetPuppet() && GetPuppet()->IsActive();
}

void cl_Character::SetActive(bool active)
{
    // A repeated call changes nothing, which keeps the clock from getting the character as a
    // listener twice.
    if (!GetPuppet() || GetPuppet()->IsActive() == active)
        return;
    cl_GameTime* time = cl_GameTime::GetSingletonPtr();
    if (active)
    {
        if (time)
            time->AddListener(this, "default", 0);
        cl_SceneObject::SetActive(true);
        m_idleTimer = 0.0f;
        SetVisualState(GetVisualStateName());
        // A character whose description has not been read stays uninitialized until MarkLoaded.
        if (m_state == STATE_INACTIVE)
            m_state = STATE_IDLE;
        return;
    }
    if (time)
        time->RemoveListener(this);
    // Withdrawn before the puppet goes inactive, so that controls shutting down do not end the
    // action as failed; it is ended as aborted below.
    WithdrawReport(m_special);
    WithdrawReport(m_turn);
    WithdrawReport(m_movement);
    cl_SceneObject::SetActive(false);
    if (m_initiator || m_state > STATE_IDLE)
        ActionDone(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    m_actionTarget = nullptr;
    m_idleTimer = 0.0f;
    m_focusTarget = nullptr;
    // Set last, because ActionDone leaves the state at idle.
    m_state = STATE_INACTIVE;
}

void cl_Character::Reset()
{
    ActionDone(IActionInitiator::DONE_ABORTED);
    if (m_speaking)
        EndSpeech();
    // Reset overrides the lock too, unlike NewAction, which spares a locked focus.
    m_focusLocked = false;
    if (HasEnabledFocusControl())
        ClearFocus();
    EndFocusAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    if (cl_ControlledPuppet* puppet = GetControlledPuppet())
        puppet->ResetControls();
}

void cl_Character::SetScale(float scale)
{
    cl_SceneObject::SetScale(scale);
    // Otherwise the next frame of a running ScaleTo would overwrite the scale set here.
    m_scaling = false;
}

void cl_Character::ScaleTo(float target, float duration)
{
    Ogre::SceneNode* node = GetSceneNode();
    // Starting from the present scale lets a new ScaleTo take over from a running one without a
    // jump. Reading x alone assumes uniform scaling.
    m_scaleStart = node ? node->getScale().x : 1.0f;
    m_scaleTarget = target;
    // UpdateScaling keeps counting even when nothing scales, so the time must start again from
    // zero.
    m_scaleElapsed = 0.0f;
    m_scaleDuration = duration;
    m_scaling = true;
}

// ---- Focus --------------------------------------------------------------------------------------

bool cl_Character::HasEnabledFocusControl() const
{
    return m_focus && m_focus->IsEnabled();
}

void cl_Character::ClearFocus()
{
    // The target object is forgotten along with the control's target, or UpdateFocus would aim at
    // it again in the next frame.
    m_focusTarget = nullptr;
    if (m_focus)
        m_focus->ReleaseTarget();
}

void cl_Character::AimFocusControl(const Ogre::Vector3& point, float weight)
{
    // Callers must have checked that a focus control exists. The weight ends up as the amplitude
    // of the eye jitter.
    m_focus->SetTarget(point);
    m_focus->SetEyeJitterAmplitude(weight);
}

void cl_Character::EndFocusAction(int code)
{
    // The slot is emptied before the call: a focus started in OnDone stays.
    IActionInitiator::HandBack(m_focusInitiator, code);
}

void cl_Character::UpdateFocus()
{
    if (!HasEnabledFocusControl())
    {
        // Nothing will ever reach the target.
        EndFocusAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
        return;
    }
    if (m_focusTarget)
    {
        // The focus node is brought up to date before its position is read, so the gaze follows a
        // moving object from frame to frame.
        m_focusTarget->UpdateFocusNode();
        if (Ogre::SceneNode* node = m_focusTarget->GetFocusNode())
            m_focus->SetTargetPoint(node->_getDerivedPosition());
    }
    if (m_focusInitiator)
    {
        // Reaching the target is tested first, so a focus that arrives in the very frame of the
        // time-out still counts as finished. A target that has gone ends the action as aborted,
        // not as failed.
        if (m_focus->HasTarget() && m_focus->IsFocused())
            EndFocusAction(IActionInitiator::DONE_FINISHED);
        else if (!m_focus->HasTarget())
            EndFocusAction(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
        else if (m_focusTimer > kFocusTimeOut)
        {
            LOG_W("Focus failed!");
            EndFocusAction(IActionInitiator::DONE_FAILED);
        }
    }
    // The body helps while the character is idle and the head does not reach the target. A turn
    // that already has a target is left to complete instead of being restarted each frame.
    if (m_state == STATE_IDLE && m_bodyFollowsFocus && m_focus->HasTarget() && !m_focus->IsFocused() && m_turn &&
        m_turn->IsEnabled() && !m_turn->HasTarget())
    {
        m_turn->SetStartTolerances(Ogre::Degree(3.0f).valueRadians(), 5.0f);
        // The tolerance is how far off the body may remain: 30 degrees for a glance at a hot spot,
        // about 0.52 radians.
        m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, m_focus->GetTargetPoint(),
                              Ogre::Degree(m_bodyTurnTolerance).valueRadians());
    }
}
