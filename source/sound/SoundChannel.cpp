/*
 * Owns a fixed set of OpenAL sources and lends them to playbacks, stealing one in turn when all
 * are taken and the caller allows it. m_bound runs parallel to m_sources, with null marking a free
 * source; playbacks fill and clear their entries through Bind and Unbind. Volume changes only mark
 * the playbacks, which set their gain at the next Update. Stopping or updating a playback can run
 * callbacks that change the bindings, so the loops doing so go by index.
 */
#include "sound/SoundChannel.h"

#include "common/Logger.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"

// Shared by all channels. It is raised before use, so the first walk is 1 and differs from the 0 a
// new playback holds.
uint32_t cl_SoundChannel::ms_walks = 0;

cl_SoundChannel::cl_SoundChannel(int sourceCount)
{
    for (int i = 0; i < sourceCount; ++i)
    {
        ALuint source = 0;
        alGenSources(1, &source);
        // Keeps what was created so far: the channel then has fewer sources than asked, or none.
        if (cl_Sound::CheckForError("") || source == 0)
            break;
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(source, AL_REFERENCE_DISTANCE, 10.0f);
        alSourcef(source, AL_MAX_DISTANCE, 10000.0f);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_PITCH, 1.0f);
        alSourcef(source, AL_GAIN, 1.0f);
        cl_Sound::CheckForError("");
        m_sources.push_back(source);
    }
    // Sized once to match the sources, so one index serves both lists.
    m_bound.assign(m_sources.size(), nullptr);
}

cl_SoundChannel::~cl_SoundChannel()
{
    if (!m_sources.empty())
    {
        alDeleteSources(static_cast<ALsizei>(m_sources.size()), m_sources.data());
        cl_Sound::CheckForError("");
    }
}

bool cl_SoundChannel::Play(cl_PlaybackObject* playback, bool steal, ISoundPlaybackCallback* callback)
{
    if (!playback)
        return false;
    // Drops an older pending error so that it is not blamed on this start.
    alGetError();
    const ALuint source = GetFreeSubChannel(steal, playback);
    if (source == 0)
        return false;
    playback->Play(source, this, callback);
    // True means a source was lent; a file that fails to load shows only at the playback's next
    // update.
    return true;
}

ALuint cl_SoundChannel::GetFreeSubChannel(bool steal, const cl_PlaybackObject* keep)
{
    const int count = GetSourceCount();
    // A stopped playback's callback may start sounds here and take the
    // source just freed, so the search starts over after every steal.
    for (int attempt = 0; attempt <= count; ++attempt)
    {
        for (int i = 0; i < count; ++i)
            if (!m_bound[static_cast<size_t>(i)])
                return m_sources[static_cast<size_t>(i)];
        if (!steal)
            return 0;

        int index = -1;
        // Takes turns through the sources, in a channel of three 0, 1, 2 and then 0 again, so the
        // same one is not hit each time. Entries of the playback about to start are passed over;
        // if it holds them all, no source is given.
        for (int tries = 0; tries < count; ++tries)
        {
            ++m_nextSteal;
            const int candidate = m_nextSteal;
            if (m_nextSteal >= count - 1)
                m_nextSteal = -1;
            if (candidate < count && m_bound[static_cast<size_t>(candidate)] != keep)
            {
                index = candidate;
                break;
            }
        }
        if (index < 0)
            return 0;
        // The pointer is only compared after Stop, never followed, because the callback may have
        // destroyed the playback.
        cl_PlaybackObject* victim = m_bound[static_cast<size_t>(index)];
        victim->Stop();
        LOG_W("A sound channel needed to be stopped.");
        // A playback that was not stopped by its own stop is let go by force.
        if (m_bound[static_cast<size_t>(index)] == victim)
            m_bound[static_cast<size_t>(index)] = nullptr;
        if (!m_bound[static_cast<size_t>(index)])
            return m_sources[static_cast<size_t>(index)];
    }
    return 0;
}

void cl_SoundChannel::Bind(ALuint source, cl_PlaybackObject* playback)
{
    const int index = IndexOf(source);
    if (index >= 0)
        m_bound[static_cast<size_t>(index)] = playback;
}

void cl_SoundChannel::Unbind(ALuint source, const cl_PlaybackObject* playback)
{
    const int index = IndexOf(source);
    // An entry that already names another playback is left alone, so a late release cannot free
    // its successor's source.
    if (index >= 0 && m_bound[static_cast<size_t>(index)] == playback)
        m_bound[static_cast<size_t>(index)] = nullptr;
}

int cl_SoundChannel::IndexOf(ALuint source) const
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i] == source)
            return static_cast<int>(i);
    return -1;
}

void cl_SoundChannel::Mute()
{
    if (m_muted)
        return;
    m_muted = true;
    // Silences the sources at once instead of waiting for the next update.
    for (ALuint source : m_sources)
        alSourcef(source, AL_GAIN, 0.0f);
    cl_Sound::CheckForError("");
    MarkGains();
}

void cl_SoundChannel::Unmute()
{
    if (!m_muted)
        return;
    m_muted = false;
    // Each playback applies channel x fade x volume at its next update.
    MarkGains();
}

// A paused source is not seen as ended by the file playback's update, so its playback stays bound
// until Resume.
void cl_SoundChannel::Pause()
{
    m_paused = true;
    for (ALuint source : m_sources)
        alSourcePause(source);
    cl_Sound::CheckForError("");
}

void cl_SoundChannel::Resume()
{
    m_paused = false;
    // Only what the pause held: a source that had run out must not start over.
    for (ALuint source : m_sources)
    {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED)
            alSourcePlay(source);
    }
    cl_Sound::CheckForError("");
}

void cl_SoundChannel::StopAll()
{
    // Entries are read afresh at every step: a stop's callback may start,
    // stop or destroy playbacks of this channel.
    for (size_t i = 0; i < m_bound.size(); ++i)
        if (cl_PlaybackObject* playback = m_bound[i])
            playback->Stop();
}

void cl_SoundChannel::Update(float seconds)
{
    const uint32_t walk = ++ms_walks;
    for (size_t i = 0; i < m_bound.size(); ++i)
    {
        cl_PlaybackObject* playback = m_bound[i];
        // A playback bound to two sources appears twice in the list; without the walk check its
        // clock would advance by twice the frame time.
        if (playback && playback->TakeWalk(walk))
            playback->Update(seconds);
    }
}

void cl_SoundChannel::SetVolume(float volume)
{
    m_volume = volume;
    MarkGains();
}

void cl_SoundChannel::MarkGains()
{
    for (cl_PlaybackObject* playback : m_bound)
        if (playback)
            playback->MarkGainChanged();
}
