/*
 * Resolves the character and then the target by name, and hands the turn to the character together
 * with this run's initiator. The action then waits for OnDone, which completes it whatever the
 * code. If a name can't be resolved, no turn begins and Fail completes the action instead.
 */
#include "assets/sequences/actions/TurnToSeqAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_TurnToSeqAction::cl_TurnToSeqAction(const pugi::xml_node& element) : cl_NonInstantSeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "charref", m_character);
    seqxml::ReadString(element, "targetref", m_target);
    seqxml::ReadFloat(element, "turntolerance", m_turnTolerance);
}

void cl_TurnToSeqAction::Start()
{
    IStageCharacter* character = ResolveCharacter(m_character);
    ISequenceStage* stage = GetStage();
    if (!character || !stage)
    {
        Fail("character");
        return;
    }
    Ogre::Vector3 point;
    // If the stage can't give a camera position, "camera" is looked up below like any other name.
    if (m_target == "camera" && stage->GetCameraPosition(point))
    {
        character->NewAction(RunInitiator(), IStageCharacter::STATE_TURN_TO);
        // The run is already registered with the character, so a turn that can't begin is reported
        // through the character as failed.
        if (!character->TurnTowards(point, m_turnTolerance))
            character->ActionDone(DONE_FAILED);
        return;
    }
    IStageObject* object = stage->FindSceneObject(m_target);
    if (object && object->GetSceneNode())
    {
        // Comes before the position is read, so that any move it makes counts for the turn.
        object->UpdateAttachment();
        character->TurnTo(RunInitiator(), stage->GetNodePosition(object->GetSceneNode()), m_turnTolerance);
        return;
    }
    // Scene objects go first; a plain node is tried only if no object of that name has a node.
    if (Ogre::SceneNode* node = stage->GetSceneNode(m_target))
    {
        character->TurnTo(RunInitiator(), stage->GetNodePosition(node), m_turnTolerance);
        return;
    }
    Fail("target");
}

void cl_TurnToSeqAction::Fail(const char* unresolved)
{
    VREL_LOG_AT(LOG_ERROR, "cl_TurnToSeqAction::Start",
                "TurnToAction '%s' failed to make '%s' turn towards '%s' because the %s "
                "couldn't be resolved!",
                m_id.c_str(), m_character.c_str(), m_target.c_str(), unresolved);
    // No run was handed to the character, so the start and the end are both reported here.
    NotifyStarted();
    Done(true);
}

void cl_TurnToSeqAction::OnDone(int code)
{
    if (m_done)
        return;
    if (code == DONE_FAILED)
        VREL_LOG_AT(LOG_ERROR, "cl_TurnToSeqAction::OnDone",
                    "TurnToAction '%s' failed because '%s' could not turn towards '%s'!",
                    m_id.c_str(), m_character.c_str(), m_target.c_str());
    Done(true);
}

void cl_TurnToSeqAction::Finish(bool aborted)
{
    ReleaseSyncToken();
    // The character is looked up by name again, as no pointer to it is kept from Start.
    StopRunOn(ResolveCharacter(m_character));
}

void cl_TurnToSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_NonInstantSeqAction::WriteXml(element);
    seqxml::SetString(element, "charref", m_character);
    seqxml::SetString(element, "targetref", m_target);
    seqxml::SetFloat(element, "turntolerance", m_turnTolerance);
}
