#pragma once
/**
 * One of the sound system's four mixing channels (0 music, 1 speech and
 * movie audio, 2 world sounds, 3 interface sounds): a fixed set of OpenAL
 * sources and the playbacks bound to them. The mixer plays through it with
 * stealing on, so a full channel ends the playback on the next source of a
 * rotation; the application mutes the world and speech channels while the
 * game is left for a menu, the video player pauses music and world sounds.
 */
#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class cl_PlaybackObject;
class ISoundPlaybackCallback;

class cl_SoundChannel
{
public:
    /** Creates up to sourceCount sources; none for 0 or less (then nothing plays here). */
    explicit cl_SoundChannel(int sourceCount);
    virtual ~cl_SoundChannel();
    cl_SoundChannel(const cl_SoundChannel&) = delete;
    cl_SoundChannel& operator=(const cl_SoundChannel&) = delete;

    /** Starts the playback on a free (or, with steal, a taken) source; false when it got none. */
    virtual bool Play(cl_PlaybackObject* playback, bool steal, ISoundPlaybackCallback* callback);
    virtual void Unmute();
    virtual void Mute();
    virtual void Pause();
    virtual void StopAll();
    virtual void Resume();
    /** Updates every bound playback once; safe against callbacks that stop, steal or destroy. */
    virtual void Update(float seconds);
    /** Stores the volume and marks the bound playbacks' gains for update. */
    virtual void SetVolume(float volume);
    /** 0 while muted. */
    virtual float GetVolume() const { return m_muted ? 0.0f : m_volume; }

    /**
     * The first free source; else with steal the next one of the rotation,
     * whose playback is stopped (one warning). A source bound to keep is
     * never taken. 0 when there is none.
     */
    ALuint GetFreeSubChannel(bool steal, const cl_PlaybackObject* keep = nullptr);

    /** Enters the playback as the source's user (the source must be one of this channel). */
    void Bind(ALuint source, cl_PlaybackObject* playback);
    /** Frees the source's entry when it still holds the playback. */
    void Unbind(ALuint source, const cl_PlaybackObject* playback);

    int GetSourceCount() const { return static_cast<int>(m_sources.size()); }
    ALuint GetSourceAt(int index) const { return m_sources[static_cast<size_t>(index)]; }
    cl_PlaybackObject* GetPlaybackAt(int index) const { return m_bound[static_cast<size_t>(index)]; }
    bool IsMuted() const { return m_muted; }
    bool IsPaused() const { return m_paused; }

private:
    int IndexOf(ALuint source) const;
    void MarkGains();

    std::vector<ALuint> m_sources;
    std::vector<cl_PlaybackObject*> m_bound; // parallel to m_sources; null when free
    float m_volume = 1.0f;
    bool m_muted = false;
    bool m_paused = false;
    int m_nextSteal = -1;

    static uint32_t ms_walks; // serial of update walks, shared by all channels
};
