#pragma once
/**
 * The "sound" kind of scene effect, the ambient sounds of a location: one
 * sound definition played through the mixer in cycles of random repetitions
 * and breaks, with an optional random volume and direction, a fade by how far
 * a scene node lies from the middle of the view, fades in and out, damping
 * while someone speaks and a fade-out when the scene is left. The effect
 * manager creates it for "sound" elements and ticks it on "fx".
 */
#include "graphics/effects/BaseEffect.h"
#include "sound/IMixerCallback.h"

#include <OgreVector.h>

class cl_Random15;
class cl_SoundMixer;

class cl_SoundEffect : public cl_BaseEffect, public IMixerCallback
{
public:
    cl_SoundEffect(Ogre::String kind, Ogre::String id);
    /** Stops its playback first, so that no playback calls a deleted effect. */
    ~cl_SoundEffect() override;

    void Update(float seconds) override;
    /** With the scene-leave fade, fades out over the seconds. */
    void OnSceneLeave(float seconds) override;
    /** Reads the element's attributes and children; takes no value-source bindings. */
    void LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager) override;
    /** Stops the playback and forgets the scene. */
    void Unload() override;
    /** Off stops the playback; on waits for a new break (with the fade-in when one is set). */
    void OnActiveChanged(bool on) override;

    /** Seconds above 0 fade the sound out over them; otherwise the effect is switched off. */
    virtual void FadeOut(float seconds);
    /** Repetitions of a new cycle, repeat min to repeat max. */
    virtual int RandomRepeatCount();
    /** Seconds of a new break, break min to break max. */
    virtual float RandomBreak();

    /**
     * A playback that ends while it starts (its file cannot be loaded) is not
     * started again within the same call: it is tried again after
     * RETRY_SECONDS, with one warning per effect, not one per try.
     */
    void OnPlaybackFinished(int playbackId, bool stopped) override;

    /** Seconds before a sound that failed to start is tried again. */
    static constexpr float RETRY_SECONDS = 1.0f;

    /**
     * How far the point lies from the line of sight through the middle of the
     * camera's view, measured in the plane through the point across that line;
     * -1 when the line does not reach that plane (the point is behind).
     */
    static float GetDistanceFromViewAxis(const Ogre::Camera* camera, const Ogre::Vector3& point);
    /** The eased fade of a distance: 1 up to min, 0 beyond max, quadratic in-out between. */
    static float DistanceFade(float distance, float min, float max);
    /** The unit X axis turned around Y by a random whole angle from min to max degrees. */
    Ogre::Vector3 RandomDirection(int* degrees = nullptr);

    /** The generator of every random draw (tests seed their own); the shared one by default. */
    void SetRandom(cl_Random15* random) { m_random = random; }

    const Ogre::String& GetSoundId() const { return m_soundId; }
    int GetPlaybackId() const { return m_playbackId; }
    bool IsWaiting() const { return m_waiting; }
    float GetBreakCountdown() const { return m_breakCountdown; }
    int GetRepeatsLeft() const { return m_repeatsLeft; }
    int GetRepeatMin() const { return m_repeatMin; }
    int GetRepeatMax() const { return m_repeatMax; }
    float GetBreakMin() const { return m_breakMin; }
    float GetBreakMax() const { return m_breakMax; }
    bool GetDampOnSpeech() const { return m_dampOnSpeech; }
    bool GetFadeOnSceneLeave() const { return m_fadeOnSceneLeave; }
    const Ogre::String& GetPositionNode() const { return m_positionNode; }
    float GetDistanceMin() const { return m_distanceMin; }
    float GetDistanceMax() const { return m_distanceMax; }
    float GetDistanceFactor() const { return m_distanceFactor; }
    float GetVolume() const { return m_volume; }
    bool HasRandomVolume() const { return m_randomVolume; }
    float GetRandomVolumeMin() const { return m_randomVolumeMin; }
    float GetRandomVolumeMax() const { return m_randomVolumeMax; }
    bool HasRandomPosition() const { return m_randomPosition; }
    int GetAngleMin() const { return m_angleMin; }
    int GetAngleMax() const { return m_angleMax; }
    float GetEndFadeTime() const { return m_endFadeTime; }
    float GetFadeInTime() const { return m_fadeInTime; }
    float GetFadeFactor() const { return m_fadeFactor; }
    bool IsFadingIn() const { return m_fadingIn; }
    bool IsFadingOut() const { return m_fadingOut; }
    /** The gain the playback is given: volume x distance x fade (x damping when set). */
    float GetEffectiveVolume() const;

private:
    void StartPlaying();
    void ApplyVolume();
    void UpdateDistanceFactor();
    /** A new cycle or an activation: waiting for a break, with the fade-in when one is set. */
    void BeginCycle();
    /** After a playback that failed to start: waits RETRY_SECONDS, warning the first time. */
    void RetryLater();
    /** Stops the playback without being told of its end. */
    void StopPlayback();
    float Uniform() const;

    cl_Random15* m_random;
    Ogre::String m_soundId;
    float m_breakCountdown = 5.0f;
    int m_repeatsLeft = 1;
    int m_playbackId = -1; // -1 none; 0 the start failed (no new start until switched on again)
    int m_repeatMin = 1;
    int m_repeatMax = 1;
    float m_breakMin = 0.0f;
    float m_breakMax = 0.0f;
    bool m_waiting = true;
    bool m_dampOnSpeech = false;
    Ogre::String m_positionNode;
    bool m_positionFound = false; // the node existed at load: the distance fade applies
    Ogre::SceneManager* m_sceneManager = nullptr;
    float m_distanceMin = 0.0f;
    float m_distanceMax = 0.0f;
    float m_distanceFactor = 1.0f;
    float m_volume = 1.0f;
    float m_randomVolumeMin = 0.0f;
    float m_randomVolumeMax = 1.0f;
    bool m_randomVolume = false;
    int m_angleMin = 0;
    int m_angleMax = 360;
    bool m_randomPosition = false;
    bool m_fadingIn = false;
    bool m_fadingOutAtEnd = false;
    float m_endFadeTime = 0.0f;
    float m_fadeInTime = 0.0f;
    float m_fadeElapsed = 0.0f;
    float m_fadeFactor = 1.0f;
    bool m_fadingOut = false;
    float m_fadeOutTime = 1.0f;
    bool m_fadeOnSceneLeave = true;
    bool m_starting = false;      // inside the first update of a new playback
    bool m_failureWarned = false; // the failed start has been logged
};
