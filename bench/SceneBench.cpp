// Entering and leaving locations: a generated scene description of the size
// of a large location, and the demo market. Ogre runs headless (software
// buffers, no window), so the figures are the scene loader's own work with
// Ogre's scene-graph calls; mesh caches are warm after the first entry.
#include "assets/GameState.h"
#include "common/GameTime.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "common/MeshPicking.h"
#include "graphics/Scene.h"
#include "graphics/SceneManagers.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneNode.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include "PickGrid.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";

/** A headless Ogre with the managers a scene load reaches, and the scene manager. */
class cl_SceneBenchWorld : public cl_HeadlessChapterRuntime
{
public:
    cl_SceneBenchWorld()
    {
        StartOgre("scene-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        m_camera = m_ogre->createCamera("LocationCam");
        m_managers = std::make_unique<cl_SceneManagers>(m_ogre, m_camera);
        m_scenes = m_managers->m_scenes.get();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        Ogre::Pass* lighting = materials.create("Vrel/DepthShadowMapEx/Receiver", "General")->getTechnique(0)->createPass();
        lighting->createTextureUnitState();
        lighting->createTextureUnitState();
        materials.create("Vrel/DepthShadowMapEx/Caster", "General");
    }

    ~cl_SceneBenchWorld()
    {
        m_managers.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    void Parse(const std::string& section)
    {
        pugi::xml_document document;
        ParseXml(document, section);
        m_scenes->Parse(XmlFirstElement(document), "CHAPTERDATA", false);
    }

    /** A box mesh of its own vertices. */
    void MakeBox(const std::string& name, float half)
    {
        Ogre::ManualObject* box = m_ogre->createManualObject();
        box->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST, "General");
        for (int corner = 0; corner < 8; ++corner)
            box->position(corner & 1 ? half : -half, corner & 2 ? half : -half, corner & 4 ? half : -half);
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& face : faces)
            box->quad(face[0], face[1], face[2], face[3]);
        box->end();
        box->convertToMesh(name, "General");
        m_ogre->destroyManualObject(box);
    }

    Ogre::SceneManager* m_ogre = nullptr;
    Ogre::Camera* m_camera = nullptr;
    // The gameplay model the managers stand on, in the application's order.
    cl_LuaScriptSystem m_scripts;
    cl_OgreGameTime m_clock;
    cl_GameState m_state;
    std::unique_ptr<cl_SceneManagers> m_managers;
    cl_SceneManager* m_scenes = nullptr;
};

/** What the load made: entities, lights and helpers of the current scene. */
void CountContent(benchmark::State& state, const cl_SceneBenchWorld& world)
{
    cl_Scene* scene = world.m_scenes->GetCurrentScene();
    if (!scene)
        return;
    state.counters["entities"] = static_cast<double>(scene->GetClickEntities().size() + scene->GetPlainEntities().size() +
                                                     scene->GetShadowReceivers().size());
    state.counters["lights"] = static_cast<double>(scene->GetLights().size());
    state.counters["helpers"] = static_cast<double>(scene->GetHelpers().size());
}

/** 400 entities of 20 shared meshes (click objects, click meshes, quality objects), 30 lights, 400 helpers. */
std::string MakeLargeScene()
{
    std::string entities, lights, helpers;
    const char* const prefixes[] = {"co_", "cm_", "ao_", "ao_"};
    for (int i = 0; i < 400; ++i)
        entities += FormatString("<entity name=\"%sthing%03i\" filename=\"bench_box%02i.mesh\">"
                                 "<position x=\"%i\" y=\"0\" z=\"%i\"/><rotation x=\"0\" y=\"0\" z=\"0\" w=\"1\"/>"
                                 "<properties><property renderqueue=\"60\"/></properties></entity>",
                                 prefixes[i % 4], i, i % 20, (i % 20) * 100, (i / 20) * 100);
    for (int i = 0; i < 30; ++i)
        lights += FormatString("<light name=\"lamp%02i\" type=\"%s\" on=\"true\" falloff=\"40\" hotspot=\"30\">"
                               "<position x=\"%i\" y=\"300\" z=\"0\"/><color r=\"1\" g=\"0.9\" b=\"0.8\"/>"
                               "<attenuation range=\"1000\" constant=\"1\" linear=\"0\" quadratic=\"0\"/>%s</light>",
                               i, i % 3 ? "omni" : "spot", i * 50,
                               i % 3 ? "" : FormatString("<target name=\"lamp%02i_target\"/>", i).c_str());
    for (int i = 0; i < 400; ++i)
        helpers += FormatString("<helper name=\"%s%03i\"><position x=\"%i\" y=\"0\" z=\"%i\"/>"
                                "<rotation x=\"0\" y=\"0\" z=\"0\" w=\"1\"/></helper>",
                                i % 2 ? "op_spot" : "positions_place", i, i * 10, -i * 10);
    return "<scene assetref=\"bench_large\"><environment navmeshrim=\"10\"/><backdrop name=\"default\"/>"
           "<osmdata><entities>" + entities + "</entities><lights>" + lights + "</lights><helpers>" + helpers +
           "</helpers><lightColor r=\"0.3\" g=\"0.3\" b=\"0.3\"/><shadowTechnique tex_size=\"1024\" tex_count=\"2\"/>"
           "</osmdata><shots><shot name=\"default\"/></shots></scene>";
}

void BM_LoadLargeScene(benchmark::State& state)
{
    cl_SceneBenchWorld world;
    for (int mesh = 0; mesh < 20; ++mesh)
        world.MakeBox(FormatString("bench_box%02i.mesh", mesh), 20.0f + mesh);
    world.Parse(MakeLargeScene());
    world.m_scenes->SwitchScene("bench_large", "default", false, false);
    CountContent(state, world);
    world.m_scenes->UnloadCurrentScene(); // warm
    for (auto _ : state)
    {
        world.m_scenes->SwitchScene("bench_large", "default", false, false);
        state.PauseTiming();
        world.m_scenes->UnloadCurrentScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLargeScene)->Unit(benchmark::kMillisecond);

void BM_UnloadLargeScene(benchmark::State& state)
{
    cl_SceneBenchWorld world;
    for (int mesh = 0; mesh < 20; ++mesh)
        world.MakeBox(FormatString("bench_box%02i.mesh", mesh), 20.0f + mesh);
    world.Parse(MakeLargeScene());
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_scenes->SwitchScene("bench_large", "default", false, false);
        state.ResumeTiming();
        world.m_scenes->UnloadCurrentScene();
    }
}
BENCHMARK(BM_UnloadLargeScene)->Unit(benchmark::kMillisecond);

/** The demo chapter's resource groups and its scene sections, handed to the scene manager. */
void ParseDemoScenes(cl_SceneBenchWorld& world)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("GAMEDATA", false);
    groups.addResourceLocation(kData + "common", "FileSystem", "GAMEDATA", false);
    groups.initialiseResourceGroup("GAMEDATA");
    groups.createResourceGroup("CHAPTERDATA", false);
    groups.addResourceLocation(kData + "chapters/ch01", "FileSystem", "CHAPTERDATA", false);
    groups.initialiseResourceGroup("CHAPTERDATA");
    std::ifstream in(kData + "chapters/ch01/ch01.vrd", std::ios::binary);
    std::ostringstream vrd;
    vrd << in.rdbuf();
    pugi::xml_document document;
    ParseXml(document, vrd.str());
    for (pugi::xml_node scene = XmlFirstElement(XmlFirstElement(document), "scene"); scene;
         scene = XmlNextElement(scene, "scene"))
        world.m_scenes->Parse(scene, "CHAPTERDATA", false);
}

/**
 * The demo market from its chapter-data section to the end of the load. The
 * first entry (reported as "cold_ms") also has Ogre read the market's meshes
 * from disk; the timed entries find them in Ogre's caches.
 */
void BM_EnterDemoMarket(benchmark::State& state)
{
    cl_SceneBenchWorld world;
    ParseDemoScenes(world);
    world.m_scenes->SetQualityLevel(2);

    const auto start = std::chrono::steady_clock::now();
    world.m_scenes->SwitchScene("ch01_market", "default", false, false);
    const double cold = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    CountContent(state, world);
    world.m_scenes->UnloadCurrentScene();
    for (auto _ : state)
    {
        world.m_scenes->SwitchScene("ch01_market", "default", false, false);
        state.PauseTiming();
        world.m_scenes->UnloadCurrentScene();
        state.ResumeTiming();
    }
    state.counters["cold_ms"] = cold;
}
BENCHMARK(BM_EnterDemoMarket)->Unit(benchmark::kMillisecond);
/** The demo market entered in a bench world, the camera on a node of its own as the game sets it up. */
void EnterMarket(cl_SceneBenchWorld& world)
{
    ParseDemoScenes(world);
    world.m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(world.m_camera);
    world.m_camera->setAspectRatio(4.0f / 3.0f);
    world.m_scenes->SwitchScene("ch01_market", "default", false, false);
    world.m_ogre->getRootSceneNode()->_update(true, false);
}

/** The hover pick with the pointer over the chest's click box. */
void BM_HoverPickOverChest(benchmark::State& state)
{
    cl_SceneBenchWorld world;
    EnterMarket(world);
    cl_Scene* market = world.m_scenes->GetCurrentScene();
    float x = 0.0f, y = 0.0f;
    // Without a game state no item is placed: the chest's click box goes to its location here.
    Ogre::Entity* chest = world.m_ogre->getEntity("co_chest");
    if (!chest->getParentSceneNode())
        world.m_ogre->getSceneNode("co_positions_chest")->attachObject(chest);
    world.m_ogre->getRootSceneNode()->_update(true, false);
    market->WorldToScreen(chest->getWorldBoundingBox(true).getCenter(), true, x, y);
    std::vector<st_PolygonHit> hits;
    market->PickPolygons(x, y, hits);
    if (hits.empty())
        state.SkipWithError("the chest is not under the pointer");
    for (auto _ : state)
        benchmark::DoNotOptimize(market->PickItem(x, y));
}
BENCHMARK(BM_HoverPickOverChest)->Unit(benchmark::kMicrosecond);

/**
 * The hover pick with 40 click entities of 500 triangles each under the
 * pointer, facing the camera one behind the other. None carries an item
 * here, so no hit ends the search: every entity's triangles are tested.
 */
void BM_HoverPickForty500TriangleEntities(benchmark::State& state)
{
    cl_SceneBenchWorld world;
    EnterMarket(world);
    MakePickGrid(world.m_ogre, "bench_grid");
    const Ogre::Vector3 eye = world.m_camera->getDerivedPosition();
    const Ogre::Vector3 ahead = world.m_camera->getDerivedDirection();
    for (int i = 0; i < 40; ++i)
    {
        Ogre::Entity* entity = world.m_ogre->createEntity("co_bench_" + std::to_string(i), "bench_grid");
        entity->setQueryFlags(1);
        Ogre::SceneNode* node = world.m_ogre->getRootSceneNode()->createChildSceneNode(eye + ahead * (100.0f + 10.0f * i));
        node->setOrientation(world.m_camera->getDerivedOrientation());
        node->attachObject(entity);
    }
    world.m_ogre->getRootSceneNode()->_update(true, false);
    cl_Scene* market = world.m_scenes->GetCurrentScene();
    std::vector<st_PolygonHit> hits;
    market->PickPolygons(0.5f, 0.5f, hits);
    state.counters["entities_hit"] = static_cast<double>(hits.size());
    std::vector<Ogre::Vector3> vertices;
    std::vector<uint32_t> indices;
    GetMeshData(hits.front().entity, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, Ogre::Vector3::UNIT_SCALE,
                vertices, indices);
    state.counters["triangles_each"] = static_cast<double>(indices.size() / 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(market->PickItem(0.5f, 0.5f));
}
BENCHMARK(BM_HoverPickForty500TriangleEntities)->Unit(benchmark::kMicrosecond);
} // namespace
