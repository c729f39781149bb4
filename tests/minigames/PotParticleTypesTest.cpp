// The pot's particle types without a window: "FilledCircle" fills its disc (more towards the
// rim), "Liquid" turns, drifts, clamps and fades as a table of single steps, and both keep
// their type and attributes when a system is copied from a script's template.
#include "graphics/effects/Particle.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "minigames/FilledCircleEmitter.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffector.h"
#include "minigames/LiquidAffectorFactory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <OgreMath.h>

#include <cmath>
#include <cstdlib>

namespace
{
class PotParticleTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::srand(45);
        ASSERT_TRUE(m_manager.AddEmitterFactory(new cl_FilledCircleEmitterFactory()));
        ASSERT_TRUE(m_manager.AddAffectorFactory(new cl_LiquidAffectorFactory()));
    }

    /** Emits the count in one step from a still disc of the radius around the centre. */
    const std::vector<st_Particle>& Emit(float radius, const Ogre::Vector3& centre, size_t count)
    {
        // A test may call Emit more than once while the earlier system is still in the manager, so
        // each gets a name of its own.
        cl_ParticleSystem* system = m_manager.CreateSystem("disc" + std::to_string(m_count++), nullptr);
        auto* technique = new cl_ParticleTechnique();
        // The quota equals the count, and ten times the count per second over 0.1 s asks for
        // exactly that many: 10000 particles need a rate of 100000.
        technique->SetQuota(count);
        auto* emitter = dynamic_cast<cl_FilledCircleEmitter*>(m_manager.CreateEmitter("FilledCircle"));
        // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
        // returns one, hence EXPECT.
        EXPECT_NE(emitter, nullptr);
        emitter->SetRadius(radius);
        emitter->SetPosition(centre);
        // Without speed the particles stay where they were born, so their positions show the
        // emitter's distribution alone.
        emitter->Velocity().SetValue(0.0f);
        emitter->EmissionRate().SetValue(static_cast<float>(count) * 10.0f);
        technique->AddEmitter(emitter);
        system->AddTechnique(technique);
        system->Start();
        system->Update(0.1f);
        EXPECT_EQ(technique->GetNumParticles(), count);
        // This refers to the technique's own list, not to a copy; a further update of that system
        // would change what the caller sees.
        return technique->GetParticles();
    }

    cl_LogCapture m_log;
    cl_ParticleSystemManager m_manager;
    int m_count = 0;
};

// The age is a fraction of the life: 0.5 leaves 2 of the 4 seconds. The direction and the rotation
// of 0.25 are not zero, so that a cancelled motion and a rotation that is added to, not
// overwritten, can be told from untouched values.
st_Particle At(const Ogre::Vector3& position, float age = 0.5f)
{
    st_Particle particle;
    particle.position = position;
    particle.direction = Ogre::Vector3(3.0f, 4.0f, 5.0f);
    particle.totalTimeToLive = 4.0f;
    particle.timeToLive = 4.0f * (1.0f - age);
    particle.rotation = 0.25f;
    return particle;
}
} // namespace

TEST_F(PotParticleTypesTest, FilledCircleFillsItsDiscMoreDenselyTowardsTheRim)
{
    const Ogre::Vector3 centre(10.0f, 4.0f, -6.0f);
    const std::vector<st_Particle>& particles = Emit(32.0f, centre, 10000);
    double sum = 0.0;
    // The nearest distance starts at the radius, the largest value expected, so that the first
    // particle can lower it.
    float farthest = 0.0f, nearest = 32.0f;
    for (const st_Particle& particle : particles)
    {
        const Ogre::Vector3 offset = particle.position - centre;
        ASSERT_FLOAT_EQ(offset.y, 0.0f) << "the disc lies in the node's XZ plane";
        const float distance = offset.length();
        sum += distance;
        farthest = std::max(farthest, distance);
        nearest = std::min(nearest, distance);
    }
    EXPECT_LE(farthest, 32.0f + 1e-3f);
    // With v even between 0 and 1, a distance below 2 needs v above about 0.968. That is some 3 %
    // of the draws, or about 300 of the 10000.
    EXPECT_LT(nearest, 2.0f) << "the whole disc, not the rim";
    // The distances spread by about 9.5 around their mean, so the mean of 10000 is off by roughly
    // 0.1, and 0.3 leaves three times that. A radius drawn evenly would give 16, the rim alone 32.
    EXPECT_NEAR(sum / particles.size(), 21.3, 0.3) << "the mean distance of R (1 - v^2) is 2R/3";

    for (const st_Particle& particle : Emit(0.0f, centre, 100))
        EXPECT_LT(particle.position.distance(centre), 1e-5f) << "radius 0 emits at the centre";
}

TEST_F(PotParticleTypesTest, ScriptTemplatesCopyBothTypesWithTheirAttributes)
{
    // The axis has length 2 on purpose: it must come back as the unit vector along Z.
    ASSERT_EQ(m_manager.ParseScript("system Test/Pot\n{\n technique\n {\n"
                                    "  emitter FilledCircle rim\n  {\n   radius 12\n   emission_rate 50\n  }\n"
                                    "  affector Liquid swirl\n  {\n   rotation_axis 0 0 2\n   rotation_speed 3\n  }\n"
                                    " }\n}\n",
                                    "pot.vparticle"),
              1);
    EXPECT_EQ(m_log.Complaints(), "");
    cl_ParticleSystem* system = m_manager.CreateSystem("pot", "Test/Pot", nullptr);
    ASSERT_NE(system, nullptr);
    auto* emitter = dynamic_cast<cl_FilledCircleEmitter*>(system->GetTechnique(0)->GetEmitter("rim"));
    ASSERT_NE(emitter, nullptr) << "the copy is a FilledCircle, not a plain circle";
    EXPECT_EQ(emitter->GetEmitterType(), "FilledCircle");
    EXPECT_FLOAT_EQ(emitter->GetRadius(), 12.0f);
    EXPECT_FLOAT_EQ(emitter->EmissionRate().GetValue(0.0f), 50.0f);
    auto* liquid = dynamic_cast<cl_LiquidAffector*>(system->GetTechnique(0)->GetAffector(0));
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(liquid->GetName(), "swirl");
    EXPECT_EQ(liquid->GetRotationAxis(), Ogre::Vector3::UNIT_Z);
    EXPECT_FLOAT_EQ(liquid->RotationSpeed().GetValue(0.0f), 3.0f);
    // The script sets neither offset nor radius, so these are the defaults that survive the copy.
    EXPECT_FLOAT_EQ(liquid->GetOffset(), 0.0f);
    EXPECT_FLOAT_EQ(liquid->GetRadius(), 100.0f);

    system->Start();
    // Four steps of 0.1 s drift a particle by at most 1.008^4, about 1.032, which stays under the
    // factor 1.04 allowed below.
    for (int i = 0; i < 4; ++i)
        system->Update(0.1f);
    ASSERT_GT(system->GetNumParticles(), 0u);
    for (const st_Particle& particle : system->GetTechnique(0)->GetParticles())
        EXPECT_LE(particle.position.length(), 12.0f * 1.04f) << "inside the disc, drifting by 8 % a second at most";
}

// Every strength in the table fits 1 - |distance / 100 - offset|, held at 0 from below: offset 1
// at 150 gives 1 - 0.5 = 0.5. The distance grows by 8 % a second up to 100 whatever the strength
// is, so at offset 2 a particle still drifts from 50 to 54 without turning.
TEST_F(PotParticleTypesTest, LiquidTurnsDriftsClampsAndFadesAsATable)
{
    const struct
    {
        float offset;
        float distance; // along +X from the centre
        float seconds;
        float strength; // of the vortex there
        float newDistance;
    } cases[] = {
        // offset 0: strongest at the centre, nothing from the radius on
        {0.0f, 0.0f, 0.5f, 1.0f, 0.0f},    // a particle at the centre stays there
        {0.0f, 50.0f, 0.5f, 0.5f, 52.0f},  // 8 % a second outwards
        {0.0f, 100.0f, 0.5f, 0.0f, 100.0f}, // held at the radius
        // offset 1: strongest on the rim, nothing at the centre
        {1.0f, 10.0f, 0.5f, 0.1f, 10.4f},
        {1.0f, 50.0f, 1.0f, 0.5f, 54.0f},
        {1.0f, 99.0f, 1.0f, 0.99f, 100.0f}, // the clamp at 100
        {1.0f, 150.0f, 0.1f, 0.5f, 100.0f},
        // offset 2: only beyond the radius, where no particle stays
        {2.0f, 50.0f, 1.0f, 0.0f, 54.0f},
        {2.0f, 100.0f, 0.5f, 0.0f, 100.0f},
    };
    const float speed = 2.0f; // radians a second
    for (const auto& c : cases)
    {
        // Each row gets a new affector that belongs to no technique; its centre is then the origin
        // and its radius the default 100.
        cl_LiquidAffector liquid;
        liquid.SetOffset(c.offset);
        liquid.RotationSpeed().SetValue(speed);
        EXPECT_NEAR(liquid.Strength(c.distance), c.strength, 1e-5f) << c.offset << " at " << c.distance;
        std::vector<st_Particle> particles{At(Ogre::Vector3(c.distance, 0.0f, 0.0f))};
        liquid.Affect(particles, c.seconds);
        const st_Particle& p = particles[0];
        // The strength counts twice and is taken at the distance before the drift. Offset 0 at 50
        // for 0.5 s turns by 2 × 0.5 × 0.5 × 0.5 = 0.25; the strength at the new distance 52 would
        // give only 0.2304.
        const float angle = speed * c.seconds * c.strength * c.strength;
        const std::string row = std::to_string(c.offset) + " at " + std::to_string(c.distance);
        EXPECT_NEAR(p.position.length(), c.newDistance, 1e-3f) << row;
        // A particle at the centre has no direction to compare, but its own rotation still grows,
        // here by 2 × 0.5 × 1 = 1 radian.
        if (c.newDistance > 0.0f)
        {
            // Turned about +Y by the angle: x towards -z.
            EXPECT_NEAR(p.position.x, c.newDistance * std::cos(angle), 1e-3f) << row;
            EXPECT_NEAR(p.position.z, -c.newDistance * std::sin(angle), 1e-3f) << row;
        }
        EXPECT_FLOAT_EQ(p.position.y, 0.0f) << row;
        EXPECT_NEAR(p.rotation, 0.25f + angle, 1e-6f) << "the rotation grows by the vortex angle: " << row;
        EXPECT_EQ(p.direction, Ogre::Vector3::ZERO) << "the particle's own motion is cancelled: " << row;
    }
}

TEST_F(PotParticleTypesTest, LiquidFadesInAndOutOverTheParticlesLife)
{
    const struct
    {
        float age;
        float alpha;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.125f}, {1.0f, 0.0f}};
    cl_LiquidAffector liquid;
    for (const auto& c : cases)
    {
        // At age 1 no time is left, yet the affector still handles the particle and makes it fully
        // transparent; it does not remove it.
        std::vector<st_Particle> particles{At(Ogre::Vector3(20.0f, 0.0f, 0.0f), c.age)};
        particles[0].colour = Ogre::ColourValue(0.2f, 0.4f, 0.6f, 1.0f);
        liquid.Affect(particles, 0.1f);
        EXPECT_NEAR(particles[0].colour.a, c.alpha, 1e-5f) << "at age " << c.age;
        EXPECT_FLOAT_EQ(particles[0].colour.g, 0.4f) << "only the alpha";
    }
}

TEST_F(PotParticleTypesTest, LiquidTurnsAroundItsCentreAtTheSystemsTime)
{
    cl_ParticleSystem* system = m_manager.CreateSystem("swirl", nullptr);
    auto* technique = new cl_ParticleTechnique();
    auto* liquid = dynamic_cast<cl_LiquidAffector*>(m_manager.CreateAffector("Liquid"));
    ASSERT_NE(liquid, nullptr);
    liquid->SetPosition(Ogre::Vector3(5.0f, 0.0f, 0.0f));
    // The speed rises from 0 to 10 over the first second, so a lookup at time 0 instead of the
    // system's time would turn nothing.
    liquid->RotationSpeed() = cl_DynamicAttribute::Curved({{0.0f, 0.0f}, {1.0f, 10.0f}});
    technique->AddAffector(liquid);
    system->AddTechnique(technique);
    system->SetScale(Ogre::Vector3(2.0f, 2.0f, 2.0f));
    // The scale of 2 applies to the affector's position as well: 5 becomes 10.
    EXPECT_EQ(liquid->GetDerivedPosition(), Ogre::Vector3(10.0f, 0.0f, 0.0f)) << "placed as an emitter is";
    system->Start();
    // This step only moves the system's clock on, as the technique has no emitter; the particle
    // under test lives in a list of its own.
    system->Update(0.5f); // elapsed 0.5: speed 5
    std::vector<st_Particle> particles{At(Ogre::Vector3(10.0f, 0.0f, 0.0f))};
    liquid->Affect(particles, 0.1f);
    EXPECT_EQ(particles[0].position, Ogre::Vector3(10.0f, 0.0f, 0.0f)) << "the centre is still";
    // The turn is 5 × 0.1 × 1 = 0.5, so the rotation ends at 0.75. A centre left at 5 would lower
    // the strength to 0.95 and move the particle.
    EXPECT_NEAR(particles[0].rotation, 0.25f + 5.0f * 0.1f, 1e-5f) << "full strength at the centre, offset 0";
}
