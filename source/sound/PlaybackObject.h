#pragma once
/**
 * A running sound as the mixer and its callers see it: one sound definition
 * (or a speaker's line, or a stream) played on an OpenAL source lent by a
 * channel. It applies its gain (channel x fade x volume) when that changed,
 * follows its source on every update and reports its end once to its
 * callback. The sound pool creates and owns every playback object; the mixer
 * starts, stops and destroys them; callers that hold a playback id change
 * its volume, stop it (with a fade) or read its elapsed time and duration.
 */
#include <AL/al.h>

#include <cstdint>
#include <functional>

class cl_SoundChannel;
class ISoundPlaybackCallback;

class cl_PlaybackObject
{
public:
    cl_PlaybackObject() = default;
    /** A bound playback releases its source and reports itself stopped. */
    virtual ~cl_PlaybackObject();
    cl_PlaybackObject(const cl_PlaybackObject&) = delete;
    cl_PlaybackObject& operator=(const cl_PlaybackObject&) = delete;

    /** Stops what played, binds to the source of the channel and starts. */
    virtual void Play(ALuint source, cl_SoundChannel* channel, ISoundPlaybackCallback* callback);
    /** Ends now and reports stopped; nothing while unbound. */
    virtual void Stop();
    /** This kind has no fades: stops at once. */
    virtual void StopWithFade(float seconds, int fadeType, bool letFinish);
    virtual void SetLoopCount(int loop) { m_loop = loop; }
    /** Applies a changed gain and counts the elapsed time; may report the end. */
    virtual void Update(float seconds);
    /** Places the source in the world (listener at the origin); nothing while unbound. */
    virtual void SetPosition(float x, float y, float z);
    /** Gives the source back to its channel, taking the buffer off when asked. */
    virtual void Release(bool detachBuffer);

    float GetVolume() const { return m_volume; }
    void SetVolume(float volume)
    {
        m_volume = volume;
        m_gainChanged = true;
    }
    /** The gain is applied again at the next update (the channel's volume changed). */
    void MarkGainChanged() { m_gainChanged = true; }
    float GetFadeFactor() const { return m_fadeFactor; }
    int GetLoopCount() const { return m_loop; }
    float GetElapsed() const { return m_elapsed; }
    /** Seconds queued so far; 0 for a stream, -1 added for each file of unknown length. */
    float GetDuration() const { return m_duration; }
    bool IsBound() const { return m_source != 0; }
    bool IsPositioned() const { return m_positioned; }
    ALuint GetSource() const { return m_source; }
    cl_SoundChannel* GetChannel() const { return m_channel; }

    /** The channel's update walk: true the first time in a walk, so a playback on two sources runs once. */
    bool TakeWalk(uint32_t walk)
    {
        if (m_walk == walk)
            return false;
        m_walk = walk;
        return true;
    }

protected:
    void ApplyGain();
    void Reset3D();
    /** Takes every queued buffer off the (stopped) source, one by one, up to the first error. */
    void UnqueueAll();
    /** Buffers the source has finished playing; 0 on an OpenAL error (logged). */
    ALint CountPlayedBuffers() const;
    /**
     * Takes count buffers off the front of the source's queue, one by one,
     * handing each to taken; stops at the first OpenAL error (logged).
     */
    void UnqueueBuffers(ALint count, const std::function<void(ALuint)>& taken);
    /** Clears the callback, then tells it: a playback reports its end exactly once. */
    void ReportFinished(cl_SoundChannel* channel, bool stopped);
    /** What destruction does while bound: release and report stopped. */
    void EndForDestruction();

    float m_volume = 1.0f;
    float m_fadeFactor = 1.0f;
    int m_loop = 0;
    ALuint m_source = 0;
    cl_SoundChannel* m_channel = nullptr;
    ISoundPlaybackCallback* m_callback = nullptr;
    bool m_gainChanged = false;
    bool m_positioned = false;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    uint32_t m_walk = 0;
};
