/*
 * Puts a fully loaded file's buffer on the bound source and polls the source's state to find the
 * end. The base Play has to bind first, because the buffer and loop flag are set on m_source;
 * Update then releases the source once it has run out and reports an end that was not a stop.
 */
#include "sound/SingleFilePlaybackObject.h"

#include "sound/Sound.h"
#include "sound/SoundLoader.h"
#include "sound/SoundPool.h"

void cl_SingleFilePlaybackObject::Play(ALuint source, cl_SoundChannel* channel,
                                       ISoundPlaybackCallback* callback)
{
    cl_PlaybackObject::Play(source, channel, callback);
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    if (!sound)
        return;
    cl_SoundLoader* loader = sound->GetLoader();
    const ALint buffer = loader->GetBuffer(m_fileName, m_loudnessWanted);
    if (buffer == -1)
        return; // the next update ends it
    m_duration = loader->GetDuration(m_fileName);
    alSourcei(m_source, AL_LOOPING, m_loop != 0 ? AL_TRUE : AL_FALSE);
    cl_Sound::CheckForError("");
    alSourcei(m_source, AL_BUFFER, buffer);
    cl_Sound::CheckForError("");
    alSourcePlay(m_source);
    cl_Sound::CheckForError("");
    m_gainChanged = true;
}

void cl_SingleFilePlaybackObject::SetLoopCount(int loop)
{
    m_loop = loop;
    if (IsBound())
    {
        alSourcei(m_source, AL_LOOPING, loop != 0 ? AL_TRUE : AL_FALSE);
        cl_Sound::CheckForError("");
    }
}

void cl_SingleFilePlaybackObject::Update(float seconds)
{
    cl_PlaybackObject::Update(seconds);
    if (!IsBound())
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    // AL_INITIAL is the state of a source that was never started, which a failed load can leave
    // behind. A paused source keeps its playback bound.
    if (state != AL_STOPPED && state != AL_INITIAL)
        return;
    cl_SoundChannel* channel = m_channel;
    Release(true);
    ReportFinished(channel, false);
}

// Draws one file now; later plays repeat it until this is called again. Without a sound system the
// old name stays.
void cl_SingleFilePlaybackObject::SetSound(const Ogre::String& soundId)
{
    if (cl_Sound* sound = cl_Sound::GetSingletonPtr())
        SetFileName(sound->GetPool()->GetRandomSourceFile(soundId));
}
