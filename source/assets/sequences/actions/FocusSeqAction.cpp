/*
 * Start tries the target as the camera, then as a scene object, then as a scene node, and hands
 * the first match to the character along with an initiator for this run. Completion is then left
 * to OnDone; Start completes the action itself just when the character or the target can't be
 * found. Finish gives back the sync token in every case, and the focus only under its own
 * conditions.
 */
#include "assets/sequences/actions/FocusSeqAction.h"

#include "assets/SceneAsset.h"
#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_FocusSeqAction::cl_FocusSeqAction(const pugi::xml_node& element) : cl_NonInstantSeqAction(element)
{
    m_interruptible = true;
    if (!element)
        return;
    seqxml::ReadString(element, "charref", m_character);
    seqxml::ReadString(element, "targetref", m_target);
    m_turn = seqxml::IsTrue(element, "turn");
    seqxml::ReadFloat(element, "turntolerance", m_turnTolerance);
    seqxml::ReadFloat(element, "sweepangle", m_sweepAngle);
}

void cl_FocusSeqAction::Start()
{
    NotifyStarted();
    ISequenceStage* stage = GetStage();
    IStageCharacter* character = ResolveCharacter(m_character);
    if (character && stage)
    {
        Ogre::Vector3 point;
        // Without a camera position this falls through, and "camera" is looked up like any other
        // object or node name.
        if (m_target == "camera" && stage->GetCameraPosition(point))
        {
            character->FocusOnPoint(point, m_turn, RunInitiator(), m_turnTolerance, m_sweepAngle);
            return;
        }
        if (IStageObject* object = stage->FindSceneObject(m_target))
        {
            character->FocusOn(object, RunInitiator(), m_turn, m_turnTolerance, m_sweepAngle);
            return;
        }
        Ogre::SceneNode* node = nullptr;
        // The scene's location for the target is tried first; if it leads to no node, the target
        // is taken as a node name itself.
        if (cl_SceneAsset* scene = stage->GetCurrentSceneAsset())
            node = stage->GetSceneNode(scene->GetLocationOf(m_target));
        if (!node)
            node = stage->GetSceneNode(m_target);
        if (node)
        {
            character->FocusOnPoint(stage->GetNodePosition(node), m_turn, RunInitiator(), m_turnTolerance,
                                    m_sweepAngle);
            return;
        }
    }
    VREL_LOG_AT(LOG_ERROR, "cl_FocusSeqAction::Start", "FocusAction '%s' failed to make '%s' focus '%s'!",
                m_id.c_str(), m_character.c_str(), m_target.c_str());
    // No initiator was handed out on this path, so no report would ever complete the action.
    Done(true);
}

void cl_FocusSeqAction::OnDone(int code)
{
    if (!m_done)
        Done(true);
}

void cl_FocusSeqAction::Finish(bool aborted)
{
    ReleaseSyncToken();
    // The focus is dropped only if the sequence aborts after this action has completed.
    if (!aborted || !m_done)
        return;
    if (IStageCharacter* character = ResolveCharacter(m_character))
        character->ReleaseFocus();
}

void cl_FocusSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_NonInstantSeqAction::WriteXml(element);
    seqxml::SetString(element, "charref", m_character);
    seqxml::SetString(element, "targetref", m_target);
    seqxml::SetBool(element, "turn", m_turn);
    seqxml::SetFloat(element, "turntolerance", m_turnTolerance);
    seqxml::SetFloat(element, "sweepangle", m_sweepAngle);
}
