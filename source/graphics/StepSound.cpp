/*
 * Keeps a table from surface to sound and registers itself on the character's puppet, whose
 * animation events then drive playback. The surface is looked up at the moment of each event, so a
 * step follows the ground the character is on by then.
 */
#include "graphics/StepSound.h"

#include "graphics/Character.h"
#include "graphics/puppet/Puppet.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <algorithm>

namespace
{
constexpr float kVolume = 1.0f;
}

cl_StepSound::~cl_StepSound()
{
    // The stored pointer does not own the puppet, so its existence is checked before it is used.
    if (!cl_Puppet::Exists(m_puppet))
        return;
    for (const Ogre::String& event : m_events)
        m_puppet->RemoveAnimationEventListener(event, this);
}

void cl_StepSound::SetSound(int surface, const Ogre::String& soundId)
{
    m_sounds[surface] = soundId;
}

void cl_StepSound::Subscribe(const Ogre::String& event)
{
    cl_Puppet* puppet = m_character ? m_character->GetPuppet() : nullptr;
    // Events stay on the first puppet used, because the destructor unsubscribes from that one
    // alone.
    if (!puppet || (m_puppet && m_puppet != puppet))
        return;
    // One registration per event matches the single removal in the destructor.
    if (std::find(m_events.begin(), m_events.end(), event) != m_events.end())
        return;
    m_puppet = puppet;
    m_events.push_back(event);
    puppet->AddAnimationEventListener(event, this);
}

const Ogre::String* cl_StepSound::SoundFor(int surface) const
{
    auto found = m_sounds.find(surface);
    if (found == m_sounds.end())
        found = m_sounds.find(0);
    return found == m_sounds.end() ? nullptr : &found->second;
}

void cl_StepSound::OnAnimationEvent(const Ogre::String&)
{
    const Ogre::String* sound = SoundFor(m_character ? m_character->GetSurface() : 0);
    cl_SoundMixer* mixer = m_mixer ? m_mixer : cl_Sound::SharedMixer();
    if (sound && mixer)
        mixer->PlaySound(*sound, nullptr, cl_Sound::CHANNEL_SOUNDS, kVolume);
}
