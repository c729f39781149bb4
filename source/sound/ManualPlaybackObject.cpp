/*
 * Turns planar float samples into interleaved 16-bit blocks and streams them through one OpenAL
 * source. Samples collect in m_fill until a block is full; the block then goes into a recycled or
 * new buffer and onto the source's queue. A buffer is either queued or in m_freeBuffers, and only
 * those in the free list are deleted, so played buffers have to be reclaimed first.
 */
#include "sound/ManualPlaybackObject.h"

#include "sound/Sound.h"
#include "sound/SoundChannel.h"

#include <algorithm>

// Values past full scale are clamped: they would wrap round into a loud click.
int16_t cl_ManualPlaybackObject::ToSample(float value)
{
    // NaN is the one value unequal to itself; it would pass through the clamp, and its conversion
    // to an integer is undefined.
    if (value != value)
        return 0;  // not a number
    return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

cl_ManualPlaybackObject::cl_ManualPlaybackObject(int channels, int sampleRate)
    : m_channels(channels), m_sampleRate(sampleRate)
{
}

cl_ManualPlaybackObject::~cl_ManualPlaybackObject()
{
    // The base destructor reports the end; the buffers must go first, while
    // the source is still known.
    if (IsBound())
    {
        cl_SoundChannel* channel = m_channel;
        Release(true);
        ReportFinished(channel, true);
    }
    DeleteBuffers();
}

void cl_ManualPlaybackObject::Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback)
{
    cl_PlaybackObject::Play(source, channel, callback);
    if (IsBound())
    {
        // A looping source does not report its queued buffers as processed, so none could be
        // recycled.
        alSourcei(m_source, AL_LOOPING, AL_FALSE);
        cl_Sound::CheckForError("");
    }
    m_fillCount = 0;
}

void cl_ManualPlaybackObject::Update(float)
{
    if (IsBound() && m_gainChanged)
        ApplyGain();
}

void cl_ManualPlaybackObject::Release(bool detachBuffer)
{
    if (!IsBound())
        return;
    // Stopped first, every queued buffer counts as played and comes off.
    alSourceStop(m_source);
    cl_Sound::CheckForError("");
    ReclaimPlayedBuffers();
    // OpenAL refuses to delete a buffer that is still attached to a source, so this has to follow
    // the reclaiming.
    DeleteBuffers();
    cl_PlaybackObject::Release(detachBuffer);
}

void cl_ManualPlaybackObject::DeleteBuffers()
{
    for (ALuint buffer : m_freeBuffers)
        alDeleteBuffers(1, &buffer);
    if (!m_freeBuffers.empty())
        cl_Sound::CheckForError("");
    m_freeBuffers.clear();
}

void cl_ManualPlaybackObject::ReclaimPlayedBuffers()
{
    UnqueueBuffers(CountPlayedBuffers(), [this](ALuint buffer) { m_freeBuffers.push_back(buffer); });
}

void cl_ManualPlaybackObject::AppendSamples(const float* const* planes, int count)
{
    if (!IsBound() || !planes || count <= 0)
        return;
    // Played buffers come back first, so that the blocks filled below can reuse them.
    ReclaimPlayedBuffers();
    const bool stereo = m_channels == 2;
    for (int i = 0; i < count; ++i)
    {
        m_fill[m_fillCount++] = ToSample(planes[0][i]);
        if (stereo)
            m_fill[m_fillCount++] = ToSample(planes[1][i]);
        // Tested after a whole frame; as the block size is even, a stereo pair is never split.
        // 5000 stereo frames into an empty block make 10000 values: two blocks are queued and 1808
        // values wait.
        if (m_fillCount == BLOCK_VALUES)
            QueueBlock();
    }
}

int cl_ManualPlaybackObject::GetUnplayedFrames() const
{
    const int valuesPerFrame = m_channels == 2 ? 2 : 1;
    int frames = m_fillCount / valuesPerFrame;
    if (!IsBound())
        return frames;
    ALint state = 0, queued = 0, offset = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(m_source, AL_SAMPLE_OFFSET, &offset);
    if (cl_Sound::CheckForError(""))
        return frames;
    // The offset counts from the first buffer still queued, played ones included.
    if (state == AL_PLAYING || state == AL_PAUSED)
        frames += queued * (BLOCK_VALUES / valuesPerFrame) - offset;
    return frames;
}

void cl_ManualPlaybackObject::QueueBlock()
{
    ALuint buffer = 0;
    if (!m_freeBuffers.empty())
    {
        buffer = m_freeBuffers.front();
        m_freeBuffers.pop_front();
    }
    else
    {
        alGenBuffers(1, &buffer);
        if (cl_Sound::CheckForError(""))
        {
            // The block is dropped, but the count must still return to 0, or the next sample would
            // be written past the end of m_fill.
            m_fillCount = 0;
            return;
        }
    }
    alBufferData(buffer, m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_fill,
                 BLOCK_VALUES * static_cast<ALsizei>(sizeof(int16_t)), m_sampleRate);
    alSourceQueueBuffers(m_source, 1, &buffer);
    m_fillCount = 0;
    if (cl_Sound::CheckForError(""))
    {
        m_freeBuffers.push_back(buffer);  // not taken: kept for the next block
        return;
    }
    ALint state = 0, queued = 0;
    alGetSourcei(m_source, AL_SOURCE_STATE, &state);
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    if (cl_Sound::CheckForError(""))
        return;
    if (state != AL_PLAYING && queued > 0)
    {
        alSourcei(m_source, AL_LOOPING, AL_FALSE);
        alSourcePlay(m_source);
        cl_Sound::CheckForError("");
    }
}
