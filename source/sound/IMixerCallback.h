#pragma once
/**
 * Told when a sound that was started with it ends: the sound effects, the
 * speech and sound actions of sequences and the minigames wait on it. The
 * id is the playback id the mixer gave out, or -1 for a line of speech;
 * stopped is true when the sound was stopped or taken away, false when it
 * ran out.
 */
class IMixerCallback
{
public:
    virtual void OnPlaybackFinished(int playbackId, bool stopped) = 0;

protected:
    ~IMixerCallback() = default;
};
