/*
 * Hands walks to the moving character and completes the action when the character reports back
 * through OnDone. The character and the target node are looked up by name for each walk, and a
 * lookup that fails completes the action on the spot, so the sequence is not held up.
 */
#include "assets/sequences/actions/BaseMoveToSeqAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

void WriteMovingCharacter(pugi::xml_node& element, const char* name, const Ogre::String& value)
{
    // Removed first, so that an old name on the element does not outlive a change back to the
    // current character.
    seqxml::Remove(element, name);
    if (!value.empty() && value != "avatar")
        seqxml::SetString(element, name, value);
}

cl_BaseMoveToSeqAction::cl_BaseMoveToSeqAction(const pugi::xml_node& element)
    : cl_NonInstantSeqAction(element)
{
    m_interruptible = true;
    if (element)
        seqxml::ReadString(element, "movingcharacter", m_movingCharacter);
}

void cl_BaseMoveToSeqAction::Finish(bool aborted)
{
    // Both steps run whether the sequence ended or was aborted. The character is resolved again by
    // name, as no pointer to it is kept from the start of the walk.
    ReleaseSyncToken();
    StopRunOn(ResolveCharacter(m_movingCharacter));
}

void cl_BaseMoveToSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_NonInstantSeqAction::WriteXml(element);
    WriteMovingCharacter(element, "movingcharacter", m_movingCharacter);
}

void cl_BaseMoveToSeqAction::OnDone(int code)
{
    // A failed walk is only logged; the action still completes with success.
    if (code == DONE_FAILED)
        LogFailure("OnDone");
    Done(true);
}

Ogre::SceneNode* cl_BaseMoveToSeqAction::FindTargetNode(const Ogre::String& name) const
{
    ISequenceStage* stage = GetStage();
    if (!stage)
        return nullptr;
    // "op" is a reserved name: a scene node that is really called "op" cannot be reached through
    // this method.
    if (name == "op")
        return stage->GetInteractionNode(m_movingCharacter);
    return stage->GetSceneNode(name);
}

void cl_BaseMoveToSeqAction::Examine(const Ogre::String& targetName, Ogre::SceneNode* node,
                                     float distance)
{
    if (IStageCharacter* character = ResolveCharacter(m_movingCharacter))
    {
        // The action stays open after this call and is completed by OnDone.
        character->Examine(RunInitiator(), node, targetName, distance);
        return;
    }
    VREL_LOG_AT(LOG_ERROR, "cl_BaseMoveToSeqAction::Examine",
                "BaseMoveToAction couldn't retrieve the character!");
    Done(true);
}

IStageCharacter* cl_BaseMoveToSeqAction::ResolveWalk(const Ogre::String& locationName,
                                                      const char* function,
                                                      Ogre::SceneNode*& node)
{
    IStageCharacter* character = ResolveCharacter(m_movingCharacter);
    // Looked up even when the character is missing, so that one run logs both problems.
    node = FindTargetNode(locationName);
    if (character && node)
        return character;
    if (!character)
        VREL_LOG_AT(LOG_ERROR, function, "BaseMoveToAction couldn't retrieve the character!");
    if (!node)
        VREL_LOG_AT(LOG_ERROR, function, "BaseMoveToAction couldn't find the target '%s'!",
                    locationName.c_str());
    // The action is already completed when null is returned, so a caller must just return and not
    // call Done again.
    Done(true);
    return nullptr;
}

void cl_BaseMoveToSeqAction::ExamineLocation(const Ogre::String& locationName,
                                             const Ogre::String& targetName, float distance)
{
    Ogre::SceneNode* node = nullptr;
    if (IStageCharacter* character =
            ResolveWalk(locationName, "cl_BaseMoveToSeqAction::Examine", node))
        character->Examine(RunInitiator(), node, targetName, distance);
}

void cl_BaseMoveToSeqAction::MoveTo(const Ogre::String& locationName, float positionTolerance,
                                    float rotationTolerance)
{
    Ogre::SceneNode* node = nullptr;
    if (IStageCharacter* character = ResolveWalk(locationName, "cl_BaseMoveToSeqAction::MoveTo", node))
        character->MoveTo(RunInitiator(), node, positionTolerance, rotationTolerance);
}
