// The alchemy pot's particle costs, each beside what it is measured against:
// - "Liquid" over 2,000 particles against the same arithmetic (a square root, a
//   normalise, a rotation about the axis) in a plain loop over the same array;
// - "FilledCircle" emission of a particle against the layer's "Circle";
// - the pot's tick with 2,000 live particles (the brew's own step, the system's
//   step and the billboard buffers filled as for a render) against the layer's
//   tick of a plain 2,000-particle system with "Colour" and "LinearForce".
// The per-particle figures are the counter "ns/particle".
#include "NavmeshBenchFloors.h"

#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "graphics/effects/StandardAffectors.h"
#include "graphics/effects/StandardEmitters.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffector.h"
#include "minigames/LiquidAffectorFactory.h"
#include "minigames/Mixture.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreMaterialManager.h>
#include <OgreMath.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr size_t COUNT = 2000;

/** Seconds per particle over the run, shown in ns. */
void PerParticle(benchmark::State& state, size_t particles)
{
    state.counters["ns/particle"] = benchmark::Counter(static_cast<double>(state.iterations() * particles),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** 2,000 particles spread over a pot of radius 100, mid-life. */
std::vector<st_Particle> PotParticles()
{
    std::srand(45);
    std::vector<st_Particle> particles(COUNT);
    for (st_Particle& particle : particles)
    {
        const float angle = Ogre::Math::RangeRandom(0.0f, Ogre::Math::TWO_PI);
        const float distance = Ogre::Math::RangeRandom(1.0f, 99.0f);
        particle.position = Ogre::Vector3(distance * std::cos(angle), 0.0f, distance * std::sin(angle));
        particle.totalTimeToLive = 5.0f;
        particle.timeToLive = Ogre::Math::RangeRandom(0.1f, 5.0f);
    }
    return particles;
}

void BM_LiquidAffector2000(benchmark::State& state)
{
    std::vector<st_Particle> particles = PotParticles();
    cl_LiquidAffector liquid;
    liquid.SetOffset(0.5f);
    liquid.RotationSpeed().SetValue(1.5f);
    for (auto _ : state)
    {
        liquid.Affect(particles, FRAME);
        benchmark::ClobberMemory();
    }
    PerParticle(state, COUNT);
}
BENCHMARK(BM_LiquidAffector2000);

// The physical limit: the vortex's arithmetic written out over the same particles.
void BM_LiquidPlainLoop2000(benchmark::State& state)
{
    std::vector<st_Particle> particles = PotParticles();
    const float offset = 0.5f, radius = 100.0f, speed = 1.5f, seconds = FRAME;
    const Ogre::Vector3 centre = Ogre::Vector3::ZERO, axis = Ogre::Vector3::UNIT_Y;
    for (auto _ : state)
    {
        for (st_Particle& p : particles)
        {
            Ogre::Vector3 rel = p.position - centre;
            const float dist = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
            float f = 1.0f - std::fabs(offset - dist / radius);
            f = f < 0.0f ? 0.0f : f;
            const float angle = speed * seconds * f * f;
            if (dist > 0.0f)
                rel += rel * (1.0f / dist) * dist * 0.08f * seconds;
            const float length = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
            if (length > radius)
                rel *= radius / length;
            // Rotation about the unit axis k: rel cos + (k × rel) sin + k (k · rel)(1 - cos).
            const float c = std::cos(angle), s = std::sin(angle);
            p.position = centre + rel * c + axis.crossProduct(rel) * s + axis * (axis.dotProduct(rel) * (1.0f - c));
            p.direction = Ogre::Vector3::ZERO;
            p.rotation += angle;
            const float g = p.Age();
            p.colour.a = g < 0.5f ? 2.0f * g * g : 2.0f * (1.0f - g) * (1.0f - g);
        }
        benchmark::ClobberMemory();
    }
    PerParticle(state, COUNT);
}
BENCHMARK(BM_LiquidPlainLoop2000);

/** Emission of 1,000 particles a round by an emitter of the type, in a system of its own. */
void EmitterBench(benchmark::State& state, const Ogre::String& type)
{
    std::srand(45);
    cl_ParticleSystemManager particles;
    particles.AddEmitterFactory(new cl_FilledCircleEmitterFactory());
    cl_ParticleSystem* system = particles.CreateSystem("emit", nullptr);
    auto* technique = new cl_ParticleTechnique();
    cl_ParticleEmitter* emitter = particles.CreateEmitter(type);
    dynamic_cast<cl_CircleEmitter*>(emitter)->SetRadius(32.0f);
    technique->AddEmitter(emitter);
    system->AddTechnique(technique);
    system->Start();
    std::vector<st_Particle> born(1000);
    for (auto _ : state)
    {
        for (st_Particle& particle : born)
            emitter->InitParticle(particle);
        benchmark::DoNotOptimize(born.data());
    }
    PerParticle(state, born.size());
}

void BM_FilledCircleEmission(benchmark::State& state)
{
    EmitterBench(state, "FilledCircle");
}
BENCHMARK(BM_FilledCircleEmission);

void BM_CircleEmission(benchmark::State& state)
{
    EmitterBench(state, "Circle");
}
BENCHMARK(BM_CircleEmission);

/** What a render adds to a step: every technique's vertex buffers filled from its live particles. */
void FillBillboardBuffers(const cl_ParticleSystem& system, Ogre::Camera* camera)
{
    Ogre::Billboard billboard;
    for (size_t t = 0; t < system.GetNumTechniques(); ++t)
    {
        const cl_ParticleTechnique* technique = system.GetTechnique(t);
        Ogre::BillboardSet* billboards = technique->GetBillboardSet();
        billboards->_notifyCurrentCamera(camera);
        billboards->beginBillboards(technique->GetNumParticles());
        for (const st_Particle& particle : technique->GetParticles())
        {
            billboard.setPosition(particle.position);
            billboard.setColour(particle.colour);
            billboard.setDimensions(particle.width, particle.height);
            billboard.setRotation(Ogre::Radian(particle.rotation));
            billboards->injectBillboard(billboard);
        }
        billboards->endBillboards();
    }
}

struct st_TickScene
{
    st_TickScene()
    {
        if (!Ogre::MaterialManager::getSingleton().getByName("BaseWhite"))
            Ogre::MaterialManager::getSingleton().initialise();
        scene = Ogre::Root::getSingleton().createSceneManager();
        camera = scene->createCamera("bench");
        scene->getRootSceneNode()->attachObject(camera);
        node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(348, 100, -274));
    }
    ~st_TickScene() { Ogre::Root::getSingleton().destroySceneManager(scene); }

    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* node = nullptr;
};

// The brew with 2,000 live particles: 50 of the base layer, 1,450 bubbles, 500 of a splash's smoke.
void BM_PotTick2000(benchmark::State& state)
{
    std::srand(45);
    cl_BenchOgre ogre;
    st_TickScene scene;
    {
        cl_ParticleSystemManager particles;
        particles.AddEmitterFactory(new cl_FilledCircleEmitterFactory());
        particles.AddAffectorFactory(new cl_LiquidAffectorFactory());
        std::ifstream in(VREL_SOURCE_DIR "/data/chapters/ch01/Alchemy.vparticle");
        std::stringstream text;
        text << in.rdbuf();
        particles.ParseScript(text.str(), "Alchemy.vparticle");
        cl_Mixture mixture;
        mixture.BuildSystem(scene.scene, scene.node);
        cl_ParticleSystem* system = mixture.GetSystem();
        system->GetTechnique(1)->SetQuota(1450);
        mixture.SetBubbleRate(1450);
        mixture.SetTargetColour(Ogre::ColourValue(0.0f, 0.8f, 1.0f, 1.0f));
        mixture.SetTargetVortexOffset(0.6f);
        mixture.AddStirImpulse(3.0f);
        const Ogre::Vector3 splash = scene.node->getPosition() + Ogre::Vector3(10, 0, 5);
        mixture.Splash(1e9f, splash);
        system->Start();
        for (int i = 0; i < 6 * 60; ++i)
        {
            mixture.Update(FRAME);
            system->Update(FRAME);
        }
        for (auto _ : state)
        {
            mixture.AddStirImpulse(0.05f); // the player keeps stirring
            mixture.Update(FRAME);
            system->Update(FRAME);
            FillBillboardBuffers(*system, scene.camera);
        }
        state.counters["particles"] = static_cast<double>(system->GetNumParticles());
    }
}
BENCHMARK(BM_PotTick2000)->Unit(benchmark::kMicrosecond);

// The layer's plain tick: one technique of 2,000 live particles with a colour fade and a force.
void BM_PlainTick2000(benchmark::State& state)
{
    std::srand(45);
    cl_BenchOgre ogre;
    st_TickScene scene;
    {
        cl_ParticleSystemManager particles;
        cl_ParticleSystem* system = particles.CreateSystem("plain", scene.scene);
        auto* technique = new cl_ParticleTechnique();
        technique->SetQuota(COUNT);
        auto* emitter = new cl_PointEmitter();
        emitter->EmissionRate().SetValue(static_cast<float>(COUNT));
        emitter->TimeToLive().SetValue(1.0f);
        emitter->Angle().SetValue(30.0f);
        technique->AddEmitter(emitter);
        auto* force = new cl_LinearForceAffector();
        force->SetForce(Ogre::Vector3(0, -5, 0));
        technique->AddAffector(force);
        auto* colour = new cl_ColourAffector();
        colour->AddColour(0.0f, Ogre::ColourValue(1, 1, 1, 0));
        colour->AddColour(0.2f, Ogre::ColourValue(1, 1, 1, 1));
        colour->AddColour(1.0f, Ogre::ColourValue(1, 1, 1, 0));
        technique->AddAffector(colour);
        system->AddTechnique(technique);
        system->AttachToNode(scene.node);
        system->Start();
        for (int i = 0; i < 2 * 60; ++i)
            system->Update(FRAME);
        for (auto _ : state)
        {
            system->Update(FRAME);
            FillBillboardBuffers(*system, scene.camera);
        }
        state.counters["particles"] = static_cast<double>(system->GetNumParticles());
    }
}
BENCHMARK(BM_PlainTick2000)->Unit(benchmark::kMicrosecond);
} // namespace
