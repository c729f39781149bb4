#pragma once
/**
 * Makes the sound glue of each movie that has sound. The video player
 * installs one with TheoraVideoManager::setAudioInterfaceFactory and keeps
 * it as long as the manager.
 */
#include "platform/theora/TheoraAudioInterfaceFactory.h"

class SoundPlaybackInterfaceFactory : public TheoraAudioInterfaceFactory
{
public:
    /** A SoundPlaybackInterface with no stream yet (playback id -1). */
    TheoraAudioInterface* CreateInstance(cl_TheoraVideoClip* clip, int channelCount, int frequency) override;
};
