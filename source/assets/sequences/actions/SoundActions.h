#pragma once
/**
 * The sound actions of sequences: "PlaySoundAction" plays a sound of
 * "sounds.xml" and waits for its end, publishing it under a virtual channel
 * name when asked; "StopSoundAction" fades out the sound published under a
 * name and waits until it has stopped, then hands the end on to the action
 * that played it: that one completes, unless its sound was endless (it runs
 * until its sequence is aborted). Neither is interruptible nor skipped.
 */
#include "assets/sequences/SeqAction.h"
#include "sound/IMixerCallback.h"

class cl_PlaySoundAction : public cl_SeqAction, public IMixerCallback
{
public:
    explicit cl_PlaySoundAction(const pugi::xml_node& element);
    /** Stops a playback it still holds, without being told. */
    ~cl_PlaySoundAction() override;

    Ogre::String GetTypeName() const override { return "PlaySoundAction"; }
    void Start() override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;
    void OnPlaybackFinished(int playbackId, bool stopped) override;

    int GetPlaybackId() const { return m_playbackId; }
    float GetVolume() const { return m_volume; }
    /** The running action that plays the id, or null. */
    static cl_PlaySoundAction* FindByPlayback(int playbackId);

private:
    void Release(bool stopPlayback);

    Ogre::String m_soundId;
    int m_playbackId = -1;
    Ogre::String m_virtualChannel;
    float m_volume = 1.0f;
    bool m_endless = false; // the definition loops without end
};

class cl_StopSoundAction : public cl_SeqAction, public IMixerCallback
{
public:
    explicit cl_StopSoundAction(const pugi::xml_node& element);
    ~cl_StopSoundAction() override;

    Ogre::String GetTypeName() const override { return "StopSoundAction"; }
    void Start() override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;
    void OnPlaybackFinished(int playbackId, bool stopped) override;

private:
    Ogre::String m_virtualChannel;
    float m_fadeTime = 0.0f;
    int m_fadeType = 0;
    bool m_preserveCurrent = false;
    int m_stoppingId = -1;
};
