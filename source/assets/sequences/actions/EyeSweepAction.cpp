/*
 * Start hands the angle to the character and completes in the same call, with or without a
 * character to set it on.
 */
#include "assets/sequences/actions/EyeSweepAction.h"

#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"

cl_EyeSweepAction::cl_EyeSweepAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    // Without an element the action keeps its defaults, the "avatar" character and an angle of 0.
    if (!element)
        return;
    seqxml::ReadString(element, "charref", m_character);
    seqxml::ReadFloat(element, "eyesweepangle", m_angle);
}

void cl_EyeSweepAction::Start()
{
    NotifyStarted();
    if (IStageCharacter* character = ResolveCharacter(m_character))
        character->SetEyeSweepAngle(m_angle); // no focus control: nothing to set, and nothing said
    Done(true);
}

void cl_EyeSweepAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "charref", m_character);
    seqxml::SetFloat(element, "eyesweepangle", m_angle);
}
