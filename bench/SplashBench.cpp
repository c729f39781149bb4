// The splash screen's costs: one frame of a 1280 x 1024 target showing its picture beside a
// bare Ogre frame showing the same picture on one full-screen overlay panel, and the splash's
// own Update alone. Each frame is drawn whole and waited for.
#include "FullScreenBenchWorld.h"
#include "minigames/SplashScreen.h"

#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace
{
// StartSplash spells this name out again inside its XML, so a change here must be made there too,
// or the two frames no longer show the same picture.
const char* const kPicture = "splash_start.png";
const char* const kGroup = "SPLASHBENCH";

/** The shared root with the overlays, the splash material and the demo's splash picture. */
class cl_SplashWorld : public fullscreenbench::cl_FullScreenWorld
{
public:
    bool Start(benchmark::State& state)
    {
        // The group given here is the one in which BM_BarePanelFrame creates its material, so it
        // must exist before that material names its texture. On false the benchmarks return before
        // their timing loop.
        return cl_FullScreenWorld::Start(state, kGroup, {"interface/materials", "screensaver"},
                                         fullscreenbench::FULL_FRAME_TARGET);
    }
};

/** A splash of one picture held for longer than any run. */
void StartSplash(cl_SplashScreen& splash, pugi::xml_document& document)
{
    // At the 0.001 step of the timed loops, a maxduration of 100000 takes about 100 million
    // updates to run out, so the splash does not end while it is measured.
    document.load_string(
        R"(<minigame fadein="1" maxduration="100000" fadeout="1"><image texsize="1024" width="1024" height="768">splash_start.png</image></minigame>)");
    // The element is only a handle into the document, which is why the caller owns the document
    // and keeps it beside the splash.
    splash.FromXml(document.first_child());
    splash.Start("splashbench");
    // One step of 2 passes the fade-in of 1, so the timed updates begin with the picture held, not
    // fading.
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
        // The camera shown is the splash's own, so it is taken off the target before the splash
        // stops.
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
    // The scene has no lights; with lighting on, the picture would not appear in its own colours.
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->createTextureUnitState(kPicture);
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.create("barebench");
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "barebench/panel"));
    // Relative metrics make 1.0 by 1.0 the whole viewport, whatever the target's size.
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setDimensions(1.0f, 1.0f);
    panel->setMaterialName("barebench");
    // The splash's XML gives a picture of 1024 x 768 in a texture of 1024: 768 / 1024 = 0.75, so
    // the panel leaves out the bottom quarter.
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

// Nothing is shown or drawn here, so the time holds no rendering.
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
