// The brew in the alchemy pot without a window: its five layers from the demo's template
// "alchemy" and from code, the stirring's slowing down, the colour's approach, the ripples'
// strength, the preference "quality" and a template or types that are missing.
#include "app/services/Preferences.h"
#include "common/TempFolder.h"
#include "graphics/effects/ParticleEmitter.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"
#include "minigames/FilledCircleEmitter.h"
#include "minigames/FilledCircleEmitterFactory.h"
#include "minigames/LiquidAffector.h"
#include "minigames/LiquidAffectorFactory.h"
#include "minigames/Mixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
// An unopened file leaves the string empty instead of raising an error, so a wrong path first
// shows in SetUp, where one parsed template is asserted.
std::string DemoTemplate()
{
    std::ifstream in(VREL_SOURCE_DIR "/data/chapters/ch01/Alchemy.vparticle");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed makes every draw from std::rand repeat from run to run.
        std::srand(45);
        m_manager = std::make_unique<cl_ParticleSystemManager>();
        // Both types are registered before any brew is built: four of its five layers ask for a
        // "FilledCircle" emitter by name, and two hold a vortex.
        m_manager->AddEmitterFactory(new cl_FilledCircleEmitterFactory());
        m_manager->AddAffectorFactory(new cl_LiquidAffectorFactory());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // manager without the template.
        ASSERT_EQ(m_manager->ParseScript(DemoTemplate(), "Alchemy.vparticle"), 1);
    }

    // The value goes into the XML unescaped, so it must not hold markup characters; an empty one
    // gives an empty element. Tests that do not call this have no preferences object from the
    // fixture, and the brew has to build without one too.
    void SetQuality(const std::string& quality)
    {
        m_temp.Write("user/config.xml", "<config><quality>" + quality + "</quality></config>\n");
        m_preferences = std::make_unique<cl_Preferences>(m_temp.Path("user"), m_temp.Path("work") + "/", "");
        m_preferences->Load("config.xml");
    }

    // The mixture is not handed the manager, yet its system turns up there as "suppe". Destroying
    // the mixture removes that system again, so the returned object has to go before m_manager
    // does; as a local of the test body it goes before the fixture's members.
    std::unique_ptr<cl_Mixture> Build()
    {
        auto mixture = std::make_unique<cl_Mixture>();
        mixture->BuildSystem(nullptr, nullptr);
        return mixture;
    }

    // Members are destroyed from the last to the first: the manager goes before the preferences,
    // these before their folder, and the log capture outlives them all.
    cl_LogCapture m_log;
    cl_TempFolder m_temp;
    std::unique_ptr<cl_Preferences> m_preferences;
    std::unique_ptr<cl_ParticleSystemManager> m_manager;
};
} // namespace

TEST_F(MixtureTest, BuildsFiveLayersFromTheTemplateAndCodeAndGoesWithTheObject)
{
    // All five rounds share one manager. A system that outlived its mixture would still occupy the
    // fixed name "suppe" when the next round builds.
    for (int start = 0; start < 5; ++start)
    {
        std::unique_ptr<cl_Mixture> mixture = Build();
        cl_ParticleSystem* system = m_manager->GetSystem("suppe");
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(mixture->GetSystem(), system);
        EXPECT_EQ(system->GetTemplateName(), "alchemy");
        EXPECT_EQ(system->GetState(), cl_ParticleSystem::STARTED);
        ASSERT_EQ(system->GetNumTechniques(), 5u);
        // The order is part of the contract, because techniques are fetched by index: 0 comes from
        // the template, 1 to 4 are added in code.
        const char* const materials[] = {"mixture/partikel", "mixture/bubble", "mixture/circle", "mixture/ripple",
                                         "mixture/smoke"};
        for (size_t t = 0; t < 5; ++t)
            EXPECT_EQ(system->GetTechnique(t)->GetMaterialName(), materials[t]);
        EXPECT_FLOAT_EQ(system->GetTechnique(0)->GetDefaultWidth(), 30.0f);
        EXPECT_FLOAT_EQ(system->GetTechnique(0)->GetDefaultHeight(), 24.0f);
        // The template's own emitter remains in technique 0 but is switched off; the particles
        // counted below come from the base disc.
        EXPECT_FALSE(system->GetTechnique(0)->GetEmitter("point")->IsEnabled());

        // Base and bubbles run from the start, while rings, ripples and smoke wait for Splash or
        // StartRipples. The radius of the "Point" row is a filler: the cast to a disc gives null
        // there and the check is skipped.
        const struct
        {
            cl_ParticleEmitter* emitter;
            const char* type;
            bool enabled;
            float radius; // of a disc
        } emitters[] = {
            {mixture->GetBaseEmitter(), "FilledCircle", true, 32.0f},
            {mixture->GetBubbleEmitter(), "FilledCircle", true, 32.0f},
            {mixture->GetCircleEmitter(), "Point", false, 0.0f},
            {mixture->GetRippleEmitter(), "FilledCircle", false, 100.0f},
            {mixture->GetSmokeEmitter(), "FilledCircle", false, 5.0f},
        };
        for (const auto& e : emitters)
        {
            ASSERT_NE(e.emitter, nullptr) << e.type;
            EXPECT_EQ(e.emitter->GetEmitterType(), e.type);
            EXPECT_EQ(e.emitter->IsEnabled(), e.enabled) << e.type;
            if (auto* disc = dynamic_cast<cl_FilledCircleEmitter*>(e.emitter))
            {
                EXPECT_FLOAT_EQ(disc->GetRadius(), e.radius);
            }
        }
        const cl_ParticleEmitter* base = mixture->GetBaseEmitter();
        EXPECT_TRUE(base->HasParticleWidth() && base->HasParticleHeight());
        // The base emitter carries its own random size of 2 to 3, apart from the technique's
        // default of 30 by 24.
        EXPECT_EQ(base->ParticleWidth().GetType(), cl_DynamicAttribute::RANDOM);
        EXPECT_FLOAT_EQ(base->ParticleWidth().GetMin(), 2.0f);
        EXPECT_FLOAT_EQ(base->ParticleWidth().GetMax(), 3.0f);
        ASSERT_NE(mixture->GetVortex(), nullptr);
        EXPECT_EQ(mixture->GetVortex()->GetName(), "vortex");
        // Each vortex belongs to one technique, so the bubbles need a second one of their own to
        // turn with the brew.
        EXPECT_EQ(mixture->GetVortex()->GetParentTechnique(), system->GetTechnique(0));
        ASSERT_NE(mixture->GetBubbleVortex(), nullptr);
        EXPECT_EQ(mixture->GetBubbleVortex()->GetParentTechnique(), system->GetTechnique(1));

        // Twenty steps of 0.1 s make 2 s, and 10 particles a second give 20. None has died yet, as
        // each lives 5 s.
        for (int i = 0; i < 20; ++i)
        {
            mixture->Update(0.1f);
            system->Update(0.1f);
        }
        EXPECT_EQ(system->GetTechnique(0)->GetNumParticles(), 20u) << "the base layer: 10 a second, 5 s each";
        mixture.reset();
        EXPECT_EQ(m_manager->GetSystem("suppe"), nullptr) << "start " << start;
    }
    EXPECT_EQ(m_log.Complaints(), "") << "nothing is registered again, nothing is missing";
}

// Impulses add up, 1.5 + 0.5 = 2.0, and each update of 0.1 s keeps 93 % of the speed. Ten updates
// leave 2.0 × 0.93^10, about 0.968.
TEST_F(MixtureTest, StirringSlowsBySevenPerCentATenthAndTheVorticesFollow)
{
    std::unique_ptr<cl_Mixture> mixture = Build();
    mixture->AddStirImpulse(1.5f);
    mixture->AddStirImpulse(0.5f);
    EXPECT_FLOAT_EQ(mixture->GetStirSpeed(), 2.0f);
    // The angle grows by speed times offset, so with an offset of 0 it would stand still and the
    // angle checks would prove nothing.
    mixture->SetTargetVortexOffset(0.5f);
    float angle = 0.0f;
    for (int i = 0; i < 10; ++i)
    {
        mixture->Update(0.1f);
        // Speed and offset are read after the update, which pins the order inside it: both are
        // brought up to date first and the angle then advances with the new values. The first step
        // therefore counts 2.0 × 0.93 = 1.86, not 2.0.
        angle += mixture->GetStirSpeed() * 0.1f * mixture->GetVortexOffset();
    }
    EXPECT_NEAR(mixture->GetStirSpeed(), 2.0f * std::pow(0.93f, 10.0f), 1e-5f);
    EXPECT_FLOAT_EQ(mixture->GetVortex()->RotationSpeed().GetValue(0.0f), mixture->GetStirSpeed());
    EXPECT_FLOAT_EQ(mixture->GetBubbleVortex()->RotationSpeed().GetValue(0.0f), mixture->GetStirSpeed());
    EXPECT_FLOAT_EQ(mixture->GetVortex()->GetOffset(), mixture->GetVortexOffset());
    EXPECT_NEAR(mixture->GetStirAngle(), angle, 1e-5f);
    EXPECT_NEAR(mixture->GetTextureAngle(), angle, 1e-5f);
    // Resetting the stir angle must leave the speed and the texture's angle alone; the next update
    // then turns the texture on from where it was.
    mixture->SetStirAngle(0.0f);
    mixture->Update(0.1f);
    EXPECT_GT(mixture->GetTextureAngle(), angle) << "the texture's angle is never reset";
}

// The brew starts with red and green at or above the target and blue already on it, so the checks
// look downwards only. A target above the starting colour would need them reversed.
TEST_F(MixtureTest, ColourAndOffsetApproachTheirTargetsWithoutOvershoot)
{
    std::unique_ptr<cl_Mixture> mixture = Build();
    const Ogre::ColourValue target(0.0f, 0.8f, 1.0f, 1.0f);
    mixture->SetTargetColour(target);
    mixture->SetTargetVortexOffset(1.0f);
    Ogre::ColourValue previous = mixture->GetColour();
    float offset = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        mixture->Update(0.1f); // the minigame channel's cap
        const Ogre::ColourValue colour = mixture->GetColour();
        // Two bounds together describe the approach: no frame may move away from the target, and
        // none may pass it.
        EXPECT_LE(colour.r, previous.r);
        EXPECT_GE(colour.r, target.r) << "frame " << i;
        EXPECT_LE(colour.g, previous.g);
        EXPECT_GE(colour.g, target.g) << "frame " << i;
        EXPECT_FLOAT_EQ(colour.b, 1.0f);
        EXPECT_GE(mixture->GetVortexOffset(), offset);
        EXPECT_LE(mixture->GetVortexOffset(), 1.0f);
        offset = mixture->GetVortexOffset();
        previous = colour;
    }
    // Sixty steps are 6 s. From a red of 1, coming within 0.0001 means that a step keeps at most
    // about 86 % of the remaining distance.
    EXPECT_NEAR(previous.r, 0.0f, 1e-4f);
    EXPECT_NEAR(previous.g, 0.8f, 1e-4f);
    // Exact equality is meant: the emitters get the very colour that the mixture reports after the
    // same update, not one a frame behind.
    EXPECT_EQ(mixture->GetBaseEmitter()->GetColour(), previous) << "new particles are born in the brew's colour";
    EXPECT_EQ(mixture->GetSmokeEmitter()->GetColour(), previous);
}

// The strength follows 0.9 × old + distance × 0.1 × 0.1, as the fourth row shows: 0.9 × 0.855 +
// 100 × 0.01 = 1.7695. It is not capped at 1.
TEST_F(MixtureTest, RipplesGrowWithThePointersMoveAndDecayAtRest)
{
    std::unique_ptr<cl_Mixture> mixture = Build();
    mixture->StartRipples();
    EXPECT_TRUE(mixture->GetRippleEmitter()->IsEnabled());
    const struct
    {
        float move; // along x before the update, 0: at rest
        float strength;
    } cases[] = {
        {50.0f, 0.5f},          // 0.9 × 0 + 50 × 0.1 × 0.1
        {50.0f, 0.95f},         // 0.9 × 0.5 + 0.5
        {0.0f, 0.855f},         // at rest: 10 % less each frame
        {100.0f, 1.7695f},
        {0.0f, 1.59255f},
    };
    // Without this move, the first row's path would also include the 10 units down to the surface
    // if it began at the origin: about 50.99 long, giving 0.5099 instead of 0.5.
    mixture->MoveRipples(Ogre::Vector3(0.0f, -10.0f, 0.0f)); // the pot's surface; only the last move counts
    float x = 0.0f;
    for (const auto& c : cases)
    {
        // MoveRipples takes a position, not a step, so the moves are summed. A row with 0 repeats
        // the last position and counts as rest.
        x += c.move;
        mixture->MoveRipples(Ogre::Vector3(x, -10.0f, 0.0f));
        mixture->Update(0.1f);
        const float strength = mixture->GetRippleStrength();
        EXPECT_NEAR(strength, c.strength, 1e-4f);
        const cl_DynamicAttribute& rate = mixture->GetRippleEmitter()->EmissionRate();
        EXPECT_EQ(rate.GetType(), cl_DynamicAttribute::RANDOM);
        // One strength drives both the rate and the size: 0.5 gives 200 to 500 particles a second
        // from a disc of radius 0.5, replacing the radius of 100 set when the brew was built.
        EXPECT_FLOAT_EQ(rate.GetMin(), strength * 400.0f);
        EXPECT_FLOAT_EQ(rate.GetMax(), strength * 1000.0f);
        EXPECT_FLOAT_EQ(dynamic_cast<cl_CircleEmitter*>(mixture->GetRippleEmitter())->GetRadius(), strength);
    }
    EXPECT_EQ(mixture->GetRippleEmitter()->GetPosition(), Ogre::Vector3(x, -10.0f, 0.0f))
        << "local to the system, which sits at the origin here";
    mixture->StopRipples();
    EXPECT_FALSE(mixture->GetRippleEmitter()->IsEnabled());
    EXPECT_FALSE(mixture->AreRipplesOn());
}

TEST_F(MixtureTest, LowQualityKeepsSmokeRingsAndRipplesOffWhileTheSplashTimerRuns)
{
    const struct
    {
        const char* quality;
        bool shown;
    } cases[] = {{"low", false}, {"Low", true}, {"high", true}, {"", true}};
    for (const auto& c : cases)
    {
        // The preference is in place before the brew is built and used.
        SetQuality(c.quality);
        std::unique_ptr<cl_Mixture> mixture = Build();
        mixture->Splash(0.25f, Ogre::Vector3(3.0f, 0.0f, 4.0f));
        mixture->StartRipples();
        EXPECT_EQ(mixture->GetSmokeEmitter()->IsEnabled(), c.shown) << c.quality;
        EXPECT_EQ(mixture->GetCircleEmitter()->IsEnabled(), c.shown) << c.quality;
        EXPECT_EQ(mixture->GetRippleEmitter()->IsEnabled(), c.shown) << c.quality;
        EXPECT_FLOAT_EQ(mixture->GetSplashTimer(), 0.25f) << "the splash lasts its time anyway";
        if (c.shown)
        {
            EXPECT_EQ(mixture->GetSmokeEmitter()->GetPosition(), Ogre::Vector3(3.0f, 0.0f, 4.0f));
        }
        mixture->Update(0.1f);
        mixture->Update(0.1f);
        EXPECT_EQ(mixture->GetSmokeEmitter()->IsEnabled(), c.shown) << "0.05 s left";
        // The third step takes the timer from 0.05 to about -0.05, so the check is for zero or
        // less, not for zero.
        mixture->Update(0.1f);
        EXPECT_LE(mixture->GetSplashTimer(), 0.0f);
        EXPECT_FALSE(mixture->GetSmokeEmitter()->IsEnabled()) << c.quality;
        EXPECT_FALSE(mixture->GetCircleEmitter()->IsEnabled()) << c.quality;
        EXPECT_EQ(mixture->GetRippleEmitter()->IsEnabled(), c.shown) << "the ripples run until stopped";
    }
}

// Whatever is missing, the brew must keep its five techniques, warn, and take the full round of
// calls without a crash.
TEST_F(MixtureTest, AMissingTemplateEmitterOrTypeIsWarnedOnceAndTheBrewStillWorks)
{
    const struct
    {
        const char* script; // null: no template "alchemy"
        bool types;         // the pot's own types registered
        const char* warning;
        int count; // of the warning
    } cases[] = {
        {nullptr, true, "Particle template 'alchemy' is in no particle script", 1},
        {"system alchemy\n{\n technique\n {\n  emitter Point other\n  {\n  }\n }\n}\n", true,
         "Particle script 'pot.vparticle', template 'alchemy': no emitter 'point'", 1},
        {"system alchemy\n{\n}\n", true, "no emitter 'point'", 1},
        {nullptr, false, "type 'FilledCircle' is not registered", 4}, // each disc of the brew
    };
    for (const auto& c : cases)
    {
        m_log.Clear();
        // SetUp's manager already knows the demo template and both types, so each row starts with
        // a new one.
        m_manager = std::make_unique<cl_ParticleSystemManager>();
        if (c.types)
        {
            m_manager->AddEmitterFactory(new cl_FilledCircleEmitterFactory());
            m_manager->AddAffectorFactory(new cl_LiquidAffectorFactory());
        }
        if (c.script)
        {
            ASSERT_EQ(m_manager->ParseScript(c.script, "pot.vparticle"), 1);
        }
        std::unique_ptr<cl_Mixture> mixture = Build();
        ASSERT_NE(mixture->GetSystem(), nullptr) << c.warning;
        EXPECT_EQ(mixture->GetSystem()->GetNumTechniques(), 5u);
        EXPECT_EQ(mixture->GetSystem()->GetTechnique(0)->GetMaterialName(), "mixture/partikel");
        EXPECT_EQ(m_log.Count(c.warning), c.count) << m_log.Complaints();
        if (c.types)
        {
            // The first line break being the last character means exactly one line. An empty log
            // would pass too, since npos equals 0 - 1 in size_t, so the count above is what shows
            // that the warning is there.
            EXPECT_EQ(m_log.Complaints().find('\n'), m_log.Complaints().size() - 1) << "one warning: " << c.warning;
            EXPECT_NE(mixture->GetBaseEmitter(), nullptr) << "technique 0 is built in code";
        }
        mixture->AddStirImpulse(1.0f);
        mixture->Splash(1.0f, Ogre::Vector3::ZERO);
        mixture->StartRipples();
        mixture->MoveRipples(Ogre::Vector3::UNIT_X);
        for (int i = 0; i < 20; ++i)
        {
            mixture->Update(0.1f);
            mixture->GetSystem()->Update(0.1f);
        }
        // Update and Splash must also cope with a brew whose system is gone, and the destructor
        // then runs after an explicit DestroySystem.
        mixture->DestroySystem();
        EXPECT_EQ(mixture->GetSystem(), nullptr);
        mixture->Update(0.1f);
        mixture->Splash(1.0f, Ogre::Vector3::ZERO);
    }
}
