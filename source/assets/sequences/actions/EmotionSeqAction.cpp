/*
 * Start puts an emotion on a character through one call for both the temporary and the lasting
 * case, logs a failure, and completes in the same call without waiting for the fades or the
 * duration.
 */
#include "assets/sequences/actions/EmotionSeqAction.h"

#include "assets/sequences/IStageCharacter.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_EmotionSeqAction::cl_EmotionSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    // Without an element the member defaults stay: full strength, half a second for each fade, and
    // not temporary.
    if (!element)
        return;
    seqxml::ReadString(element, "charref", m_character);
    seqxml::ReadString(element, "emotion", m_emotion);
    seqxml::ReadFloat(element, "strength", m_strength);
    seqxml::ReadFloat(element, "fadein", m_fadeIn);
    m_temporary = seqxml::IsTrue(element, "temp");
    seqxml::ReadFloat(element, "fadeout", m_fadeOut);
    seqxml::ReadFloat(element, "duration", m_duration);
}

void cl_EmotionSeqAction::Start()
{
    NotifyStarted();
    // With "temp" off, a stored duration of 3 and a fade-out of 0.5 go out as -1 and 0; strength
    // and fade-in are passed on in both cases.
    IStageCharacter* character = ResolveCharacter(m_character);
    // Not temporary: shown until changed, so the duration and the fade-out do not apply.
    const bool shown =
        character && (m_temporary ? character->ActivateEmotionTemporary(m_emotion, m_duration, m_strength,
                                                                         m_fadeIn, m_fadeOut)
                                  : character->ActivateEmotionTemporary(m_emotion, -1.0f, m_strength,
                                                                         m_fadeIn, 0.0f));
    // A missing character and an emotion the character refuses end in the same log line, and the
    // action completes with success after either.
    if (!shown)
        VREL_LOG_AT(LOG_ERROR, "cl_EmotionSeqAction::Start", "EmotionAction '%s' failed to make '%s' seem '%s'!",
                    m_id.c_str(), m_character.c_str(), m_emotion.c_str());
    Done(true);
}

void cl_EmotionSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    // The duration and the fade-out are written even when "temp" is off, so their values are not
    // lost on saving.
    seqxml::SetString(element, "charref", m_character);
    seqxml::SetString(element, "emotion", m_emotion);
    seqxml::SetBool(element, "temp", m_temporary);
    seqxml::SetFloat(element, "fadein", m_fadeIn);
    seqxml::SetFloat(element, "fadeout", m_fadeOut);
    seqxml::SetFloat(element, "duration", m_duration);
    seqxml::SetFloat(element, "strength", m_strength);
}
