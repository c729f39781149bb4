// One game-clock frame over a scene's worth of value sources and
// controllers, and a texture-coordinate pick against a large mesh. Both need
// Ogre with RenderSystem_GL, so the benchmark program runs under Xvfb.
#include "common/ControllerManager.h"
#include "common/FloatModifier.h"
#include "common/FloatNoise.h"
#include "common/FloatOperator.h"
#include "common/FloatSine.h"
#include "common/FloatTime.h"
#include "common/ISceneObjectTagPlacer.h"
#include "common/LightController.h"
#include "common/LuaScriptSystem.h"
#include "common/MeshPicking.h"
#include "common/OgreGameTime.h"
#include "common/SceneObjectTagController.h"
#include "common/ScriptController.h"
#include "common/StringHelpers.h"
#include "common/ValueSourceManager.h"
#include "BenchRoot.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSceneQuery.h>
#include <benchmark/benchmark.h>

namespace
{
// Places tag nodes as a character's bone would move them.
class cl_MovingBones : public ISceneObjectTagPlacer
{
public:
    bool PlaceAtTagPoint(const Ogre::String&, const Ogre::String&, const Ogre::String&,
                         Ogre::SceneNode* node) override
    {
        // The step grows on each call, so the node gets a fresh x instead of being set to where it
        // already stands. The three names are ignored.
        m_step += 0.001f;
        node->setPosition(m_step, 1.0f, 0.0f);
        return true;
    }

private:
    // One counter for all nodes placed through this object, not one per node.
    float m_step = 0.0f;
};

// 1,000 sources: 200 sine, 200 noise, 100 clocks, 250 modifiers, 250
// operators; 200 controllers: 150 lights, 40 tags, 10 Lua scripts.
void BM_FrameOf1000ValueSourcesAnd200Controllers(benchmark::State& state)
{
    Ogre::Root* root = BenchRoot();
    if (!root)
    {
        state.SkipWithError("Ogre could not start");
        return;
    }
    // The inner block makes the controllers and sources go away while the lights and nodes they
    // were built on still exist; the scene manager is destroyed only after it.
    Ogre::SceneManager* scene = root->createSceneManager();
    {
        cl_OgreGameTime clock;
        cl_LuaScriptSystem lua;
        cl_ValueSourceManager sources;
        cl_ControllerManager controllers;
        cl_MovingBones bones;
        controllers.SetTagPointPlacer(&bones);

        // Sines land on even indexes and noises on odd ones, 400 in all. The modifiers and
        // operators below read these plain pointers, so the sources must stay alive as long as
        // they do.
        std::vector<cl_FloatSource*> waves;
        for (int i = 0; i < 200; ++i)
        {
            waves.push_back(new cl_FloatSine(1.0f + i * 0.01f, 0.5f, 1.0f, i * 0.1f));
            sources.AddFloatSource(FormatString("sine%03i", i), waves.back());
            waves.push_back(new cl_FloatNoise(0.5f, 1.5f, 5.0f + i * 0.01f));
            sources.AddFloatSource(FormatString("noise%03i", i), waves.back());
        }
        for (int i = 0; i < 100; ++i)
            sources.AddFloatSource(FormatString("time%03i", i), new cl_FloatTime());
        // With 250 modifiers over 400 waves the index never wraps: mod000 reads sine000, mod001
        // reads noise000, mod249 reads noise124.
        for (int i = 0; i < 250; ++i)
            sources.AddFloatSource(FormatString("mod%03i", i),
                                   new cl_FloatModifier(waves[i % waves.size()], 0.1f, 0.9f, 0.0f, 0.0f));
        // The second index always has the opposite parity to the first, and 400 is even, so each
        // product pairs a sine with a noise. For i = 0 it is waves 0 and 3, sine000 and noise001;
        // for i = 100 it is waves 100 and 303, sine050 and noise151.
        for (int i = 0; i < 250; ++i)
            sources.AddFloatSource(FormatString("op%03i", i),
                                   new cl_FloatOperator(waves[i % waves.size()],
                                                        waves[(i * 7 + 3) % waves.size()],
                                                        FLOAT_OP_MUL));
        for (int i = 0; i < 150; ++i)
        {
            const Ogre::String name = FormatString("lamp%03i", i);
            Ogre::Light* light = scene->createLight(name);
            light->setDiffuseColour(1.0f, 0.8f, 0.6f);
            cl_LightController* controller = new cl_LightController(light);
            // Odd lamps name an operator and even ones a modifier: lamp001 takes op001, lamp002
            // takes mod002. The highest number, 149, is below the 250 of each kind, so every name
            // has been added above.
            controller->SetSource(FormatString(i % 2 ? "op%03i" : "mod%03i", i));
            controllers.AddController(name, controller);
        }
        for (int i = 0; i < 40; ++i)
        {
            Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
            controllers.AddController(FormatString("tag%03i", i),
                                      new cl_SceneObjectTagController("avatar", "", "Hand", node));
        }
        // The "or 0" covers the first run, when flicker is still nil and adding to it would be a
        // Lua error.
        for (int i = 0; i < 10; ++i)
            controllers.AddController(FormatString("script%03i", i),
                                      new cl_ScriptController("flicker = (flicker or 0) + 1"));
        // Proves that no add was refused or replaced another. There is no return here: after the
        // skip the timed loop runs no iterations, and the cleanup below still happens.
        if (sources.GetCount() != 1000 || controllers.GetCount() != 200)
            state.SkipWithError("wrong scene size");

        for (auto _ : state)
            clock.Update(1.0f / 60.0f);
        // The bones are declared last and so destroyed first; clearing the pointer keeps the
        // controller manager from holding a dead placer while it is torn down.
        controllers.SetTagPointPlacer(nullptr);
    }
    root->destroySceneManager(scene);
}
BENCHMARK(BM_FrameOf1000ValueSourcesAnd200Controllers)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);

// A 100 x 100 segment plane is 20,000 triangles; the ray hits its far corner
// region, so every triangle is tested.
void BM_PickEntityTexCoord20000Triangles(benchmark::State& state)
{
    Ogre::Root* root = BenchRoot();
    if (!root)
    {
        state.SkipWithError("Ogre could not start");
        return;
    }
    Ogre::SceneManager* scene = root->createSceneManager();
    // The plane spans -10 to 10 on both axes, so the ray at 9.3, -9.1 falls inside its edge.
    Ogre::MeshPtr plane = Ogre::MeshManager::getSingleton().createPlane(
        "benchplane.mesh", Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 20, 20, 100,
        100);
    Ogre::Entity* entity = scene->createEntity(plane);
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, -5));
    node->attachObject(entity);
    // No frame is rendered here, so the node's move to z = -5 has to be worked out by hand before
    // the ray query relies on the entity's world bounds.
    scene->getRootSceneNode()->_update(true, false);
    Ogre::RaySceneQuery* query = scene->createRayQuery(
        Ogre::Ray(Ogre::Vector3(9.3f, -9.1f, 10.0f), Ogre::Vector3::NEGATIVE_UNIT_Z));
    query->setSortByDistance(true);

    Ogre::Vector2 texCoord;
    for (auto _ : state)
    {
        const st_PickResult result = PickEntityTexCoord(query, texCoord, true);
        if (!result.hit)
            state.SkipWithError("no hit");
        benchmark::DoNotOptimize(texCoord);
    }
    scene->destroyQuery(query); // the scene manager does not keep its queries
    root->destroySceneManager(scene);
    // The mesh belongs to the mesh manager, not to the scene, so it outlives the scene manager.
    // The library may call this function several times, and creating a second mesh under the same
    // name would throw.
    Ogre::MeshManager::getSingleton().remove("benchplane.mesh", Ogre::RGN_DEFAULT);
}
BENCHMARK(BM_PickEntityTexCoord20000Triangles)->Unit(benchmark::kMillisecond)->Teardown(EndBenchRoot);
} // namespace
