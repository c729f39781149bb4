// The item manager's per-frame settling of aliased items and its save
// element. Ogre runs headless (software buffers); the items' puppets carry
// small manual meshes, so the figures are the manager's and the scene
// objects' own work with Ogre's scene-graph calls.
#include "assets/GameState.h"
#include "common/XmlHelpers.h"
#include "graphics/ItemManager.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/Puppet.h"
#include "support/HeadlessChapterRuntime.h"
#include "support/TestMeshes.h"

#include <OgreSceneManager.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
// The constructor builds up in the order of need: Ogre, the scene manager with its nodes and mesh,
// then the item manager. The destructor goes back the same way.
class cl_ItemsBenchWorld : public cl_HeadlessChapterRuntime
{
public:
    cl_ItemsBenchWorld()
    {
        StartOgre("items-bench.log", nullptr);
        m_ogre = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        // The AddItem calls below pass this node's name, so it has to exist before the first item
        // is added.
        m_ogre->getRootSceneNode()->createChildSceneNode("_game");
        MakeTriangleMesh(m_ogre, "bench_box.mesh");
        m_items = std::make_unique<cl_ItemManager>();
        m_items->SetSceneManager(m_ogre);
    }

    ~cl_ItemsBenchWorld()
    {
        // Reset by hand, because members are destroyed only after the destructor's body, when the
        // scene manager and Ogre would already be gone.
        m_items.reset();
        m_root->destroySceneManager(m_ogre);
        StopOgre();
    }

    // Parses one item element and gives the document's root to the manager under the chapter's
    // resource group. The document lives only for this call.
    void Register(const std::string& description)
    {
        pugi::xml_document document;
        ParseXml(document, description);
        m_items->ParseItem(document.document_element(), "CHAPTERDATA", false);
    }

    Ogre::SceneManager* m_ogre = nullptr;
    std::unique_ptr<cl_ItemManager> m_items;
};

void BM_ItemManagerUpdate500Names(benchmark::State& state)
{
    cl_ItemsBenchWorld world;
    // Each round registers an item with three aliases and one without, which makes 100 * (1 + 3) +
    // 100 = 500 names for 200 items. The aliased item is added under its second alias, so coin7
    // enters as coin7_b.
    for (int i = 0; i < 100; ++i)
    {
        const std::string id = "coin" + std::to_string(i);
        world.Register("<item assetref=\"" + id + "\"><alias><a>" + id + "_a</a><b>" + id + "_b</b><c>" + id +
                       "_c</c></alias></item>");
        world.m_items->AddItem(id + "_b", "_game");
        world.Register("<item assetref=\"plain" + std::to_string(i) + "\"/>");
        world.m_items->AddItem("plain" + std::to_string(i), "_game");
    }
    for (auto _ : state)
        world.m_items->Update(0.016f);
    state.SetLabel("target: at most 20 us");
}
BENCHMARK(BM_ItemManagerUpdate500Names)->Unit(benchmark::kMicrosecond);

/** 200 active items of 5 submeshes and 3 slaves each, with one slave hidden, and a loaded game state. */
class cl_SavingWorld : public cl_ItemsBenchWorld
{
public:
    // The puppet's text is built once and shared by all 200 items, which gives 1000 submeshes and
    // 600 slaves in total.
    cl_SavingWorld()
    {
        std::string puppet = "<puppet><submeshes>";
        for (int s = 0; s < 5; ++s)
            puppet += "<submesh meshfile=\"bench_box.mesh\" name=\"part" + std::to_string(s) + "\"/>";
        puppet += "</submeshes><slaveobjects>";
        for (int s = 0; s < 3; ++s)
            puppet += "<slave meshfile=\"bench_box.mesh\" id=\"slave" + std::to_string(s) + "\" position=\"\"/>";
        puppet += "</slaveobjects></puppet>";
        pugi::xml_document document;
        ParseXml(document, "<gamestate><items/><scenes/><topics/></gamestate>");
        m_gameState.InstallDocument(document.document_element());
        // The game state came after the manager, so the manager is no listener of it: tell it by hand.
        m_items->OnLoad(m_gameState);
        for (int i = 0; i < 200; ++i)
        {
            const std::string id = "thing" + std::to_string(i);
            Register("<item assetref=\"" + id + "\">" + puppet + "</item>");
            m_items->AddItem(id, "_game");
            // Hiding the middle slave gives each item a slave whose visibility differs from its
            // neighbours'.
            m_items->GetItemObject(id)->GetPuppet()->SetSlaveVisible("slave1", false);
        }
    }

    cl_GameState m_gameState;
};

void BM_ItemManagerWriteSaveElement(benchmark::State& state)
{
    cl_SavingWorld world;
    // The items don't change between passes, and every pass after the first saves into a state
    // that was saved to before.
    for (auto _ : state)
        world.m_items->NotifyGameStateSaving(world.m_gameState);
    state.SetLabel("200 items, 5 submeshes and 3 slaves each; target: at most 5 ms");
}
BENCHMARK(BM_ItemManagerWriteSaveElement)->Unit(benchmark::kMillisecond);

void BM_ItemManagerReadSaveElement(benchmark::State& state)
{
    cl_SavingWorld world;
    // One untimed save fills the state. Without it the loop would load the empty items element
    // that the constructor installed.
    world.m_items->NotifyGameStateSaving(world.m_gameState);
    // The manager already holds the 200 items at each load, so the figure is for loading over a
    // filled manager, not an empty one.
    for (auto _ : state)
        world.m_items->OnLoad(world.m_gameState);
    state.SetLabel("200 items, 5 submeshes and 3 slaves each; target: at most 5 ms");
}
BENCHMARK(BM_ItemManagerReadSaveElement)->Unit(benchmark::kMillisecond);
} // namespace
