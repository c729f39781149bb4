// The demo market as a new game enters it, headless: its chapter, pools and
// game state, the managers a location plays with, and the engine's work per
// frame with the hover pick and the triggers; beside it the hover pick over
// 40 interactive click boxes and the HUD's hot spots with 30 entries.
#include "DemoSceneBenchWorld.h"

#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/SceneAsset.h"
#include "common/XmlHelpers.h"

#include <OgreEntity.h>

#include "PickGrid.h"

#include <benchmark/benchmark.h>

namespace
{
/** The demo chapter loaded with its game state and the market entered behind the curtain, as a new game does. */
class cl_MarketBenchWorld : public demobench::cl_DemoChapterBenchWorld
{
public:
    cl_MarketBenchWorld()
    {
        LoadChapter();
        Enter(m_loader->GetStartScene());
    }

    /** The market, or null with the benchmark skipped. */
    cl_Scene* Market(benchmark::State& state)
    {
        cl_Scene* market = m_loaded ? m_scenes->GetCurrentScene() : nullptr;
        if (!market)
            state.SkipWithError("the demo market did not load");
        return market;
    }

    /** The screen point over the chest's click box. */
    void OverTheChest(cl_Scene* market, float& x, float& y)
    {
        market->WorldToScreen(m_ogre->getEntity("co_chest")->getWorldBoundingBox(true).getCenter(), true, x, y);
    }
};

/**
 * One frame of the shown market as the application's in-game state runs it:
 * the game clock's tick (scene, camera and shots, backdrop and patches,
 * items, effects, the three triggers, the curtain) and the hover pick with
 * the pointer over the chest, handed to the game components.
 */
void BM_MarketEngineWorkPerFrame(benchmark::State& state)
{
    cl_MarketBenchWorld world;
    cl_Scene* market = world.Market(state);
    if (!market)
        return;
    float x = 0.0f, y = 0.0f;
    world.OverTheChest(market, x, y);
    if (!market->PickItem(x, y))
        state.SkipWithError("the chest is not under the pointer");
    for (auto _ : state)
    {
        world.m_world->Tick(1.0f / 60.0f);
        world.m_game->SetHoveredItem(market->PickItem(x, y));
    }
    state.counters["triggers"] = static_cast<double>(world.m_managers->m_triggers->GetCount());
}
BENCHMARK(BM_MarketEngineWorkPerFrame)->Unit(benchmark::kMicrosecond);

/**
 * The hover pick over 40 click boxes of 500 triangles each, one behind the
 * other in front of the camera, each carrying an interactive item: the
 * nearest wins.
 */
void BM_HoverPickFortyInteractiveClickBoxes(benchmark::State& state)
{
    cl_MarketBenchWorld world;
    cl_Scene* market = world.Market(state);
    if (!market)
        return;
    MakePickGrid(world.m_ogre, "bench_location_grid");
    const Ogre::Vector3 eye = world.m_camera->getDerivedPosition();
    const Ogre::Vector3 ahead = world.m_camera->getDerivedDirection();
    for (int i = 0; i < 40; ++i)
    {
        Ogre::Entity* entity = world.m_ogre->createEntity("co_bench_" + std::to_string(i), "bench_location_grid");
        entity->setQueryFlags(1);
        entity->getUserObjectBindings().setUserAny(Ogre::Any(Ogre::String(i == 0 ? "items_ch01_key" : "items_ch01_chest")));
        Ogre::SceneNode* node = world.m_ogre->getRootSceneNode()->createChildSceneNode(eye + ahead * (30.0f + 2.0f * i));
        node->setOrientation(world.m_camera->getDerivedOrientation());
        node->attachObject(entity);
    }
    world.m_ogre->getRootSceneNode()->_update(true, false);
    std::vector<st_PolygonHit> hits;
    state.counters["entities_hit"] = static_cast<double>(market->PickPolygons(0.5f, 0.5f, hits));
    cl_ItemAsset* picked = market->PickItem(0.5f, 0.5f);
    if (!picked || picked->GetId() != "items_ch01_key")
        state.SkipWithError("the nearest click box does not win");
    for (auto _ : state)
        benchmark::DoNotOptimize(market->PickItem(0.5f, 0.5f));
}
BENCHMARK(BM_HoverPickFortyInteractiveClickBoxes)->Unit(benchmark::kMicrosecond);

/** The HUD's hot spots of the market with 30 interactive items placed at its helpers. */
void BM_GetHotSpotsThirty(benchmark::State& state)
{
    cl_MarketBenchWorld world;
    cl_Scene* market = world.Market(state);
    if (!market)
        return;
    // The demo places four; 26 more items stand at the market's helpers (written into the
    // scene's state without spawning anything, as only the entries matter here).
    std::vector<Ogre::String> places;
    for (const auto& helper : market->GetHelpers())
        places.push_back(helper.first);
    pugi::xml_node entries = market->GetAsset()->GetStateElement();
    cl_ItemPool& items = world.m_world->m_pools.GetItemPool();
    for (int i = 0; i < 26 && !places.empty(); ++i)
    {
        const Ogre::String id = "items_bench_" + std::to_string(i);
        auto* item = static_cast<cl_ItemAsset*>(items.CreateEmptyAsset(id));
        item->SetInteractionMode("use");
        pugi::xml_node entry = XmlAppendElement(entries, "sceneobject");
        XmlSetAttribute(entry, "itemref", id);
        XmlSetAttribute(entry, "locationref", places[static_cast<size_t>(i) % places.size()]);
    }
    std::vector<st_HotSpot> spots;
    market->GetHotSpots(spots);
    state.counters["spots"] = static_cast<double>(spots.size());
    if (spots.size() != 30)
        state.SkipWithError("not 30 hot spots");
    for (auto _ : state)
    {
        market->GetHotSpots(spots);
        benchmark::DoNotOptimize(spots.data());
    }
}
BENCHMARK(BM_GetHotSpotsThirty)->Unit(benchmark::kMicrosecond);
} // namespace
