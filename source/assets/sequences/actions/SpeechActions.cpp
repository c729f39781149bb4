/*
 * Drives spoken lines, on-screen texts and subtitle offsets through the speech stage, which is
 * fetched again for each use and may be null. A spoken line goes through TryStart, from Start and
 * then from each Update while its speaker is busy. Once begun, it waits for the mixer's report if
 * it has a voice and then counts down a delay; without a voice it counts down a reading time
 * instead. Skipping and finishing both go through Silence, which stops the voice before it clears
 * the stage.
 */
#include "assets/sequences/actions/SpeechActions.h"

#include "assets/PoolManager.h"
#include "assets/SpokentextAsset.h"
#include "assets/SpokentextPool.h"
#include "assets/TextPool.h"
#include "assets/sequences/ISpeechStage.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequencePool.h"
#include "common/Logger.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <algorithm>

namespace
{
ISpeechStage* Stage()
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    return pools ? pools->GetSequencePool().GetSpeechStage() : nullptr;
}

/** How long a text stands without a voice: 0.075 s a byte, at least 2 s. */
float ReadingTime(const Ogre::String& text)
{
    // A text of 20 bytes gives 1.5 s and is raised to 2 s; one of 40 bytes stands for 3 s.
    return std::max(2.0f, 0.075f * static_cast<float>(text.size()));
}
}  // namespace

// Speech --------------------------------------------------------------------

cl_SpeachSeqAction::cl_SpeachSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "textref", m_textId);
    seqxml::ReadFloat(element, "delay", m_delay);
    // Skipping stays on unless the attribute reads as false.
    m_skippable = !seqxml::IsFalse(element, "skip");
}

cl_SpeachSeqAction::~cl_SpeachSeqAction()
{
    StopVoice();
}

void cl_SpeachSeqAction::Reset()
{
    StopVoice();
    cl_SeqAction::Reset();
    m_voicePlaying = false;
    // Lets TryStart begin the line afresh; it sets the speaker, the subtitle and both timers
    // again, so they needn't be cleared here.
    m_started = false;
}

void cl_SpeachSeqAction::StopVoice()
{
    if (!m_voicePlaying)
        return;
    // Cleared before the mixer is told to stop, because OnPlaybackFinished ignores reports while
    // this flag is down.
    m_voicePlaying = false;
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (!mixer)
        return;
    // The mixer tells the callback of the speaker's line; it is not ours any more.
    mixer->StopSpokenText(m_speaker);
}

// Ends in one of three ways: completed because the line or its speaker is unknown, begun, or
// neither because the speaker is still talking. In the last case nothing is changed on the stage
// and Update tries again.
void cl_SpeachSeqAction::TryStart()
{
    if (m_started || m_done)
        return;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_SpokentextAsset* line =
        pools ? dynamic_cast<cl_SpokentextAsset*>(pools->GetSpokentextPool().Find(m_textId)) : nullptr;
    if (!line)
    {
        VREL_LOG_AT(LOG_WARNING, "cl_SpeachSeqAction::TryStart",
                    "SpeachAction does nothing because the SpokenText couldn't be resolved!");
        Done(true);
        return;
    }
    m_subtitle = pools->GetSpokentextPool().GetText(m_textId);
    m_speaker = line->GetSpeaker();
    ISpeechStage* stage = Stage();
    if (!stage || !stage->HasSpeaker(m_speaker))
    {
        VREL_LOG_AT(LOG_WARNING, "cl_SpeachSeqAction::TryStart",
                    "SpeachAction does nothing because the Speaker couldn't be resolved!");
        Done(true);
        return;
    }
    if (stage->IsSpeaking(m_speaker))
        return;

    m_started = true;
    NotifyStarted();
    stage->BeginSpeech(m_speaker);
    stage->ShowSubtitle(m_subtitle, m_speaker);
    // The delay is the pause after the voice, since Update doesn't count it down while the voice
    // plays. A voice of 3 s with a delay of 0.5 s completes after about 3.5 s.
    m_remaining = m_delay;
    m_skipGuard = SKIP_GUARD;
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    m_voicePlaying = mixer && mixer->PlaySpokenText(*line, this);
    if (!m_voicePlaying)
    {
        // Without a voice the reading time replaces the delay, and the mouth is set open once.
        m_remaining = ReadingTime(m_subtitle);
        stage->SetMouthOpening(m_speaker, 1.0f);
    }
}

void cl_SpeachSeqAction::Start()
{
    TryStart();
    // Neither flag being set can only mean a busy speaker. The warning comes once per start, as
    // later tries call TryStart directly.
    if (!m_started && !m_done)
        VREL_LOG_AT(LOG_WARNING, "cl_SpeachSeqAction::Start",
                    "The SpeachAction with the Id '%s' found '%s' allready talking. Waiting...", m_id.c_str(),
                    m_speaker.c_str());
}

void cl_SpeachSeqAction::Update(float dt)
{
    if (m_done)
        return;
    if (!m_started)
    {
        TryStart();
        return;
    }
    // Counted before the voice check below, so that the guard also runs out while the voice plays.
    if (m_skipGuard > 0.0f)
        m_skipGuard -= dt;
    if (m_voicePlaying)
        return;
    m_remaining -= dt;
    if (m_remaining <= 0.0f)
    {
        if (ISpeechStage* stage = Stage())
        {
            // After a voice the speech has already been ended by OnPlaybackFinished; for a line
            // without one this is where it ends. The subtitle is hidden even if the speaker has
            // left the stage.
            if (stage->HasSpeaker(m_speaker))
                stage->EndSpeech(m_speaker);
            stage->HideSubtitle(m_speaker);
        }
        Done(true);
    }
}

void cl_SpeachSeqAction::OnPlaybackFinished(int, bool)
{
    if (m_done || !m_voicePlaying)
        return;
    // Only the voice is over: the stage is cleared, but completing is left to Update, which now
    // starts to count down the delay.
    m_voicePlaying = false;
    if (ISpeechStage* stage = Stage())
    {
        stage->HideSubtitle(m_speaker);
        if (stage->HasSpeaker(m_speaker))
            stage->EndSpeech(m_speaker);
    }
}

void cl_SpeachSeqAction::Silence()
{
    StopVoice();
    if (ISpeechStage* stage = Stage())
    {
        stage->HideSubtitle(m_speaker);
        if (stage->HasSpeaker(m_speaker))
            stage->EndSpeech(m_speaker);
    }
}

void cl_SpeachSeqAction::Skip()
{
    // A line that hasn't begun can't be skipped, nor can one in its first 0.3 s. With updates of
    // 0.25 s the guard is at 0.05 after the first and below zero after the second, so a skip works
    // from then on.
    if (!m_started || m_done || !m_skippable || m_skipGuard > 0.0f)
        return;
    Silence();
    NotifyAborted();
}

void cl_SpeachSeqAction::Finish(bool aborted)
{
    // A line still waiting for its busy speaker leaves the other line alone.
    if (m_done || !m_started)
        return;
    Silence();
}

void cl_SpeachSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "textref", m_textId);
    seqxml::SetFloat(element, "delay", m_delay);
    seqxml::SetBool(element, "skip", m_skippable);
}

// On-screen text ------------------------------------------------------------

cl_OnScreenTextSeqAction::cl_OnScreenTextSeqAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "textref", m_textId);
}

void cl_OnScreenTextSeqAction::Start()
{
    NotifyStarted();
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    // The text must be found before its length can set the time; an unknown one completes at once
    // and leaves the slot as it is.
    if (!pools || !pools->GetTextPool().Find(m_textId))
    {
        VREL_LOG_AT(LOG_WARNING, "cl_OnScreenTextSeqAction::Start",
                    "OnScreenTextAction does nothing because the Text couldn't be resolved!");
        Done(true);
        return;
    }
    m_text = pools->GetTextPool().GetText(m_textId);
    m_remaining = ReadingTime(m_text);
    if (ISpeechStage* stage = Stage())
        stage->ShowOnScreenText(m_text, SLOT);
}

void cl_OnScreenTextSeqAction::Update(float dt)
{
    if (m_done)
        return;
    m_remaining -= dt;
    if (m_remaining < 0.0f)
    {
        // The slot name takes the place that a speaker's name has for spoken subtitles.
        if (ISpeechStage* stage = Stage())
            stage->HideSubtitle(SLOT);
        Done(true);
    }
}

void cl_OnScreenTextSeqAction::Skip()
{
    if (m_done)
        return;
    if (ISpeechStage* stage = Stage())
        stage->HideSubtitle(SLOT);
    NotifyAborted();
}

void cl_OnScreenTextSeqAction::Finish(bool aborted)
{
    // A text that has completed or was never found has nothing left to hide.
    if (m_done)
        return;
    if (ISpeechStage* stage = Stage())
        stage->HideSubtitle(SLOT);
}

void cl_OnScreenTextSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "textref", m_textId);
}

// Subtitle position ---------------------------------------------------------

cl_SpeachPositionAction::cl_SpeachPositionAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "charref", m_character);
    seqxml::ReadString(element, "offsettype", m_offsetType);
    seqxml::ReadFloat(element, "offsetX", m_offsetX);
    seqxml::ReadFloat(element, "offsetY", m_offsetY);
}

void cl_SpeachPositionAction::Start()
{
    NotifyStarted();
    // Any other value, a missing attribute included, gives mode 0. The string itself is kept, so
    // WriteXml writes back what was read.
    const int mode = m_offsetType == "relative" ? 1 : m_offsetType == "absolute" ? 2 : 0;
    if (ISpeechStage* stage = Stage())
        stage->SetSubtitleOffset(m_character, mode, m_offsetX, m_offsetY);
    Done(true);
}

void cl_SpeachPositionAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "charref", m_character);
    seqxml::SetString(element, "offsettype", m_offsetType);
    seqxml::SetFloat(element, "offsetX", m_offsetX);
    seqxml::SetFloat(element, "offsetY", m_offsetY);
}
