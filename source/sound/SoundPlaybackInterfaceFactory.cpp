/*
 * Gives each movie clip its own new sound interface, which opens a stream only when samples
 * arrive.
 */
#include "sound/SoundPlaybackInterfaceFactory.h"

#include "sound/SoundPlaybackInterface.h"

TheoraAudioInterface* SoundPlaybackInterfaceFactory::CreateInstance(cl_TheoraVideoClip* clip, int channelCount,
                                                                    int frequency)
{
    return new SoundPlaybackInterface(clip, channelCount, frequency);
}
