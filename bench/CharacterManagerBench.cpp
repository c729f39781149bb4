// The character manager with the demo chapter's people, headless: ten of the
// demo's characters walking market paths with their focus, two
// blob shadows and footsteps each (the work of the characters, beside Ogre's
// software skinning of the same ten), the manager's frame with one of the two
// demo characters walking, LoadAllCharacters of the demo chapter warm, and the
// "charactermanager" save element of 50 characters written and read.
#include "assets/GameState.h"
#include "common/Random15.h"
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "support/HeadlessChapterRuntime.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <benchmark/benchmark.h>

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
    cl_MarketPeople()
    {
        StartOgre("character-manager-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_game = m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", "General");
        Groups().addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", "General");
        Groups().initialiseResourceGroup("General");
        m_navmesh.LoadFromMesh("ch01_market_nm.mesh");
        m_manager = std::make_unique<cl_CharacterManager>();
        m_manager->SetSceneManager(m_ogre);
        m_sections = DemoSections();
    }
    ~cl_MarketPeople()
    {
        m_manager.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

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
    state.SetLabel("controls, trees, focus, 2 shadows and steps each (no face: the demo heads have no poses); no skinning; target: at most 0.25 ms");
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
