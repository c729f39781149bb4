#pragma once
/**
 * A movie's sound on its way to the mixer: the playback layer hands it the
 * decoded samples, it opens a stream on the speech channel with the first
 * block and feeds every later block to it. A stream taken away meanwhile (a
 * steal on channel 1) is noticed once and replaced by a new one with the
 * next block. Made by SoundPlaybackInterfaceFactory for each movie that has
 * sound; the clip owns it.
 */
#include "platform/theora/TheoraAudioInterface.h"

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
    int m_playbackId = -1;
};
