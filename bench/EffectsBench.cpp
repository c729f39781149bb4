// The particle layer's per-frame costs: one "fx" tick of 10,000 live
// billboard particles in 4 techniques with 2 affectors each (billboard
// buffers filled as for a render), and the entity emitter on a
// 5,000-triangle entity at 2,000 particles per second with one rebuild of
// its triangles per frame, and the effect work of a frame of the market.
#include "NavmeshBenchFloors.h"

#include "graphics/EffectManager.h"
#include "graphics/effects/EntityEmitter.h"
#include "graphics/effects/EntityEmitterFactory.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "graphics/effects/StandardAffectors.h"
#include "graphics/effects/StandardEmitters.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRenderQueue.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace
{
// The time step of one frame at 60 frames per second, in seconds.
constexpr float FRAME = 1.0f / 60.0f;

/** The scene manager of a bench run, with the default materials the billboard sets and entities need. */
Ogre::SceneManager* BenchScene()
{
    // initialise() creates the default materials under fixed names, so it runs only while
    // BaseWhite is missing. The caller has to destroy the scene manager returned below.
    if (!Ogre::MaterialManager::getSingleton().getByName("BaseWhite"))
        Ogre::MaterialManager::getSingleton().initialise();
    return Ogre::Root::getSingleton().createSceneManager();
}

/** A mesh of the positions with shared vertices and 32-bit indices. */
void MakeEntityMesh(const Ogre::String& name, const std::vector<Ogre::Vector3>& positions,
                    const std::vector<uint32_t>& indices)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    // The mesh takes over this vertex data and deletes it with itself.
    mesh->sharedVertexData = new Ogre::VertexData();
    mesh->sharedVertexData->vertexCount = positions.size();
    mesh->sharedVertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    // 12 bytes are the three floats of a position, the only element declared. The positions are
    // copied in as they lie in memory, which needs Ogre::Vector3 to be three packed floats. The
    // last argument asks for a shadow copy, through which a write-only buffer can still be read
    // back on the CPU.
    auto vertices = buffers.createVertexBuffer(12, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertices->writeData(0, vertices->getSizeInBytes(), positions.data(), true);
    mesh->sharedVertexData->vertexBufferBinding->setBinding(0, vertices);
    Ogre::SubMesh* subMesh = mesh->createSubMesh();
    subMesh->useSharedVertices = true;
    auto indexBuffer = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_32BIT, indices.size(),
                                                 Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
    subMesh->indexData->indexBuffer = indexBuffer;
    subMesh->indexData->indexCount = indices.size();
    // Ogre does not work out the bounds of a mesh filled by hand, so they are given here, wide
    // enough for a floor that reaches up to 6000 in x and z.
    mesh->_setBounds(Ogre::AxisAlignedBox(-100, -100, -100, 6000, 100, 6000));
}

// 4 techniques of 2,500 live particles (2,500 a second for 1 s) with a force and a colour fade.
void BM_FxTick10000Billboards(benchmark::State& state)
{
    cl_BenchOgre ogre;
    Ogre::SceneManager* scene = BenchScene();
    Ogre::Camera* camera = scene->createCamera("bench");
    scene->getRootSceneNode()->attachObject(camera);
    {
        // The inner block ends the particle manager while the scene manager it works in still
        // exists; the scene is destroyed only after it.
        cl_ParticleSystemManager particles;
        cl_ParticleSystem* system = particles.CreateSystem("bench", scene);
        for (int t = 0; t < 4; ++t)
        {
            auto* technique = new cl_ParticleTechnique();
            // 2,500 particles a second that live for 1 s settle at about 2,500 per technique, or
            // 10,000 in all four. The quota of 3,000 leaves room above that, so it does not cut
            // the emission.
            technique->SetQuota(3000);
            auto* emitter = new cl_BoxEmitter();
            emitter->EmissionRate().SetValue(2500.0f);
            emitter->TimeToLive().SetValue(1.0f);
            technique->AddEmitter(emitter);
            auto* force = new cl_LinearForceAffector();
            force->SetForce(Ogre::Vector3(0, 10, 0));
            technique->AddAffector(force);
            auto* colour = new cl_ColourAffector();
            colour->AddColour(0.0f, Ogre::ColourValue::White);
            // The fade ends in red with alpha 0, so both colour and transparency change along the
            // way.
            colour->AddColour(1.0f, Ogre::ColourValue(1, 0, 0, 0));
            technique->AddAffector(colour);
            system->AddTechnique(technique);
        }
        system->AttachToNode(scene->getRootSceneNode());
        system->Start();
        // 80 frames are about 1.33 s, longer than the 1 s a particle lives. Births and deaths
        // balance by then, and the loop measures a steady count instead of a growing one.
        for (int i = 0; i < 80; ++i)
            particles.Update(FRAME);
        Ogre::Billboard billboard;
        for (auto _ : state)
        {
            particles.Update(FRAME);
            // What a render adds: the vertex buffers filled from the live billboards.
            for (size_t t = 0; t < system->GetNumTechniques(); ++t)
            {
                const cl_ParticleTechnique* technique = system->GetTechnique(t);
                Ogre::BillboardSet* billboards = technique->GetBillboardSet();
                // The camera has to be known before beginBillboards, because the corners of the
                // billboards are turned towards it.
                billboards->_notifyCurrentCamera(camera);
                // Opens the vertex buffer for this many billboards; each injectBillboard writes
                // its corners straight into it, and endBillboards closes it again. One Billboard
                // object is refilled for all particles, so the set's own list of billboards stays
                // out of the measurement.
                billboards->beginBillboards(technique->GetNumParticles());
                for (const st_Particle& particle : technique->GetParticles())
                {
                    billboard.setPosition(particle.position);
                    billboard.setColour(particle.colour);
                    billboard.setDimensions(particle.width, particle.height);
                    billboards->injectBillboard(billboard);
                }
                billboards->endBillboards();
            }
        }
        // Shows whether the run really held about 10,000 particles.
        state.counters["particles"] = static_cast<double>(system->GetNumParticles());
    }
    Ogre::Root::getSingleton().destroySceneManager(scene);
}
BENCHMARK(BM_FxTick10000Billboards)->Unit(benchmark::kMillisecond);

// One frame of an entity emitter at 2,000 a second: the rebuild of 5,000 triangles and ~33 placements.
void BM_EntityEmitterFrame(benchmark::State& state)
{
    cl_BenchOgre ogre;
    Ogre::SceneManager* scene = BenchScene();
    std::vector<Ogre::Vector3> positions;
    std::vector<uint32_t> indices;
    MakeLargeFloorArrays(positions, indices);
    MakeEntityMesh("effects_bench_floor.mesh", positions, indices);
    {
        Ogre::Entity* entity = scene->createEntity("floor", "effects_bench_floor.mesh");
        // The entity hangs on a node, which gives it a place in the scene like an entity of the
        // game.
        scene->getRootSceneNode()->createChildSceneNode()->attachObject(entity);
        cl_ParticleSystemManager particles;
        // The factory has to be registered before CreateEmitter can make an emitter of type
        // "Entity". The cast further down relies on that type being cl_EntityEmitter.
        particles.AddEmitterFactory(new cl_EntityEmitterFactory());
        cl_ParticleSystem* system = particles.CreateSystem("bench", scene);
        auto* technique = new cl_ParticleTechnique();
        // Far above the need: 2,000 a second living 0.05 s are about 100 particles at a time. With
        // so few alive, a frame's cost lies in the rebuild and the placements rather than in
        // moving particles.
        technique->SetQuota(100000);
        auto* emitter = static_cast<cl_EntityEmitter*>(particles.CreateEmitter("Entity"));
        emitter->SetEntityName("floor");
        // The benchmark's argument is the distribution, one of the two registered below.
        emitter->SetDistribution(static_cast<int>(state.range(0)));
        emitter->EmissionRate().SetValue(2000.0f);
        emitter->TimeToLive().SetValue(0.05f);
        technique->AddEmitter(emitter);
        system->AddTechnique(technique);
        system->Start();
        for (auto _ : state)
            system->Update(FRAME);
        // Read before the system is destroyed; it tells how many triangles the emitter held, to
        // check against the floor's 5,000.
        state.counters["triangles"] = static_cast<double>(emitter->GetTriangles().size());
        particles.DestroySystem(system);
    }
    Ogre::Root::getSingleton().destroySceneManager(scene);
    // Frees the name for the next call of this function, which creates the mesh again; Ogre
    // refuses a second mesh of the same name in a group.
    Ogre::MeshManager::getSingleton().remove("effects_bench_floor.mesh", Ogre::RGN_DEFAULT);
}
BENCHMARK(BM_EntityEmitterFrame)
    ->Arg(cl_EntityEmitter::HETEROGENEOUS_2)
    ->Arg(cl_EntityEmitter::HOMOGENEOUS)
    ->Unit(benchmark::kMillisecond);

// The engine's effect work in one frame of the market: its embers from the brazier (the demo's
// particle script and mesh) and its ambient sounds' effects, ticked as the "fx" channel does.
void BM_DemoEffectsFrame(benchmark::State& state)
{
    cl_BenchOgre ogre;
    Ogre::SceneManager* scene = BenchScene();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const char* const group = "EffectsBench";
    // The group is destroyed at the end of each run, so a later call finds it missing and adds
    // both folders again.
    if (!groups.resourceGroupExists(group))
    {
        groups.createResourceGroup(group);
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/common", "FileSystem", group);
        groups.addResourceLocation(VREL_SOURCE_DIR "/data/chapters/ch01", "FileSystem", group);
    }
    {
        cl_ParticleSystemManager particles;
        // The particle manager and this factory are in place before the group is initialised,
        // because that is when the script with the embers is parsed.
        particles.AddEmitterFactory(new cl_EntityEmitterFactory());
        groups.initialiseResourceGroup(group); // reads the embers' script
        scene->getRootSceneNode()->createChildSceneNode("_game");
        // The brazier is in the scene before the effects are loaded, so the embers have their
        // entity from the first tick.
        Ogre::Entity* brazier = scene->createEntity("ao_brazier", "ao_brazier.mesh", group);
        scene->getSceneNode("_game")->createChildSceneNode(Ogre::Vector3(200, 0, -100))->attachObject(brazier);
        cl_EffectManager effects;
        pugi::xml_document document;
        // The text has no XML declaration, so first_child() is the effects element itself. Loading
        // and unloading both get this same element.
        document.load_string(R"(<effects>
            <effect id="embers" type="particle"><template>Vrel/Embers</template></effect>
            <effect id="fountain" type="sound"/><effect id="bird" type="sound"/></effects>)");
        effects.LoadEffects(scene, document.first_child());
        // Three seconds of frames, 180 / 60, run untimed so that the embers are already burning
        // when the loop starts. Each frame updates the effects first and the particles second, as
        // in the timed loop.
        for (int i = 0; i < 180; ++i)
        {
            effects.Update(FRAME);
            particles.Update(FRAME);
        }
        for (auto _ : state)
        {
            effects.Update(FRAME);
            particles.Update(FRAME);
        }
        // The system is looked up by the id of its effect. If there is none, the counter reads 0
        // instead of a null pointer being followed.
        const cl_ParticleSystem* system = particles.GetSystem("embers");
        state.counters["particles"] = system ? static_cast<double>(system->GetNumParticles()) : 0.0;
        // The effects are unloaded while the particle manager and the scene are still there; both
        // go later, at the end of the block and of the function.
        effects.UnloadEffects(document.first_child());
    }
    // Removes the group with its locations and resources, so that the next call starts from the
    // same state.
    groups.destroyResourceGroup(group);
    Ogre::Root::getSingleton().destroySceneManager(scene);
}
BENCHMARK(BM_DemoEffectsFrame)->Unit(benchmark::kMillisecond);
} // namespace
