/*
 * Keeps up to two parts queued on one source so that they follow each other without a gap. Play
 * queues the first ones; Update then swaps played parts for new ones, moves the fade on and
 * reports the end once nothing sounds any more. m_partsLeft steers it all: above 0 it counts the
 * parts still to queue, 0 lets the queue run out, and a negative value goes on without end. The
 * fades work by changing this count and m_fadeFactor, which sets the gains of both sources.
 */
#include "sound/MultiFilePlaybackObject.h"

#include "common/Random15.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundLoader.h"

#include <algorithm>

cl_MultiFilePlaybackObject::cl_MultiFilePlaybackObject(const st_SoundDefinition& definition)
    : m_definition(definition)
{
    m_chooseMode = definition.GetParam("choose") == "random" ? CHOOSE_RANDOM : CHOOSE_IN_ORDER;
    m_startPart = definition.GetParam("start") == "true";
    m_endPart = definition.GetParam("end") == "true";
    m_loop = definition.loopCount;
}

cl_MultiFilePlaybackObject::~cl_MultiFilePlaybackObject()
{
    EndForDestruction();
    StopAll();
}

void cl_MultiFilePlaybackObject::Play(ALuint source, cl_SoundChannel* channel,
                                      ISoundPlaybackCallback* callback)
{
    cl_Sound::CheckForError("");
    FreeSecondSource();
    cl_PlaybackObject::Play(source, channel, callback);
    m_fadeTime = 0.0f;
    m_fadeType = 0;
    m_fadeFactor = 1.0f;
    m_currentIndex = -1;
    m_partsLeft = m_definition.loopCount;
    // The loop count covers middle parts only: 3 with a start and an end part gives 5 parts to
    // queue. A negative count stays as it is, since adding to it could make it finite.
    if (m_partsLeft > 0)
        m_partsLeft += (m_startPart ? 1 : 0) + (m_endPart ? 1 : 0);
    m_duration = 0.0f;
    QueueNext();
    if (m_partsLeft != 0)
        QueueNext();
    alSourcei(m_source, AL_LOOPING, AL_FALSE);
    cl_Sound::CheckForError("");
    alSourcePlay(m_source);
    cl_Sound::CheckForError("");
    m_gainChanged = true;
}

int cl_MultiFilePlaybackObject::MiddleCount() const
{
    return static_cast<int>(m_definition.sources.size()) - (m_startPart ? 1 : 0) - (m_endPart ? 1 : 0);
}

// Picks the part to queue: the start part first, the end part when one is left, otherwise a middle
// part. It returns -1 when there is nothing to play.
int cl_MultiFilePlaybackObject::NextIndex()
{
    const int count = static_cast<int>(m_definition.sources.size());
    if (m_startPart && m_currentIndex < 0 && count > 0)
        return 0;
    if (m_partsLeft == 1 && m_endPart)
        return count - 1;
    const int middle = MiddleCount();
    if (middle <= 0)
    {
        // No middle parts: only the end part is left to play.
        if (m_endPart && count > 0)
        {
            m_partsLeft = 1;
            return count - 1;
        }
        m_partsLeft = 0;
        return -1;
    }
    const int offset = m_startPart ? 1 : 0;
    if (m_chooseMode == CHOOSE_RANDOM)
    {
        const int r = static_cast<int>(cl_Random15::Shared().NextUnit() * static_cast<float>(middle));
        // The cap keeps a product that reaches middle inside the range. The same part may come up
        // twice running.
        return std::min(r, middle - 1) + offset;
    }
    // With a start part, the index is already one ahead of the middle number, so it names the next
    // middle part as it stands. For 5 files with start and end, index 3 gives r = 3, which wraps
    // to 0 and so to file 1.
    int r = m_startPart ? m_currentIndex : m_currentIndex + 1;
    if (r >= middle)
        r %= middle;
    return std::max(r, 0) + offset;
}

bool cl_MultiFilePlaybackObject::QueueNext()
{
    const int index = NextIndex();
    if (index < 0)
        return false;
    // Stored even if the part then fails to load, so that playing in order moves on to the next
    // file instead of trying the same one again.
    m_currentIndex = index;
    return QueuePart(index);
}

bool cl_MultiFilePlaybackObject::QueuePart(int index)
{
    if (index < 0 || index >= static_cast<int>(m_definition.sources.size()))
        return false;
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    if (!sound)
        return false;
    const Ogre::String& file = m_definition.sources[static_cast<size_t>(index)];
    const ALint buffer = sound->GetLoader()->GetBuffer(file, false);
    m_duration += sound->GetLoader()->GetDuration(file);
    if (buffer == -1)
        return false;
    // Only a part that has a buffer uses up the count, and a negative count is left alone to stay
    // endless.
    if (m_partsLeft > 0)
        --m_partsLeft;
    const ALuint name = static_cast<ALuint>(buffer);
    alSourceQueueBuffers(m_source, 1, &name);
    cl_Sound::CheckForError("");
    return true;
}

void cl_MultiFilePlaybackObject::Refill()
{
    cl_Sound::CheckForError("");
    const ALint processed = CountPlayedBuffers();
    if (processed > 2)
        return;
    // Each played part taken off is replaced by one new part while any are left; the loop below
    // fills up whatever is still short of two.
    UnqueueBuffers(processed, [this](ALuint) {
        if (m_partsLeft != 0)
            QueueNext();
    });
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    cl_Sound::CheckForError("");
    // Parts whose file fails are skipped; the tries are bounded so that an
    // endless definition of missing files cannot hold the tick.
    const int tries = static_cast<int>(m_definition.sources.size()) + 2;
    for (int i = 0; i < tries && queued < 2 && m_partsLeft != 0; ++i)
        if (QueueNext())
            ++queued;
}

void cl_MultiFilePlaybackObject::Update(float seconds)
{
    if (!IsBound())
        return;
    cl_PlaybackObject::Update(seconds);
    Refill();
    UpdateFade(seconds);
    if (m_gainChanged)
        ApplyGain();
    ApplySecondGain();
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    cl_Sound::CheckForError("");
    if (state != AL_STOPPED && state != AL_INITIAL)
        return;
    // The first source falls silent at the end of a cross-fade while the end part may still sound
    // on the second one; the playback is over only when that stops too.
    if (m_fadeType == 2 && m_secondSource != 0)
    {
        ALint second = AL_STOPPED;
        alGetSourcei(m_secondSource, AL_SOURCE_STATE, &second);
        if (second == AL_PLAYING || second == AL_PAUSED)
            return;
        FreeSecondSource();
        m_fadeTime = 0.0f;
        m_fadeType = 0;
    }
    // The channel is read before StopAll gives the source back, because the report still needs it.
    cl_SoundChannel* channel = m_channel;
    StopAll();
    ReportFinished(channel, false);
}

void cl_MultiFilePlaybackObject::StopWithFade(float seconds, int fadeType, bool letFinish)
{
    m_fadeTime = 0.0f;
    m_fadeElapsed = 0.0f;
    m_fadeType = fadeType;
    if (!IsBound())
        return;
    // Nothing is cut here: the parts already queued play out. If two are queued, the end part has
    // to wait until a later Refill finds room.
    if (letFinish)
    {
        PrepareEnd();
        return;
    }
    if (fadeType != 0 && seconds != 0.0f)
    {
        m_fadeTime = seconds;
        if (fadeType == 1)
            m_partsLeft = 2; // a part stays queued through the fade
        else if (fadeType == 2)
        {
            // The fading part goes on through the whole fade, looping when it
            // is short; the end part plays on the second source.
            m_partsLeft = -1;
            if (m_endPart)
                StartSecondSource();
        }
        return;
    }
    // Without a fade the queue is cut at once, and PrepareEnd starts the end part on the emptied
    // source.
    ClearQueue();
    PrepareEnd();
}

void cl_MultiFilePlaybackObject::StartSecondSource()
{
    if (!m_channel || m_definition.sources.empty() || m_secondSource != 0)
        return;
    const ALuint source = m_channel->GetFreeSubChannel(true, this);
    if (source == 0 || !IsBound())
        return;
    m_secondSource = source;
    m_secondChannel = m_channel;
    // Bound before the buffer is looked up, so that FreeSecondSource can hand the source back if
    // the file has none.
    m_secondChannel->Bind(source, this);
    const ALint buffer = cl_Sound::GetSingleton().GetLoader()->GetBuffer(m_definition.sources.back(), false);
    if (buffer == -1)
    {
        FreeSecondSource();
        return;
    }
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_BUFFER, buffer);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // Starts silent; ApplySecondGain raises it as the first source fades.
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcePlay(source);
    cl_Sound::CheckForError("");
}

void cl_MultiFilePlaybackObject::ApplySecondGain()
{
    if (m_secondSource == 0)
        return;
    const float channel = m_secondChannel ? m_secondChannel->GetVolume() : 1.0f;
    // The mirror image of the first source's fade: channel volume 1, volume 0.8 and fade factor
    // 0.25 give 0.8 * 0.75 = 0.6.
    alSourcef(m_secondSource, AL_GAIN, std::max(0.0f, channel * m_volume * (1.0f - m_fadeFactor)));
    cl_Sound::CheckForError("");
}

void cl_MultiFilePlaybackObject::UpdateFade(float seconds)
{
    if (m_fadeTime <= 0.0f)
        return;
    if (m_fadeType == 1)
    {
        const float before = m_fadeElapsed;
        m_fadeElapsed += seconds;
        // Judged by the time before this tick, so the tick that crosses the middle still comes
        // here and makes the switch once, however long it is. With a 2 s fade the factor is 0.5 at
        // 0.5 s, 0 at 1 s, 0.5 at 1.5 s and 1 at 2 s.
        if (2.0f * before < m_fadeTime)
        {
            m_fadeFactor = std::max(0.0f, 1.0f - 2.0f * m_fadeElapsed / m_fadeTime);
            if (2.0f * m_fadeElapsed >= m_fadeTime)
            {
                m_fadeFactor = 0.0f;
                ClearQueue();
                PrepareEnd();
            }
        }
        else
        {
            m_fadeFactor = std::min(1.0f, 2.0f * m_fadeElapsed / m_fadeTime - 1.0f);
            if (m_fadeElapsed >= m_fadeTime)
            {
                m_fadeFactor = 1.0f;
                m_fadeTime = 0.0f;
            }
        }
    }
    else if (m_fadeType == 2)
    {
        m_fadeElapsed += seconds;
        m_fadeFactor = std::max(0.0f, 1.0f - m_fadeElapsed / m_fadeTime);
        if (m_fadeElapsed >= m_fadeTime)
        {
            // The factor stays at 0, which keeps the second source at its full gain. m_fadeType
            // stays 2 as well, because Update needs it to wait for that source.
            m_fadeFactor = 0.0f;
            m_fadeTime = 0.0f;
            // The faded part is silent now: it stops, so that the playback
            // ends with the end part and not when a long part has run out.
            m_partsLeft = 0;
            ClearQueue();
        }
    }
    m_gainChanged = true;
}

void cl_MultiFilePlaybackObject::ClearQueue()
{
    if (!IsBound())
        return;
    alSourceStop(m_source);
    cl_Sound::CheckForError("");
    // Only played buffers can be unqueued, and stopping the source marks all of them as played.
    UnqueueAll();
}

void cl_MultiFilePlaybackObject::PrepareEnd()
{
    if (!IsBound())
        return;
    m_partsLeft = m_endPart ? 1 : 0;
    Refill();
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // Only a source that stands is started, since playing one that runs would restart it. With an
    // empty queue it stops again at once, and Update then reports the end.
    if (state == AL_STOPPED || state == AL_INITIAL)
        alSourcePlay(m_source);
    cl_Sound::CheckForError("");
}

void cl_MultiFilePlaybackObject::FreeSecondSource()
{
    if (m_secondSource == 0)
        return;
    alSourceStop(m_secondSource);
    // The buffer of a playing source cannot be changed, so the stop comes first.
    alSourcei(m_secondSource, AL_BUFFER, 0);
    cl_Sound::CheckForError("");
    if (m_secondChannel)
        m_secondChannel->Unbind(m_secondSource, this);
    m_secondSource = 0;
    m_secondChannel = nullptr;
}

void cl_MultiFilePlaybackObject::Stop()
{
    FreeSecondSource();
    cl_PlaybackObject::Stop();
}

void cl_MultiFilePlaybackObject::StopAll()
{
    // Freed before the test below, so that the second source goes back even when the first is
    // already gone.
    FreeSecondSource();
    if (!IsBound())
        return;
    ClearQueue();
    cl_PlaybackObject::Release(true);
}
