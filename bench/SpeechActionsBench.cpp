// One frame of 64 running spoken lines (lines without a voice, timed by
// their text, in the chapter-sized world). Sound actions do no work per
// frame: the mixer calls them back when their sound ends.
#include "BenchWorld.h"
#include "assets/sequences/ISpeechStage.h"
#include "assets/sequences/SequencePool.h"
#include "assets/sequences/actions/SpeechActions.h"

#include <benchmark/benchmark.h>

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
}  // namespace
