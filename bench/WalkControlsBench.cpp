// The movement and turn controls on the demo figure (Ogre headless, software
// buffers): one movement step on a path of 50 waypoints beside one path
// search across the demo market in the same run, the movement control's
// frame (the puppet's four control passes while it walks), and the choice
// of a stand turn among 16 entries.
#include "common/XmlHelpers.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/TurnControl.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace
{
// Where the market scene puts its spawn point "sp_default" and the chest: a walk across the square.
const Ogre::Vector3 kMarketSpawn(-700, 0, 600);
const Ogre::Vector3 kMarketChest(700, 0, -600);

/** The figure with its walking controls, standing at the origin and facing +z. */
class cl_WalkBenchWorld : public cl_HeadlessChapterRuntime
{
public:
    cl_WalkBenchWorld()
    {
        StartOgre("walk-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        pugi::xml_document figure;
        LoadXmlFile(figure, VREL_SOURCE_DIR "/tests/graphics/data/figure_puppet.xml");
        m_puppet = std::make_unique<cl_ControlledPuppet>(m_ogre);
        m_puppet->SetName("figure");
        m_ogre->getSceneNode("_game")->addChild(m_puppet->GetSceneNode());
        m_puppet->FromXml(figure.document_element());
        pugi::xml_document controls;
        LoadXmlFile(controls, VREL_SOURCE_DIR "/tests/graphics/data/figure_walk_controls.xml");
        m_move = new cl_MovementControl();
        m_turn = new cl_TurnControl();
        m_puppet->AddControl("move", m_move);
        m_puppet->AddControl("turn", m_turn);
        m_move->FromXml(controls.document_element().child("movectrl"));
        m_turn->FromXml(controls.document_element().child("turnctrl"));
        m_puppet->SetActive(true);
    }

    ~cl_WalkBenchWorld()
    {
        m_puppet.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    /** A walk of 50 waypoints 40 apart, zigzagging ahead of the figure, under way. */
    void StartLongWalk()
    {
        cl_MovementControl::Path path;
        for (int i = 0; i < 50; ++i)
            path.push_back({Ogre::Vector3(i % 2 ? 10.0f : -10.0f, 0.0f, 40.0f * i), Ogre::Vector3::UNIT_Y});
        path[0].position = Ogre::Vector3::ZERO;
        m_move->SetRunningAllowed(false);
        m_move->SetPath(path);
        m_puppet->Update(0.016f);
    }

    Ogre::SceneManager* m_ogre = nullptr;
    std::unique_ptr<cl_ControlledPuppet> m_puppet;
    cl_MovementControl* m_move = nullptr; // the puppet's
    cl_TurnControl* m_turn = nullptr;     // the puppet's
};

/** Microseconds of one path search across the market, the best of a few. */
double MarketFindPathMicroseconds()
{
    cl_Navmesh navmesh;
    if (!navmesh.LoadFromMesh("ch01_market_nm.mesh"))
        return -1.0;
    navmesh.SetRim(true, 20.0f);
    std::vector<st_NavWaypoint> path;
    path.reserve(4096);
    double best = 1e30;
    for (int run = 0; run < 200; ++run)
    {
        const auto begin = std::chrono::steady_clock::now();
        navmesh.FindPath(kMarketSpawn, kMarketChest, path);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(end - begin).count());
    }
    return best;
}
} // namespace

void BM_MovementStepOnAFiftyWaypointPathBesideAMarketFindPath(benchmark::State& state)
{
    cl_WalkBenchWorld world;
    world.StartLongWalk();
    if (!world.m_move->IsActive() || world.m_move->GetPath().size() != 50)
    {
        state.SkipWithError("the walk did not start on its 50 waypoints");
        return;
    }
    // Without the puppet's own update the figure stays where it is: every step does the same work.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.m_move->OnUpdate(0.016f));
    const auto begin = std::chrono::steady_clock::now();
    const int steps = 20000;
    for (int i = 0; i < steps; ++i)
        benchmark::DoNotOptimize(world.m_move->OnUpdate(0.016f));
    const double step = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / steps;
    const double findPath = MarketFindPathMicroseconds();
    state.counters["step_us"] = step;
    state.counters["findpath_us"] = findPath;
    state.counters["step_percent_of_findpath"] = findPath > 0.0 ? 100.0 * step / findPath : -1.0;
    state.SetLabel("target: at most 1.5 us and 5 % of one FindPath across the market");
}
BENCHMARK(BM_MovementStepOnAFiftyWaypointPathBesideAMarketFindPath)->Unit(benchmark::kMicrosecond);

void BM_MovementControlFrame(benchmark::State& state)
{
    cl_WalkBenchWorld world;
    world.StartLongWalk();
    cl_ControlledPuppet* puppet = world.m_puppet.get();
    for (auto _ : state)
    {
        puppet->UpdateControls(0.0f);
        puppet->UpdateControls(0.0f);
        puppet->ProcessRequests();
        puppet->UpdateControls(0.0f);
        puppet->ProcessRequests();
        puppet->UpdateControls(0.016f);
    }
    if (!world.m_move->IsActive())
        state.SkipWithError("the walk ended");
    state.SetLabel("four control passes while walking (turn control idle); target: at most 6 us");
}
BENCHMARK(BM_MovementControlFrame)->Unit(benchmark::kMicrosecond);

void BM_ChooseAStandTurnAmongSixteen(benchmark::State& state)
{
    cl_WalkBenchWorld world;
    std::string table = "<turnctrl>";
    for (int i = 0; i < 16; ++i)
        table += "<turn type='stand' angle='" + std::to_string(i * 24) + "' anim='skeletal/turn/turn_right'/>";
    table += "<turn type='walk' angle='90' anim='skeletal/turn/start_right'/></turnctrl>";
    pugi::xml_document document;
    ParseXml(document, table);
    world.m_turn->FromXml(document.document_element());
    float angle = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(world.m_turn->ChooseStandTurn(angle));
        angle = angle > 359.0f ? 0.5f : angle + 7.3f;
    }
    state.SetLabel("target: at most 0.5 us");
}
BENCHMARK(BM_ChooseAStandTurnAmongSixteen);
