#pragma once
/**
 * Makes the audio interface of each clip that has sound; installed with
 * TheoraVideoManager::setAudioInterfaceFactory by whoever plays movies and
 * kept by it (the manager does not own it). Called inside createVideoClip.
 */
class TheoraAudioInterface;
class cl_TheoraVideoClip;

class TheoraAudioInterfaceFactory
{
public:
    virtual ~TheoraAudioInterfaceFactory() = default;

    /** A new interface for the clip (1 or 2 channels at the frequency); the clip owns it. Null: the sound is dropped. */
    virtual TheoraAudioInterface* CreateInstance(cl_TheoraVideoClip* clip, int channelCount, int frequency) = 0;
};
