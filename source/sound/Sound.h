#pragma once
/**
 * The sound system: its four channels, the mixer and the sound definitions.
 * The application creates it with the other managers, initialises it in
 * the set-up and mutes channels when the application state changes. This
 * form opens no audio device; its channels and mixer answer as silent ones.
 */
#include "common/ISingleton.h"

#include <vector>

class cl_SoundChannel;
class cl_SoundMixer;
class cl_SoundPool;

class cl_Sound : public ISingleton<cl_Sound>
{
public:
    enum : int
    {
        CHANNEL_MUSIC = 0,
        CHANNEL_SPEECH = 1,
        CHANNEL_SOUNDS = 2,
        CHANNEL_INTERFACE = 3,
        CHANNEL_COUNT = 4
    };

    cl_Sound();
    ~cl_Sound() override;

    /** Creates the four channels; a second call changes nothing. */
    void Init();

    /** Null before Init or for an index outside 0 to 3. */
    cl_SoundChannel* GetChannel(int index) const;
    cl_SoundMixer* GetMixer() const { return m_mixer; }
    cl_SoundPool* GetPool() const { return m_pool; }

private:
    std::vector<cl_SoundChannel*> m_channels;
    cl_SoundMixer* m_mixer = nullptr;
    cl_SoundPool* m_pool = nullptr;
};
