// One frame of 64 running spoken lines (lines without a voice, timed by
// their text, in the chapter-sized world). Sound actions do no work per
// frame: the mixer calls them back when their sound ends. And the start of a
// spoken line whose voice buffer is cached, until its source plays.
#include "BenchWorld.h"
#include "SoundBenchWorld.h"
#include "assets/SpokentextPool.h"
#include "assets/sequences/ISpeechStage.h"
#include "assets/sequences/SequencePool.h"
#include "assets/sequences/actions/SpeechActions.h"
#include "sound/SpokentextPlaybackObject.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
class cl_BenchSpeechStage : public ISpeechStage
{
public:
    bool HasSpeaker(const Ogre::String&) override { return true; }
    bool IsSpeaking(const Ogre::String&) override { return false; }
    void BeginSpeech(const Ogre::String&) override {}
    void EndSpeech(const Ogre::String&) override {}
    void SetMouthOpening(const Ogre::String&, float) override {}
    bool SetSubtitleOffset(const Ogre::String&, int, float, float) override { return true; }
    void ShowSubtitle(const Ogre::String&, const Ogre::String&) override {}
    void HideSubtitle(const Ogre::String&) override {}
    void ShowOnScreenText(const Ogre::String&, const Ogre::String&) override {}
};

void BM_FrameOf64RunningSpokenLines(benchmark::State& state)
{
    bench::cl_BenchWorld world;
    world.Start();
    cl_BenchSpeechStage stage;
    world.m_pools.GetSequencePool().SetSpeechStage(&stage);
    std::vector<std::unique_ptr<cl_SpeachSeqAction>> lines;
    for (int i = 0; i < 64; ++i)
    {
        pugi::xml_document document;
        ParseXml(document, FormatString("<action type=\"SpeachAction\" id=\"l%i\" textref=\"spokentexts.line%04i\"/>",
                                        i, i));
        lines.emplace_back(new cl_SpeachSeqAction(document.document_element()));
        lines.back()->Start();
    }
    for (auto _ : state)
        for (auto& line : lines)
            line->Update(1e-9f);
    int running = 0;
    for (auto& line : lines)
        running += line->IsStarted() && !line->IsDone();
    state.counters["running"] = running;
    world.m_pools.GetSequencePool().SetSpeechStage(nullptr);
}
BENCHMARK(BM_FrameOf64RunningSpokenLines)->Unit(benchmark::kMicrosecond);

// From the action's start to its voice's source playing; the stop that
// follows each start is not timed.
void BM_StartSpokenLineWithCachedVoice(benchmark::State& state)
{
    bench::cl_BenchWorld world;
    world.Start();
    bench::cl_SoundBenchWorld sound;
    cl_BenchSpeechStage stage;
    world.m_pools.GetSequencePool().SetSpeechStage(&stage);
    world.m_pools.GetSpokentextPool().SetLeafId("spokentexts.line0007", "voice");
    pugi::xml_document document;
    ParseXml(document, "<action type=\"SpeachAction\" id=\"l\" textref=\"spokentexts.line0007\"/>");
    cl_SpeachSeqAction line(document.document_element());
    line.Start(); // loads the voice into the cache
    line.Reset();
    int playing = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        line.Start();
        cl_SpokentextPlaybackObject* voice = sound.Sound().GetMixer()->GetSpeakerPlayback(line.GetSpeaker());
        ALint source = AL_STOPPED;
        if (voice && voice->GetSource() != 0)
            alGetSourcei(voice->GetSource(), AL_SOURCE_STATE, &source);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        playing += source == AL_PLAYING ? 1 : 0;
        line.Reset();
    }
    state.counters["playing"] = benchmark::Counter(playing, benchmark::Counter::kAvgIterations);
    world.m_pools.GetSequencePool().SetSpeechStage(nullptr);
}
BENCHMARK(BM_StartSpokenLineWithCachedVoice)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
