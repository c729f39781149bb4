// The character manager with the demo chapter's people, headless: ten of the
// demo's characters walking market paths with their focus, two
// blob shadows and footsteps each (the work of the characters, beside Ogre's
// software skinning of the same ten), the manager's frame with one of the two
// demo characters walking, LoadAllCharacters of the demo chapter warm, and the
// "charactermanager" save element of 50 characters written and read. Under
// Xvfb also the manager's frame beside Ogre's own GL frame of the market's
// people in a window of the game's size.
#include "assets/GameState.h"
#include "common/Random15.h"
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "support/GlWindow.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <OgreSceneNode.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

/** The demo chapter's "character" sections, read from ch01.vrd. */
std::vector<std::string> DemoSections()
{
    pugi::xml_document chapter;
    LoadXmlFile(chapter, VREL_SOURCE_DIR "/data/chapters/ch01/ch01.vrd");
    std::vector<std::string> sections;
    for (pugi::xml_node section = XmlFirstElement(chapter.document_element(), "character"); section;
         section = XmlNextElement(section, "character"))
        sections.push_back(XmlToString(section));
    return sections;
}

/** The same section under another id. */
std::string Renamed(const std::string& section, const std::string& id)
{
    pugi::xml_document document;
    ParseXml(document, section);
    document.document_element().attribute("assetref").set_value(id.c_str());
    return XmlToString(document.document_element());
}

class cl_MarketPeople : public cl_HeadlessChapterRuntime
{
public:
    /** Headless, or drawn: with RenderSystem_GL and a hidden window (under Xvfb) that Draw() renders into. */
    explicit cl_MarketPeople(bool drawn = false)
    {
        if (drawn)
            StartDrawn();
        else
            StartOgre("character-manager-bench.log", nullptr);
        if (!m_root)
            return;
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_game = m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        Groups().initialiseResourceGroup("General");
        m_navmesh.LoadFromMesh("ch01_market_nm.mesh");
        m_manager = std::make_unique<cl_CharacterManager>();
        m_manager->SetSceneManager(m_ogre);
        m_sections = DemoSections();
        if (drawn)
            ShowTheMarket();
    }
    ~cl_MarketPeople()
    {
        m_manager.reset();
        if (m_root)
            m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    /** Why the drawn world could not start, or "". */
    const std::string& Error() const { return m_error; }

    /** Ogre's frame of the window: the scene drawn (the characters skinned) and the buffers swapped. */
    void Draw() { m_window->update(true); }

    void Describe(const std::string& section)
    {
        pugi::xml_document document;
        ParseXml(document, section);
        m_manager->Parse(document.document_element(), "CHAPTERDATA", false);
    }

    /** The characters made, active at random points of the market, each walking somewhere. */
    std::vector<cl_Character*> Walkers(const std::vector<std::string>& ids)
    {
        std::vector<cl_Character*> walkers;
        m_manager->SetNavMesh(&m_navmesh);
        for (const std::string& id : ids)
        {
            cl_Character* character = m_manager->LoadCharacter(id);
            character->SetLocation(m_game, RandomPoint(), Ogre::Quaternion::IDENTITY);
            character->SetActive(true);
            character->FocusOnPoint(Ogre::Vector3(0, 160, 0), false, nullptr, 40.0f, 0.0f);
            walkers.push_back(character);
        }
        return walkers;
    }

    Ogre::Vector3 RandomPoint()
    {
        const std::vector<st_NavTriangle>& triangles = m_navmesh.GetTriangles();
        return triangles[m_random.Next() % triangles.size()].centroid;
    }

    /** One frame of each walker: its controls and weight trees, then its own tick; a new walk on arrival. */
    void Step(const std::vector<cl_Character*>& walkers)
    {
        for (cl_Character* character : walkers)
        {
            character->GetControlledPuppet()->Update(kFrame);
            character->Update(kFrame);
            if (character->GetState() == cl_Character::STATE_IDLE)
                character->WalkToPoint(RandomPoint(), nullptr);
        }
    }

private:
    /** The root with RenderSystem_GL (its own buffers and textures) and the game's window, 1280 x 1024. */
    void StartDrawn()
    {
        m_ogreLog = std::make_unique<Ogre::LogManager>();
        m_ogreLog->createLog("character-manager-gl-bench.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        if (!StartGlWindow(*m_root, m_error, "vrel-bench-people"))
        {
            m_root.reset();
            return;
        }
        Ogre::NameValuePairList options;
        options["hidden"] = "true";
        m_window = m_root->createRenderWindow("vrel-bench-market", 1280, 1024, false, &options);
        m_window->setAutoUpdated(false);
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/materials", "FileSystem", "General");
    }

    /** The market's ground and floor under its camera (cam_market), as the game shows them. */
    void ShowTheMarket()
    {
        for (const char* mesh : {"ch01_market_ground.mesh", "ch01_market_floor.mesh"})
            m_game->attachObject(m_ogre->createEntity(mesh));
        m_ogre->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f));
        Ogre::Light* sun = m_ogre->createLight("slx_sun");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        m_ogre->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(-300, 2500, 900))->attachObject(sun);
        sun->getParentSceneNode()->setDirection(Ogre::Vector3(300, -2500, -900), Ogre::Node::TS_WORLD);
        Ogre::Camera* camera = m_ogre->createCamera("cam_market");
        Ogre::SceneNode* eye = m_ogre->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 1100, 1500));
        eye->attachObject(camera);
        eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        camera->setNearClipDistance(10.0f);
        camera->setFarClipDistance(20000.0f);
        camera->setAspectRatio(1280.0f / 1024.0f);
        camera->setFOVy(Ogre::Radian(0.7686944f));
        m_window->addViewport(camera);
    }

    Ogre::RenderWindow* m_window = nullptr;
    std::string m_error;

public:
    Ogre::SceneManager* m_ogre = nullptr;
    Ogre::SceneNode* m_game = nullptr;
    cl_Navmesh m_navmesh;
    std::unique_ptr<cl_CharacterManager> m_manager;
    std::vector<std::string> m_sections;
    cl_Random15 m_random;
};

// Each benchmark makes its own world: an Ogre root of one benchmark must be gone before the next makes one.
std::vector<cl_Character*> TenWalkers(cl_MarketPeople& people)
{
    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i)
    {
        const std::string id = "characters_walker" + std::to_string(i);
        if (!people.m_manager->FindCharacter(id))
            people.Describe(Renamed(people.m_sections[static_cast<size_t>(i) % people.m_sections.size()], id));
        ids.push_back(id);
    }
    return people.Walkers(ids);
}
} // namespace

static void BM_TenDemoCharactersWalkingTheMarket(benchmark::State& state)
{
    cl_MarketPeople people;
    const std::vector<cl_Character*> walkers = TenWalkers(people);
    for (int frame = 0; frame < 30; ++frame)
        people.Step(walkers);
    for (auto _ : state)
        people.Step(walkers);
    state.SetLabel("controls, trees, focus, blinking, 2 shadows and steps each; no skinning; target: at most 0.25 ms");
}
BENCHMARK(BM_TenDemoCharactersWalkingTheMarket)->Unit(benchmark::kMicrosecond);

static void BM_OgreSoftwareSkinningOfTheTen(benchmark::State& state)
{
    cl_MarketPeople people;
    const std::vector<cl_Character*> walkers = TenWalkers(people);
    std::vector<Ogre::Entity*> entities;
    for (cl_Character* character : walkers)
        for (const auto& entry : character->GetPuppet()->GetSubMeshMap())
            entities.push_back(entry.second.entity);
    people.Step(walkers);
    for (auto _ : state)
    {
        state.PauseTiming();
        people.Step(walkers); // the bones move, so every entity skins anew
        state.ResumeTiming();
        for (Ogre::Entity* entity : entities)
            entity->_updateAnimation();
    }
    state.SetLabel("body, head and hat of each; the characters' frame must cost no more than this");
}
BENCHMARK(BM_OgreSoftwareSkinningOfTheTen)->Unit(benchmark::kMicrosecond);

static void BM_CharacterManagerFrameOneOfTwoWalking(benchmark::State& state)
{
    cl_MarketPeople people;
    for (const std::string& section : people.m_sections)
        people.Describe(section);
    std::vector<cl_Character*> both = people.Walkers({"characters_player", "characters_ch01_trader"});
    both[1]->Reset(); // the trader stands
    const std::vector<cl_Character*> walking{both[0]};
    for (auto _ : state)
    {
        people.m_manager->Update(kFrame);
        both[1]->GetControlledPuppet()->Update(kFrame);
        both[1]->Update(kFrame);
        people.Step(walking);
    }
    state.SetLabel("the player walks, the trader stands; target: at most 0.1 ms");
}
BENCHMARK(BM_CharacterManagerFrameOneOfTwoWalking)->Unit(benchmark::kMicrosecond);

static void BM_CharacterManagerFrameBesideOgresGlFrame(benchmark::State& state)
{
    cl_MarketPeople people(true);
    if (!people.Error().empty())
    {
        state.SkipWithError(("no GL window (run under Xvfb): " + people.Error()).c_str());
        return;
    }
    for (const std::string& section : people.m_sections)
        people.Describe(section);
    std::vector<cl_Character*> both = people.Walkers({"characters_player", "characters_ch01_trader"});
    both[1]->Reset(); // the trader stands
    const std::vector<cl_Character*> walking{both[0]};
    for (int frame = 0; frame < 10; ++frame)
        people.Draw();
    using Clock = std::chrono::steady_clock;
    Clock::duration manager{}, drawn{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        people.m_manager->Update(kFrame);
        both[1]->GetControlledPuppet()->Update(kFrame);
        both[1]->Update(kFrame);
        people.Step(walking);
        const Clock::time_point between = Clock::now();
        people.Draw();
        manager += between - start;
        drawn += Clock::now() - between;
    }
    const double frames = static_cast<double>(state.iterations());
    const double managerUs = std::chrono::duration<double, std::micro>(manager).count() / frames;
    const double drawnUs = std::chrono::duration<double, std::micro>(drawn).count() / frames;
    state.counters["manager_us"] = managerUs;
    state.counters["gl_frame_us"] = drawnUs;
    state.counters["share"] = managerUs / drawnUs;
    state.SetLabel("the market's ground, floor and two people at 1280 x 1024; the manager's frame: at most 0.1 ms, "
                   "aim: a tenth of the GL frame");
}
BENCHMARK(BM_CharacterManagerFrameBesideOgresGlFrame)->Unit(benchmark::kMicrosecond);

static void BM_LoadAllCharactersOfTheDemoChapter(benchmark::State& state)
{
    cl_MarketPeople people;
    for (const std::string& section : people.m_sections)
        people.Describe(section);
    people.m_manager->LoadAllCharacters(); // warm: meshes, skeletons and materials are loaded
    for (auto _ : state)
    {
        state.PauseTiming();
        people.m_manager->RemoveAllCharacters();
        state.ResumeTiming();
        people.m_manager->LoadAllCharacters();
    }
    state.SetLabel("the player and the trader; target: at most 30 ms");
}
BENCHMARK(BM_LoadAllCharactersOfTheDemoChapter)->Unit(benchmark::kMillisecond);

namespace
{
/** 50 characters of the demo's description loaded, and a game state for their element. */
struct st_FiftySaved
{
    st_FiftySaved()
    {
        ParseXml(document, "<gamestate><items/><scenes/><topics/></gamestate>");
        gameState.InstallDocument(document.document_element());
        people.m_manager->OnLoad(gameState);
        for (int i = 0; i < 50; ++i)
        {
            const std::string id = "characters_saved" + std::to_string(i);
            people.Describe(Renamed(people.m_sections[0], id));
            people.m_manager->LoadCharacter(id);
        }
    }
    cl_MarketPeople people;
    pugi::xml_document document;
    cl_GameState gameState;
};
} // namespace

static void BM_CharacterManagerWriteFiftyCharacters(benchmark::State& state)
{
    st_FiftySaved saved;
    for (auto _ : state)
        saved.people.m_manager->NotifyGameStateSaving(saved.gameState);
    state.SetLabel("50 demo characters; target: at most 3 ms");
}
BENCHMARK(BM_CharacterManagerWriteFiftyCharacters)->Unit(benchmark::kMillisecond);

static void BM_CharacterManagerReadFiftyCharacters(benchmark::State& state)
{
    st_FiftySaved saved;
    saved.people.m_manager->NotifyGameStateSaving(saved.gameState);
    for (auto _ : state)
        saved.people.m_manager->OnLoad(saved.gameState);
    state.SetLabel("50 demo characters; target: at most 10 ms");
}
BENCHMARK(BM_CharacterManagerReadFiftyCharacters)->Unit(benchmark::kMillisecond);
