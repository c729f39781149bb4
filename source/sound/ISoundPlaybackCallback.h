#pragma once
/**
 * How a playback object reports its end, once, to the mixer that started it.
 * The channel may be null and is not used.
 */
class cl_SoundChannel;
class cl_PlaybackObject;

class ISoundPlaybackCallback
{
public:
    virtual void PlaybackFinished(cl_SoundChannel* channel, cl_PlaybackObject* playback,
                                  bool stopped) = 0;

protected:
    ~ISoundPlaybackCallback() = default;
};
