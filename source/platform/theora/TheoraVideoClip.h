#pragma once
/**
 * One movie being played: its picture size, duration and clock, a ring of
 * decoded frames filled by the video manager's worker, and the sound handed
 * to its audio interface. Made by TheoraVideoManager::createVideoClip and
 * destroyed by TheoraVideoManager::DestroyVideoClip; every call here is for
 * the main thread. The clock moves only in TheoraVideoManager::Update.
 */
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TheoraAudioInterface;
class TheoraDataSource;
class TheoraVideoManager;
class cl_TheoraStreamDecoder;
class cl_TheoraVideoFrame;

class cl_TheoraVideoClip
{
public:
    const std::string& GetName() const { return m_name; }
    /** The shown picture's size in pixels. */
    int GetWidth() const;
    int GetHeight() const;
    /** Frames per second. */
    float GetFps() const;
    /** Seconds up to the end of the last frame; corrected downwards when the data ends early. */
    float GetDuration() const;
    /** Seconds of the clip played; stops at the duration. */
    float GetTimePosition() const;
    /** Whether the data holds sound. */
    bool HasAudio() const;
    TheoraAudioInterface* GetAudioInterface() const { return m_audioInterface; }

    /**
     * Starts the clock. A new clip is paused. When the clock stood (paused,
     * or updates of 0 s), the sound resumes after as much silence as played
     * on past the picture, so that both are in step again.
     */
    void Play();
    void Pause();
    bool IsPaused() const;
    /** The time position has reached the duration. */
    bool IsDone() const;
    /** Back to frame 0 and time 0; the sound starts again from its beginning. */
    void Restart();

    /**
     * The due frame: the newest decoded one whose time has come, or null.
     * It stays valid until PopFrame, Restart or the next Update.
     */
    cl_TheoraVideoFrame* GetNextFrame();
    /** Gives the due frame back to the ring. */
    void PopFrame();
    /** Decoded frames waiting in the ring. */
    int GetReadyFrameCount() const;

private:
    friend class TheoraVideoManager;

    cl_TheoraVideoClip(TheoraDataSource* source, int ringSize, bool powerOfTwoStride, std::mutex& mutex,
                       std::condition_variable& workAvailable);
    ~cl_TheoraVideoClip();
    cl_TheoraVideoClip(const cl_TheoraVideoClip&) = delete;
    cl_TheoraVideoClip& operator=(const cl_TheoraVideoClip&) = delete;

    bool Open();
    void SetAudioInterface(TheoraAudioInterface* audioInterface);

    // Main thread, inside TheoraVideoManager::Update.
    void Advance(double seconds);
    void HandOverAudio();
    void NoteClockStanding();
    void NoteClockMoving();

    // Worker thread, with the manager's lock held on entry and on return.
    bool NeedsWork() const;
    bool IsBusy() const { return m_busy; }
    void WorkStep(std::unique_lock<std::mutex>& lock);
    void PublishStep(bool gotFrame, bool keptFrame, long frameNumber);

    // With the lock held.
    void DropStaleFrames();
    void PopFrameLocked();
    double FrameTime(long frameNumber) const;

    std::unique_ptr<TheoraDataSource> m_source;
    std::unique_ptr<cl_TheoraStreamDecoder> m_decoder;
    std::string m_name;
    std::mutex& m_mutex;
    std::condition_variable& m_workAvailable;
    TheoraAudioInterface* m_audioInterface = nullptr;
    bool m_powerOfTwoStride;
    double m_fps = 25.0;

    // Shared with the worker under the manager's lock.
    std::vector<std::unique_ptr<cl_TheoraVideoFrame>> m_frames;
    int m_readIndex = 0;
    int m_readyCount = 0;
    unsigned m_generation = 0;
    bool m_restartPending = false;
    bool m_busy = false;
    bool m_dataEnded = false;
    double m_duration = 0.0;
    double m_position = 0.0;
    bool m_playing = false;
    bool m_done = false;
    bool m_touched = false;  // something was played or taken since the last rewind
    std::vector<float> m_audioQueue[2];  // decoded sound not yet handed over
    size_t m_audioQueueStart = 0;        // values of each queue already taken
    long long m_audioHanded = 0;         // samples handed over since the start

    // Worker only.
    double m_decodedEnd = 0.0;  // the end of the last decoded frame

    // Main thread only: the planes handed to the audio interface, and the
    // silence that brings the sound back in step after the clock stood.
    std::vector<float> m_handOver[2];
    bool m_clockStanding = false;
    std::chrono::steady_clock::time_point m_standingSince;
    long long m_silencePending = 0;
};
