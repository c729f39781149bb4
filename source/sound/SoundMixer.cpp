#include "sound/SoundMixer.h"

#include "common/Logger.h"

int cl_SoundMixer::PlayMusic(const Ogre::String& soundId, float fadeOut, bool dampOnSpeech,
                             bool loop)
{
    LOG_I("No sound output yet: music '%s' does not play.", soundId.c_str());
    return 0;
}
