/*
 * Shares the clips between two threads: the worker takes them in turn and runs one decoding step
 * at a time, while the main thread creates, advances and destroys them. m_mutex guards the list,
 * m_workAvailable wakes the worker after a change, and m_stepDone tells a waiting DestroyVideoClip
 * that a step has ended.
 */
#include "platform/theora/TheoraVideoManager.h"

#include "platform/theora/TheoraAudioInterface.h"
#include "platform/theora/TheoraAudioInterfaceFactory.h"
#include "platform/theora/TheoraDataSource.h"
#include "platform/theora/TheoraStreamDecoder.h"
#include "platform/theora/TheoraVideoClip.h"

#include <pthread.h>

#include <algorithm>
#include <memory>

namespace
{
const int k_defaultRingSize = 8;
const int k_maxRingSize = 64;
}  // namespace

// m_worker is the last member declared, so the mutex, the conditions and the list exist before the
// thread uses them.
TheoraVideoManager::TheoraVideoManager() : m_worker([this] { WorkerLoop(); })
{
    pthread_setname_np(m_worker.native_handle(), "vrel-theora");
}

TheoraVideoManager::~TheoraVideoManager()
{
    {
        // Set under the lock, the flag cannot change between the worker's test of it and its wait,
        // where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_workAvailable.notify_all();
    m_worker.join();
    while (!m_clips.empty())
        DestroyVideoClip(m_clips.back());
}

cl_TheoraVideoClip* TheoraVideoManager::createVideoClip(TheoraDataSource* source, TheoraOutputMode mode,
                                                        int precachedFrames, bool powerOfTwoStride)
{
    // Owned from here on, the source is deleted on the early returns; release() below passes it to
    // the clip.
    std::unique_ptr<TheoraDataSource> owned(source);
    if (!source)
    {
        TheoraLog("No data source for a clip");
        return nullptr;
    }
    if (mode != TheoraOutputMode::Bgrx)
    {
        TheoraLog("Cannot play '" + source->GetName() + "': unknown output mode " +
                  std::to_string(static_cast<int>(mode)));
        return nullptr;
    }
    // 0 gives 8 frames, 3 gives 3, and 100 is cut to 64.
    const int ringSize = precachedFrames > 0 ? std::min(precachedFrames, k_maxRingSize) : k_defaultRingSize;
    cl_TheoraVideoClip* clip =
        new cl_TheoraVideoClip(owned.release(), ringSize, powerOfTwoStride, m_mutex, m_workAvailable);
    if (!clip->Open())
    {
        delete clip;
        return nullptr;
    }
    if (clip->HasAudio() && m_audioFactory)
        clip->SetAudioInterface(
            m_audioFactory->CreateInstance(clip, clip->m_decoder->GetAudioChannels(), clip->m_decoder->GetAudioRate()));
    {
        // The clip joins the list only once it is open and has its audio interface, so the worker
        // never meets a half-made one.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clips.push_back(clip);
    }
    m_workAvailable.notify_all();
    return clip;
}

void TheoraVideoManager::DestroyVideoClip(cl_TheoraVideoClip* clip)
{
    if (!clip)
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto found = std::find(m_clips.begin(), m_clips.end(), clip);
        if (found == m_clips.end())
            return;
        m_clips.erase(found);
        // Off the list, the clip cannot be picked again, but a step on it may still be running; it
        // must end before the delete.
        m_stepDone.wait(lock, [clip] { return !clip->IsBusy(); });
    }
    if (TheoraAudioInterface* audio = clip->GetAudioInterface())
    {
        audio->StopPlayback();
        delete audio;
    }
    delete clip;
}

void TheoraVideoManager::Update(float seconds)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (cl_TheoraVideoClip* clip : m_clips)
            clip->Advance(std::max(0.0f, seconds));
    }
    m_workAvailable.notify_all();
    // Only the main thread changes the list, so it can be walked unlocked
    // while the interfaces take their sound.
    for (size_t i = 0; i < m_clips.size(); ++i)
        m_clips[i]->HandOverAudio();
}

void TheoraVideoManager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    size_t next = 0;
    while (!m_stopping)
    {
        cl_TheoraVideoClip* clip = nullptr;
        const size_t count = m_clips.size();
        for (size_t i = 0; i < count && !clip; ++i)
        {
            cl_TheoraVideoClip* candidate = m_clips[(next + i) % count];
            if (candidate->NeedsWork())
            {
                clip = candidate;
                // The next search starts behind the chosen clip, so one clip cannot starve the
                // others: with 3 clips, next 2 and a hit at i = 1, clip 0 is served and next
                // becomes 1.
                next = (next + i + 1) % count;
            }
        }
        if (!clip)
        {
            m_workAvailable.wait(lock);
            continue;
        }
        clip->WorkStep(lock);
        m_stepDone.notify_all();
    }
}
