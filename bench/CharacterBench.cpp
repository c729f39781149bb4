// A character with the demo figure's body and controls on the demo market's
// navigation mesh, headless: a walk across the market until its turn control
// holds the first target, beside the path search of that route alone; and
// the character's saved state with eight controls written and read, beside
// the chest's scene-object state.
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/items/SceneItem.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/TurnControl.h"
#include "support/DemoCharacter.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// The market's default spawn point and a point before the stall across the square.
const Ogre::Vector3 kStart(-700, 0, 600);
const Ogre::Vector3 kGoal(600, 0, -500);

class cl_MarketWalker : public cl_HeadlessChapterRuntime
{
public:
    cl_MarketWalker()
    {
        StartOgre("character-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_game = m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        Groups().initialiseResourceGroup("General");
        m_navmesh.LoadFromMesh("ch01_market_nm.mesh");
        m_character = demo::MakeFigureCharacter(m_ogre, "characters_walker");
        m_character->SetNavmesh(&m_navmesh);
        m_character->SetLocation(m_game, kStart, Ogre::Quaternion::IDENTITY);
        m_character->SetActive(true);
        m_character->Reset();

        m_chest = std::make_unique<cl_SceneItem>("items_ch01_chest", m_ogre);
        pugi::xml_document chest;
        ParseXml(chest, "<puppet><submeshes><submesh meshfile=\"ch01_crate.mesh\" name=\"body\"/></submeshes>"
                        "<slaveobjects><slave meshfile=\"ch01_chest_lid.mesh\" id=\"lid\" position=\"\"/>"
                        "</slaveobjects></puppet>");
        m_chest->GetPuppet()->FromXml(chest.document_element());
    }

    ~cl_MarketWalker()
    {
        m_character.reset();
        m_chest.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    Ogre::SceneManager* m_ogre = nullptr;
    Ogre::SceneNode* m_game = nullptr;
    cl_Navmesh m_navmesh;
    std::unique_ptr<cl_Character> m_character;
    std::unique_ptr<cl_SceneItem> m_chest;
};

// Ogre allows one root at a time and other benchmarks make their own, so
// each benchmark of this file makes the market for its runs and ends it.
std::unique_ptr<cl_MarketWalker> g_walker;

void StartWalker(const benchmark::State&)
{
    if (!g_walker)
        g_walker = std::make_unique<cl_MarketWalker>();
}

void EndWalker(const benchmark::State&)
{
    g_walker.reset();
}

cl_MarketWalker& Walker()
{
    return *g_walker;
}
} // namespace

static void BM_CharacterWalkToPointAcrossTheMarket(benchmark::State& state)
{
    cl_Character& character = *Walker().m_character;
    for (auto _ : state)
    {
        character.WalkToPoint(kGoal, nullptr);
        benchmark::DoNotOptimize(character.GetTurnControl()->HasTarget());
        state.PauseTiming();
        character.Reset(); // nothing walks between the iterations
        state.ResumeTiming();
    }
    if (!character.GetTurnControl())
        state.SkipWithError("no turn control");
}
BENCHMARK(BM_CharacterWalkToPointAcrossTheMarket)->Unit(benchmark::kMicrosecond)->Setup(StartWalker)->Teardown(EndWalker);

static void BM_NavmeshFindPathOfTheSameRoute(benchmark::State& state)
{
    cl_Navmesh& navmesh = Walker().m_navmesh;
    const st_NavLocation start = navmesh.FindTriangle(kStart, Ogre::Vector3::NEGATIVE_UNIT_Y);
    const st_NavLocation goal = navmesh.FindTriangle(kGoal, Ogre::Vector3::NEGATIVE_UNIT_Y);
    std::vector<st_NavWaypoint> path;
    for (auto _ : state)
    {
        navmesh.FindPath(start.point, goal.point, path);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_NavmeshFindPathOfTheSameRoute)->Unit(benchmark::kMicrosecond)->Setup(StartWalker)->Teardown(EndWalker);

static void BM_CharacterSaveStateEightControls(benchmark::State& state)
{
    cl_Character& character = *Walker().m_character;
    for (auto _ : state)
    {
        pugi::xml_document document;
        character.SaveState(document.append_child("characters_walker"));
        benchmark::DoNotOptimize(document.first_child());
    }
}
BENCHMARK(BM_CharacterSaveStateEightControls)->Unit(benchmark::kMicrosecond)->Setup(StartWalker)->Teardown(EndWalker);

static void BM_CharacterLoadStateEightControls(benchmark::State& state)
{
    cl_Character& character = *Walker().m_character;
    pugi::xml_document document;
    character.SaveState(document.append_child("characters_walker"));
    for (auto _ : state)
        character.LoadState(document.first_child());
}
BENCHMARK(BM_CharacterLoadStateEightControls)->Unit(benchmark::kMicrosecond)->Setup(StartWalker)->Teardown(EndWalker);

static void BM_SceneObjectSaveStateOfTheChest(benchmark::State& state)
{
    cl_SceneObject& chest = *Walker().m_chest;
    for (auto _ : state)
    {
        pugi::xml_document document;
        chest.cl_SceneObject::SaveState(document.append_child("items_ch01_chest"));
        benchmark::DoNotOptimize(document.first_child());
    }
}
BENCHMARK(BM_SceneObjectSaveStateOfTheChest)->Unit(benchmark::kMicrosecond)->Setup(StartWalker)->Teardown(EndWalker);
