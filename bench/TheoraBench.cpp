// Movie playback: decoding and converting one 640 x 360 4:2:0 frame as the
// worker does, and the main thread's update of a playing clip with stereo
// 44.1-kHz sound (frame taken and released, sound handed over).
#include "ClipWriter.h"
#include "platform/theora/TheoraAudioInterface.h"
#include "platform/theora/TheoraAudioInterfaceFactory.h"
#include "platform/theora/TheoraStreamDecoder.h"
#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoFrame.h"
#include "platform/theora/TheoraVideoManager.h"
#include "support/MemoryDataSource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
const std::vector<unsigned char>& TeaserClip()
{
    static const std::vector<unsigned char> bytes = [] {
        st_ClipSpec spec;
        spec.m_width = 640;
        spec.m_height = 360;
        spec.m_frames = 100;
        spec.m_audioChannels = 2;
        std::vector<unsigned char> written;
        std::string error;
        WriteClip(spec, written, error);
        return written;
    }();
    return bytes;
}

/** Takes the sound as the mixer's stream would: into a block it reuses. */
class cl_SinkAudio : public TheoraAudioInterface
{
public:
    using TheoraAudioInterface::TheoraAudioInterface;
    void InsertData(const float* const* planes, int sampleCount) override
    {
        m_block.resize(static_cast<size_t>(sampleCount) * 2);
        for (int i = 0; i < sampleCount; ++i)
        {
            m_block[2 * i] = planes[0][i];
            m_block[2 * i + 1] = planes[GetChannelCount() - 1][i];
        }
        m_samples += sampleCount;
    }
    void StopPlayback() override {}

    std::vector<float> m_block;
    long long m_samples = 0;
};

class cl_SinkFactory : public TheoraAudioInterfaceFactory
{
public:
    TheoraAudioInterface* CreateInstance(cl_TheoraVideoClip* clip, int channelCount, int frequency) override
    {
        return new cl_SinkAudio(clip, channelCount, frequency);
    }
};
}  // namespace

static void BM_TheoraDecodeAndConvertFrame(benchmark::State& state)
{
    cl_MemoryDataSource source(TeaserClip());
    cl_TheoraStreamDecoder decoder(source);
    if (!decoder.ReadHeaders())
    {
        state.SkipWithError("the clip does not open");
        return;
    }
    decoder.SetAudioEnabled(true);
    std::vector<unsigned char> pixels(1024 * 360 * 4);
    long frame = 0;
    for (auto _ : state)
    {
        if (!decoder.DecodeNextFrame(frame))
        {
            decoder.Rewind();
            decoder.DecodeNextFrame(frame);
        }
        decoder.ConvertFrame(pixels.data(), 1024);
        decoder.ClearAudio();
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TheoraDecodeAndConvertFrame)->Unit(benchmark::kMillisecond);

// Only the update and the frame hand-over are timed; between frames the
// worker is given the time a real frame would give it.
static void BM_TheoraUpdatePlayingClip(benchmark::State& state)
{
    cl_SinkFactory factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    cl_TheoraVideoClip* clip =
        manager.createVideoClip(new cl_MemoryDataSource(TeaserClip()), TheoraOutputMode::Bgrx, 0, true);
    if (!clip)
    {
        state.SkipWithError("the clip does not open");
        return;
    }
    clip->Play();
    for (auto _ : state)
    {
        if (clip->IsDone())
            clip->Restart();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (clip->GetReadyFrameCount() == 0 && !clip->IsDone() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        manager.Update(0.04f);
        if (cl_TheoraVideoFrame* frame = clip->GetNextFrame())
        {
            benchmark::DoNotOptimize(frame->GetBuffer());
            clip->PopFrame();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["samples"] = static_cast<double>(static_cast<cl_SinkAudio*>(clip->GetAudioInterface())->m_samples);
}
BENCHMARK(BM_TheoraUpdatePlayingClip)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
