#pragma once
/**
 * One of the sound system's four channels (0 music, 1 speech and movie
 * audio, 2 world sounds, 3 interface sounds). The application mutes the
 * world and speech channels while the game is left for a menu. This form
 * keeps the channel's volume and its muted and paused marks; playback comes
 * with the sound system.
 */

class cl_SoundChannel
{
public:
    cl_SoundChannel() = default;
    virtual ~cl_SoundChannel() = default;

    virtual void Unmute() { m_muted = false; }
    virtual void Mute() { m_muted = true; }
    virtual void Pause() { m_paused = true; }
    virtual void Resume() { m_paused = false; }
    virtual void SetVolume(float volume) { m_volume = volume; }
    /** 0 while muted. */
    virtual float GetVolume() const { return m_muted ? 0.0f : m_volume; }

    bool IsMuted() const { return m_muted; }
    bool IsPaused() const { return m_paused; }

private:
    float m_volume = 1.0f;
    bool m_muted = false;
    bool m_paused = false;
};
