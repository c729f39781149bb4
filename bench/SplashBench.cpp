// The splash screen's costs: one frame of a 1280 x 1024 target showing its picture beside a
// bare Ogre frame showing the same picture on one full-screen overlay panel, and the splash's
// own Update alone. Each frame is drawn whole and waited for.
#include "BenchRoot.h"
#include "FullFrameTarget.h"
#include "minigames/SplashScreen.h"

#include <OgreCamera.h>
#include <OgreCodec.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace
{
const char* const kPicture = "splash_start.png";
const char* const kGroup = "SPLASHBENCH";

/** The shared root with the overlays, the splash material and the demo's splash picture. */
class cl_SplashWorld
{
public:
    bool Start(benchmark::State& state)
    {
        std::string error;
        m_root = BenchRoot(&error);
        if (!m_root)
        {
            state.SkipWithError(("Ogre could not start: " + error).c_str());
            return false;
        }
        if (!Ogre::Codec::isCodecRegistered("png"))
            m_root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Codec_STBI");
        m_overlays = std::make_unique<Ogre::OverlaySystem>();
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string data = std::string(VREL_SOURCE_DIR) + "/data/";
        groups.createResourceGroup(kGroup);
        for (const char* folder : {"interface/materials", "screensaver"})
            groups.addResourceLocation(data + folder, "FileSystem", kGroup);
        groups.initialiseResourceGroup(kGroup);
        m_target = std::make_unique<cl_FullFrameTarget>("splashbench/target");
        return true;
    }
    ~cl_SplashWorld()
    {
        if (!m_root)
            return;
        m_target.reset();
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(kGroup);
        m_overlays.reset();
    }
    /** Shows the camera on the target with the overlays drawn over its scene. */
    void Show(Ogre::Camera* camera)
    {
        camera->getSceneManager()->addRenderQueueListener(m_overlays.get());
        m_target->Show(camera);
    }
    void Hide() { m_target->Hide(); }
    /** One frame, so that overlays know the viewport's size before a screen starts. */
    void DrawOnce()
    {
        Ogre::SceneManager* scene = m_root->createSceneManager();
        Show(scene->createCamera("splashbench/first"));
        m_target->Frame();
        Hide();
        m_root->destroySceneManager(scene);
    }
    void Frame() { m_target->Frame(); }

private:
    Ogre::Root* m_root = nullptr;
    std::unique_ptr<cl_FullFrameTarget> m_target;
    std::unique_ptr<Ogre::OverlaySystem> m_overlays;
};

/** A splash of one picture held for longer than any run. */
void StartSplash(cl_SplashScreen& splash, pugi::xml_document& document)
{
    document.load_string(
        R"(<minigame fadein="1" maxduration="100000" fadeout="1"><image texsize="1024" width="1024" height="768">splash_start.png</image></minigame>)");
    splash.FromXml(document.first_child());
    splash.Start("splashbench");
    splash.Update(2.0f);
}

void BM_SplashFrame(benchmark::State& state)
{
    cl_SplashWorld world;
    if (!world.Start(state))
        return;
    world.DrawOnce();
    {
        cl_SplashScreen splash;
        pugi::xml_document document;
        StartSplash(splash, document);
        world.Show(splash.GetCamera());
        for (auto _ : state)
        {
            splash.Update(0.001f);
            world.Frame();
        }
        world.Hide();
        splash.Stop();
    }
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_BarePanelFrame(benchmark::State& state)
{
    cl_SplashWorld world;
    if (!world.Start(state))
        return;
    world.DrawOnce();
    Ogre::Root& root = Ogre::Root::getSingleton();
    Ogre::SceneManager* scene = root.createSceneManager();
    Ogre::Camera* camera = scene->createCamera("barebench");
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("barebench", kGroup);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->createTextureUnitState(kPicture);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.create("barebench");
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "barebench/panel"));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setDimensions(1.0f, 1.0f);
    panel->setMaterialName("barebench");
    panel->setParameter("uv_coords", "0 0 1 0.75");
    overlay->add2D(panel);
    overlay->show();
    world.Show(camera);
    for (auto _ : state)
        world.Frame();
    world.Hide();
    overlays.destroyOverlayElement(panel);
    overlays.destroy(overlay);
    root.destroySceneManager(scene);
}
BENCHMARK(BM_BarePanelFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

void BM_SplashUpdate(benchmark::State& state)
{
    cl_SplashWorld world;
    if (!world.Start(state))
        return;
    cl_SplashScreen splash;
    pugi::xml_document document;
    StartSplash(splash, document);
    for (auto _ : state)
        benchmark::DoNotOptimize(splash.Update(0.001f));
    splash.Stop();
}
BENCHMARK(BM_SplashUpdate)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
} // namespace
