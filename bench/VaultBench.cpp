// The vault's stone wheels and symbol panel on the demo data, headless, each beside the work it
// builds on: a hover (the pick with mask 4 and the pointer flags) against the scene's exact pick
// alone at the same point, and a tick while all three wheels or circles turn against the node
// turns it makes, done bare.
#include "DemoSceneBenchWorld.h"

#include "minigames/ButtonPuzzle.h"
#include "minigames/MGPanel.h"
#include "minigames/MGStoneWheels.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace
{
/** The demo's script functions, which the vault's backdrops call when they are shown. */
std::string Functions()
{
    std::ifstream in(demobench::kData + "scripts/Functions.lua");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class cl_VaultBenchWorld : public demobench::cl_DemoSceneBenchWorld
{
public:
    cl_VaultBenchWorld() : cl_DemoSceneBenchWorld("ch01_vault", Functions()) {}

    cl_MGStoneWheels* Wheels(benchmark::State& state)
    {
        return Start<cl_MGStoneWheels>(state, "vault_wheels", "minigames_demo_wheels");
    }
    cl_MGPanel* Panel(benchmark::State& state) { return Start<cl_MGPanel>(state, "vault_panel", "minigames_demo_panel"); }
    std::vector<Ogre::SceneNode*> Nodes(const char* prefix)
    {
        std::vector<Ogre::SceneNode*> nodes;
        for (int i = 1; i <= 3; ++i)
            nodes.push_back(m_ogre->getSceneNode(prefix + std::to_string(i)));
        return nodes;
    }
};

// Wheel 2's left turn box and circle 2, as the pictures show them.
const float kTurnX = 476.0f / 1024.0f;
const float kTurnY = 462.0f / 768.0f;
const float kCircleX = 512.0f / 1024.0f;
const float kCircleY = 341.0f / 768.0f;
/** A tick so short that the turns run through every iteration without ending. */
const float kTick = 1e-9f;

void PickAlone(benchmark::State& state, cl_VaultBenchWorld& world, float x, float y, const char* expected)
{
    cl_Scene* vault = world.m_scenes->GetCurrentScene();
    const st_ScreenRayResult hit = vault->PickScreenRay(x, y, cl_ButtonPuzzle::PICK_MASK);
    if (!hit.entity || hit.entity->getName() != expected)
        state.SkipWithError((std::string("no ") + expected + " under the point").c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(vault->PickScreenRay(x, y, cl_ButtonPuzzle::PICK_MASK));
}

void BM_StoneWheelsHoverInTheVault(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    cl_MGStoneWheels* wheels = world.Wheels(state);
    if (!wheels)
        return;
    for (auto _ : state)
        wheels->OnMouseMoved(kTurnX, kTurnY);
}
BENCHMARK(BM_StoneWheelsHoverInTheVault)->Unit(benchmark::kMicrosecond);

void BM_PickScreenRayAtTheWheels(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    if (!world.Wheels(state))
        return;
    PickAlone(state, world, kTurnX, kTurnY, "cm_vault_wheel2_left");
}
BENCHMARK(BM_PickScreenRayAtTheWheels)->Unit(benchmark::kMicrosecond);

void BM_PanelHoverInTheVault(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    cl_MGPanel* panel = world.Panel(state);
    if (!panel)
        return;
    for (auto _ : state)
        panel->OnMouseMoved(kCircleX, kCircleY);
}
BENCHMARK(BM_PanelHoverInTheVault)->Unit(benchmark::kMicrosecond);

void BM_PickScreenRayAtThePanel(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    if (!world.Panel(state))
        return;
    PickAlone(state, world, kCircleX, kCircleY, "cm_vault_circle2");
}
BENCHMARK(BM_PickScreenRayAtThePanel)->Unit(benchmark::kMicrosecond);

void BM_StoneWheelsUpdateThreeTurning(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    cl_MGStoneWheels* wheels = world.Wheels(state);
    if (!wheels)
        return;
    for (int wheel = 0; wheel < 3; ++wheel)
        wheels->StartTurn(wheel, wheel == 1 ? cl_MGStoneWheels::TURN_BACK : cl_MGStoneWheels::TURN_ON);
    for (auto _ : state)
        wheels->Update(kTick);
    if (!wheels->IsTurning())
        state.SkipWithError("the turns ended");
}
BENCHMARK(BM_StoneWheelsUpdateThreeTurning)->Unit(benchmark::kMicrosecond);

void BM_PanelUpdateThreeTurning(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    cl_MGPanel* panel = world.Panel(state);
    if (!panel)
        return;
    for (int circle = 0; circle < 3; ++circle)
        panel->TurnCircle(circle, circle == 1 ? -1 : 1);
    for (auto _ : state)
        panel->Update(kTick);
    if (!panel->GetCircles()[0]->turning)
        state.SkipWithError("the turns ended");
}
BENCHMARK(BM_PanelUpdateThreeTurning)->Unit(benchmark::kMicrosecond);

/** What a tick of either does to the scene, bare: three node turns by the tick's angle. */
void BM_BareThreeNodeTurns(benchmark::State& state)
{
    cl_VaultBenchWorld world;
    if (!world.Wheels(state))
        return;
    const std::vector<Ogre::SceneNode*> nodes = world.Nodes("positions_ao_vault_wheel");
    const float step = Ogre::Math::HALF_PI * kTick;
    for (auto _ : state)
        for (size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->yaw(Ogre::Radian(i == 1 ? step : -step), Ogre::Node::TS_LOCAL);
}
BENCHMARK(BM_BareThreeNodeTurns)->Unit(benchmark::kMicrosecond);
} // namespace
