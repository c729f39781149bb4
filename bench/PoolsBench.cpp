// The world model at the size of a chapter: 5,000 assets in the ten pools,
// 1,000 of them with a 20-state chart. Loading the pools, finding assets by
// id, and writing and reading back the game state of that world.
#include "BenchWorld.h"

#include "assets/AssetPool.h"
#include "assets/Asset.h"
#include "assets/AssetLogic.h"

#include "common/XmlHelpers.h"

#include <benchmark/benchmark.h>

namespace
{
using bench::cl_BenchWorld;
using bench::cl_QuietLog;

void BM_LoadPools5000Assets1000Charts(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    for (auto _ : state)
        world.Reload();
    size_t assets = 0;
    size_t charts = 0;
    for (const cl_AssetPool* pool : world.m_pools.GetPools())
    {
        assets += pool->GetCount();
        std::list<cl_Asset*> all;
        pool->GetAssets(all);
        for (const cl_Asset* asset : all)
            charts += asset->GetLogic() && asset->GetLogic()->HasChart() ? 1 : 0;
    }
    state.counters["assets"] = static_cast<double>(assets);
    state.counters["charts"] = static_cast<double>(charts);
}
BENCHMARK(BM_LoadPools5000Assets1000Charts)->Unit(benchmark::kMillisecond)->Iterations(5);

/** The same chapter 1, 4 and 16 times as large: the load should grow linearly. */
void BM_LoadPoolsScaled(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Reload();
    state.counters["assets"] = 5000.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadPoolsScaled)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindAssetByIdOverAllPools(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    const std::vector<std::string> ids = world.AllIds();
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(world.m_pools.FindAsset(ids[next]));
        if (++next == ids.size())
            next = 0;
    }
}
BENCHMARK(BM_FindAssetByIdOverAllPools);

void BM_FindAssetOfTheLastPoolSearched(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    const std::string id = "scenes.place0099";
    for (auto _ : state)
        benchmark::DoNotOptimize(world.m_pools.FindAsset(id));
}
BENCHMARK(BM_FindAssetOfTheLastPoolSearched);

void BM_WriteGameState(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    world.Start();
    for (auto _ : state)
        world.m_gameState.NotifySaving();
}
BENCHMARK(BM_WriteGameState)->Unit(benchmark::kMillisecond);

void BM_ReadBackGameState(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    world.Start();
    const std::string saved = world.SavedDocument();
    pugi::xml_document parsed;
    ParseXml(parsed, saved);
    for (auto _ : state)
        world.m_gameState.InstallDocument(XmlFirstElement(parsed));
    state.counters["pending"] = static_cast<double>(world.m_pools.GetDelayedEvents().size());
}
BENCHMARK(BM_ReadBackGameState)->Unit(benchmark::kMillisecond);

/** What a save writes: every listener's state, then the document as text. */
void BM_WriteGameStateText(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    world.Start();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.SavedDocument());
}
BENCHMARK(BM_WriteGameStateText)->Unit(benchmark::kMillisecond);

/** What a load reads: the text parsed and installed. */
void BM_ReadGameStateText(benchmark::State& state)
{
    cl_QuietLog log;
    cl_BenchWorld world;
    world.Start();
    const std::string saved = world.SavedDocument();
    for (auto _ : state)
        world.Install(saved);
}
BENCHMARK(BM_ReadGameStateText)->Unit(benchmark::kMillisecond);
} // namespace
