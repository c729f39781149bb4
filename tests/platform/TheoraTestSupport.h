#pragma once
/**
 * What the movie tests share: clips made on the fly, waits for the worker
 * with a generous deadline, a check of a frame's colour and a capture of
 * the layer's log lines.
 */
#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoFrame.h"
#include "platform/theora/TheoraVideoManager.h"
#include "support/ClipBytes.h"
#include "support/MemoryDataSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/** Polls until the condition holds; false after 30 s. */
template <typename Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/**
 * The due frame, waiting for the worker to deliver it. Until a frame is decoded the one before
 * it is still due (it is not yet a whole frame late): on a busy machine a test that asks for a
 * frame by number waits for at least that number.
 */
inline cl_TheoraVideoFrame* WaitForFrame(cl_TheoraVideoClip* clip, int atLeast = 0)
{
    cl_TheoraVideoFrame* frame = nullptr;
    WaitFor([&] { return (frame = clip->GetNextFrame()) != nullptr && frame->GetFrameNumber() >= atLeast; });
    return frame;
}

/** Every pixel of the picture is B, G, R, 255 of the colour within the tolerance; the first miss is reported. */
inline ::testing::AssertionResult HasColour(const cl_TheoraVideoFrame& frame, const st_ClipRgb& colour,
                                            int tolerance = 6)
{
    const unsigned char* pixels = frame.GetBuffer();
    for (int y = 0; y < frame.GetHeight(); ++y)
        for (int x = 0; x < frame.GetWidth(); ++x)
        {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * frame.GetStride() + x) * 4;
            if (std::abs(p[0] - colour.m_b) > tolerance || std::abs(p[1] - colour.m_g) > tolerance ||
                std::abs(p[2] - colour.m_r) > tolerance || p[3] != 255)
                return ::testing::AssertionFailure()
                       << "frame " << frame.GetFrameNumber() << " pixel (" << x << ", " << y << ") is B" << int(p[0])
                       << " G" << int(p[1]) << " R" << int(p[2]) << " X" << int(p[3]) << ", wanted B" << int(colour.m_b)
                       << " G" << int(colour.m_g) << " R" << int(colour.m_r);
        }
    return ::testing::AssertionSuccess();
}

/** Collects the layer's log lines while it lives. */
class cl_TheoraLogCapture
{
public:
    cl_TheoraLogCapture()
    {
        Lines().clear();
        TheoraVideoManager::SetLogFunction(&Record);
    }
    ~cl_TheoraLogCapture() { TheoraVideoManager::SetLogFunction(nullptr); }

    static std::vector<std::string> Taken()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Lines();
    }

private:
    static void Record(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().push_back(line);
    }
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
};
