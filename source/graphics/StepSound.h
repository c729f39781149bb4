#pragma once
/**
 * A character's footsteps: on every animation event it subscribed to (the
 * description's "stepsound" "event" names), one sound chosen by the surface
 * the character stands on, falling back to surface 0's sound. The character
 * loader builds it; the character owns it.
 */
#include "graphics/puppet/IPuppetAnimationEventListener.h"

#include <map>
#include <vector>

class cl_Character;
class cl_Puppet;
class cl_SoundMixer;

class cl_StepSound : public IPuppetAnimationEventListener
{
public:
    explicit cl_StepSound(cl_Character* character) : m_character(character) {}
    /** Unsubscribes every event from the puppet, when it is still there. */
    virtual ~cl_StepSound();
    cl_StepSound(const cl_StepSound&) = delete;
    cl_StepSound& operator=(const cl_StepSound&) = delete;

    /** The sound of a surface id; a later one replaces it. */
    void SetSound(int surface, const Ogre::String& soundId);
    /** Listens to the event on the character's puppet; nothing without one. */
    void Subscribe(const Ogre::String& event);
    /** One step: the surface's sound, else surface 0's, else nothing; channel 2, volume 1, no callback. */
    void OnAnimationEvent(const Ogre::String& event) override;
    /** The sound system's mixer unless one is set here. */
    void SetMixer(cl_SoundMixer* mixer) { m_mixer = mixer; }

    const std::map<int, Ogre::String>& GetSounds() const { return m_sounds; }
    const std::vector<Ogre::String>& GetEvents() const { return m_events; }
    /** The sound a step on the surface plays, null for none. */
    const Ogre::String* SoundFor(int surface) const;

private:
    std::map<int, Ogre::String> m_sounds;
    std::vector<Ogre::String> m_events;
    cl_Character* m_character = nullptr;
    cl_Puppet* m_puppet = nullptr; // the puppet the events are subscribed on
    cl_SoundMixer* m_mixer = nullptr;
};
