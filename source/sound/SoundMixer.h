#pragma once
/**
 * The one front door to sound playback. It hands out playback ids for
 * one-shot and positioned sounds, plays each speaker's lines on the speech
 * channel with lip sync, plays one music track at a time (fade-out before a
 * new track, a 2-second fade-in for a looping one, a restart after 120 s of
 * silence) and lowers the music to 0.3 while anybody speaks. Every playback
 * it starts reports its end here. Owned by the sound system, which runs its
 * tick after the channels' updates; scripts, sequences, effects and the
 * menus play through it.
 */
#include "sound/ISoundPlaybackCallback.h"

#include <OgrePrerequisites.h>

#include <map>

class cl_Sound;
class cl_PlaybackObject;
class cl_ManualPlaybackObject;
class cl_SpokentextPlaybackObject;
class IMixerCallback;
class ISpokenLine;

class cl_SoundMixer : public ISoundPlaybackCallback
{
public:
    static constexpr float SPEECH_DAMPING = 0.3f;
    static constexpr float MUSIC_FADE_IN = 2.0f;
    static constexpr float MUSIC_RESTART_SILENCE = 120.0f;

    explicit cl_SoundMixer(cl_Sound* owner);
    /** Deletes every playback without telling any callback. */
    virtual ~cl_SoundMixer();
    cl_SoundMixer(const cl_SoundMixer&) = delete;
    cl_SoundMixer& operator=(const cl_SoundMixer&) = delete;

    /** Plays the sound on the channel (0 music, 1 speech, 2 world, 3 interface); 0 when nothing plays. */
    virtual int PlaySound(const Ogre::String& soundId, IMixerCallback* callback, int channel, float volume);
    /** PlaySound on channel 2, then the playback is placed at (x, y, z). */
    virtual int PlaySoundAt(const Ogre::String& soundId, IMixerCallback* callback, float x, float y,
                            float z, float volume);
    /** Plays the line with its speaker's voice; a line still playing ends first. False when it cannot play. */
    virtual bool PlaySpokenText(const ISpokenLine& line, IMixerCallback* callback);
    /** Ends the speaker's line, if one plays. */
    virtual void StopSpokenText(const Ogre::String& speakerId);
    /**
     * Changes the music: another id fades the current track out over fadeOut
     * seconds first (at once for 0 or less); the current id keeps the track
     * and takes the new flags (cancelling a fade-out); an empty id stops it.
     */
    virtual void PlayMusic(const Ogre::String& soundId, float fadeOut, bool dampOnSpeech, bool loop);

    /** The playback of the id; null (logged) when it is gone. */
    cl_PlaybackObject* GetPlaybackObject(int playbackId) const;

    /** Opens a stream of samples on the speech channel (movie sound); 0 when it gets no source. */
    int CreateManualPlayback(int channels, int sampleRate, float volume);
    /**
     * Appends samples to the stream of the id and gives the stream. Null
     * when the id is no stream (any more), with the one warning "Stream %i
     * has stopped unintentionally!": the caller opens a new stream.
     */
    cl_ManualPlaybackObject* FillAudioStream(int playbackId, const float* const* planes, int count);
    /** The stream of the id, or null, without a log line. */
    cl_ManualPlaybackObject* FindManualPlayback(int playbackId) const;
    /** Who is told when the id's playback ends; false when the id is gone. */
    bool SetPlaybackCallback(int playbackId, IMixerCallback* callback);
    /** Whether the id's playback still calls that callback back. */
    bool FindPlaybackCallback(int playbackId, const IMixerCallback* callback) const;

    void PlaybackFinished(cl_SoundChannel* channel, cl_PlaybackObject* playback, bool stopped) override;
    /** The mixer tick: music fades, speech damping, the restart after silence. */
    void Update(float dt);

    /** A sound published under a name (the sound actions find it again); 0 when none. */
    void SetVirtualChannel(const Ogre::String& name, int playbackId) { m_virtualChannels[name] = playbackId; }
    int GetVirtualChannel(const Ogre::String& name) const;

    /** From the preference "music"; channel 0 follows with damping and fade. */
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return m_musicVolume; }
    /** From the preference "speach" = 0: speech no longer damps, and damping ends. */
    void SetSpeechMuted(bool muted);
    bool IsSpeechMuted() const { return m_speechMuted; }

    float GetDamping() const { return m_damping; }
    float GetDampingTarget() const { return m_dampingTarget; }
    float GetFadeFactor() const { return m_fadeFactor; }
    int GetSpeechCount() const { return m_speechCount; }
    const Ogre::String& GetMusic() const { return m_musicId; }
    /** The track that follows the running fade-out; "" when none is queued. */
    const Ogre::String& GetQueuedMusic() const { return m_queuedMusicId; }
    cl_PlaybackObject* GetMusicPlayback() const { return m_musicPlayback; }
    cl_SpokentextPlaybackObject* GetSpeakerPlayback(const Ogre::String& speakerId) const;
    size_t GetPlaybackCount() const { return m_playbacks.size(); }

private:
    struct st_Playback
    {
        cl_PlaybackObject* playback = nullptr;
        IMixerCallback* callback = nullptr;
    };
    struct st_Speaker
    {
        cl_SpokentextPlaybackObject* playback = nullptr;
        IMixerCallback* callback = nullptr;
        bool speaking = false; // counted in the speech count
    };

    /** Starts the playback on the channel under a new id; 0 (and the playback gone) when it got no source. */
    int StartPlayback(cl_PlaybackObject* playback, IMixerCallback* callback, int channel, float volume);
    void StartQueuedMusic();
    void DestroyMusic();
    /** Channel 0 := music volume x damping x fade factor. */
    void ApplyMusicVolume(float fadeFactor);
    bool FinishIdPlayback(cl_PlaybackObject* playback, bool stopped);
    bool FinishSpeakerLine(cl_PlaybackObject* playback, bool stopped);
    void FinishMusic(cl_PlaybackObject* playback);

    cl_Sound* m_owner;
    bool m_destroying = false;
    float m_musicVolume = 1.0f;
    float m_dampingTarget = 1.0f;
    float m_damping = 1.0f;
    float m_silenceTime = 0.0f;
    bool m_speechMuted = false;
    Ogre::String m_musicId;
    Ogre::String m_queuedMusicId;
    float m_fadeOutTime = 0.0f;
    float m_fadeOutRemaining = 0.0f;
    float m_fadeInTime = 0.0f;
    float m_fadeInRemaining = 0.0f;
    float m_fadeFactor = 1.0f;
    cl_PlaybackObject* m_musicPlayback = nullptr;
    bool m_dampOnSpeech = true;
    bool m_loopMusic = false;
    std::map<Ogre::String, st_Speaker> m_speakers;
    int m_speechCount = 0;
    std::map<Ogre::String, int> m_virtualChannels;
    int m_lastPlaybackId = 0;
    std::map<int, st_Playback> m_playbacks;
};
