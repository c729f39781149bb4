// The particle layer without a window: scripts into templates, systems made
// from them, exact live counts from rates and lifetimes, fast-forward, the
// fading stop, the dynamic attributes, sizes, growth and turns per particle.
#include "graphics/effects/DynamicAttribute.h"
#include "graphics/effects/EntityEmitterFactory.h"
#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleAffector.h"
#include "graphics/effects/ParticleAffectorFactory.h"
#include "graphics/effects/ParticleEmitter.h"
#include "graphics/effects/ParticleEmitterFactory.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "graphics/effects/StandardAffectors.h"
#include "graphics/effects/StandardEmitters.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
// Shared by several tests, which count what is in here. Two entries are wrong on purpose, the
// property no_such_thing and the emitter type Spiral, and each must cost one log entry without
// losing the blocks around it. A curve is written as pairs of time and value: "0 0 2 10" climbs
// from 0 at time 0 to 10 at time 2.
const char* const kScript = R"(
// Two layers: sparks that rise and smoke.
system Test/Fire
{
    fast_forward 2 0.25
    technique sparks
    {
        quota 40
        material Test/Spark
        default_particle_width 3
        default_particle_height 4
        emitter Point core
        {
            emission_rate 8
            time_to_live 1
            velocity random 10 20
            direction 0 1 0
            angle 15
        }
        emitter Box wide
        {
            emission_rate curve 0 0 2 10
            box_width 50
            box_height 2
            box_depth 30
            no_such_thing 1
        }
        affector LinearForce
        {
            force_vector 0 -9.8 0
        }
        affector Colour fade
        {
            time_colour 0 1 0.5 0 1
            time_colour 1 0 0 0 0
        }
    }
    technique
    {
        emitter Circle ring { radius 12 }
        emitter Spiral unknown
        {
        }
        affector Scale { xyz_scale 2 }
    }
}
)";

/** A type of the program's own on the circle: particles anywhere inside its disc, not on the rim. */
class cl_DiscEmitter : public cl_CircleEmitter
{
public:
    // The type name goes to the base class and is what GetEmitterType returns, for a copy as well.
    cl_DiscEmitter() : cl_CircleEmitter("Disc") {}
    void _initParticlePosition(st_Particle& particle) override
    {
        const float angle = Ogre::Math::RangeRandom(0.0f, Ogre::Math::TWO_PI);
        // The distance is drawn evenly from 0 to the radius, not evenly over the area, so the
        // points crowd towards the centre: with a radius of 30 about half of them lie within 15.
        const float distance = GetRadius() * Ogre::Math::RangeRandom(0.0f, 1.0f);
        particle.position = GetDerivedPosition() + Ogre::Vector3(distance * std::cos(angle), 0.0f,
                                                                 distance * std::sin(angle));
    }
};

class cl_DiscEmitterFactory : public cl_ParticleEmitterFactory
{
public:
    // The word that a script writes after "emitter" to get this type.
    Ogre::String GetName() const override { return "Disc"; }
    cl_ParticleEmitter* CreateEmitter() override { return new cl_DiscEmitter(); }
    // Sets the property and returns true, or returns false and leaves the emitter as it was, when
    // the key is another one or the number of values is not one.
    bool TranslateChildProperty(cl_ParticleEmitter* emitter, const Ogre::String& key,
                                const std::vector<Ogre::String>& values) override
    {
        if (key != "radius" || values.size() != 1)
            return false;
        // The cast is unchecked and relies on the emitter having come from CreateEmitter of this
        // factory.
        static_cast<cl_DiscEmitter*>(emitter)->SetRadius(std::stof(values[0]));
        return true;
    }
};

/** An affector type of the program's own: paints every particle in its colour ("paint r g b"). */
class cl_PaintAffector : public cl_ParticleAffector
{
public:
    cl_PaintAffector() : cl_ParticleAffector("Paint") {}
    // Paints whatever is in the list at the time of the call and ignores the time step. A particle
    // keeps its birth colour until the first call that includes it.
    void Affect(std::vector<st_Particle>& particles, float) override
    {
        for (st_Particle& particle : particles)
            particle.colour = m_colour;
    }
    // Systems are copies of a template, so a field that is not copied here falls back to its
    // default in them: without the last line the particles would turn white instead of the
    // script's colour.
    void copyAttributesTo(cl_ParticleAffector* affector) const override
    {
        cl_ParticleAffector::copyAttributesTo(affector);
        static_cast<cl_PaintAffector*>(affector)->m_colour = m_colour;
    }
    // An affector reads its own script properties, whereas for the emitter above the factory does
    // it. The result has the same meaning: false when the key or the number of values does not
    // fit.
    bool SetProperty(const Ogre::String& key, const std::vector<Ogre::String>& values) override
    {
        if (key != "paint" || values.size() != 3)
            return false;
        // Alpha is not given and stays at 1, so "paint 1 0 0" equals ColourValue::Red exactly.
        m_colour = Ogre::ColourValue(std::stof(values[0]), std::stof(values[1]), std::stof(values[2]));
        return true;
    }

private:
    Ogre::ColourValue m_colour = Ogre::ColourValue::White;
};

class cl_PaintAffectorFactory : public cl_ParticleAffectorFactory
{
public:
    Ogre::String GetName() const override { return "Paint"; }
    cl_ParticleAffector* CreateAffector() override { return new cl_PaintAffector(); }
};

class ParticleLayerTest : public ::testing::Test
{
protected:
    // A fixed seed makes the draws from std::rand the same in each run.
    void SetUp() override { std::srand(7); }

    /** A system of one technique with one point emitter. */
    cl_ParticleSystem* MakeSystem(float rate, float timeToLive, size_t quota = 1000)
    {
        // The running number keeps the names apart, because the manager refuses a name in use and
        // some tests make several systems.
        cl_ParticleSystem* system = m_manager.CreateSystem("test" + std::to_string(m_count++), nullptr);
        auto* technique = new cl_ParticleTechnique();
        technique->SetQuota(quota);
        auto* emitter = new cl_PointEmitter();
        emitter->EmissionRate().SetValue(rate);
        emitter->TimeToLive().SetValue(timeToLive);
        // The emitter goes to the technique and the technique to the system. The tests keep no
        // pointer to free.
        technique->AddEmitter(emitter);
        system->AddTechnique(technique);
        return system;
    }

    // Declared before the manager, so it captures from before the manager is built until after it
    // is gone.
    cl_LogCapture m_log;
    cl_ParticleSystemManager m_manager;
    int m_count = 0;
};
} // namespace

TEST_F(ParticleLayerTest, AScriptBecomesATemplateWithItsTechniquesEmittersAndAffectors)
{
    // The return value is the number of templates made, not the number of errors; the two wrong
    // entries do not lower it.
    EXPECT_EQ(m_manager.ParseScript(kScript, "fire.vparticle"), 1);
    const cl_ParticleSystem* fire = m_manager.GetTemplate("Test/Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_FLOAT_EQ(fire->GetFastForwardTime(), 2.0f);
    EXPECT_FLOAT_EQ(fire->GetFastForwardInterval(), 0.25f);
    ASSERT_EQ(fire->GetNumTechniques(), 2u);

    const cl_ParticleTechnique* sparks = fire->GetTechnique("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->GetQuota(), 40u);
    EXPECT_EQ(sparks->GetMaterialName(), "Test/Spark");
    EXPECT_FLOAT_EQ(sparks->GetDefaultWidth(), 3.0f);
    EXPECT_FLOAT_EQ(sparks->GetDefaultHeight(), 4.0f);
    ASSERT_EQ(sparks->GetNumEmitters(), 2u);
    EXPECT_EQ(sparks->GetEmitter(0)->GetEmitterType(), "Point");
    EXPECT_EQ(sparks->GetEmitter(0)->GetName(), "core");
    EXPECT_EQ(sparks->GetEmitter(0)->Velocity().GetType(), cl_DynamicAttribute::RANDOM);
    auto* wide = dynamic_cast<cl_BoxEmitter*>(sparks->GetEmitter("wide"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetSize(), Ogre::Vector3(50, 2, 30));
    // Half way up the curve from 0 to 10 over 2 s.
    EXPECT_FLOAT_EQ(wide->EmissionRate().GetValue(1.0f), 5.0f);
    ASSERT_EQ(sparks->GetNumAffectors(), 2u);
    EXPECT_EQ(sparks->GetAffector(0)->GetAffectorType(), "LinearForce");
    EXPECT_EQ(sparks->GetAffector(1)->GetName(), "fade");

    // The second technique keeps its circle and its affector; the unknown emitter type is dropped.
    const cl_ParticleTechnique* second = fire->GetTechnique(1);
    ASSERT_EQ(second->GetNumEmitters(), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<cl_CircleEmitter*>(second->GetEmitter(0))->GetRadius(), 12.0f);
    EXPECT_EQ(second->GetNumAffectors(), 1u);
    // The unknown property is reported, and the emitter it stands in is kept with its other
    // values, as the box size above shows.
    EXPECT_EQ(m_log.Count("'no_such_thing'"), 1);
    EXPECT_EQ(m_log.Count("unknown emitter type"), 1);
}

TEST_F(ParticleLayerTest, BrokenScriptsAreLoggedAndSkippedWithoutHarmingTheRest)
{
    // An error costs as little as possible. A bad value drops that property, a missing closing
    // brace still yields the system, and a stray brace is passed over. A wrong keyword yields no
    // template at all, and of two systems with one name a single one is counted.
    const struct
    {
        const char* text;
        int templates;
        const char* logged;
    } cases[] = {
        {"system A\n{\n technique\n {\n quota many\n }\n}\n", 1, "'quota'"},
        {"system B\n{\n", 1, "not closed"},
        {"}\nsystem C\n{\n}\n", 1, "'}' without '{'"},
        {"particle_system D\n{\n}\n", 0, "expected 'system"},
        {"system E\n{\n technique { emitter Point { emission_rate random 1 } }\n}\n", 1, "'emission_rate'"},
        {"system F\n{\n}\nsystem F\n{\n}\n", 1, "defined already"},
    };
    for (const auto& c : cases)
    {
        m_log.Clear();
        // Templates last from one parse to the next, so they are cleared for each row to start
        // empty; a name left over would be refused.
        m_manager.DestroyAllTemplates();
        EXPECT_EQ(m_manager.ParseScript(c.text, "broken.vparticle"), c.templates) << c.text;
        EXPECT_EQ(m_log.Count(c.logged), 1) << c.text;
    }
}

TEST_F(ParticleLayerTest, SystemsAreCopiedFromTheTemplateAndTemplatesGoWithoutThem)
{
    m_manager.ParseScript(kScript, "fire.vparticle");
    cl_ParticleSystem* system = m_manager.CreateSystem("fire1", "Test/Fire", nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetTemplateName(), "Test/Fire");
    EXPECT_EQ(system->GetState(), cl_ParticleSystem::STOPPED);
    ASSERT_EQ(system->GetNumTechniques(), 2u);
    // The copy takes over the kind of attribute, not just a value read from it.
    EXPECT_EQ(system->GetTechnique(0)->GetEmitter("wide")->EmissionRate().GetType(), cl_DynamicAttribute::CURVED);
    EXPECT_FLOAT_EQ(system->GetFastForwardTime(), 2.0f);

    // The second call returns null and leaves the first system as it is.
    EXPECT_EQ(m_manager.CreateSystem("fire1", "Test/Fire", nullptr), nullptr) << "a name in use is refused";
    EXPECT_EQ(m_manager.CreateSystem("fire2", "Test/Nothing", nullptr), nullptr);
    EXPECT_EQ(m_log.Count("Particle template 'Test/Nothing' not found"), 1);

    // Done while the system is alive, to show that it holds its own techniques and emitters and
    // does not reach back into the template.
    m_manager.DestroyAllTemplates();
    EXPECT_EQ(m_manager.GetTemplate("Test/Fire"), nullptr);
    system->Start();
    system->Update(0.5f);
    EXPECT_GT(system->GetNumParticles(), 0u) << "a system outlives its template";
    // The pointer is dead after this, so the check goes by name.
    m_manager.DestroySystem(system);
    EXPECT_EQ(m_manager.GetSystem("fire1"), nullptr);
}

TEST_F(ParticleLayerTest, LiveCountsFollowRatesAndLifetimesExactly)
{
    // All rows use steps of 0.125 s, which a float holds exactly, as it does rate × step: 8 ×
    // 0.125 is one whole particle. That is why the counts can be compared for equality. In the
    // quota row 80 a second for 1 s would keep 80 alive, and the limit holds them at 25.
    const struct
    {
        float rate;
        float timeToLive;
        size_t quota;
        int steps;
        size_t live;
    } cases[] = {
        {8.0f, 1.0f, 1000, 4, 4},    // one a step, none dead yet
        {8.0f, 1.0f, 1000, 8, 8},    // the first still lives: it dies in the ninth step
        {8.0f, 1.0f, 1000, 40, 8},   // steady: rate × lifetime
        {16.0f, 0.5f, 1000, 40, 8},  // two a step, four steps each
        {4.0f, 1.0f, 1000, 40, 4},   // one every other step
        {80.0f, 1.0f, 25, 40, 25},   // the quota caps it
        {0.0f, 1.0f, 1000, 40, 0},
    };
    for (const auto& c : cases)
    {
        // A new system for each row, as the live count and elapsed time carry over from one update
        // to the next.
        cl_ParticleSystem* system = MakeSystem(c.rate, c.timeToLive, c.quota);
        system->Start();
        for (int i = 0; i < c.steps; ++i)
            system->Update(0.125f);
        EXPECT_EQ(system->GetNumParticles(), c.live) << c.rate << "/s, " << c.timeToLive << " s, " << c.steps;
        EXPECT_FLOAT_EQ(system->GetElapsedTime(), c.steps * 0.125f);
    }
}

TEST_F(ParticleLayerTest, FastForwardRunsItsTimeInIntervalSteps)
{
    cl_ParticleSystem* system = MakeSystem(8.0f, 1.0f);
    // 3 s in steps of 0.125 make 24 updates, three lifetimes, so the count has settled at rate ×
    // lifetime = 8.
    system->SetFastForward(3.0f, 0.125f);
    system->Start();
    system->FastForward();
    EXPECT_FLOAT_EQ(system->GetElapsedTime(), 3.0f);
    EXPECT_EQ(system->GetNumParticles(), 8u);

    cl_ParticleSystem* none = MakeSystem(8.0f, 1.0f);
    none->Start();
    // A system that was given no fast-forward can still be asked for it and stays at no particles.
    none->FastForward();
    EXPECT_EQ(none->GetNumParticles(), 0u) << "without fast-forward settings nothing runs";
}

TEST_F(ParticleLayerTest, StopFadeLetsTheLiveParticlesFinishWhileStopClearsAtOnce)
{
    cl_ParticleSystem* system = MakeSystem(8.0f, 1.0f);
    system->Start();
    // 2.5 s, so the system is steady and its eight particles were born one step apart.
    for (int i = 0; i < 20; ++i)
        system->Update(0.125f);
    ASSERT_EQ(system->GetNumParticles(), 8u);
    system->StopFade();
    EXPECT_EQ(system->GetState(), cl_ParticleSystem::STOPPING);
    // Because of those staggered births one particle dies in each step, and the count goes from 7
    // down to 1.
    for (size_t left = 7; left > 0; --left)
    {
        system->Update(0.125f);
        EXPECT_EQ(system->GetNumParticles(), left);
    }
    // The eighth step removes the last particle, and with it the state goes from STOPPING to
    // STOPPED.
    system->Update(0.125f);
    EXPECT_EQ(system->GetNumParticles(), 0u);
    EXPECT_EQ(system->GetState(), cl_ParticleSystem::STOPPED);

    system->Start();
    system->Update(0.5f);
    ASSERT_GT(system->GetNumParticles(), 0u);
    // Unlike StopFade, this drops the particles in the call itself, with no update in between.
    system->Stop();
    EXPECT_EQ(system->GetNumParticles(), 0u);
    system->Update(0.5f);
    EXPECT_EQ(system->GetNumParticles(), 0u) << "a stopped system emits nothing";
}

TEST_F(ParticleLayerTest, DynamicAttributesGiveTheirValueAtTimeT)
{
    const cl_DynamicAttribute fixed(5.0f);
    // The points are given out of order on purpose; the curve has to sort them by time before it
    // is read.
    const cl_DynamicAttribute curve = cl_DynamicAttribute::Curved({{2.0f, 10.0f}, {0.0f, 0.0f}, {4.0f, 2.0f}});
    const struct
    {
        // A reference, so the attributes must outlive the table; both are locals declared above
        // it.
        const cl_DynamicAttribute& attribute;
        float time;
        float value;
    } cases[] = {
        {fixed, 0.0f, 5.0f}, {fixed, 100.0f, 5.0f},  {curve, -1.0f, 0.0f}, {curve, 0.0f, 0.0f},
        {curve, 1.0f, 5.0f}, {curve, 2.0f, 10.0f},   {curve, 3.0f, 6.0f},  {curve, 9.0f, 2.0f},
    };
    // Between two points the value is on the straight line: time 3 lies half way from 10 to 2,
    // which gives 6. Before the first point and after the last one the curve holds the end value.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.attribute.GetValue(c.time), c.value) << "at " << c.time;

    // The larger bound comes first, and the values must still fall between 2 and 4.
    const cl_DynamicAttribute random = cl_DynamicAttribute::Random(4.0f, 2.0f);
    // Both start outside the range on the far side, so the first draw replaces them.
    float low = 10.0f, high = 0.0f;
    // With 200 draws it is all but impossible to miss the lowest or the highest quarter of the
    // range, and the last two checks rely on that.
    for (int i = 0; i < 200; ++i)
    {
        const float value = random.GetValue(0.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_GE(low, 2.0f);
    EXPECT_LE(high, 4.0f);
    EXPECT_LT(low, 2.5f);
    EXPECT_GT(high, 3.5f);
}

TEST_F(ParticleLayerTest, ASecondFactoryOfATypeIsRefused)
{
    // The Entity type is not there from the start, unlike Point, which is found below without
    // being added. That is why the first call succeeds.
    EXPECT_TRUE(m_manager.AddEmitterFactory(new cl_EntityEmitterFactory()));
    EXPECT_FALSE(m_manager.AddEmitterFactory(new cl_EntityEmitterFactory()));
    EXPECT_EQ(m_log.Count("Emitter type 'Entity' is registered already."), 1);
    EXPECT_NE(m_manager.GetEmitterFactory("Point"), nullptr);
    EXPECT_EQ(m_manager.GetEmitterFactory("Nope"), nullptr);
    // The caller owns an affector made this way, and the pointer frees it.
    const std::unique_ptr<cl_ParticleAffector> colour(m_manager.CreateAffector("Colour"));
    EXPECT_NE(colour, nullptr);
}

TEST_F(ParticleLayerTest, TypesRegisteredFromOutsideWorkInScriptsAndInTheSystemsMadeFromThem)
{
    // Both types are registered before the script is parsed, since their names are looked up
    // during parsing.
    ASSERT_TRUE(m_manager.AddEmitterFactory(new cl_DiscEmitterFactory()));
    ASSERT_TRUE(m_manager.AddAffectorFactory(new cl_PaintAffectorFactory()));
    // A velocity of 0 keeps the particles where they were placed, so their distance from the
    // origin later shows how the emitter placed them.
    ASSERT_EQ(m_manager.ParseScript("system Test/Pot\n{\n technique\n {\n"
                                    "  emitter Disc\n  {\n   radius 30\n   emission_rate 800\n   velocity 0\n  }\n"
                                    "  affector Paint\n  {\n   paint 1 0 0\n  }\n }\n}\n",
                                    "pot.vparticle"),
              1);
    EXPECT_EQ(m_log.Count("not a property"), 0) << ::testing::PrintToString(m_log.Lines());
    cl_ParticleSystem* system = m_manager.CreateSystem("pot", "Test/Pot", nullptr);
    ASSERT_NE(system, nullptr);
    cl_ParticleTechnique* technique = system->GetTechnique(0);
    EXPECT_EQ(technique->GetEmitter(0)->GetEmitterType(), "Disc") << "the copy keeps the type";
    EXPECT_EQ(technique->GetAffector(0)->GetAffectorType(), "Paint");
    system->Start();
    for (int i = 0; i < 4; ++i)
        system->Update(0.125f);
    // 800 a second × 0.125 s is 100 a step, 400 after four steps.
    ASSERT_EQ(system->GetNumParticles(), 400u);
    float nearest = 30.0f;
    size_t painted = 0;
    for (const st_Particle& particle : technique->GetParticles())
    {
        // The small margin allows for rounding in the sine, the cosine and the length.
        EXPECT_LE(particle.position.length(), 30.0f + 1e-3f);
        painted += particle.colour == Ogre::ColourValue::Red ? 1 : 0;
        nearest = std::min(nearest, particle.position.length());
    }
    // Affectors run before the new particles are added in a step: the 100 from the fourth step
    // have not been painted yet, the 300 before them have.
    EXPECT_EQ(painted, 300u) << "all but those born in the last step";
    // Had the copy turned into a plain circle emitter, each particle would lie at distance 30 and
    // nearest would stay there.
    EXPECT_LT(nearest, 15.0f) << "inside the disc, not on its rim: the copy places as its type does";
}

TEST_F(ParticleLayerTest, ScaleRatesPerAxisAreReadAtTheParticlesAgeInSeconds)
{
    ASSERT_EQ(m_manager.ParseScript("system Test/Grow\n{\n technique\n {\n  affector Scale\n  {\n"
                                    "   x_scale curve 0 0 5 2\n   y_scale curve 0 0 5 1.6\n  }\n"
                                    "  affector Scale\n  {\n   x_scale 3\n  }\n }\n}\n",
                                    "grow.vparticle"),
              1);
    EXPECT_EQ(m_log.Complaints(), "");
    cl_ParticleSystem* system = m_manager.CreateSystem("grow", "Test/Grow", nullptr);
    cl_ParticleAffector* curves = system->GetTechnique(0)->GetAffector(0);
    // Sets the x rate alone, so the height must not change.
    cl_ParticleAffector* widthOnly = system->GetTechnique(0)->GetAffector(1);
    // Growth is added, at rate × step with a step of 0.5 s. At age 2.5 the x rate is half of 2, so
    // the width grows by 1 × 0.5 to 10.5; the y rate is half of 1.6, so the height grows by 0.8 ×
    // 0.5 to 10.4. The fixed rate of 3 adds 1.5 at any age.
    const struct
    {
        float age; // seconds
        float width;
        float height;
        float widthOnlyWidth; // x 3 a second, y the xyz rate (0)
    } cases[] = {
        {0.0f, 10.0f, 10.0f, 11.5f},
        {2.5f, 10.5f, 10.4f, 11.5f},
        {5.0f, 11.0f, 10.8f, 11.5f},
        {8.0f, 11.0f, 10.8f, 11.5f}, // the curve's last value after its end
    };
    for (const auto& c : cases)
    {
        std::vector<st_Particle> particles(1);
        particles[0].width = particles[0].height = 10.0f;
        particles[0].totalTimeToLive = 10.0f;
        // timeToLive is what is left, and the age is the total minus that: age 2.5 leaves 7.5 of
        // 10 s. Read as a fraction of the lifetime instead, the curves would give other sizes.
        particles[0].timeToLive = 10.0f - c.age;
        // Copied before the first affector changes the sizes, so both start from 10 by 10.
        std::vector<st_Particle> second = particles;
        curves->Affect(particles, 0.5f);
        widthOnly->Affect(second, 0.5f);
        EXPECT_FLOAT_EQ(particles[0].width, c.width) << "age " << c.age;
        EXPECT_FLOAT_EQ(particles[0].height, c.height) << "age " << c.age;
        EXPECT_FLOAT_EQ(second[0].width, c.widthOnlyWidth) << "age " << c.age;
        EXPECT_FLOAT_EQ(second[0].height, 10.0f) << "age " << c.age;
    }
}

TEST_F(ParticleLayerTest, EmittedSizesAreDynamicAndRotatorsTurnEachParticle)
{
    // One technique for each way of getting a size: both sides from one random value, a random
    // width with the technique's default height, and a fixed height with the technique's default
    // width. Where the emitter gives a size, it wins over the default: the first technique sets a
    // width of 30 and gets 2 to 3.
    ASSERT_EQ(m_manager.ParseScript("system Test/Sizes\n{\n"
                                    " technique square\n {\n  default_particle_width 30\n"
                                    "  emitter Point\n  {\n   all_particle_dimensions random 2 3\n   emission_rate 80\n  }\n"
                                    "  affector TextureRotator\n  {\n   rotation_speed 2\n  }\n }\n"
                                    " technique apart\n {\n  default_particle_height 7\n"
                                    "  emitter Point\n  {\n   particle_width random 4 5\n   emission_rate 80\n  }\n }\n"
                                    " technique plain\n {\n  default_particle_width 9\n"
                                    "  emitter Point\n  {\n   particle_height 6\n   emission_rate 80\n  }\n }\n}\n",
                                    "sizes.vparticle"),
              1);
    EXPECT_EQ(m_log.Complaints(), "");
    cl_ParticleSystem* system = m_manager.CreateSystem("sizes", "Test/Sizes", nullptr);
    system->Start();
    for (int i = 0; i < 4; ++i)
        system->Update(0.125f);
    const struct
    {
        const char* technique;
        float minWidth, maxWidth, minHeight, maxHeight;
        bool square;
    } cases[] = {
        {"square", 2.0f, 3.0f, 2.0f, 3.0f, true},
        {"apart", 4.0f, 5.0f, 7.0f, 7.0f, false},
        {"plain", 9.0f, 9.0f, 6.0f, 6.0f, false},
    };
    for (const auto& c : cases)
    {
        const cl_ParticleTechnique* technique = system->GetTechnique(c.technique);
        // 80 a second × 0.125 s × 4 steps is 40, in each technique. It also makes sure that there
        // is a first particle to compare with.
        ASSERT_EQ(technique->GetNumParticles(), 40u);
        bool differ = false;
        for (const st_Particle& particle : technique->GetParticles())
        {
            EXPECT_GE(particle.width, c.minWidth) << c.technique;
            EXPECT_LE(particle.width, c.maxWidth) << c.technique;
            EXPECT_GE(particle.height, c.minHeight) << c.technique;
            EXPECT_LE(particle.height, c.maxHeight) << c.technique;
            if (c.square)
            {
                // all_particle_dimensions is drawn once and used for both sides. Two separate
                // draws would give unequal ones.
                EXPECT_FLOAT_EQ(particle.width, particle.height);
            }
            differ = differ || particle.width != technique->GetParticles()[0].width;
        }
        // The widths must differ exactly where the range has some breadth. If the size were read
        // once per emitter, the first two rows would fail.
        EXPECT_EQ(differ, c.maxWidth > c.minWidth) << c.technique << ": a random size is read for each particle";
    }
    // The rotator turns every particle by 2 rad a second of the steps it lived through.
    std::vector<float> turns;
    for (const st_Particle& particle : system->GetTechnique("square")->GetParticles())
        turns.push_back(particle.rotation);
    // Sorted so that the two ends are the least and the most turned, whatever order the particles
    // are stored in.
    std::sort(turns.begin(), turns.end());
    EXPECT_FLOAT_EQ(turns.front(), 0.0f) << "born in the last step";
    // 2 rad a second × 0.125 s × 3 steps is 0.75. The step of birth does not count, because the
    // new particles come after the affectors.
    EXPECT_FLOAT_EQ(turns.back(), 0.75f) << "born in the first step, turned in the three after it";
}

TEST_F(ParticleLayerTest, AMultiplyingColourWorksOnTheBirthColourEveryStep)
{
    cl_ColourAffector fade;
    ASSERT_TRUE(fade.SetProperty("colour_operation", {"multiply"}));
    // The single entry at time 0 holds for the whole life, so age plays no part in the result.
    fade.AddColour(0.0f, Ogre::ColourValue(1.0f, 1.0f, 1.0f, 0.5f));
    std::vector<st_Particle> particles(1);
    // The multiplication starts from originalColour, so it has to be set along with the colour.
    particles[0].colour = particles[0].originalColour = Ogre::ColourValue(0.2f, 0.4f, 0.6f, 0.8f);
    particles[0].totalTimeToLive = particles[0].timeToLive = 1.0f;
    for (int i = 0; i < 5; ++i)
        fade.Affect(particles, 0.1f);
    // Alpha is 0.8 × 0.5 = 0.4 after each of the five calls. Multiplying the current colour again
    // and again would bring it down to 0.025.
    EXPECT_EQ(particles[0].colour, Ogre::ColourValue(0.2f, 0.4f, 0.6f, 0.4f)) << "not 0.8 × 0.5⁵";
}

TEST_F(ParticleLayerTest, TheDemoEmbersReadAsBeforeTheAdditions)
{
    // Registered before the parse, so that the type is known by the time the script is read.
    ASSERT_TRUE(m_manager.AddEmitterFactory(new cl_EntityEmitterFactory()));
    // Reads the file from the source tree, so a change to the demo data can fail this test: it
    // relies on the number and order of the affectors and on their rates.
    std::ifstream in(VREL_SOURCE_DIR "/data/chapters/ch01/Embers.vparticle");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(m_manager.ParseScript(text.str(), "Embers.vparticle"), 1);
    EXPECT_EQ(m_log.Complaints(), "");
    const cl_ParticleTechnique* technique = m_manager.GetTemplate("Vrel/Embers")->GetTechnique(0);
    ASSERT_EQ(technique->GetNumAffectors(), 3u);
    // With no width of its own the emitter leaves the size to the technique, and the particle
    // below is set to that size by hand.
    EXPECT_FALSE(technique->GetEmitter(0)->HasParticleWidth()) << "the technique's 6 by 6";
    std::vector<st_Particle> particles(1);
    particles[0].width = particles[0].height = 6.0f;
    particles[0].totalTimeToLive = particles[0].timeToLive = 2.0f;
    // Taken by position, so the scale affector has to stay third in the script. It changes the
    // size by -2 × 0.5 = -1, from 6 to 5.
    technique->GetAffector(2)->Affect(particles, 0.5f);
    EXPECT_FLOAT_EQ(particles[0].width, 5.0f) << "xyz_scale -2 a second on both sides";
    EXPECT_FLOAT_EQ(particles[0].height, 5.0f);
    // Calling one affector by itself must leave the rotation alone.
    EXPECT_FLOAT_EQ(particles[0].rotation, 0.0f);
}
