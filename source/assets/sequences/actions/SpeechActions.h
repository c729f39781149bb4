#pragma once
/**
 * The spoken and written word of cut-scenes and dialogues:
 * "SpeachAction" lets a character say a spoken text (voice through the
 * mixer with lip sync, subtitle, speaking state, timing by the voice or by
 * the text's length); "OnScreenTextAction" shows a text in the fixed
 * on-screen slot for a time by its length; "SpeachPositionAction" sets where
 * a character's subtitles appear. Speakers and subtitles are reached through
 * the sequence pool's speech stage.
 */
#include "assets/sequences/SeqAction.h"
#include "sound/IMixerCallback.h"

class ISpeechStage;

class cl_SpeachSeqAction : public cl_SeqAction, public IMixerCallback
{
public:
    static constexpr float SKIP_GUARD = 0.3f;

    explicit cl_SpeachSeqAction(const pugi::xml_node& element);
    /** Leaves the mixer's speaker line without being called back. */
    ~cl_SpeachSeqAction() override;

    Ogre::String GetTypeName() const override { return "SpeachAction"; }
    void Reset() override;
    void Start() override;
    void Update(float dt) override;
    void Skip() override;
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;
    void OnPlaybackFinished(int playbackId, bool stopped) override;

    bool IsStarted() const { return m_started; }
    bool IsVoicePlaying() const { return m_voicePlaying; }
    float GetRemainingTime() const { return m_remaining; }
    const Ogre::String& GetSpeaker() const { return m_speaker; }

private:
    void TryStart();
    /** Stops the voice (without being told), hides the subtitle and ends the speaking. */
    void Silence();
    void StopVoice();

    Ogre::String m_textId;
    Ogre::String m_speaker;
    Ogre::String m_subtitle;
    float m_remaining = 0.0f;
    float m_skipGuard = 0.0f;
    float m_delay = 0.5f;
    bool m_voicePlaying = false;
    bool m_skippable = true;
    bool m_started = false;
};

class cl_OnScreenTextSeqAction : public cl_SeqAction
{
public:
    static constexpr const char* SLOT = "onscreen";

    explicit cl_OnScreenTextSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "OnScreenTextAction"; }
    void Start() override;
    void Update(float dt) override;
    void Skip() override;
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    float GetRemainingTime() const { return m_remaining; }

private:
    Ogre::String m_textId;
    Ogre::String m_text;
    float m_remaining = 0.0f;
};

class cl_SpeachPositionAction : public cl_SeqAction
{
public:
    explicit cl_SpeachPositionAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "SpeachPositionAction"; }
    void Start() override;
    void WriteXml(pugi::xml_node& element) const override;

private:
    Ogre::String m_character = "avatar";
    Ogre::String m_offsetType;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
};
