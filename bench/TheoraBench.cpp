// Movie playback: decoding and converting one 640 x 360 4:2:0 frame as the
// worker does; the main thread's update of a playing clip with stereo
// 44.1-kHz sound (frame taken and released, sound handed over to the mixer's
// stream); one block of 2048 stereo frames appended to that stream. The
// sound runs on OpenAL's null device.
#include "ClipWriter.h"
#include "platform/theora/TheoraStreamDecoder.h"
#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoFrame.h"
#include "platform/theora/TheoraVideoManager.h"
#include "sound/ManualPlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPlaybackInterface.h"
#include "sound/SoundPlaybackInterfaceFactory.h"
#include "support/MemoryDataSource.h"

#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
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

/** The sound system on the null device, as the movie's sound needs it. */
class cl_MovieSoundWorld
{
public:
    cl_MovieSoundWorld()
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        m_logs = std::make_unique<Ogre::LogManager>();
        m_logs->createLog("vrel-moviebench.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
    }
    ~cl_MovieSoundWorld()
    {
        m_sound.reset();
        m_root.reset();
        m_logs.reset();
    }

    cl_Sound& Sound() { return *m_sound; }

private:
    std::unique_ptr<Ogre::LogManager> m_logs;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<cl_Sound> m_sound;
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
    cl_MovieSoundWorld world;
    SoundPlaybackInterfaceFactory factory;
    TheoraVideoManager manager;
    manager.setAudioInterfaceFactory(&factory);
    cl_TheoraVideoClip* clip =
        manager.createVideoClip(new cl_MemoryDataSource(TeaserClip()), TheoraOutputMode::Bgrx, 0, true);
    if (!clip || !world.Sound().HasDevice())
    {
        state.SkipWithError("the clip does not open or there is no sound device");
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
    const auto* glue = static_cast<const SoundPlaybackInterface*>(clip->GetAudioInterface());
    state.counters["stream"] = glue->GetPlaybackId();
}
BENCHMARK(BM_TheoraUpdatePlayingClip)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One block into a playing stream; between blocks (untimed) the source is
// stopped, so that every block recycles a played buffer as in steady play.
static void BM_MovieAppendSamples2048StereoFrames(benchmark::State& state)
{
    cl_MovieSoundWorld world;
    cl_SoundMixer& mixer = *world.Sound().GetMixer();
    const int id = mixer.CreateManualPlayback(2, 44100, 1.0f);
    cl_ManualPlaybackObject* stream = mixer.FindManualPlayback(id);
    if (!stream)
    {
        state.SkipWithError("no stream (no sound device?)");
        return;
    }
    std::vector<float> left(2048), right(2048);
    for (int i = 0; i < 2048; ++i)
    {
        left[i] = 0.5f * static_cast<float>(std::sin(i * 0.0627));
        right[i] = -left[i];
    }
    const float* planes[2] = {left.data(), right.data()};
    for (auto _ : state)
    {
        alSourceStop(stream->GetSource());
        const auto start = std::chrono::steady_clock::now();
        stream->AppendSamples(planes, 2048);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["buffers"] = static_cast<double>(stream->GetFreeBufferCount());
}
BENCHMARK(BM_MovieAppendSamples2048StereoFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
