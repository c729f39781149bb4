// The main menu's book on the demo data, drawn into a 1280 x 1024 target:
// a frame of the book at rest against a bare Ogre frame of the same meshes
// and textures (BM_MainMenuBookAtRestFrame against BM_BareBookFrame),
// opening "SaveGame" with 100 slots (the rows, the dynamic entries and the
// drawing of the four pages), and pointer moves that change the highlight
// or change nothing, and Escape in the game to the first frame of the
// in-game page. Needs a display (xvfb-run).
#include "common/ControllerManager.h"
#include "common/MeshPicking.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "gui/MainMenu.h"
#include "gui/MainMenuDoubles.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"
#include "support/GlWindow.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
/** Ogre with GL, the menu's resources of the demo data and a 1280 x 1024 target. */
class cl_MenuBenchWorld
{
public:
    cl_MenuBenchWorld()
    {
        m_log = std::make_unique<Ogre::LogManager>();
        m_log->createLog("mainmenu-bench.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        std::string error;
        StartGlWindow(*m_root, error, "mainmenu-bench");
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        cl_VrelTextAreaOverlayElementFactory::Register();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string data = VREL_SOURCE_DIR "/data/";
        groups.createResourceGroup("INTERFACEDATA");
        for (const char* folder : {"interface", "interface/materials", "interface/textures", "fonts"})
            groups.addResourceLocation(data + folder, "FileSystem", "INTERFACEDATA");
        groups.createResourceGroup("GAMEDATA");
        groups.addResourceLocation(data + "common", "FileSystem", "GAMEDATA");
        groups.initialiseAllResourceGroups();
        m_sceneManager = m_root->createSceneManager();
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "menu_bench_target", "General", Ogre::TEX_TYPE_2D, 1280, 1024, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        PrimeOverlayViewport();
        m_values = std::make_unique<cl_ValueSourceManager>();
        m_controllers = std::make_unique<cl_ControllerManager>();
    }

    ~cl_MenuBenchWorld()
    {
        m_menu.reset();
        m_controllers.reset();
        m_values.reset();
        m_target.reset();
        m_overlays.reset();
        m_root.reset();
        m_log.reset();
    }

    /** The menu shown on its main page, its camera on the target. */
    cl_MainMenu& ShowMenu()
    {
        m_menu = std::make_unique<cl_MainMenu>();
        m_menu->SetHost(&m_host);
        m_menu->Init(m_sceneManager);
        ParseDemoMenu();
        m_menu->Show("");
        m_viewport = Target()->addViewport(m_menu->GetCamera());
        m_viewport->setOverlaysEnabled(false);
        m_menu->MouseReleased(0);
        m_menu->Update(1.5f); // past the opening zoom
        return *m_menu;
    }

    Ogre::RenderTarget* Target() const { return m_target->getBuffer()->getRenderTarget(); }
    Ogre::SceneManager* SceneManager() const { return m_sceneManager; }
    cl_MenuHostDouble& Host() { return m_host; }

private:
    /** Overlay elements, the canvas's among them, size themselves by the last viewport that drew overlays. */
    void PrimeOverlayViewport()
    {
        m_sceneManager->addRenderQueueListener(m_overlays.get());
        Ogre::RenderTarget* target = Target();
        Ogre::Viewport* viewport = target->addViewport(m_sceneManager->createCamera("menu-bench-overlays"));
        target->update();
        target->removeViewport(viewport->getZOrder());
        m_sceneManager->removeRenderQueueListener(m_overlays.get());
    }

    void ParseDemoMenu()
    {
        pugi::xml_document document;
        ReadXmlFile(document, VREL_SOURCE_DIR "/data/lang/de/mainmenu.vrd");
        m_menu->Parse(document.child("vreldata").child("mainmenu"), "GAMEDATA", false);
    }

    std::unique_ptr<Ogre::LogManager> m_log;
    std::unique_ptr<Ogre::Root> m_root;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::TexturePtr m_target;
    Ogre::Viewport* m_viewport = nullptr;
    std::unique_ptr<cl_ValueSourceManager> m_values;
    std::unique_ptr<cl_ControllerManager> m_controllers;
    cl_MenuHostDouble m_host;
    std::unique_ptr<cl_MainMenu> m_menu;
};

bool NeedsDisplay(benchmark::State& state)
{
    if (std::getenv("DISPLAY"))
        return false;
    state.SkipWithError("needs a display: run under xvfb-run");
    return true;
}

// The book at rest: the menu's tick (the flicker, its light patch) and the frame.
void BM_MainMenuBookAtRestFrame(benchmark::State& state)
{
    if (NeedsDisplay(state))
        return;
    cl_MenuBenchWorld world;
    cl_MainMenu& menu = world.ShowMenu();
    for (int i = 0; i < 20; ++i)
        world.Target()->update();
    for (auto _ : state)
    {
        menu.Update(0.016f);
        world.Target()->update();
    }
}
BENCHMARK(BM_MainMenuBookAtRestFrame)->Unit(benchmark::kMicrosecond);

// The measure: Ogre alone drawing the same scene (the five leaves, the four
// background pictures, the light map and the lights) from the same camera,
// without the menu's tick.
void BM_BareBookFrame(benchmark::State& state)
{
    if (NeedsDisplay(state))
        return;
    cl_MenuBenchWorld world;
    world.ShowMenu();
    for (int i = 0; i < 20; ++i)
        world.Target()->update();
    for (auto _ : state)
        world.Target()->update();
}
BENCHMARK(BM_BareBookFrame)->Unit(benchmark::kMicrosecond);

// Opening "SaveGame" with 100 slots: the rows, their dynamic entries and the four pages drawn.
void BM_MainMenuOpenSaveGame100Slots(benchmark::State& state)
{
    if (NeedsDisplay(state))
        return;
    cl_MenuBenchWorld world;
    world.Host().MakeSlots(100);
    world.Host().locationLoaded = true;
    cl_MainMenu& menu = world.ShowMenu();
    for (auto _ : state)
    {
        menu.OpenPage("SaveGame");
        state.PauseTiming();
        menu.OpenPage("last");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuOpenSaveGame100Slots)->Unit(benchmark::kMillisecond);

// Escape in the game: the book shown on "MainPageIngame" (a location is loaded) and its first
// frame drawn. The counters split it: "show_ms" is the menu's own work (the scene, the lights,
// the backdrop and the six page drawings through the canvas), "frame_ms" the engine's frame.
void BM_MainMenuEscapeToFirstFrame(benchmark::State& state)
{
    if (NeedsDisplay(state))
        return;
    cl_MenuBenchWorld world;
    world.Host().locationLoaded = true;
    cl_MainMenu& menu = world.ShowMenu();
    menu.Hide();
    double show = 0.0, frame = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        menu.Show("MainPage");
        const auto shown = std::chrono::steady_clock::now();
        world.Target()->update();
        const auto drawn = std::chrono::steady_clock::now();
        show += std::chrono::duration<double, std::milli>(shown - start).count();
        frame += std::chrono::duration<double, std::milli>(drawn - shown).count();
        state.PauseTiming();
        menu.Hide();
        state.ResumeTiming();
    }
    state.counters["show_ms"] = benchmark::Counter(show / double(state.iterations()));
    state.counters["frame_ms"] = benchmark::Counter(frame / double(state.iterations()));
}
BENCHMARK(BM_MainMenuEscapeToFirstFrame)->Unit(benchmark::kMillisecond);

/** The page texture coordinate under the window point (x, y), picked as the menu picks; false for no hit. */
bool PageCoordinate(cl_MenuBenchWorld& world, Ogre::Camera* camera, const Ogre::Vector2& at, Ogre::Vector2& uv)
{
    Ogre::RaySceneQuery* query =
        world.SceneManager()->createRayQuery(camera->getCameraToViewportRay(at.x, at.y), ~0u);
    query->setSortByDistance(true);
    const st_PickResult picked = PickEntityTexCoord(query, uv, true);
    world.SceneManager()->destroyQuery(query);
    return picked.hit;
}

/** The window point over the page point (u, v) of the leaf in the middle of the window, found by Newton steps. */
Ogre::Vector2 OverPagePoint(cl_MenuBenchWorld& world, Ogre::Camera* camera, const Ogre::Vector2& target)
{
    Ogre::Vector2 at(0.65f, 0.5f);
    const float step = 0.01f;
    for (int i = 0; i < 6; ++i)
    {
        Ogre::Vector2 here, right, down;
        if (!PageCoordinate(world, camera, at, here) || !PageCoordinate(world, camera, at + Ogre::Vector2(step, 0), right) ||
            !PageCoordinate(world, camera, at + Ogre::Vector2(0, step), down))
            break;
        const Ogre::Vector2 du = (right - here) / step, dv = (down - here) / step;
        const float det = du.x * dv.y - dv.x * du.y;
        if (std::abs(det) < 1e-6f)
            break;
        const Ogre::Vector2 miss = target - here;
        at += Ogre::Vector2((miss.x * dv.y - dv.x * miss.y) / det, (du.x * miss.y - miss.x * du.y) / det);
    }
    return at;
}

// A pointer move on the right-hand page: between an entry and beside it (each move
// changes the highlight and redraws the page), or on the same spot (nothing changes).
void BM_MainMenuPointerMove(benchmark::State& state)
{
    if (NeedsDisplay(state))
        return;
    cl_MenuBenchWorld world;
    cl_MainMenu& menu = world.ShowMenu();
    world.Target()->update(); // the leaves' bounds follow their nodes once drawn
    // The middle of the right-hand page's first entry, and a spot of that page beside every entry.
    const st_MenuEntry& first = menu.GetPage(menu.GetHistory().back()).front();
    const Ogre::Vector2 a = OverPagePoint(
        world, menu.GetCamera(),
        Ogre::Vector2(first.item.x, first.item.y + first.item.charHeight / 2)); // the entry is centred on x
    const Ogre::Vector2 b = OverPagePoint(world, menu.GetCamera(), Ogre::Vector2(0.95f, 0.97f));
    const bool changes = state.range(0) == 1;
    menu.MouseMoved(a.x, a.y, 0.0f);
    bool toggle = false;
    for (auto _ : state)
    {
        toggle = changes ? !toggle : true;
        const Ogre::Vector2& at = toggle ? a : b;
        menu.MouseMoved(at.x, at.y, 0.0f);
    }
}
BENCHMARK(BM_MainMenuPointerMove)->ArgName("changes")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
