// The minigames' hot paths, each beside what it builds on, in one run: a
// rendered frame with the "default" minigame against a bare frame of an empty
// scene manager and camera in the same window; a start and stop of a
// full-screen minigame against creating and destroying that bare scene with
// its viewport switch; the "minigame" tick and the routing of one pointer move
// against a direct virtual call of the minigame's Update (with the heap
// allocations per call); and reading a "minigame" section of 50 elements
// against pugixml parsing the same text, with the program's XML helper and the
// manager's parser alone beside them. Needs a display (run under xvfb-run).
#include "HeapAllocations.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "minigames/IMinigameHost.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"
#include "BenchRoot.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace
{
/** The window's camera switched as the application switches it: the viewports replaced. */
class cl_BenchHost : public IMinigameHost
{
public:
    explicit cl_BenchHost(Ogre::RenderWindow* window) : m_window(window) {}
    void SetCamera(Ogre::Camera* camera) override
    {
        m_previous = GetCamera();
        m_window->removeAllViewports();
        m_window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);
    }
    Ogre::Camera* GetCamera() override
    {
        return m_window->getNumViewports() ? m_window->getViewport(0)->getCamera() : nullptr;
    }
    Ogre::Camera* GetPreviousCamera() override { return m_previous; }
    void ClearPreviousCamera() override { m_previous = nullptr; }

private:
    Ogre::RenderWindow* m_window;
    Ogre::Camera* m_previous = nullptr;
};

/** A window with the game's scene manager and its camera in the viewport, and the minigame manager. */
class cl_MinigameBenchWorld
{
public:
    cl_MinigameBenchWorld()
    {
        m_root = BenchRoot(&m_error);
        if (!m_root)
            return;
        m_window = static_cast<Ogre::RenderWindow*>(m_root->getRenderTarget("vrel-bench"));
        if (!m_window)
        {
            m_error = "no window";
            return;
        }
        m_game = m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "sm_game");
        m_location = m_game->createCamera("LocationCam");
        m_game->getRootSceneNode()->createChildSceneNode()->attachObject(m_location);
        m_host = std::make_unique<cl_BenchHost>(m_window);
        m_host->SetCamera(m_location);
        m_host->ClearPreviousCamera();
        m_minigames = std::make_unique<cl_MinigameManager>();
        m_minigames->SetHost(m_host.get());
    }
    ~cl_MinigameBenchWorld()
    {
        m_minigames.reset();
        if (!m_window)
            return;
        m_window->removeAllViewports();
        m_root->destroySceneManager(m_game);
    }
    bool Ready(benchmark::State& state)
    {
        if (!m_window)
            state.SkipWithError(m_error.c_str());
        return m_window != nullptr;
    }
    /** The bare scene of a full-screen minigame, made and shown as EnterFullscreen makes it. */
    Ogre::SceneManager* CreateBareScene()
    {
        Ogre::SceneManager* scene =
            m_root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "bare");
        Ogre::Camera* camera = scene->createCamera("BareCam");
        camera->setNearClipDistance(5.0f);
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
        node->setPosition(0.0f, 0.0f, -100.0f);
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        node->attachObject(camera);
        scene->getRootSceneNode()->createChildSceneNode("_root_bare");
        m_host->SetCamera(camera);
        return scene;
    }
    void DestroyBareScene(Ogre::SceneManager* scene)
    {
        m_host->SetCamera(m_location);
        m_host->ClearPreviousCamera();
        m_root->destroySceneManager(scene);
    }

    Ogre::Root* m_root = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    Ogre::SceneManager* m_game = nullptr;
    Ogre::Camera* m_location = nullptr;
    std::unique_ptr<cl_BenchHost> m_host;
    std::unique_ptr<cl_MinigameManager> m_minigames;
    std::string m_error;
};

void BM_FrameBareSceneManager(benchmark::State& state)
{
    cl_MinigameBenchWorld world;
    if (!world.Ready(state))
        return;
    Ogre::SceneManager* scene = world.CreateBareScene();
    for (auto _ : state)
        world.m_root->renderOneFrame(1.0f / 60.0f);
    world.DestroyBareScene(scene);
}
BENCHMARK(BM_FrameBareSceneManager)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_FrameWithDefaultMinigame(benchmark::State& state)
{
    cl_MinigameBenchWorld world;
    if (!world.Ready(state))
        return;
    world.m_minigames->StartMinigame("default", nullptr);
    for (auto _ : state)
    {
        world.m_minigames->Update(1.0f / 60.0f);
        world.m_root->renderOneFrame(1.0f / 60.0f);
    }
    world.m_minigames->StopMinigame();
}
BENCHMARK(BM_FrameWithDefaultMinigame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_CreateDestroyBareScene(benchmark::State& state)
{
    cl_MinigameBenchWorld world;
    if (!world.Ready(state))
        return;
    for (auto _ : state)
        world.DestroyBareScene(world.CreateBareScene());
}
BENCHMARK(BM_CreateDestroyBareScene)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_StartStopFullscreenMinigame(benchmark::State& state)
{
    cl_MinigameBenchWorld world;
    if (!world.Ready(state))
        return;
    for (auto _ : state)
    {
        world.m_minigames->StartMinigame("default", nullptr);
        world.m_minigames->StopMinigame();
    }
}
BENCHMARK(BM_StartStopFullscreenMinigame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** A plain minigame whose Update does a little work of its own. */
class cl_PlainMinigame : public cl_Minigame
{
public:
    bool Update(float seconds) override
    {
        m_time += seconds;
        return true;
    }
    void OnMouseMoved(float x, float y) override { m_time += x; }
    float m_time = 0.0f;
};

void CountAllocations(benchmark::State& state, long before)
{
    state.counters["allocations/call"] =
        benchmark::Counter(static_cast<double>(g_heapAllocations.load() - before) / state.iterations());
}

void BM_DirectMinigameUpdate(benchmark::State& state)
{
    cl_PlainMinigame plain;
    cl_Minigame* minigame = &plain;
    benchmark::DoNotOptimize(minigame);
    const long before = g_heapAllocations.load();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(minigame->Update(1.0f / 60.0f));
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_DirectMinigameUpdate);

void BM_MinigameTick(benchmark::State& state)
{
    cl_MinigameManager minigames;
    minigames.RegisterMinigame("plain", new cl_PlainMinigame);
    minigames.StartMinigame("plain", nullptr);
    const long before = g_heapAllocations.load();
    for (auto _ : state)
    {
        minigames.Update(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    minigames.StopMinigame();
}
BENCHMARK(BM_MinigameTick);

void BM_RoutePointerMoveToMinigame(benchmark::State& state)
{
    cl_MinigameManager minigames;
    minigames.RegisterMinigame("plain", new cl_PlainMinigame);
    minigames.StartMinigame("plain", nullptr);
    IMinigameInput& input = minigames;
    const long before = g_heapAllocations.load();
    for (auto _ : state)
    {
        input.MinigameMouseMoved(0.25f, 0.75f);
        benchmark::ClobberMemory();
    }
    CountAllocations(state, before);
    minigames.StopMinigame();
}
BENCHMARK(BM_RoutePointerMoveToMinigame);

/** A "vreldata" file of 50 "minigame" elements, each naming a registered minigame with a few attributes. */
std::string MinigameSection()
{
    std::string text = "<vreldata>\n";
    for (int i = 0; i < 50; ++i)
        text += "  <minigame name=\"mg_" + std::to_string(i) + "\" type=\"panel\" scene=\"ch01_hall\" level=\"" +
                std::to_string(i % 3) + "\"><setting key=\"speed\" value=\"1.5\"/></minigame>\n";
    return text + "</vreldata>\n";
}

void BM_PugixmlParseMinigameSection(benchmark::State& state)
{
    const std::string text = MinigameSection();
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
    }
}
BENCHMARK(BM_PugixmlParseMinigameSection)->Unit(benchmark::kMicrosecond);

void BM_ReadMinigameSection(benchmark::State& state)
{
    cl_VreldataLoader loader;
    cl_MinigameManager minigames;
    for (int i = 0; i < 50; ++i)
        minigames.RegisterMinigame("mg_" + std::to_string(i), new cl_PlainMinigame);
    const std::string text = MinigameSection();
    for (auto _ : state)
        benchmark::DoNotOptimize(loader.ParseVrd("CHAPTERDATA", text, "minigames.vrd"));
}
BENCHMARK(BM_ReadMinigameSection)->Unit(benchmark::kMicrosecond);

// Where the reading's time goes: the program's XML helper alone (pugixml with the line table and the
// depth check every reader gets), and the manager's parser alone on the parsed elements.
void BM_XmlHelperParseMinigameSection(benchmark::State& state)
{
    const std::string text = MinigameSection();
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(ParseXml(document, text));
    }
}
BENCHMARK(BM_XmlHelperParseMinigameSection)->Unit(benchmark::kMicrosecond);
void BM_MinigameParserOnParsedSection(benchmark::State& state)
{
    cl_VreldataLoader loader;
    cl_MinigameManager minigames;
    for (int i = 0; i < 50; ++i)
        minigames.RegisterMinigame("mg_" + std::to_string(i), new cl_PlainMinigame);
    const std::string text = MinigameSection();
    pugi::xml_document document;
    ParseXml(document, text);
    for (auto _ : state)
        for (pugi::xml_node n = document.first_child().first_child(); n; n = n.next_sibling())
            minigames.Parse(n, "CHAPTERDATA", false);
}
BENCHMARK(BM_MinigameParserOnParsedSection)->Unit(benchmark::kMicrosecond);
} // namespace
