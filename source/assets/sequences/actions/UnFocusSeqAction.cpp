/*
 * Looks the character up by its reference at the start, releases its focus and completes in the
 * same call.
 */
#include "assets/sequences/actions/UnFocusSeqAction.h"

#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_UnFocusSeqAction::cl_UnFocusSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "charref", m_character);
}

void cl_UnFocusSeqAction::Start()
{
    NotifyStarted();
    if (IStageCharacter* character = ResolveCharacter(m_character))
        character->ReleaseFocus();
    else
        VREL_LOG_AT(LOG_ERROR, "cl_UnFocusSeqAction::Start", "UnFocusAction '%s' failed to unfocus '%s'!",
                    m_id.c_str(), m_character.c_str());
    // Reached on both branches: a character that can't be resolved is logged, but doesn't hold up
    // the sequence.
    Done(true);
}

void cl_UnFocusSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "charref", m_character);
}
