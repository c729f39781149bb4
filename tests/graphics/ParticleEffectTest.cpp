// The "particle" effect in a loaded scene on "fx" time, without a window:
// the start delay and fast-forward, activation, the parameters by emitter
// name, re-parenting, value-source bindings and the visibility flags.
#include "EffectArguments.h"
#include "SceneWorld.h"

#include "common/Argument.h"
#include "common/FloatSource.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/ParticleEffect.h"
#include "graphics/effects/ParticleEmitter.h"
#include "graphics/effects/ParticleSystem.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "graphics/effects/ParticleTechnique.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{
// Two techniques with two emitters each, steady at 8 + 8 particles; fast-forward of 1 s.
const char* const kScript = R"(
system Test/Sparks
{
    fast_forward 1 0.125
    technique
    {
        emitter Point Core
        {
            emission_rate 8
            time_to_live 1
        }
        emitter Point rim
        {
            emission_rate 8
            time_to_live 1
        }
    }
    technique
    {
        emitter Point Core
        {
            emission_rate 8
            time_to_live 1
        }
        emitter Point glow
        {
            emission_rate 8
            time_to_live 1
        }
    }
}
)";

// A value source that a test sets by hand, so that a bound parameter can be changed between two
// ticks.
class cl_TestSource : public cl_FloatSource
{
public:
    void Set(float value) { SetCurrentValue(value); }
};

// The world, the scene manager and the scene graph come from cl_SceneWorld. The fixture adds the
// two managers that a particle effect needs. Tests enter a scene through Enter and then move time
// with Step or Tick.
class ParticleEffectTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // The pool and the game state must name the same scene that Enter later switches to.
        m_world->WritePool("scenes", world::Asset("market"));
        m_world->Start("<gamestate><items/><scenes><scene idref=\"market\"/></scenes><topics/></gamestate>");
        // A second node to hang the system on, used by the re-parenting test.
        m_ogre->getSceneNode("_game")->createChildSceneNode("brazier");
        // The template has to be known before a scene is entered, since the effect looks up
        // Test/Sparks by name.
        m_particles.ParseScript(kScript, "test.vparticle");
    }

    // Loads the market scene with the given effects and returns the one with the id "sparks". The
    // result is null when there is no such effect or it is of another type, so callers assert on
    // it before use.
    cl_ParticleEffect* Enter(const std::string& effects)
    {
        ParseSections("<scene assetref=\"market\"><osmdata><helpers><helper name=\"sp_default\"/></helpers>"
                      "</osmdata><effects>" + effects + "</effects></scene>");
        m_scenes->SwitchScene("market", "default", true, false);
        return dynamic_cast<cl_ParticleEffect*>(m_effects.GetEffect("sparks"));
    }

    /** One "fx" step of an eighth of a second. */
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_world->Tick(0.125f);
    }

    // Needs an effect that has a system; the one loaded without a template has none.
    static size_t Live(const cl_ParticleEffect* effect) { return effect->GetParticleSystem()->GetNumParticles(); }

    // Lists the rates technique by technique, and by emitter within each. For the test script the
    // order is Core, rim, Core, glow, so {3, 0, 3, 0} means that both Core emitters have 3.
    static std::vector<float> Rates(const cl_ParticleEffect* effect)
    {
        std::vector<float> rates;
        const cl_ParticleSystem* system = effect->GetParticleSystem();
        for (size_t t = 0; t < system->GetNumTechniques(); ++t)
            for (size_t e = 0; e < system->GetTechnique(t)->GetNumEmitters(); ++e)
                rates.push_back(system->GetTechnique(t)->GetEmitter(e)->EmissionRate().GetValue(0.0f));
        return rates;
    }

    // Declared before the effect manager and so destroyed after it: the particle systems' manager
    // is still there while the effects go.
    cl_ParticleSystemManager m_particles;
    cl_EffectManager m_effects;
};
} // namespace

TEST_F(ParticleEffectTest, AnEnabledEffectWaitsTwoTenthsOfASecondThenStartsFastForwarded)
{
    cl_ParticleEffect* effect = Enter(R"(<effect id="sparks" type="particle"><template>Test/Sparks</template></effect>)");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetParticleSystem(), nullptr);
    EXPECT_EQ(effect->GetParticleSystem()->GetParentNode(), m_ogre->getSceneNode("_game"));
    // Half of the start delay. The system exists and is attached by now but has not been started.
    m_world->Tick(0.1f);
    EXPECT_EQ(Live(effect), 0u);
    EXPECT_EQ(effect->GetParticleSystem()->GetState(), cl_ParticleSystem::STOPPED);
    m_world->Tick(0.1f);
    // Started and fast-forwarded by 1 s inside the effect's tick, then one step of the layer's own.
    EXPECT_EQ(effect->GetParticleSystem()->GetState(), cl_ParticleSystem::STARTED);
    // 1 s of fast-forward plus the 0.1 s tick. The time spent waiting for the start does not
    // count.
    EXPECT_NEAR(effect->GetParticleSystem()->GetElapsedTime(), 1.1f, 1e-4f);
    // Four emitters at 8 a second, with a lifetime of 1 s, hold 4 × 8 = 32 particles once the
    // fast-forward is through.
    EXPECT_GE(Live(effect), 32u);

    m_scenes->UnloadCurrentScene();
    // The system is registered under the effect's id. After the unload the effect pointer must not
    // be used either.
    EXPECT_EQ(m_particles.GetSystem("sparks"), nullptr) << "the unload destroys the system";
}

TEST_F(ParticleEffectTest, ADisabledEffectShowsNothingUntilActivatedThenEmitsAtOnce)
{
    cl_ParticleEffect* effect =
        Enter(R"(<effect id="sparks" type="particle" enabled="false"><template>Test/Sparks</template></effect>)");
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsActive());
    // One whole second, well past the 0.2 s delay, so a delayed start would show here.
    Step(8);
    EXPECT_EQ(Live(effect), 0u);

    // Goes through the script command rather than a direct call, which covers the path from Lua
    // over the effect manager to the effect.
    m_world->Lua("sendcmd('effectmanager', 'SetActive', 'sparks', true)");
    Step();
    // 8 a second × 0.125 s is one particle per emitter.
    EXPECT_EQ(Live(effect), 4u) << "one a step from each of the four emitters, no fast-forward";
    EXPECT_FLOAT_EQ(effect->GetParticleSystem()->GetElapsedTime(), 0.125f);

    m_world->Lua("sendcmd('effectmanager', 'SetActive', 'sparks', false)");
    Step();
    // The four have lived for a quarter of a second at most out of their 1 s, so none has died,
    // and none has been added.
    EXPECT_EQ(Live(effect), 4u) << "switched off, the live particles finish";
    EXPECT_EQ(effect->GetParticleSystem()->GetState(), cl_ParticleSystem::STOPPING);
}

TEST_F(ParticleEffectTest, EmissionRatesAndEmittersAreSetByExactEmitterNameInEveryTechnique)
{
    cl_ParticleEffect* effect = Enter(R"(<effect id="sparks" type="particle"><template>Test/Sparks</template></effect>)");
    ASSERT_NE(effect, nullptr);
    // The rows build on each other: each expected list includes what the rows before it have set.
    // Reordering or removing a row changes the lists after it.
    const struct
    {
        const char* name;
        float value;
        std::vector<float> rates;
    } cases[] = {
        {"all EmissionRate", 0.0f, {0, 0, 0, 0}},
        {"Core emissionrate", 3.0f, {3, 0, 3, 0}},
        {"core EMISSIONRATE", 5.0f, {3, 0, 3, 0}}, // the emitter name is exact
        {"glow emissionRate", 2.0f, {3, 0, 3, 2}},
        {"glow rate", 9.0f, {3, 0, 3, 2}},
    };
    for (const auto& c : cases)
    {
        // The parameter word is matched in any case, the emitter name is not. An unknown word such
        // as "rate" changes nothing.
        effect->SetParameter(c.name, c.value);
        EXPECT_EQ(Rates(effect), c.rates) << c.name;
    }
    // The same parameter given as an argument object instead of a plain float; "all" also
    // overwrites the rates set by name.
    effect->SetParameter("all emissionrate", Arg(8.0));
    EXPECT_EQ(Rates(effect), (std::vector<float>{8, 8, 8, 8}));

    // Carries the effect over its start delay, so the emitters are switched while the system runs.
    m_world->Tick(0.2f);
    effect->SetParameter("Core enabled", Arg(false));
    const cl_ParticleSystem* system = effect->GetParticleSystem();
    EXPECT_FALSE(system->GetTechnique(0)->GetEmitter("Core")->IsEnabled());
    // Both techniques have a Core emitter, and one call has to reach both.
    EXPECT_FALSE(system->GetTechnique(1)->GetEmitter("Core")->IsEnabled());
    EXPECT_TRUE(system->GetTechnique(1)->GetEmitter("glow")->IsEnabled());
    effect->SetParameter("all Enabled", Arg(true));
    EXPECT_TRUE(system->GetTechnique(0)->GetEmitter("Core")->IsEnabled());

    // The offset replaces the script's fast-forward of 1 s in steps of 0.125 with 2 s in steps of
    // 1.
    effect->SetParameter("offset", Arg(2.0));
    EXPECT_FLOAT_EQ(system->GetFastForwardTime(), 2.0f);
    EXPECT_FLOAT_EQ(system->GetFastForwardInterval(), 1.0f);
    // Lets time run on, so that the zeros after the restart come from the restart itself.
    Step(3);
    effect->SetParameter("restart", Arg(true));
    // The restart empties the system at once. The new fast-forward of 2 s has not been run at this
    // point, or the elapsed time would not be 0.
    EXPECT_EQ(Live(effect), 0u);
    EXPECT_FLOAT_EQ(system->GetElapsedTime(), 0.0f);
}

TEST_F(ParticleEffectTest, ParentMovesTheSystemOnlyToANodeThatExists)
{
    // The log is shared with the set-up, and the count at the end should cover this test alone.
    m_world->m_log.Clear();
    cl_ParticleEffect* effect = Enter(R"(<effect id="sparks" type="particle"><template>Test/Sparks</template>
        <parent>nope</parent></effect>)");
    ASSERT_NE(effect, nullptr);
    // Unlike an effect with no parent element, which is attached to "_game".
    EXPECT_EQ(effect->GetParticleSystem()->GetParentNode(), nullptr) << "a missing parent leaves it detached";
    effect->SetParameter("parent", Arg(std::string("brazier")));
    EXPECT_EQ(effect->GetParticleSystem()->GetParentNode(), m_ogre->getSceneNode("brazier"));
    // The billboards hang on the node themselves, so they have to move along with the system.
    EXPECT_EQ(effect->GetParticleSystem()->GetTechnique(0)->GetBillboardSet()->getParentSceneNode(),
              m_ogre->getSceneNode("brazier"));
    effect->SetParameter("parent", Arg(std::string("nope")));
    // A failed move keeps the last good parent instead of detaching the system.
    EXPECT_EQ(effect->GetParticleSystem()->GetParentNode(), m_ogre->getSceneNode("brazier"));
    EXPECT_EQ(m_world->m_log.Count("nope"), 0);
}

// Loaded enabled under a helper node, the effect emits from the helper and its particles move on.
TEST_F(ParticleEffectTest, AnEnabledEffectUnderAHelperEmitsThereAndMoves)
{
    cl_ParticleEffect* effect = Enter(R"(<effect id="sparks" type="particle"><template>Test/Sparks</template>
        <parent>sp_default</parent></effect>)");
    ASSERT_NE(effect, nullptr);
    Ogre::SceneNode* helper = m_ogre->getSceneNode("sp_default");
    const cl_ParticleSystem* system = effect->GetParticleSystem();
    EXPECT_EQ(system->GetParentNode(), helper);
    Ogre::BillboardSet* billboards = system->GetTechnique(0)->GetBillboardSet();
    EXPECT_EQ(billboards->getParentSceneNode(), helper);
    // 0.375 s, enough to pass the 0.2 s delay and start.
    Step(3);
    ASSERT_GT(Live(effect), 0u);
    EXPECT_TRUE(billboards->isInScene());
    EXPECT_TRUE(billboards->isVisible());
    EXPECT_GT(billboards->getNumBillboards(), 0u);
    // Kept as a copy, since the billboard itself is updated by the steps that follow.
    const Ogre::Vector3 before = billboards->getBillboard(0)->getPosition();
    Step(2);
    EXPECT_GT(billboards->getNumBillboards(), 0u);
    EXPECT_NE(before, billboards->getBillboard(0)->getPosition()) << "the particles move";
}

TEST_F(ParticleEffectTest, BoundSourcesSetTheirParametersEveryTick)
{
    cl_ParticleEffect* effect = Enter(R"(<effect id="sparks" type="particle"><template>Test/Sparks</template>
        <floatsource target="rim emissionrate">missing</floatsource></effect>)");
    ASSERT_NE(effect, nullptr);
    // The target text is the key of the binding. A source that cannot be found still leaves an
    // entry, with a null pointer, and the tick has to pass over it.
    ASSERT_EQ(effect->GetBindings().count("rim emissionrate"), 1u);
    EXPECT_EQ(effect->GetBindings().at("rim emissionrate"), nullptr);
    Step();
    EXPECT_EQ(Rates(effect), (std::vector<float>{8, 8, 8, 8})) << "an empty binding is skipped";

    cl_TestSource rate, active;
    rate.Set(3.0f);
    active.Set(1.0f);
    // Takes the place of the empty binding under the same key.
    effect->SetFloatSource("rim emissionrate", &rate);
    effect->SetFloatSource("active", &active);
    // Bindings are read in the tick, so each new value needs a step before it shows. Just the
    // second rate, that of rim, follows.
    for (float value : {3.0f, 6.0f, 0.5f})
    {
        rate.Set(value);
        Step();
        EXPECT_EQ(Rates(effect), (std::vector<float>{8, value, 8, 8}));
    }
    // A source at zero switches the effect off through the same binding that kept it on at 1.
    active.Set(0.0f);
    Step();
    EXPECT_FALSE(effect->IsActive());
    // The two sources are locals and the effect holds their addresses, so the scene is unloaded
    // before they go out of scope.
    m_scenes->UnloadCurrentScene();
}

TEST_F(ParticleEffectTest, ReflectionAndRefractionAttributesSetTheVisibilityFlags)
{
    // The flags add up: 1 is set in each row, reflection adds 2 and refraction adds 4, so both
    // give 7. The attribute counts when it reads exactly "true"; "yes" and "TRUE" leave the flags
    // at 1.
    const struct
    {
        const char* attributes;
        uint32_t flags;
    } cases[] = {
        {"", 1}, {R"(reflection="true")", 3}, {R"(refraction="true")", 5},
        {R"(reflection="true" refraction="true")", 7}, {R"(reflection="yes" refraction="TRUE")", 1},
    };
    for (const auto& c : cases)
    {
        cl_ParticleEffect* effect = Enter(std::string("<effect id=\"sparks\" type=\"particle\" ") + c.attributes +
                                          "><template>Test/Sparks</template></effect>");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetParticleSystem()->GetVisibilityFlags(), c.flags) << c.attributes;
        // Read from the second technique, to see that the flags reach the billboards beyond the
        // first one.
        EXPECT_EQ(effect->GetParticleSystem()->GetTechnique(1)->GetBillboardSet()->getVisibilityFlags(), c.flags);
        // Unloading makes the next row build its effect anew from its own attributes.
        m_scenes->UnloadCurrentScene();
    }
}

TEST_F(ParticleEffectTest, WithoutATemplateTheEffectDoesNothing)
{
    cl_ParticleEffect* effect = Enter(R"(<effect id="sparks" type="particle"/>)");
    ASSERT_NE(effect, nullptr);
    // The effect object exists without a system. The calls below have no expectations of their
    // own: they must simply get through with that null pointer.
    EXPECT_EQ(effect->GetParticleSystem(), nullptr);
    effect->SetParameter("all emissionrate", 3.0f);
    effect->SetParameter("restart", Arg(true));
    effect->SetActive(false);
    Step(4);
}
