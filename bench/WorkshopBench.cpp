// The workshop's puzzles on the demo data, headless, each beside the work it builds on: the
// table's hover (its pick with mask 9) against the scene's exact pick alone at the same point;
// the table's tick with ten button animations and three disc turns running against the node
// turns and patch reads it makes, done bare; and the paint canvas's judge over 740 x 910 pixels
// of two 1024-wide pictures against a plain pass over the same bytes.
#include "DemoSceneBenchWorld.h"

#include "graphics/AnimatedPatch.h"
#include "minigames/MGPaint.h"
#include "minigames/MGTable.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
/** The demo chapter with the workshop entered. */
class cl_WorkshopBenchWorld : public demobench::cl_DemoSceneBenchWorld
{
public:
    cl_WorkshopBenchWorld() : cl_DemoSceneBenchWorld("ch01_workshop") {}

    /** The table started in the workshop, or null with the benchmark skipped. */
    cl_MGTable* Table(benchmark::State& state)
    {
        return Start<cl_MGTable>(state, "table", "minigames_demo_table");
    }
};

// The outer disc's ring right of the cylinder, as the picture shows it.
const float kDiscX = 438.0f / 1024.0f;
const float kDiscY = 384.0f / 768.0f;

void BM_TableHoverInTheWorkshop(benchmark::State& state)
{
    cl_WorkshopBenchWorld world;
    cl_MGTable* table = world.Table(state);
    if (!table)
        return;
    for (auto _ : state)
        table->OnMouseMoved(kDiscX, kDiscY);
}
BENCHMARK(BM_TableHoverInTheWorkshop)->Unit(benchmark::kMicrosecond);

void BM_PickScreenRayInTheWorkshop(benchmark::State& state)
{
    cl_WorkshopBenchWorld world;
    if (!world.Table(state))
        return;
    cl_Scene* workshop = world.m_scenes->GetCurrentScene();
    if (workshop->PickScreenRay(kDiscX, kDiscY, cl_MGTable::PICK_MASK).entity == nullptr)
        state.SkipWithError("no disc under the point");
    for (auto _ : state)
        benchmark::DoNotOptimize(workshop->PickScreenRay(kDiscX, kDiscY, cl_MGTable::PICK_MASK));
}
BENCHMARK(BM_PickScreenRayInTheWorkshop)->Unit(benchmark::kMicrosecond);

/** Stage 2 with the three discs turning and all ten buttons on their way: a tick of 0 s keeps them running. */
void BM_TableUpdateTenButtonsThreeDiscs(benchmark::State& state)
{
    cl_WorkshopBenchWorld world;
    world.m_world->Lua("_globals.mg_table_gamestate = 2");
    cl_MGTable* table = world.Table(state);
    if (!table)
        return;
    table->OnMousePressed(kDiscX, kDiscY, 0);
    // Each button's click box, where the scene's camera shows its top.
    cl_Scene* workshop = world.m_scenes->GetCurrentScene();
    for (const char* button : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"})
    {
        const Ogre::Vector3 top = world.m_ogre->getSceneNode(std::string("co_positions_button") + button)
                                      ->_getDerivedPosition() + Ogre::Vector3(0.0f, 20.0f, 0.0f);
        float x = 0.0f, y = 0.0f;
        workshop->WorldToScreen(top, true, x, y);
        table->OnMousePressed(x, y, 0);
    }
    if (table->GetButtonAnimations().size() != 10 || table->GetDiscRotations().size() != 3)
        state.SkipWithError(("the animations did not start: " + std::to_string(table->GetButtonAnimations().size()) +
                             " buttons, " + std::to_string(table->GetDiscRotations().size()) + " discs, stage " +
                             std::to_string(table->GetStage()))
                                .c_str());
    for (auto _ : state)
        table->Update(0.0f);
}
BENCHMARK(BM_TableUpdateTenButtonsThreeDiscs)->Unit(benchmark::kMicrosecond);

/** What that tick does to the scene, bare: three node turns and ten patch frames read from their time. */
void BM_BareNodeTurnsAndPatchFrames(benchmark::State& state)
{
    cl_WorkshopBenchWorld world;
    if (!world.Table(state))
        return;
    std::vector<Ogre::SceneNode*> nodes;
    for (const char* disc : {"ao_AltarScheibe_aussen", "ao_AltarScheibe_Mitte", "ao_AltarScheibe_innen"})
        nodes.push_back(world.m_ogre->getSceneNode("positions_" + std::string(disc)));
    std::vector<cl_AnimatedPatch*> patches;
    for (int i = 1; i <= 10; ++i)
        patches.push_back(
            dynamic_cast<cl_AnimatedPatch*>(world.m_scenes->GetCurrentScene()->FindPatch("knopf" + std::to_string(i))));
    for (auto _ : state)
    {
        for (cl_AnimatedPatch* patch : patches)
            benchmark::DoNotOptimize(int(patch->GetTimePosition() / patch->GetDuration() * patch->GetFrameCount()));
        for (Ogre::SceneNode* node : nodes)
            node->yaw(Ogre::Degree(0.0f), Ogre::Node::TS_LOCAL);
    }
}
BENCHMARK(BM_BareNodeTurnsAndPatchFrames)->Unit(benchmark::kMicrosecond);

/** Two 1024 x 1024 pictures (5.4 MB of them judged) that match in every judged pixel. */
struct st_Pictures
{
    std::vector<uint8_t> painting = std::vector<uint8_t>(size_t(1024) * 1024 * 4, 90);
    std::vector<uint8_t> solution = std::vector<uint8_t>(size_t(1024) * 1024 * 4, 100);
};

void BM_PaintJudgePixelWalk(benchmark::State& state)
{
    st_Pictures pictures;
    for (auto _ : state)
        benchmark::DoNotOptimize(cl_MGPaint::Evaluate(pictures.painting.data(), pictures.solution.data(), 1024, 1024, 0.9f));
    state.SetBytesProcessed(int64_t(state.iterations()) * 740 * 910 * 4 * 2);
}
BENCHMARK(BM_PaintJudgePixelWalk)->Unit(benchmark::kMicrosecond);

/** A plain pass over the same bytes: the rows' first 740 pixels of both pictures summed. */
void BM_PlainPassOverTheJudgedBytes(benchmark::State& state)
{
    st_Pictures pictures;
    for (auto _ : state)
    {
        uint64_t sum = 0;
        for (int y = 0; y < 910; ++y)
        {
            const uint8_t* a = pictures.painting.data() + size_t(y) * 4096;
            const uint8_t* b = pictures.solution.data() + size_t(y) * 4096;
            for (int i = 0; i < 740 * 4; ++i)
                sum += a[i] + b[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 740 * 910 * 4 * 2);
}
BENCHMARK(BM_PlainPassOverTheJudgedBytes)->Unit(benchmark::kMicrosecond);
} // namespace
