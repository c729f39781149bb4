/*
 * Start first offers the id to the stage as an item, and only if that is refused treats it as a
 * character, which PlaceCharacter then puts somewhere or hides. Placing also switches the
 * character's active state: on at a place that was found, off when there is none. The action
 * completes in the same call whatever the outcome.
 */
#include "assets/sequences/actions/PlaceAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_PlaceAction::cl_PlaceAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "objref", m_objectId);
    seqxml::ReadString(element, "poshelper", m_positionHelper);
}

void cl_PlaceAction::Start()
{
    NotifyStarted();
    ISequenceStage* stage = GetStage();
    if (stage && !stage->PlaceItem(m_objectId, m_positionHelper))
    {
        // An id that is neither an item nor a character changes nothing and is not logged.
        if (IStageCharacter* character = stage->GetCharacter(m_objectId))
        {
            if (IStageObject* object = character->GetStageObject())
                PlaceCharacter(*object);
        }
    }
    Done(true);
}

void cl_PlaceAction::PlaceCharacter(IStageObject& character)
{
    // Nowhere means taken off its node, with position and rotation reset, and inactive.
    if (m_positionHelper.empty() || m_positionHelper == "void")
    {
        character.SetLocation(nullptr, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        character.SetActive(false);
        return;
    }
    if (m_positionHelper == "avatar")
    {
        // The stage is used unchecked because Start, the one caller, has already found it.
        IStageCharacter* avatar = GetStage()->GetCurrentCharacter();
        character.SetLocation(avatar ? avatar->GetPuppetNode() : nullptr);
        character.SetActive(true);
        return;
    }
    // The result tells whether the name could be resolved to a place.
    if (character.SetLocation(m_positionHelper))
    {
        character.SetActive(true);
        return;
    }
    // With an unknown place the character is hidden rather than left standing where it was.
    character.SetActive(false);
    VREL_LOG_AT(LOG_ERROR, "cl_PlaceAction::Start",
                "PlaceAction '%s' failed to place '%s' at '%s' because '%s' could not be resolved!",
                m_id.c_str(), m_objectId.c_str(), m_positionHelper.c_str(),
                m_positionHelper.c_str());
}

void cl_PlaceAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "objref", m_objectId);
    seqxml::SetString(element, "poshelper", m_positionHelper);
}
