/*
 * Plays one clip by passing decoded pictures and sound from a worker thread to the main thread
 * under one shared mutex. WorkStep decodes with the mutex released, and PublishStep then adds the
 * picture to the ring and the sound to the queues. On the main thread Advance moves the clock,
 * which decides the due frame in GetNextFrame and how much queued sound HandOverAudio lets out.
 * Restart only resets the shared state and raises the generation; the worker does the rewind and
 * discards a step begun before it. Open has to succeed before the first WorkStep, as it fills the
 * ring.
 */
#include "platform/theora/TheoraVideoClip.h"

#include "platform/theora/TheoraAudioInterface.h"
#include "platform/theora/TheoraDataSource.h"
#include "platform/theora/TheoraLog.h"
#include "platform/theora/TheoraStreamDecoder.h"
#include "platform/theora/TheoraVideoFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
// Clock sums of frame lengths must meet frame times exactly.
const double k_epsilon = 1e-6;
// Sound goes to the interface at most this far ahead of the clock.
const double k_audioLead = 0.25;
// A standing clock that let less sound than this play on is not made up for.
const double k_shortestSilence = 0.04;

// Doubles up from 1: 640 gives 1024, 512 stays 512 and zero gives 1.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
        result <<= 1;
    return result;
}
}  // namespace

// Takes ownership of the source. The decoder keeps a reference to it and members are destroyed in
// reverse order of declaration, so m_source must stay declared before m_decoder. The ring's slots
// are null until Open fills them; ringSize must be at least 1, as the index arithmetic divides by
// it.
cl_TheoraVideoClip::cl_TheoraVideoClip(TheoraDataSource* source, int ringSize, bool powerOfTwoStride,
                                       std::mutex& mutex, std::condition_variable& workAvailable)
    : m_source(source),
      m_decoder(new cl_TheoraStreamDecoder(*source)),
      m_name(source->GetName()),
      m_mutex(mutex),
      m_workAvailable(workAvailable),
      m_powerOfTwoStride(powerOfTwoStride),
      m_frames(static_cast<size_t>(ringSize))
{
}

// Defined here because unique_ptr needs the complete classes to delete them, and the header only
// forward-declares them.
cl_TheoraVideoClip::~cl_TheoraVideoClip() = default;

bool cl_TheoraVideoClip::Open()
{
    if (!m_decoder->ReadHeaders())
    {
        TheoraLog("Cannot play '" + m_name + "': " + m_decoder->GetError());
        return false;
    }
    m_fps = m_decoder->GetFps();
    const double duration = m_decoder->ScanDuration();
    // With an unknown duration the clock can never reach the end by itself; PublishStep puts in
    // the real end once the data runs out.
    m_duration = duration >= 0.0 ? duration : std::numeric_limits<double>::infinity();
    const int width = m_decoder->GetWidth();
    const int height = m_decoder->GetHeight();
    const int stride = m_powerOfTwoStride ? NextPowerOfTwo(width) : width;
    try
    {
        for (auto& frame : m_frames)
            frame.reset(new cl_TheoraVideoFrame(width, height, stride));
    }
    catch (const std::bad_alloc&)
    {
        TheoraLog("Cannot play '" + m_name + "': no memory for its frames");
        return false;
    }
    return true;
}

void cl_TheoraVideoClip::SetAudioInterface(TheoraAudioInterface* audioInterface)
{
    m_audioInterface = audioInterface;
    // Without an interface HandOverAudio never empties the queues, so no sound may be decoded into
    // them.
    m_decoder->SetAudioEnabled(audioInterface != nullptr);
}

int cl_TheoraVideoClip::GetWidth() const
{
    return m_decoder->GetWidth();
}

int cl_TheoraVideoClip::GetHeight() const
{
    return m_decoder->GetHeight();
}

float cl_TheoraVideoClip::GetFps() const
{
    return static_cast<float>(m_fps);
}

float cl_TheoraVideoClip::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<float>(m_duration);
}

float cl_TheoraVideoClip::GetTimePosition() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<float>(m_position);
}

bool cl_TheoraVideoClip::HasAudio() const
{
    return m_decoder->HasAudio();
}

void cl_TheoraVideoClip::Play()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_playing = true;
}

void cl_TheoraVideoClip::Pause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_playing)
        NoteClockStanding();
    m_playing = false;
}

bool cl_TheoraVideoClip::IsPaused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_playing;
}

bool cl_TheoraVideoClip::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The comparison also covers a failed rewind, where WorkStep lowers the duration without
    // setting m_done.
    return m_done || m_position >= m_duration;
}

void cl_TheoraVideoClip::Restart()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_position = 0.0;
        m_done = false;
        m_clockStanding = false;
        m_silencePending = 0;
        // Nothing shown, dropped or heard yet: the ring already starts at frame 0.
        if (!m_touched && !m_restartPending)
            return;
        // A decode may be running without the lock. Its step remembers the old number, so WorkStep
        // sees the difference and publishes neither its picture nor its sound.
        ++m_generation;
        m_restartPending = true;
        // m_readIndex can stay where it is: an empty ring may begin at any slot.
        m_readyCount = 0;
        m_dataEnded = false;
        m_touched = false;
        for (auto& queue : m_audioQueue)
            queue.clear();
        m_audioQueueStart = 0;
        m_audioHanded = 0;
    }
    m_workAvailable.notify_all();
}

// After the stale frames are gone, the head is either the newest due frame or one still to come.
// Frame 0 is due at position 0, so a clip that was never started can already show its first
// picture.
cl_TheoraVideoFrame* cl_TheoraVideoClip::GetNextFrame()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    DropStaleFrames();
    if (m_readyCount == 0)
        return nullptr;
    cl_TheoraVideoFrame* head = m_frames[m_readIndex].get();
    return head->GetTime() <= m_position + k_epsilon ? head : nullptr;
}

void cl_TheoraVideoClip::PopFrame()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_readyCount > 0)
            PopFrameLocked();
    }
    m_workAvailable.notify_all();
}

int cl_TheoraVideoClip::GetReadyFrameCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readyCount;
}

// Computed from the number rather than summed up, so rounding errors do not grow with the length
// of the clip.
double cl_TheoraVideoClip::FrameTime(long frameNumber) const
{
    return frameNumber / m_fps;
}

// Needs a frame in the ring. Index and count change together, so their sum still points to the
// same free slot, which the worker may be filling at this moment.
void cl_TheoraVideoClip::PopFrameLocked()
{
    m_readIndex = (m_readIndex + 1) % static_cast<int>(m_frames.size());
    --m_readyCount;
    m_touched = true;
}

// A frame goes when a newer one is due, or when even its successor's time
// has passed by a whole frame (the worker fell behind or the clock jumped):
// showing it would put the picture behind the clock.
void cl_TheoraVideoClip::DropStaleFrames()
{
    const int ringSize = static_cast<int>(m_frames.size());
    while (m_readyCount > 0)
    {
        const cl_TheoraVideoFrame& head = *m_frames[m_readIndex];
        const bool superseded =
            m_readyCount > 1 && m_frames[(m_readIndex + 1) % ringSize]->GetTime() <= m_position + k_epsilon;
        // At 25 fps a lone frame 10 (0.40 s) stays until 0.48 s, the time of frame 12; with frame
        // 11 behind it in the ring it goes at 0.44 s.
        const bool late = FrameTime(head.GetFrameNumber() + 2) <= m_position + k_epsilon;
        if (!superseded && !late)
            break;
        PopFrameLocked();
    }
}

void cl_TheoraVideoClip::NoteClockStanding()
{
    // Repeated pauses and zero updates keep the first moment, so the whole stretch is measured.
    if (!m_clockStanding)
    {
        m_clockStanding = true;
        m_standingSince = std::chrono::steady_clock::now();
    }
}

// While the clock stands, the sound already handed over plays on past the
// picture, up to the quarter second it was ahead. So that sound and picture
// meet again, the clock's restart puts as much silence before the next
// sound as played on: min(time standing, lead).
void cl_TheoraVideoClip::NoteClockMoving()
{
    if (!m_clockStanding)
        return;
    m_clockStanding = false;
    const int rate = m_decoder->GetAudioRate();
    if (!m_audioInterface || rate <= 0)
        return;
    const double standing = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_standingSince).count();
    // Clip sound handed over beyond the clock, in seconds. At 44100 Hz, 55125 samples handed at
    // position 1.0 lead by 0.25 s: a stand of 2 s gives 11025 samples of silence, one of 0.1 s
    // gives 4410, and one of 0.03 s none.
    const double lead = static_cast<double>(m_audioHanded) / rate - m_position;
    const double silence = std::min(standing, lead);
    if (silence >= k_shortestSilence)
        m_silencePending = static_cast<long long>(silence * rate);
}

// The caller holds the lock, as DropStaleFrames requires. Play leaves the standing time running;
// it is settled here, by the first update that really moves the clock.
void cl_TheoraVideoClip::Advance(double seconds)
{
    if (!m_playing || m_done)
        return;
    if (seconds <= 0.0)
    {
        NoteClockStanding();
        DropStaleFrames();
        return;
    }
    NoteClockMoving();
    m_touched = true;
    m_position += seconds;
    if (m_position + k_epsilon >= m_duration)
    {
        m_position = m_duration;
        m_done = true;
    }
    DropStaleFrames();
}

// Takes the lock itself, so the caller must not hold it.
void cl_TheoraVideoClip::HandOverAudio()
{
    if (!m_audioInterface)
        return;
    const int channels = m_decoder->GetAudioChannels();
    long long count = 0;
    long long silence = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_playing)
            return;
        silence = m_silencePending;
        m_silencePending = 0;
        // The limit counts samples from the start of the clip, like m_audioHanded: at position 1.0
        // and 44100 Hz it is 55125, so with 44100 handed at most 11025 follow.
        const long long limit =
            static_cast<long long>(std::floor((m_position + k_audioLead) * m_decoder->GetAudioRate()));
        const long long available = static_cast<long long>(m_audioQueue[0].size() - m_audioQueueStart);
        // The limit can fall below what was handed over when PublishStep pulls the clock back to
        // an earlier end; nothing is sent then.
        count = std::max(0LL, std::min(available, limit - m_audioHanded));
        m_touched = m_touched || count > 0;
        for (int c = 0; c < channels; ++c)
        {
            const auto first = m_audioQueue[c].begin() + static_cast<long>(m_audioQueueStart);
            // Copied because the worker may append to the queues, and so move their storage, once
            // the lock is released.
            m_handOver[c].assign(first, first + static_cast<long>(count));
        }
        m_audioQueueStart += static_cast<size_t>(count);
        m_audioHanded += count;
        // Erasing only when more than half is taken avoids shifting the remaining samples on every
        // update.
        if (m_audioQueueStart * 2 > m_audioQueue[0].size())
        {
            for (int c = 0; c < channels; ++c)
                m_audioQueue[c].erase(m_audioQueue[c].begin(), m_audioQueue[c].begin() + static_cast<long>(m_audioQueueStart));
            m_audioQueueStart = 0;
        }
    }
    if (silence > 0)
    {
        // Silence goes out before the new sound and is left out of m_audioHanded, which counts
        // samples of the clip only.
        const std::vector<float> zeros(static_cast<size_t>(silence), 0.0f);
        const float* planes[2] = {zeros.data(), zeros.data()};
        m_audioInterface->InsertData(planes, static_cast<int>(silence));
    }
    if (count > 0)
    {
        const float* planes[2] = {m_handOver[0].data(), m_handOver[1].data()};
        m_audioInterface->InsertData(planes, static_cast<int>(count));
    }
}

// A restart is work even when the ring is full or the data has ended.
bool cl_TheoraVideoClip::NeedsWork() const
{
    return m_restartPending || (!m_dataEnded && m_readyCount < static_cast<int>(m_frames.size()));
}

// Call only while NeedsWork holds: with a full ring the slot chosen below would be the head, which
// may be on show.
void cl_TheoraVideoClip::WorkStep(std::unique_lock<std::mutex>& lock)
{
    m_busy = true;
    if (m_restartPending)
    {
        // Cleared before the lock is released, so that a restart arriving during the rewind sets
        // it again and gets its own rewind.
        m_restartPending = false;
        lock.unlock();
        const bool rewound = m_decoder->Rewind();
        m_decodedEnd = 0.0;
        if (!rewound)
            TheoraLog("Cannot restart '" + m_name + "': " + m_decoder->GetError());
        lock.lock();
        m_busy = false;
        if (!rewound)
        {
            // Nothing more can be decoded, so the end is drawn to the clock and the clip counts as
            // done instead of waiting for frames.
            m_dataEnded = true;
            m_duration = std::min(m_duration, m_position);
        }
        return;
    }
    // Copies for use without the lock. The position may be out of date by the time the picture is
    // decoded; DropStaleFrames then removes what has become late.
    const unsigned generation = m_generation;
    const double position = m_position;
    cl_TheoraVideoFrame* slot = m_frames[(m_readIndex + m_readyCount) % m_frames.size()].get();
    lock.unlock();

    long frameNumber = 0;
    const bool gotFrame = m_decoder->DecodeNextFrame(frameNumber);
    // A frame whose successor is already due would be dropped unseen: it is
    // decoded (the next frames build on it) but not converted.
    const bool keptFrame = gotFrame && FrameTime(frameNumber + 1) > position + k_epsilon;
    if (keptFrame)
    {
        m_decoder->ConvertFrame(slot->GetBuffer(), slot->GetStride());
        slot->SetFrameNumber(frameNumber, FrameTime(frameNumber));
    }
    if (!gotFrame && !m_decoder->GetError().empty())
        TheoraLog("'" + m_name + "' ends early: " + m_decoder->GetError());

    lock.lock();
    m_busy = false;
    if (generation != m_generation)
    {
        // PublishStep queues whatever the planes hold, so sound from before the restart must not
        // stay in them.
        m_decoder->ClearAudio();  // a restart came in meanwhile
        return;
    }
    PublishStep(gotFrame, keptFrame, frameNumber);
}

// Runs under the lock. The sound is queued even when the picture was skipped or the data ended,
// since it was decoded on the way and belongs to the track.
void cl_TheoraVideoClip::PublishStep(bool gotFrame, bool keptFrame, long frameNumber)
{
    std::vector<float>* decoded = m_decoder->AudioPlanes();
    for (int c = 0; c < m_decoder->GetAudioChannels(); ++c)
        m_audioQueue[c].insert(m_audioQueue[c].end(), decoded[c].begin(), decoded[c].end());
    m_decoder->ClearAudio();
    if (gotFrame)
    {
        // Skipped pictures count too, so the end is right even if the last frames were never
        // shown.
        m_decodedEnd = FrameTime(frameNumber + 1);
        if (keptFrame)
            ++m_readyCount;
        return;
    }
    // The data ended, cut short or damaged: the clip ends after the last
    // frame that could be decoded.
    m_dataEnded = true;
    // If frame 199 was the last one decoded at 25 fps, the clip ends at 8.0 s; a clock already at
    // 8.1 s is set back to 8.0 and the clip is done.
    m_duration = m_decodedEnd;
    if (m_position >= m_duration)
    {
        m_position = m_duration;
        m_done = true;
    }
}
