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
#include "BackdropBenchWorld.h"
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
