#pragma once
/**
 * A movie's sound on its way to the mixer: the playback layer hands it the
 * decoded samples, it opens a stream on the speech channel with the first
 * block and feeds every later block to it. A stream taken away meanwhile (a
 * steal on channel 1) is noticed once and replaced by a new one with the
 * next block, which first gets again what the lost stream had not yet
 * played: the sound goes on in step, missing only what played since the
 * last block. Made by SoundPlaybackInterfaceFactory for each movie that has
 * sound; the clip owns it.
 */
#include "platform/theora/TheoraAudioInterface.h"

#include <vector>

class cl_SoundMixer;

class SoundPlaybackInterface : public TheoraAudioInterface
{
public:
    SoundPlaybackInterface(cl_TheoraVideoClip* clip, int channelCount, int frequency);

    void InsertData(const float* const* planes, int sampleCount) override;
    /** Stops the stream, if one is open. */
    void StopPlayback() override;

    /** The stream's playback id; -1 while none is open. */
    int GetPlaybackId() const { return m_playbackId; }

private:
    bool Feed(cl_SoundMixer& mixer, const float* const* planes, int sampleCount);
    void Remember(const float* const* planes, int sampleCount);
    /** Gives the new stream what the lost one still had to play, as far as it is remembered. */
    void Replay(cl_SoundMixer& mixer);

    int m_playbackId = -1;
    std::vector<float> m_recent[2];  // the last samples handed on, for a replay
    int m_unplayedFrames = 0;        // of the stream, after the last block
    double m_lastBlock = 0.0;        // timer seconds of the last block
};
