// The backdrop's own work per frame beside Ogre's rendering of it: the
// camera update with 50 patches, a tick of 200 animated patches, and the
// engine's share of a frame of a location (a picture and four patches, as
// the demo market has them) at 1024 x 768: BM_LocationEngineWorkPerFrame
// against BM_LocationOgreFrame. Needs a display (xvfb-run).
#include "common/OgreGameTime.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/Backdrop.h"
#include "graphics/Curtain.h"
#include "graphics/Patch.h"
#include "BenchRoot.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreRenderTexture.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
/** Ogre with GL, a scene manager, "LocationCam" on its node and a 1024 x 768 target. */
class cl_BackdropBenchWorld
{
public:
    cl_BackdropBenchWorld()
    {
        m_sceneManager = BenchRoot()->createSceneManager();
        m_camera = m_sceneManager->createCamera("LocationCam");
        m_camera->setFOVy(Ogre::Degree(33.75f));
        m_sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(m_camera);
        m_target = Ogre::TextureManager::getSingleton().createManual(
            "bench_target", "General", Ogre::TEX_TYPE_2D, 1024, 768, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        m_target->getBuffer()->getRenderTarget()->addViewport(m_camera)->setOverlaysEnabled(false);
        MakeTexture("bench_picture.png", 1024, 768);
        MakeTexture("bench_sheet.png", 512, 512);
    }

    ~cl_BackdropBenchWorld()
    {
        m_backdrop.reset();
        // The root outlives the world: the next world makes the same names.
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        textures.remove(m_target);
        m_target.reset();
        textures.remove("bench_picture.png", "General");
        textures.remove("bench_sheet.png", "General");
        Ogre::Root::getSingleton().destroySceneManager(m_sceneManager);
    }

    /** A new backdrop looking down -Z with the camera's horizontal angle. */
    cl_Backdrop& MakeBackdrop()
    {
        m_backdrop = std::make_unique<cl_Backdrop>(1024, 768, "bench");
        m_backdrop->Setup(m_sceneManager->getRootSceneNode(), m_sceneManager, "cam", true);
        st_BackdropCamera record;
        const Ogre::Quaternion rotation(Ogre::Degree(90), Ogre::Vector3::UNIT_X);
        record.target = Ogre::Vector3(0, 0, -100);
        record.fov = 2.0f * std::atan(std::tan(Ogre::Degree(33.75f).valueRadians() / 2.0f) * 4.0f / 3.0f);
        record.cameraOrientation = rotation;
        record.planeOrientation.FromAxes(-rotation.xAxis(), -rotation.zAxis(), -rotation.yAxis());
        m_backdrop->SetupCamera(record, m_camera);
        m_backdrop->Activate();
        return *m_backdrop;
    }

    cl_Patch* Patch(const std::string& xml)
    {
        pugi::xml_document document;
        document.load_string(xml.c_str());
        return m_backdrop->CreatePatch(document.first_child());
    }

    void Render() { m_target->getBuffer()->getRenderTarget()->update(); }

private:
    static void MakeTexture(const std::string& name, int width, int height)
    {
        Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
            name, "General", Ogre::TEX_TYPE_2D, width, height, 0, Ogre::PF_BYTE_RGBA);
        std::vector<Ogre::uint8> pixels(static_cast<size_t>(width) * height * 4, 128);
        texture->getBuffer()->blitFromMemory(Ogre::PixelBox(width, height, 1, Ogre::PF_BYTE_RGBA, pixels.data()));
    }

    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::TexturePtr m_target;
    std::unique_ptr<cl_Backdrop> m_backdrop;
};

std::string AnimatedPatchXml(int i)
{
    return "<animatedpatch src=\"bench_sheet.png\" x=\"" + std::to_string(i * 5 % 900) + "\" y=\"" +
           std::to_string(i * 3 % 700) + "\" width=\"64\" height=\"64\" duration=\"" + std::to_string(1 + i % 3) +
           "\"><framelayout framesPerLine=\"8\" count=\"64\"/></animatedpatch>";
}
} // namespace

static void BM_UpdateCameraWith50Patches(benchmark::State& state)
{
    cl_BackdropBenchWorld world;
    cl_Backdrop& backdrop = world.MakeBackdrop();
    for (int i = 0; i < 50; ++i)
        world.Patch("<patch src=\"bench_sheet.png\" x=\"" + std::to_string(i * 20) + "\" y=\"" + std::to_string(i * 15) +
                    "\" width=\"32\" height=\"32\"/>");
    float x = 0;
    for (auto _ : state)
    {
        x = x > 100 ? 0 : x + 0.5f;
        backdrop.SetTarget(Ogre::Vector3(x, 0, -1000));
        backdrop.UpdateCamera();
    }
}
BENCHMARK(BM_UpdateCameraWith50Patches)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

static void BM_TickOf200AnimatedPatches(benchmark::State& state)
{
    cl_BackdropBenchWorld world;
    cl_Backdrop& backdrop = world.MakeBackdrop();
    for (int i = 0; i < 200; ++i)
        world.Patch(AnimatedPatchXml(i));
    for (auto _ : state)
        backdrop.Update(1.0f / 60.0f);
}
BENCHMARK(BM_TickOf200AnimatedPatches)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

/** A location as the demo market shows it: the picture, a post, a flag, a fountain and a glow. */
static cl_Backdrop& DemoLocation(cl_BackdropBenchWorld& world)
{
    cl_Backdrop& backdrop = world.MakeBackdrop();
    world.Patch(R"(<patch src="bench_picture.png" width="1024" height="768"/>)");
    world.Patch(R"(<foregroundpatch src="bench_sheet.png" x="700" y="200" width="80" height="500"/>)");
    world.Patch(AnimatedPatchXml(1));
    world.Patch(R"(<animatedpatch src="bench_sheet.png" x="400" y="500" width="64" height="64">
                     <framelayout framesPerLine="8" count="64"/></animatedpatch>)");
    world.Patch(R"(<lightpatch src="bench_sheet.png" x="100" y="100" width="128" height="128" alpha="0.5"/>)");
    return backdrop;
}

/**
 * One game-time tick of a shown location: the clock's dispatch to the
 * backdrop (with its patches) and the curtain, and the camera following a
 * shot generator, which frames the backdrop camera twice a frame (zoom,
 * then target).
 */
static void BM_LocationEngineWorkPerFrame(benchmark::State& state)
{
    cl_OgreGameTime clock;
    cl_BackdropBenchWorld world;
    cl_Backdrop& backdrop = DemoLocation(world);
    cl_Curtain curtain;
    for (auto _ : state)
    {
        clock.Update(1.0f / 60.0f);
        backdrop.UpdateCamera();
        backdrop.UpdateCamera();
    }
}
BENCHMARK(BM_LocationEngineWorkPerFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

static void BM_LocationOgreFrame(benchmark::State& state)
{
    cl_BackdropBenchWorld world;
    DemoLocation(world);
    for (auto _ : state)
        world.Render();
}
BENCHMARK(BM_LocationOgreFrame)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
