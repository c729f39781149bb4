// The sound system's hot paths on OpenAL's null device: the frame update
// with every source playing, one 128-KiB refill of a 44.1-kHz stereo
// stream, a cache hit of the loader, a cached one-shot from start to end, and
// the ambient sound effects' tick and the start of one of their repetitions.
// Run with ALSOFT_DRIVERS=null. Each benchmark reports heap allocations per
// iteration ("allocs") where they matter.
#include "common/Logger.h"
#include "common/OgreGameTime.h"
#include "sound/PlaybackObject.h"
#include "sound/SoundChannel.h"
#include "sound/SoundLoader.h"
#include "HeapAllocations.h"
#include "SoundBenchWorld.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <new>

namespace
{
/** Heap allocations since before, per benchmark iteration. */
benchmark::Counter AllocationsPerIteration(long before)
{
    return benchmark::Counter(static_cast<double>(g_heapAllocations - before), benchmark::Counter::kAvgIterations);
}

void BM_SoundUpdateEverySourcePlaying(benchmark::State& state)
{
    bench::cl_SoundBenchWorld world;
    cl_Sound& sound = world.Sound();
    sound.GetMixer()->PlayMusic("music", 0.0f, true, true); // the one stream
    int playing = 1;
    for (int channel = 1; channel < cl_Sound::CHANNEL_COUNT; ++channel)
        for (int i = 0; i < sound.GetChannel(channel)->GetSourceCount(); ++i)
            playing += sound.GetMixer()->PlaySound("long", nullptr, channel, 1.0f) != 0 ? 1 : 0;
    // Paused, the stream processes no buffer: no refill is due, the walk is the same.
    for (int channel = 0; channel < cl_Sound::CHANNEL_COUNT; ++channel)
        sound.GetChannel(channel)->Pause();
    sound.Update(0.016f);
    const long before = g_heapAllocations;
    for (auto _ : state)
        sound.Update(0.016f);
    state.counters["sounds"] = playing;
    state.counters["allocs"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_SoundUpdateEverySourcePlaying)->Unit(benchmark::kMicrosecond);

void BM_StreamRefillOf128KiB(benchmark::State& state)
{
    bench::cl_SoundBenchWorld world;
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource("music.ogg", "GAMEDATA");
    OggVorbis_File decoder;
    if (ov_open_callbacks(&stream, &decoder, nullptr, 0, cl_SoundLoader::StreamCallbacks()) != 0)
    {
        state.SkipWithError("the stream does not open");
        return;
    }
    char* buffer = cl_SoundLoader::StreamScratch();
    ALuint alBuffer = 0;
    alGenBuffers(1, &alBuffer);
    for (auto _ : state)
    {
        const long bytes = cl_SoundLoader::OggRead(&decoder, buffer, cl_SoundLoader::STREAM_CHUNK, true);
        alBufferData(alBuffer, AL_FORMAT_STEREO16, buffer, static_cast<ALsizei>(bytes), 44100);
    }
    alDeleteBuffers(1, &alBuffer);
    ov_clear(&decoder);
    // A 3-minute track needs 180 s x 176400 B/s / 128 KiB refills over 180 s.
    const double refillsPerSecond = 176400.0 / cl_SoundLoader::STREAM_CHUNK;
    // The share of a core: seconds per refill x refills per second of music.
    state.counters["core_share"] = benchmark::Counter(static_cast<double>(state.iterations()) / refillsPerSecond,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamRefillOf128KiB)->Unit(benchmark::kMillisecond);

void BM_GetBufferCacheHit(benchmark::State& state)
{
    bench::cl_SoundBenchWorld world;
    cl_SoundLoader& loader = *world.Sound().GetLoader();
    std::string names[30];
    for (int i = 0; i < 30; ++i)
    {
        names[i] = "f" + std::to_string(i) + ".wav";
        loader.GetBuffer(names[i], false);
    }
    int i = 0;
    const long before = g_heapAllocations;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(loader.GetBuffer(names[i], false));
        i = (i + 7) % 30;
    }
    state.counters["allocs"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_GetBufferCacheHit)->Unit(benchmark::kNanosecond);

void BM_PlaySoundCachedOneShotToItsEnd(benchmark::State& state)
{
    bench::cl_SoundBenchWorld world;
    cl_SoundMixer& mixer = *world.Sound().GetMixer();
    world.Sound().GetLoader()->GetBuffer("click.wav", false);
    for (auto _ : state)
    {
        const int id = mixer.PlaySound("click", nullptr, cl_Sound::CHANNEL_SOUNDS, 1.0f);
        mixer.GetPlaybackObject(id)->Stop(); // its end: reported, forgotten, destroyed
    }
}
BENCHMARK(BM_PlaySoundCachedOneShotToItsEnd)->Unit(benchmark::kMicrosecond);
} // namespace

#include "graphics/EffectManager.h"
#include "graphics/effects/SoundEffect.h"

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace
{
/** A headless scene with the game camera and nodes "n0".."n19" beside the line of sight. */
class cl_AmbienceBenchScene
{
public:
    cl_AmbienceBenchScene()
    {
        m_buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        m_scene = Ogre::Root::getSingleton().createSceneManager();
        Ogre::Camera* camera = m_scene->createCamera("LocationCam");
        camera->setNearClipDistance(1.0f);
        m_scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        for (int i = 0; i < 20; ++i)
            m_scene->getRootSceneNode()->createChildSceneNode("n" + std::to_string(i),
                                                              Ogre::Vector3(0.5f * i, 1.0f, -30.0f));
    }
    ~cl_AmbienceBenchScene()
    {
        m_effects.reset();
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
    }
    void Load(const std::string& xml)
    {
        m_document.reset();
        ParseXml(m_document, xml);
        m_effects->LoadEffects(m_scene, m_document.child("effects"));
    }

    std::unique_ptr<Ogre::DefaultHardwareBufferManager> m_buffers;
    Ogre::SceneManager* m_scene = nullptr;
    std::unique_ptr<cl_EffectManager> m_effects = std::make_unique<cl_EffectManager>();
    pugi::xml_document m_document;
};

void BM_AmbienceTickOfFiftySoundEffects(benchmark::State& state)
{
    bench::cl_SoundBenchWorld world;
    cl_AmbienceBenchScene scene;
    std::string effects = "<effects>";
    for (int i = 0; i < 20; ++i)
        effects += "<effect id='p" + std::to_string(i) + "' type='sound' soundid='long'>"
                   "<position min='2' max='10'>n" + std::to_string(i) + "</position></effect>";
    for (int i = 0; i < 30; ++i)
        effects += "<effect id='w" + std::to_string(i) + "' type='sound' soundid='click'>"
                   "<break min='100000' max='100000'/></effect>";
    scene.Load(effects + "</effects>");
    scene.m_effects->Update(0.016f); // the twenty start
    int playing = 0;
    for (const auto& entry : scene.m_effects->GetEffects())
        playing += static_cast<const cl_SoundEffect*>(entry.second.get())->GetPlaybackId() > 0 ? 1 : 0;
    const long before = g_heapAllocations;
    for (auto _ : state)
        scene.m_effects->Update(0.0001f);
    state.counters["playing"] = playing;
    state.counters["allocs"] = AllocationsPerIteration(before);
}
BENCHMARK(BM_AmbienceTickOfFiftySoundEffects)->Unit(benchmark::kMicrosecond);

void BM_AmbienceStartOfARepetition(benchmark::State& state)
{
    bench::cl_SoundBenchWorld world;
    cl_AmbienceBenchScene scene;
    world.Sound().GetLoader()->GetBuffer("click.wav", false);
    scene.Load("<effects><effect id='a' type='sound' soundid='click'><break min='0.001' max='0.001'/>"
               "<randomposition min='0' max='360'/><randomvolume min='0.5' max='1'/></effect></effects>");
    auto* effect = static_cast<cl_SoundEffect*>(scene.m_effects->GetEffect("a"));
    cl_SoundMixer& mixer = *world.Sound().GetMixer();
    if (cl_Logger* log = cl_Logger::GetSingletonPtr())
        log->SetMask(log->GetMask() & ~LOG_INFO); // no information line per start
    int started = 0;
    for (auto _ : state)
    {
        effect->Update(1.0f); // the break is over: PlaySound, direction and gain
        const int id = effect->GetPlaybackId();
        started += id > 0 ? 1 : 0;
        state.PauseTiming();
        if (cl_PlaybackObject* playback = id > 0 ? mixer.GetPlaybackObject(id) : nullptr)
            playback->Stop(); // its end starts the next break
        state.ResumeTiming();
    }
    state.counters["started"] = benchmark::Counter(started, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AmbienceStartOfARepetition)->Unit(benchmark::kMicrosecond);
} // namespace
