#pragma once
/**
 * A sound mixer that records what it is asked to play instead of playing it
 * (step sounds and other one-shot sounds). It needs a cl_Sound owner, which
 * may be one that was never started.
 */
#include "sound/SoundMixer.h"

#include <string>
#include <vector>

class cl_RecordingMixer : public cl_SoundMixer
{
public:
    struct st_Play
    {
        std::string sound;
        IMixerCallback* callback = nullptr;
        int channel = 0;
        float volume = 0.0f;
    };

    explicit cl_RecordingMixer(cl_Sound* owner) : cl_SoundMixer(owner) {}

    int PlaySound(const Ogre::String& soundId, IMixerCallback* callback, int channel, float volume) override
    {
        plays.push_back({soundId, callback, channel, volume});
        return static_cast<int>(plays.size());
    }

    std::vector<st_Play> plays;
};
