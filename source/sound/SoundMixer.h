#pragma once
/**
 * The one entry to sound playback: sounds, spoken texts and music by sound
 * id, each giving a playback id (0 when nothing plays). The set-up starts
 * the menu music through it. This form plays nothing yet, so every call
 * gives 0.
 */
#include <OgrePrerequisites.h>

class cl_SoundMixer
{
public:
    cl_SoundMixer() = default;
    virtual ~cl_SoundMixer() = default;

    /** Fades the running music out over fadeOut seconds and starts the track; 0 when nothing plays. */
    virtual int PlayMusic(const Ogre::String& soundId, float fadeOut, bool dampOnSpeech, bool loop);
};
