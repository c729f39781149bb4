#include "sound/SoundPlaybackInterface.h"

#include "sound/ManualPlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

SoundPlaybackInterface::SoundPlaybackInterface(cl_TheoraVideoClip* clip, int channelCount, int frequency)
    : TheoraAudioInterface(clip, channelCount, frequency)
{
}

void SoundPlaybackInterface::InsertData(const float* const* planes, int sampleCount)
{
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    if (!sound)
        return;
    cl_SoundMixer* mixer = sound->GetMixer();
    if (m_playbackId != -1 && mixer->FillAudioStream(m_playbackId, planes, sampleCount))
        return;
    // No stream yet, or it was taken away: this block opens a new one. Without
    // a source (no device) the block is dropped and the next one tries again.
    const int id = mixer->CreateManualPlayback(GetChannelCount(), GetFrequency(), 1.0f);
    m_playbackId = id > 0 ? id : -1;
    if (m_playbackId != -1)
        mixer->FillAudioStream(m_playbackId, planes, sampleCount);
}

void SoundPlaybackInterface::StopPlayback()
{
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    if (sound && m_playbackId != -1)
    {
        if (cl_ManualPlaybackObject* stream = sound->GetMixer()->FindManualPlayback(m_playbackId))
            stream->Stop();
    }
    m_playbackId = -1;
}
