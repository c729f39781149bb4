#pragma once
/**
 * A stream of samples that arrive while it plays: the movie sound. Samples
 * are turned into 16-bit values and queued on the source in blocks of 4096
 * values (2048 stereo frames, 46 ms at 44.1 kHz), recycling the buffers the
 * source has played. It never ends by itself: it plays what arrives until
 * it is stopped. The sound pool creates it for cl_SoundMixer::CreateManualPlayback.
 */
#include "sound/PlaybackObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class cl_ManualPlaybackObject : public cl_PlaybackObject
{
public:
    static constexpr int BLOCK_VALUES = 4096;

    /** 1 channel gives mono buffers, anything else stereo. */
    cl_ManualPlaybackObject(int channels, int sampleRate);
    /** Stops the source and deletes every buffer. */
    ~cl_ManualPlaybackObject() override;

    /** Binds without a buffer: the source starts with the first full block. */
    void Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback) override;
    /** Only applies a changed gain: the stream has no end of its own. */
    void Update(float seconds) override;
    /** Stops the source, then takes off and deletes every buffer, and gives the source back. */
    void Release(bool detachBuffer) override;
    /**
     * Appends count samples of plane 0 (and plane 1 when stereo), clamped to
     * [-1, 1] and scaled by 32767; each full block is queued, and a source
     * that stands (not yet started, or run dry) starts again.
     */
    virtual void AppendSamples(const float* const* planes, int count);

    /** A sample as a 16-bit value: clamped to [-1, 1], times 32767, truncated toward zero. */
    static int16_t ToSample(float value);

    /** Sample frames given but not yet heard: those queued ahead of the source's position and those in the fill block. */
    int GetUnplayedFrames() const;

    int GetChannels() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    /** Values waiting for the next block. */
    int GetFillCount() const { return m_fillCount; }
    size_t GetFreeBufferCount() const { return m_freeBuffers.size(); }

private:
    void ReclaimPlayedBuffers();
    void QueueBlock();
    void DeleteBuffers();

    std::deque<ALuint> m_freeBuffers;
    int16_t m_fill[BLOCK_VALUES];
    int m_fillCount = 0;
    int m_channels;
    int m_sampleRate;
};
