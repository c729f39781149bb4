#pragma once
/**
 * Plays Ogg Theora movies: makes clips from data sources, decodes all of
 * them on one worker thread into their frame rings, and moves their clocks
 * and sound on the main thread in Update. The video player owns one; the
 * layer locks internally, its callers take no lock.
 */
#include "platform/theora/TheoraLog.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class cl_TheoraVideoClip;

/** The pixel layouts a clip can give; the value is the one the video player asks for. */
enum class TheoraOutputMode : int
{
    Bgrx = 5  // bytes B, G, R, 255: Ogre's PF_X8R8G8B8
};

class TheoraVideoManager
{
public:
    /** Starts the worker thread. */
    TheoraVideoManager();
    /** Stops the worker and destroys every clip left. */
    ~TheoraVideoManager();
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

    /** Asked for an audio interface by every later clip that has sound; kept by the caller. Null: sound is dropped. */
    void setAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory) { m_audioFactory = factory; }
    TheoraAudioInterfaceFactory* GetAudioInterfaceFactory() const { return m_audioFactory; }

    /**
     * Reads the headers on this thread and gives a paused clip at time 0, or
     * null (logged) for data that is no Ogg, holds no Theora stream or is
     * damaged in its headers, and for an unknown mode. The manager takes the
     * source in every case. precachedFrames is the ring size (0 or less: 8);
     * a power-of-two stride rounds each frame's row length up to one.
     */
    cl_TheoraVideoClip* createVideoClip(TheoraDataSource* source, TheoraOutputMode mode = TheoraOutputMode::Bgrx,
                                        int precachedFrames = 0, bool powerOfTwoStride = false);
    /** Stops the clip's audio interface, deletes it, then the clip; null and unknown clips are ignored. */
    void DestroyVideoClip(cl_TheoraVideoClip* clip);

    /** Moves every playing clip's clock by the seconds, drops overdue frames and hands over due sound. */
    void Update(float seconds);

    int GetClipCount() const { return static_cast<int>(m_clips.size()); }

    /** Where the layer's messages go (standard error by default; null restores it). */
    static void SetLogFunction(TheoraLogFunction function) { SetTheoraLogFunction(function); }

private:
    void WorkerLoop();

    TheoraAudioInterfaceFactory* m_audioFactory = nullptr;
    std::vector<cl_TheoraVideoClip*> m_clips;  // changed on the main thread under the lock
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_stepDone;
    bool m_stopping = false;
    std::thread m_worker;
};
