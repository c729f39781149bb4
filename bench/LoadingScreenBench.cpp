// The chapter loading screen's costs: one redraw of its progress texture by
// the canvas beside the same three pieces drawn by a bare Ogre render-texture
// update of an overlay, and one whole loading step (the texture, the
// background tick and a 1280 x 1024 window). Each iteration waits until the
// render engine has drawn it.
#include "FullScreenBenchWorld.h"
#include "RenderDone.h"
#include "gui/ChapterLoadingScreen.h"
#include "gui/RttCanvas.h"
#include "support/OverlayFrame.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace
{
/** Frames drawn before the timing: a new render engine makes its shaders at their first use. */
constexpr int kWarmFrames = 3;
// Both texture benchmarks take this caption through HalfwayItems, so they set the same glyphs.
const char* const kInfo = "Der Brunnen plätschert, die Tauben gurren...";

/** The shared root with the overlays, the interface data and its fonts, and one scene. */
class cl_ScreenWorld : public fullscreenbench::cl_FullScreenWorld
{
public:
    // Returns false when the base world can't start, and the benchmarks then return at once. The
    // root and scene pointers are still null in that case.
    bool Start(benchmark::State& state)
    {
        // The window keeps its size: the loading step draws into a window of its own.
        if (!cl_FullScreenWorld::Start(state, "INTERFACEDATA",
                                       {"interface", "interface/materials", "interface/textures", "fonts"},
                                       fullscreenbench::TEXT_AREAS | fullscreenbench::KEEP_WINDOW_SIZE))
            return false;
        m_root = Ogre::Root::getSingletonPtr();
        m_scene = m_root->createSceneManager();
        // Ogre draws overlays from a render queue listener, so without this line the scene's
        // viewports would show none of them.
        m_scene->addRenderQueueListener(Overlays());
        DrawOneOverlayFrame(Window(), m_scene);
        return true;
    }
    ~cl_ScreenWorld()
    {
        // A null root means Start failed or never ran, so there is no scene or listener to take
        // down.
        if (!m_root)
            return;
        // The listener comes off while the scene manager still exists. This body runs before the
        // base class's destructor.
        m_scene->removeRenderQueueListener(Overlays());
        m_root->destroySceneManager(m_scene);
    }

    // Makes a 1024 x 1024 render target with alpha and no mipmaps. The caller removes it from the
    // texture manager by itself.
    static Ogre::TexturePtr MakeTarget(const char* name)
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, "INTERFACEDATA", Ogre::TEX_TYPE_2D, 1024, 1024, 0, Ogre::PF_A8R8G8B8, Ogre::TU_RENDERTARGET);
        // Ogre would otherwise redraw the target with every frame it renders. Now it is drawn only
        // when a benchmark asks for it.
        texture->getBuffer()->getRenderTarget()->setAutoUpdated(false);
        return texture;
    }

    Ogre::Root* m_root = nullptr;
    Ogre::SceneManager* m_scene = nullptr;
};

/** The three pieces of the chapter screen's texture at half progress. */
std::map<std::string, st_RttDrawItem> HalfwayItems()
{
    st_RttDrawItem bar;
    bar.text = "ChapterLoadScreen/ProgressBar";
    bar.isImage = true;
    bar.x = 0.144531f;
    bar.y = 0.898f;
    // Half of the full width 0.61035 is 0.305175, so the bar runs from x 0.144531 to about 0.4497.
    bar.width = 0.5f * 0.61035f;
    bar.height = 0.7f;
    // The right edge of the image is cut at u 0.5 to match the halved width. The bar is thus
    // cropped, not squeezed; another progress value needs both numbers changed together.
    bar.parameters["uv_coords"] = "0 0 0.5 1";
    st_RttDrawItem info;
    info.text = kInfo;
    info.x = 0.5f;
    info.y = 0.858f;
    info.charHeight = 0.042f;
    // 1 centres the text on x and 2 ends it there, as the bare benchmark's mapping to Ogre's
    // alignment names shows.
    info.alignment = 1;
    st_RttDrawItem percentage;
    percentage.text = "50%";
    percentage.x = 0.84375f;
    percentage.y = 0.89f;
    percentage.charHeight = 0.055f;
    percentage.alignment = 2;
    // The map sorts by key, so both benchmarks go through the pieces in the order bar, info,
    // percentage. The keys also become part of the overlay elements' names.
    return {{"bar", bar}, {"info", info}, {"percentage", percentage}};
}

void BM_ChapterTextureRedrawByCanvas(benchmark::State& state)
{
    cl_ScreenWorld world;
    if (!world.Start(state))
        return;
    Ogre::TexturePtr texture = cl_ScreenWorld::MakeTarget("bench-canvas-target");
    cl_RttCanvas canvas;
    canvas.Create(texture->getName(), world.m_scene);
    std::map<std::string, st_RttDrawItem> items = HalfwayItems();
    cl_RenderDone done(world.m_root);
    // Begin comes before the first draw call and Wait after the frame is closed, so the time
    // covers the render engine's work as well as the calls that queue it.
    auto redraw = [&]() {
        done.Begin();
        canvas.BeginFrame();
        for (auto& entry : items)
        {
            if (entry.second.isImage)
                canvas.DrawImage(entry.second);
            else
                canvas.DrawText(entry.second);
        }
        // The frame is ended by hand because these draws don't go through Ogre's own frame loop.
        // Clearing the canvas's render system afterwards leaves none held over into the next
        // redraw.
        if (Ogre::RenderSystem* renderer = canvas.GetRenderSystem())
        {
            renderer->_endFrame();
            canvas.ClearRenderSystem();
        }
        done.Wait();
    };
    for (int warm = 0; warm < kWarmFrames; ++warm)
        redraw();
    for (auto _ : state)
        redraw();
    // The canvas was created on this texture, so it is destroyed before the texture is removed.
    canvas.Destroy();
    Ogre::TextureManager::getSingleton().remove(texture);
}
BENCHMARK(BM_ChapterTextureRedrawByCanvas)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_ChapterTextureRedrawByBareOverlayUpdate(benchmark::State& state)
{
    cl_ScreenWorld world;
    if (!world.Start(state))
        return;
    Ogre::TexturePtr texture = cl_ScreenWorld::MakeTarget("bench-bare-target");
    Ogre::RenderTarget* target = texture->getBuffer()->getRenderTarget();
    Ogre::Camera* camera = world.m_scene->createCamera("bench-bare-camera");
    world.m_scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    // The clear colour has zero alpha, so the texture stays transparent wherever no piece is
    // drawn.
    target->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 0.0f));

    // The same pieces as overlay elements: the bar panel and two text areas on a clear panel.
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.create("bench-bare");
    auto* page = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "bench-bare/page"));
    // A transparent panel draws nothing itself but still shows its children, so the page adds no
    // fourth piece to the figure.
    page->setParameter("transparent", "true");
    page->setDimensions(1.0f, 1.0f);
    overlay->add2D(page);
    const std::map<std::string, st_RttDrawItem> items = HalfwayItems();
    for (const auto& entry : items)
    {
        const st_RttDrawItem& item = entry.second;
        // Each element is named after its map key, such as bench-bare/info, and the cleanup builds
        // the same names again to find them.
        Ogre::OverlayElement* element = overlays.createOverlayElement(
            item.isImage ? "Panel" : "VrelTextArea", "bench-bare/" + entry.first);
        element->setMetricsMode(Ogre::GMM_RELATIVE);
        if (item.isImage)
        {
            element->setMaterialName(item.text);
            element->setParameter("uv_coords", item.parameters.at("uv_coords"));
            element->setDimensions(item.width, item.height);
            element->setPosition(item.x, item.y);
        }
        else
        {
            element->setParameter("font_name", "Dauphin");
            element->setParameter("char_height", std::to_string(item.charHeight));
            // Only the values 1 and 2 occur in the items; anything other than 1 would be set to
            // the right.
            element->setParameter("alignment", item.alignment == 1 ? "center" : "right");
            element->setCaption(item.text);
            element->setPosition(item.x, item.y);
        }
        page->addChild(element);
    }
    overlay->show();
    cl_RenderDone done(world.m_root);
    auto redraw = [&]() {
        done.Begin();
        // Auto-update is off for this target, so this explicit call is what draws the overlay into
        // it.
        target->update();
        done.Wait();
    };
    for (int warm = 0; warm < kWarmFrames; ++warm)
        redraw();
    for (auto _ : state)
        redraw();
    overlay->hide();
    // The pieces go first, then their page, then the overlay that held the page.
    for (const auto& entry : items)
        overlays.destroyOverlayElement("bench-bare/" + entry.first);
    overlays.destroyOverlayElement(page);
    overlays.destroy(overlay);
    // The viewport refers to the camera, so it is removed before the camera is destroyed.
    target->removeAllViewports();
    world.m_scene->destroyCamera(camera);
    Ogre::TextureManager::getSingleton().remove(texture);
}
BENCHMARK(BM_ChapterTextureRedrawByBareOverlayUpdate)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_ChapterLoadingStepAt1280x1024(benchmark::State& state)
{
    cl_ScreenWorld world;
    if (!world.Start(state))
        return;
    Ogre::NameValuePairList options;
    options["hidden"] = "true";
    // With vsync on, a buffer swap could wait for the display, and that wait would be counted as
    // part of the step.
    options["vsync"] = "false";
    Ogre::RenderWindow* window = world.m_root->createRenderWindow("bench-loading", 1280, 1024, false, &options);
    Ogre::Camera* camera = world.m_scene->createCamera("loadingscreencam");
    world.m_scene->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
    window->addViewport(camera);
    // Draws the new window once before the loading screen exists, outside the timing.
    window->update();

    // The window, the shares and the group counts are all set before OnStart, and the load events
    // come only after it.
    auto screen = std::make_unique<cl_ChapterLoadingScreen>("ch01_title", world.m_scene, "", "ch01_illustration");
    screen->SetWindow(window);
    screen->SetProgress(0.0f);
    screen->SetDataShare(0.5f);
    screen->SetScriptGroupCount(2);
    screen->SetLoadGroupCount(2);
    screen->SetDataPhaseCount(1);
    screen->OnStart();
    // A group of many resources, so that the steps keep the bar below its end.
    screen->resourceGroupLoadStarted("CHAPTERDATA", 1000000);
    cl_RenderDone done(world.m_root);
    // The benchmark plays Ogre's part as the caller of a resource group listener: one finished
    // resource is one step. With a million announced, a step is a millionth of the group.
    auto step = [&]() {
        done.Begin();
        screen->resourceLoadEnded();
        done.Wait();
    };
    for (int warm = 0; warm < kWarmFrames; ++warm)
        step();
    for (auto _ : state)
        step();
    // The screen is ended, parted from the window and destroyed while the window, camera and scene
    // still exist. Only then are those taken down, the viewport before its camera.
    screen->OnEnd();
    screen->SetWindow(nullptr);
    screen.reset();
    window->removeAllViewports();
    world.m_scene->destroyCamera(camera);
    world.m_root->destroyRenderTarget(window);
}
BENCHMARK(BM_ChapterLoadingStepAt1280x1024)->Unit(benchmark::kMillisecond)->Teardown(EndBenchRoot);
} // namespace
