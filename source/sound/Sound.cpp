#include "sound/Sound.h"

#include "common/Logger.h"
#include "sound/SoundChannel.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"

cl_Sound::cl_Sound() : m_mixer(new cl_SoundMixer), m_pool(new cl_SoundPool) {}

cl_Sound::~cl_Sound()
{
    delete m_mixer;
    delete m_pool;
    for (cl_SoundChannel* channel : m_channels)
        delete channel;
}

void cl_Sound::Init()
{
    if (!m_channels.empty())
        return;
    for (int i = 0; i < CHANNEL_COUNT; ++i)
        m_channels.push_back(new cl_SoundChannel);
    LOG_I("No audio device opened: the game runs without sound.");
}

cl_SoundChannel* cl_Sound::GetChannel(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_channels.size()))
        return nullptr;
    return m_channels[index];
}
