/*
 * Carries one playback through its life on a borrowed OpenAL source: Play binds it and sets gain
 * and 3D state, Update refreshes the gain and the clock, and Stop or destruction gives the source
 * back and then tells the callback. A non-zero m_source marks the bound state. The Play here does
 * not start the source; a derived Play does that after calling it.
 */
#include "sound/PlaybackObject.h"

#include "sound/ISoundPlaybackCallback.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"

cl_PlaybackObject::~cl_PlaybackObject()
{
    EndForDestruction();
}

void cl_PlaybackObject::EndForDestruction()
{
    if (!IsBound())
        return;
    cl_SoundChannel* channel = m_channel;
    // The qualified call stays on this class, so no override runs during destruction. Release
    // clears m_channel, hence the copy taken before it.
    cl_PlaybackObject::Release(true);
    ReportFinished(channel, true);
}

void cl_PlaybackObject::Play(ALuint source, cl_SoundChannel* channel,
                             ISoundPlaybackCallback* callback)
{
    // Stop reports the old run to the old callback, so the new callback may be stored only
    // afterwards.
    Stop();
    Release(true);
    m_callback = callback;
    m_source = source;
    m_channel = channel;
    if (channel)
        channel->Bind(source, this);
    m_elapsed = 0.0f;
    m_duration = 0.0f;
    ApplyGain();
    Reset3D();
}

void cl_PlaybackObject::Stop()
{
    if (!IsBound())
        return;
    cl_SoundChannel* channel = m_channel;
    Release(true);
    ReportFinished(channel, true);
}

void cl_PlaybackObject::StopWithFade(float, int, bool)
{
    Stop();
}

void cl_PlaybackObject::Update(float seconds)
{
    if (!IsBound())
        return;
    if (m_gainChanged)
        ApplyGain();
    // A zero or negative duration leaves the clock standing.
    if (m_duration > 0.0f)
        m_elapsed += seconds;
}

void cl_PlaybackObject::SetPosition(float x, float y, float z)
{
    if (!IsBound())
        return;
    if (!m_positioned)
    {
        alSourcei(m_source, AL_SOURCE_RELATIVE, AL_FALSE);
        m_positioned = true;
    }
    alSource3f(m_source, AL_POSITION, x, y, z);
    cl_Sound::CheckForError("");
}

void cl_PlaybackObject::Release(bool detachBuffer)
{
    if (!IsBound())
        return;
    alSourceStop(m_source);
    if (detachBuffer)
        alSourcei(m_source, AL_BUFFER, 0);
    cl_Sound::CheckForError("");
    // Unbind finds its entry by source id, so it must run before m_source is cleared.
    if (m_channel)
        m_channel->Unbind(m_source, this);
    m_channel = nullptr;
    m_source = 0;
}

void cl_PlaybackObject::ApplyGain()
{
    cl_Sound::CheckForError("");
    m_gainChanged = false;
    if (!IsBound())
        return;
    const float channelVolume = m_channel ? m_channel->GetVolume() : 1.0f;
    // Channel 0.5, fade 1.0 and volume 0.8 give a gain of 0.4.
    alSourcef(m_source, AL_GAIN, channelVolume * m_fadeFactor * m_volume);
    cl_Sound::CheckForError("");
}

void cl_PlaybackObject::Reset3D()
{
    m_positioned = false;
    if (!IsBound())
        return;
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_REFERENCE_DISTANCE, 10.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 1.0f);
    cl_Sound::CheckForError("");
}

void cl_PlaybackObject::UnqueueAll()
{
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    UnqueueBuffers(queued, [](ALuint) {});
}

ALint cl_PlaybackObject::CountPlayedBuffers() const
{
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    if (cl_Sound::CheckForError(""))
        return 0;
    return processed;
}

void cl_PlaybackObject::UnqueueBuffers(ALint count, const std::function<void(ALuint)>& taken)
{
    for (ALint i = 0; i < count; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        // After a failed unqueue there is no valid id to hand on.
        if (cl_Sound::CheckForError(""))
            return;
        taken(buffer);
    }
}

void cl_PlaybackObject::ReportFinished(cl_SoundChannel* channel, bool stopped)
{
    // The callback may start this playback again or destroy it, so no member is touched after the
    // call.
    ISoundPlaybackCallback* callback = m_callback;
    m_callback = nullptr;
    if (callback)
        callback->PlaybackFinished(channel, this, stopped);
}
