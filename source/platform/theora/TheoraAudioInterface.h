#pragma once
/**
 * Receives a clip's decoded sound. The video manager hands it planar float
 * samples on the main thread, inside TheoraVideoManager::Update, at most a
 * quarter second ahead of the clip's time; destroying the clip calls
 * StopPlayback, then deletes the interface. Sound with more than two
 * channels arrives mixed down to stereo.
 */
class cl_TheoraVideoClip;

class TheoraAudioInterface
{
public:
    TheoraAudioInterface(cl_TheoraVideoClip* clip, int channelCount, int frequency)
        : m_clip(clip), m_channelCount(channelCount), m_frequency(frequency)
    {
    }
    virtual ~TheoraAudioInterface() = default;

    /** One plane of sampleCount values per channel, in [-1, 1] as decoded (they may overshoot). */
    virtual void InsertData(const float* const* planes, int sampleCount) = 0;
    /** The clip ends: no more data follows. */
    virtual void StopPlayback() = 0;

    cl_TheoraVideoClip* GetClip() const { return m_clip; }
    int GetChannelCount() const { return m_channelCount; }
    int GetFrequency() const { return m_frequency; }

private:
    cl_TheoraVideoClip* m_clip;
    int m_channelCount;
    int m_frequency;
};
