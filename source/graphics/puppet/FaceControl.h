#pragma once
/**
 * Animates a character's face with the puppet's poses: blinks both eyes at
 * random pauses, moves the mouth while the character speaks (as far as the
 * lip-sync level lets it) and shows named emotions, sets of pose values,
 * for good or for a while, fading between them. Blinking and the mouth write
 * the poses' offsets, so they add to an emotion's values. The character
 * drives speech, the lip-sync level and the emotions. Made from "facectrl".
 */
#include "graphics/puppet/PuppetControl.h"

#include <map>
#include <utility>
#include <vector>

class cl_FaceControl : public cl_PuppetControl
{
public:
    /** A named set of pose values, with factors on blinking and the mouth while it shows. */
    struct st_Emotion
    {
        Ogre::String name;
        std::vector<std::pair<Ogre::String, float>> poses; // pose name, weight; document order
        float autoEyes = 1.0f;
        float autoMouth = 1.0f;
    };

    /** Activation requests: priority 50, no channel while enabled, channel 4 for an emotion. */
    static const int kPriority = 50;
    static const unsigned kEmotionChannels = 4;
    /** Duration of an emotion that stays until another replaces it. */
    static constexpr float kUntilReplaced = -1.0f;
    /** Above this value an eye pose counts as closed by the emotion: no blinking. */
    static constexpr float kClosedEye = 0.1f;

    /**
     * Empties the emotions; false without an element. Reads "eyes" ("left",
     * "right", "speed", "frequency"), "mouth" ("narrow", "vowel", "wide")
     * and "emotions" ("emotion" with "name", "autoeyes", "automouth" and
     * "pose" children with "name" and "weight"). The element's name is not
     * compared; an emotion or pose without "name" is skipped with a warning.
     */
    bool FromXml(pugi::xml_node element) override;
    /** Enabling an active control shows a pending emotion (0.5-s fade). */
    void SetEnabled(bool enabled) override;
    /** The base's reset; not speaking, no emotion (time left -1, fade-out 0, strength 1); a pending one stays. */
    void Reset() override;
    /**
     * The base's attribute; "emotion" and "strength" for an emotion that stays
     * until replaced, or for a pending one.
     */
    void SaveState(pugi::xml_node element) const override;
    /**
     * The base's attribute; a saved emotion shows at once (0.5-s fade) on an
     * active, enabled control, else it waits as pending until the control is
     * granted while enabled.
     */
    void LoadState(pugi::xml_node element) override;
    bool OnUpdate(float dt) override;
    /** Shows a pending emotion, else the current one's poses (weight times strength, over its fade time). */
    void OnActivate(const st_ActivationRequest& request) override;

    /**
     * Looks both poses up; either missing: "The specified eye poses are
     * unavailable!" (the source after it) and no blinking.
     */
    void SetEyePoses(const Ogre::String& left, const Ogre::String& right, const Ogre::String& source = "");
    /** Looks the three up; all missing: "The required mouth poses are unavailable!"; any missing: no lip sync. */
    void SetMouthPoses(const Ogre::String& narrow, const Ogre::String& vowel, const Ogre::String& wide,
                       const Ogre::String& source = "");
    /**
     * Shows the emotion for the duration (-1: until replaced) at the strength,
     * fading in and, when its time runs out, out over the given times; false
     * with an error for a name it does not know.
     */
    bool ActivateEmotionTemporary(const Ogre::String& name, float duration, float strength, float fadeIn,
                                  float fadeOut);
    /** Fades the current emotion's poses to 0 over the time and forgets it. */
    void ResetEmotion(float fadeTime);

    // What the owner writes ------------------------------------------------------------------
    void SetSpeaking(bool speaking) { m_speaking = speaking; }
    /** How far the mouth moves while speaking, clamped to [0, 1]. */
    void SetLipSyncLevel(float level) { m_lipSyncLevel = level <= 0.0f ? 0.0f : level >= 1.0f ? 1.0f : level; }
    void SetBlinkSpeed(float speed) { m_blinkSpeed = speed; }
    void SetBlinkFrequency(float frequency) { m_blinkFrequency = frequency; }
    /** Where the blink stands (seconds times speed; negative during a pause). */
    void SetBlinkPhase(float phase) { m_blinkPhase = phase; }

    // What the owner reads -------------------------------------------------------------------
    bool IsSpeaking() const { return m_speaking; }
    float GetLipSyncLevel() const { return m_lipSyncLevel; }
    /** 0 (closed) to 1: opens within a second of speech, closes within a second of silence. */
    float GetMouthOpening() const { return m_mouthOpening; }
    float GetLipSyncPhase() const { return m_lipSyncPhase; }
    float GetBlinkPhase() const { return m_blinkPhase; }
    float GetBlinkSpeed() const { return m_blinkSpeed; }
    float GetBlinkFrequency() const { return m_blinkFrequency; }
    const std::map<Ogre::String, st_Emotion>& GetEmotions() const { return m_emotions; }
    /** Null while no emotion shows. */
    const st_Emotion* GetCurrentEmotion() const { return m_current; }
    /** The current emotion's name, "" for none. */
    Ogre::String GetCurrentEmotionName() const;
    float GetEmotionTimeLeft() const { return m_emotionTimeLeft; }
    float GetEmotionStrength() const { return m_emotionStrength; }
    float GetEmotionFadeOutTime() const { return m_emotionFadeOut; }
    bool IsEmotionPending() const { return m_pendingEmotion; }
    const Ogre::String& GetPendingEmotionName() const { return m_pendingName; }
    float GetPendingStrength() const { return m_pendingStrength; }
    st_PuppetPose* GetLeftEyePose() const { return m_leftEye; }
    st_PuppetPose* GetRightEyePose() const { return m_rightEye; }
    st_PuppetPose* GetNarrowPose() const { return m_narrow; }
    st_PuppetPose* GetVowelPose() const { return m_vowel; }
    st_PuppetPose* GetWidePose() const { return m_wide; }

    /** The blink's closing of the left and right eye at a phase (0 open, 1 closed), before "autoeyes". */
    static std::pair<float, float> BlinkOffsets(float phase);

private:
    st_PuppetPose* FindPose(const Ogre::String& name) const;
    /** While enabled: the pending emotion until replaced, over the 0.5-s fade. */
    void ShowPendingEmotion();
    void ReadEmotions(pugi::xml_node element);
    /** Sets the emotion: the old one fades out, the new one shows (or is asked for while inactive). */
    void SetEmotion(const st_Emotion& emotion, float fadeIn, float fadeOut, float strength);
    void ApplyEmotionPoses(float fadeTime);
    void UpdateLipSync(float dt);
    void UpdateBlinking(float dt);
    void UpdateEmotionTimer(float dt);
    /** Writes a pose's offset while active (as every change of the control). */
    void SetOffset(st_PuppetPose* pose, float offset);

    st_PuppetPose* m_narrow = nullptr;
    st_PuppetPose* m_vowel = nullptr;
    st_PuppetPose* m_wide = nullptr;
    float m_lipSyncPhase = 0.0f;
    float m_mouthOpening = 0.0f;
    float m_lipSyncLevel = 0.0f;
    bool m_speaking = false;
    st_PuppetPose* m_leftEye = nullptr;
    st_PuppetPose* m_rightEye = nullptr;
    float m_blinkPhase = 0.0f;
    float m_blinkFrequency = 1.0f;
    float m_blinkSpeed = 1.0f;
    std::map<Ogre::String, st_Emotion> m_emotions;
    const st_Emotion* m_current = nullptr; // into m_emotions
    float m_emotionTimeLeft = kUntilReplaced;
    float m_emotionFadeOut = 0.0f;
    float m_emotionFade = 0.0f;
    float m_emotionStrength = 1.0f;
    bool m_pendingEmotion = false;
    Ogre::String m_pendingName;
    float m_pendingStrength = 1.0f;
};
