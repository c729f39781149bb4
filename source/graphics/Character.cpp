#include "graphics/Character.h"

#include "assets/GameState.h"

#include "assets/ISyncedActionInitiator.h"
#include "common/Logger.h"
#include "graphics/BlobShadow.h"
#include "graphics/StepSound.h"
#include "graphics/navmesh/Navmesh.h"

#include <OgreSceneNode.h>

namespace
{
constexpr float kDefaultExamineDistance = 280.0f;

Ogre::String InitiatorName(IActionInitiator* initiator)
{
    ISyncedActionInitiator* named = dynamic_cast<ISyncedActionInitiator*>(initiator);
    return named ? named->GetInitiatorName() : Ogre::String("unknown");
}
} // namespace

cl_Character::~cl_Character()
{
    IActionInitiator::LetGo(m_initiator);
    IActionInitiator::LetGo(m_focusInitiator);
    delete m_stepSound;
    delete m_blobShadow;
}

void cl_Character::SetBlobShadow(cl_BlobShadow* shadow)
{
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

int cl_Character::GetSurface() const
{
    const Ogre::SceneNode* node = GetSceneNode();
    if (!m_navmesh || !node)
        return 0;
    const st_NavLocation below = m_navmesh->FindTriangle(node->_getDerivedPosition(), Ogre::Vector3::NEGATIVE_UNIT_Y);
    if (below.triangle < 0 || below.offset != Ogre::Vector3::ZERO)
        return 0;
    return m_navmesh->GetSurfaceId(below.triangle);
}

void cl_Character::NewAction(IActionInitiator* initiator, int state)
{
    if (!IsActive())
        VREL_LOG(LOG_CHARACTER | LOG_ERROR, "Inactive character '%s' can't perform actions!",
                 m_id.c_str());
    VREL_LOG(LOG_CHARACTER, "'%s' received new action '%s'!", m_id.c_str(),
             InitiatorName(initiator).c_str());
    if (m_initiator)
        ActionDone(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    m_initiator = initiator;
    m_initiatorStarted = false;
    m_state = state;
}

void cl_Character::ActionDone(int code)
{
    IActionInitiator* initiator = m_initiator;
    if (initiator && !m_initiatorStarted)
    {
        m_initiatorStarted = true;
        initiator->OnActionStarted();
        if (m_initiator != initiator)
            return; // the start report handed the character a new action
    }
    if (initiator)
    {
        static const char* const kLines[] = {
            "'%s' finished action '%s'!", "'%s' aborted processing of action '%s'!",
            "'%s' failed to perform action '%s'!", "'%s' aborted action '%s'!"};
        const char* line = kLines[code >= 0 && code <= 3 ? code : 2];
        VREL_LOG(LOG_CHARACTER, line, m_id.c_str(), InitiatorName(initiator).c_str());
    }
    // Idle again before the initiator hears of it, so that it may hand out the next action.
    m_state = STATE_IDLE;
    m_initiatorStarted = false;
    IActionInitiator::HandBack(m_initiator, code);
}

float cl_Character::ExamineDistanceFor(float distance) const
{
    if (distance > 0.0f)
        return distance;
    return m_examineDistance > 0.0f ? m_examineDistance : kDefaultExamineDistance;
}

void cl_Character::Fail(IActionInitiator* initiator)
{
    if (!initiator)
        return;
    NewAction(initiator, STATE_MOVE_TO);
    ActionDone(IActionInitiator::DONE_FAILED); // no body to act with
}

void cl_Character::Examine(IActionInitiator* initiator, Ogre::SceneNode* target,
                           const Ogre::String& targetName, float distance)
{
    NewAction(initiator, STATE_EXAMINE);
    // Without a target, or without a movement control to walk with, the walk fails.
    ActionDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::MoveTo(IActionInitiator* initiator, Ogre::SceneNode* target,
                          float positionTolerance, float rotationTolerance)
{
    NewAction(initiator, STATE_MOVE_TO);
    ActionDone(IActionInitiator::DONE_FAILED);
}

void cl_Character::MoveToAnimOrigin(bool exactMatch, IActionInitiator* initiator,
                                    const Ogre::String& animationName)
{
    const float tolerance = exactMatch ? 0.0f : 5.0f;
    const float rotation = exactMatch ? 0.0f : 3.0f;
    MoveTo(initiator, PlaceAnimationOrigin(animationName), tolerance, rotation);
}

void cl_Character::WalkToPoint(const Ogre::Vector3& target, IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::MoveTo(Ogre::SceneNode* target, float arrivalDistance, float finalAngle,
                          IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::FocusOn(cl_Character* target, bool bodyFollows, float bodyTurnTolerance, float weight,
                           IActionInitiator* initiator)
{
    Fail(initiator);
}

Ogre::Vector2 cl_Character::GetSpeachPosition() const
{
    const Ogre::Vector2 aboveHead(0.5f, 0.15f);
    if (m_subtitleMode == 2)
        return Ogre::Vector2(m_subtitleX, m_subtitleY);
    if (m_subtitleMode == 1)
        return aboveHead + Ogre::Vector2(m_subtitleX, m_subtitleY);
    return aboveHead;
}

void cl_Character::LockFocusOn(IStageCharacter* target, float value)
{
    m_focusLocked = true;
    m_focusTarget = target;
    m_focusValue = value;
    m_focusTimer = 0.0f;
}

void cl_Character::FocusOn(IStageObject* target, IActionInitiator* initiator, bool turn,
                           float turnTolerance, float sweepAngle)
{
    if (!target)
    {
        ReleaseFocus();
        IActionInitiator::ReportStartedAndDone(initiator, IActionInitiator::DONE_FINISHED);
        return;
    }
    FocusOnPoint(Ogre::Vector3::ZERO, turn, initiator, turnTolerance, sweepAngle);
}

void cl_Character::FocusOnPoint(const Ogre::Vector3& point, bool turn, IActionInitiator* initiator,
                                float turnTolerance, float sweepAngle)
{
    m_focusTurn = turn;
    m_focusTurnTolerance = turnTolerance;
    m_focusLocked = true;
    IActionInitiator* previous = m_focusInitiator;
    m_focusInitiator = initiator;
    if (previous && previous != initiator)
        previous->OnDone(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
    if (initiator && m_focusInitiator == initiator)
        initiator->OnActionStarted();
}

void cl_Character::ReleaseFocus()
{
    m_focusLocked = false;
    m_focusTarget = nullptr;
    IActionInitiator::HandBack(m_focusInitiator, IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
}

void cl_Character::StoreLocation()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    m_storedScene = state && state->GetDocument() ? state->GetCurrentScene() : Ogre::String();
}

void cl_Character::UpdateFocus()
{
    // No focus control is ever active, so a pending focus ends as dropped.
    IActionInitiator::HandBack(m_focusInitiator, IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
}

void cl_Character::PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                                 const Ogre::Quaternion& orientation, IActionInitiator* initiator)
{
    Fail(initiator);
}

void cl_Character::PerformAnimation(const Ogre::String& path, IActionInitiator* initiator)
{
    Fail(initiator);
}
