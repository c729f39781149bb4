#include "sound/SoundPlaybackInterface.h"

#include "common/GameTime.h"
#include "sound/ManualPlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
// Enough for the quarter second the playback layer hands on ahead, and more.
const double k_rememberedSeconds = 0.5;

/** Seconds on the game clock's timer, which goes on while the game stands; a steady clock without it. */
double TimerSeconds()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        return clock->GetTimerMilliseconds() / 1000.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SoundPlaybackInterface::SoundPlaybackInterface(cl_TheoraVideoClip* clip, int channelCount, int frequency)
    : TheoraAudioInterface(clip, channelCount, frequency)
{
}

void SoundPlaybackInterface::InsertData(const float* const* planes, int sampleCount)
{
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (!mixer || sampleCount <= 0)
        return;
    if (m_playbackId == -1 || !Feed(*mixer, planes, sampleCount))
    {
        // No stream yet, or it was taken away: this block opens a new one.
        // Without a source (no device) the block is dropped and the next one
        // tries again.
        const bool lost = m_playbackId != -1;
        const int id = mixer->CreateManualPlayback(GetChannelCount(), GetFrequency(), 1.0f);
        m_playbackId = id > 0 ? id : -1;
        if (m_playbackId != -1)
        {
            if (lost)
                Replay(*mixer);
            Feed(*mixer, planes, sampleCount);
        }
    }
    Remember(planes, sampleCount);
}

bool SoundPlaybackInterface::Feed(cl_SoundMixer& mixer, const float* const* planes, int sampleCount)
{
    const cl_ManualPlaybackObject* stream = mixer.FillAudioStream(m_playbackId, planes, sampleCount);
    if (!stream)
        return false;
    m_unplayedFrames = stream->GetUnplayedFrames();
    m_lastBlock = TimerSeconds();
    return true;
}

void SoundPlaybackInterface::Remember(const float* const* planes, int sampleCount)
{
    const size_t keep = static_cast<size_t>(k_rememberedSeconds * GetFrequency());
    for (int c = 0; c < std::min(GetChannelCount(), 2); ++c)
    {
        std::vector<float>& recent = m_recent[c];
        recent.insert(recent.end(), planes[c], planes[c] + sampleCount);
        if (recent.size() > 2 * keep)
            recent.erase(recent.begin(), recent.end() - static_cast<long>(keep));
    }
}

void SoundPlaybackInterface::Replay(cl_SoundMixer& mixer)
{
    const double since = TimerSeconds() - m_lastBlock;
    const long unplayed = m_unplayedFrames - std::lround(since * GetFrequency());
    const long frames = std::min<long>(unplayed, static_cast<long>(m_recent[0].size()));
    if (frames <= 0)
        return;
    const float* planes[2];
    for (int c = 0; c < 2; ++c)
    {
        const std::vector<float>& recent = m_recent[std::min(c, GetChannelCount() - 1)];
        planes[c] = recent.data() + (recent.size() - static_cast<size_t>(frames));
    }
    Feed(mixer, planes, static_cast<int>(frames));
}

void SoundPlaybackInterface::StopPlayback()
{
    cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    if (mixer && m_playbackId != -1)
    {
        if (cl_ManualPlaybackObject* stream = mixer->FindManualPlayback(m_playbackId))
            stream->Stop();
    }
    m_playbackId = -1;
}
