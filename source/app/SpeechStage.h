#pragma once
/**
 * The application's side of the spoken lines: the speech actions reach the
 * speaking characters and the HUD's subtitles through it, and the voice
 * playback moves the speakers' mouths through it. The application owns one
 * and hands it to the sequence pool and the sound system.
 */
#include "assets/sequences/ISpeechStage.h"
#include "sound/ILipSyncTarget.h"

class cl_Character;

class cl_SpeechStage : public ISpeechStage, public ILipSyncTarget
{
public:
    cl_SpeechStage() = default;
    virtual ~cl_SpeechStage() = default;

    bool HasSpeaker(const Ogre::String& speaker) override { return Speaker(speaker) != nullptr; }
    bool IsSpeaking(const Ogre::String& speaker) override;
    void BeginSpeech(const Ogre::String& speaker) override;
    void EndSpeech(const Ogre::String& speaker) override;
    void SetMouthOpening(const Ogre::String& speaker, float opening) override;
    bool SetSubtitleOffset(const Ogre::String& character, int mode, float x, float y) override;
    void ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker) override;
    void HideSubtitle(const Ogre::String& name) override;
    void ShowOnScreenText(const Ogre::String& text, const Ogre::String& slot) override;

private:
    static cl_Character* Speaker(const Ogre::String& speaker);
};
