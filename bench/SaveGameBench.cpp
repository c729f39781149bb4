// Writing and loading a save game: the demo chapter headless and the
// 5,000-asset world, each with and without the file write (whose fsync of
// the file and its folder depends on the file system), and the timed
// autosave's check in a frame when no save is due.
#include "BenchWorld.h"

#include "app/services/Preferences.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SaveGameManager.h"
#include "platform/AtomicFile.h"
#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>

namespace
{
/** A save-game manager whose file write keeps the text in memory, so only our own work is timed. */
class cl_MemorySaves : public cl_SaveGameManager
{
public:
    bool SaveFile(const st_SaveGameEntry& entry, const pugi::xml_document& document, Ogre::String& reason) override
    {
        m_text = XmlToString(document, false);
        return true;
    }
    Ogre::String m_text;
};

/** The demo chapter started headless, quiet. */
class cl_DemoGame : public cl_HeadlessGame
{
public:
    cl_DemoGame()
    {
        Start("save-bench.log");
        m_world.m_log.SetMask(0);
        Saves().StartChapterInternal(1, "ch01");
        m_entry.name = "Bench";
        m_entry.file = SaveFolder() + "savegame0.vsg";
    }
    st_SaveGameEntry m_entry;
};

void BM_WriteSaveDemoChapter(benchmark::State& state)
{
    cl_DemoGame game;
    for (auto _ : state)
        benchmark::DoNotOptimize(game.Saves().WriteSave(game.m_entry));
}
BENCHMARK(BM_WriteSaveDemoChapter)->Unit(benchmark::kMillisecond);

void BM_WriteSaveDemoChapterWithoutTheFile(benchmark::State& state)
{
    cl_DemoGame game;
    cl_MemorySaves saves;
    st_SaveGameEntry entry = game.m_entry;
    for (auto _ : state)
        benchmark::DoNotOptimize(saves.WriteSave(entry));
    state.counters["bytes"] = static_cast<double>(saves.m_text.size());
}
BENCHMARK(BM_WriteSaveDemoChapterWithoutTheFile)->Unit(benchmark::kMicrosecond);

void BM_AtomicWriteOfTheDemoSave(benchmark::State& state)
{
    cl_DemoGame game;
    cl_MemorySaves saves;
    st_SaveGameEntry entry = game.m_entry;
    saves.WriteSave(entry);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::WriteFileAtomically(game.m_entry.file, saves.m_text, error));
}
BENCHMARK(BM_AtomicWriteOfTheDemoSave)->Unit(benchmark::kMillisecond);

void BM_LoadEntryDemoChapter(benchmark::State& state)
{
    cl_DemoGame game;
    game.Saves().WriteSave(game.m_entry);
    for (auto _ : state)
        benchmark::DoNotOptimize(game.Saves().LoadEntry(game.m_entry));
}
BENCHMARK(BM_LoadEntryDemoChapter)->Unit(benchmark::kMillisecond);

/** The pools benchmark's world as the chapter "bench" of the chapter data, with a user folder. */
class cl_BigWorld
{
public:
    cl_BigWorld()
    {
        m_preferences = std::make_unique<cl_Preferences>(m_user.Path(), m_user.Path(), "");
        m_loader.ParseVrd("GAMEDATA",
                          "<vreldata><chapterdata id=\"bench\"><trubdata>bench</trubdata></chapterdata></vreldata>",
                          "bench.vrd");
        m_loader.SetCurrentChapterId("bench");
        m_world.Start();
        // The pools' game state holds no globals; a started chapter always has its difficulty.
        m_world.m_scripts.ExecuteString("_globals.difficulty = 1");
        m_entry.name = "Bench";
        m_entry.file = m_preferences->GetUserPath("savegames") + "savegame0.vsg";
    }

    cl_TempFolder m_user;
    bench::cl_QuietLog m_log;
    cl_VreldataLoader m_loader;
    bench::cl_BenchWorld m_world;
    std::unique_ptr<cl_Preferences> m_preferences;
    cl_SaveGameManager m_saves;
    st_SaveGameEntry m_entry;
};

void BM_WriteSave5000Assets(benchmark::State& state)
{
    cl_BigWorld world;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.m_saves.WriteSave(world.m_entry));
}
BENCHMARK(BM_WriteSave5000Assets)->Unit(benchmark::kMillisecond);

void BM_WriteSave5000AssetsWithoutTheFile(benchmark::State& state)
{
    cl_BigWorld world;
    cl_MemorySaves saves;
    for (auto _ : state)
        benchmark::DoNotOptimize(saves.WriteSave(world.m_entry));
    state.counters["bytes"] = static_cast<double>(saves.m_text.size());
}
BENCHMARK(BM_WriteSave5000AssetsWithoutTheFile)->Unit(benchmark::kMillisecond);

void BM_AtomicWriteOfThe5000AssetSave(benchmark::State& state)
{
    cl_BigWorld world;
    cl_MemorySaves saves;
    saves.WriteSave(world.m_entry);
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::WriteFileAtomically(world.m_entry.file, saves.m_text, error));
}
BENCHMARK(BM_AtomicWriteOfThe5000AssetSave)->Unit(benchmark::kMillisecond);

void BM_LoadEntry5000Assets(benchmark::State& state)
{
    cl_BigWorld world;
    world.m_saves.WriteSave(world.m_entry);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.m_saves.LoadEntry(world.m_entry));
    state.counters["pending"] = static_cast<double>(world.m_world.m_pools.GetDelayedEvents().size());
}
BENCHMARK(BM_LoadEntry5000Assets)->Unit(benchmark::kMillisecond);

void BM_AutosaveCheckWhenNoSaveIsDue(benchmark::State& state)
{
    cl_DemoGame game;
    game.m_host.m_appState = ISaveGameHost::APP_STATE_INGAME;
    game.m_preferences->SetValue("autosave", "300");
    cl_SaveGameManager& saves = game.Saves();
    saves.AutosaveNow(); // just saved: none is due for 300 s
    for (auto _ : state)
        saves.Update(0.016f);
    state.counters["possible"] = saves.GetAutosavePossibleSince() >= 0 ? 1 : 0;
}
BENCHMARK(BM_AutosaveCheckWhenNoSaveIsDue);
} // namespace
