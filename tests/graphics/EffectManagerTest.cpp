// The effect manager in a loaded scene without a window: creation by kind and
// quality level, the activity rule, the "effectmanager" commands, the order of
// the ticks and of the scene leave, and an id used twice.
#include "EffectArguments.h"
#include "SceneWorld.h"

#include "common/Argument.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/BaseEffect.h"
#include "graphics/effects/ParticleSystemManager.h"

#include <gtest/gtest.h>

namespace
{
/** Records what the manager and the rule ask of it. */
class cl_RecordingEffect : public cl_BaseEffect
{
public:
    // The call list is held by reference, so several effects write into the one list of the test
    // and their order relative to each other can be checked.
    cl_RecordingEffect(const Ogre::String& id, std::vector<std::string>& calls)
        : cl_BaseEffect("recording", id), m_calls(calls)
    {
    }
    void Update(float) override { m_calls.push_back("update " + GetId()); }
    void OnSceneLeave(float seconds) override
    {
        // The time is written in whole tenths of a second, cut off by the cast: 1.0 s gives "leave
        // a 10".
        m_calls.push_back("leave " + GetId() + " " + std::to_string(static_cast<int>(seconds * 10)));
    }
    void Unload() override { m_calls.push_back("unload " + GetId()); }
    void OnActiveChanged(bool on) override { m_calls.push_back(GetId() + (on ? " on" : " off")); }

private:
    std::vector<std::string>& m_calls;
};

// Joins the googletest fixture with the scene world. Tests either add recording effects to
// m_effects directly or call Enter, which loads effects from a scene's XML; both ways end in the
// same manager.
class EffectManagerTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // Enter switches to "market", so that scene is put into the pool and the game state before
        // a test body runs.
        m_world->WritePool("scenes", world::Asset("market"));
        m_world->Start("<gamestate><items/><scenes><scene idref=\"market\"/></scenes><topics/></gamestate>");
    }

    void Enter(const std::string& body)
    {
        // The body is placed next to the osmdata element, so a test passes whole sections such as
        // "quality" or "effects".
        ParseSections("<scene assetref=\"market\"><osmdata><helpers><helper name=\"sp_default\"/></helpers>"
                      "</osmdata>" + body + "</scene>");
        m_scenes->SwitchScene("market", "default", true, false);
        SettleCurtain();
    }

    cl_ParticleSystemManager m_particles;
    cl_EffectManager m_effects;
    std::vector<std::string> m_calls;
};
} // namespace

TEST_F(EffectManagerTest, EffectsAreMadeByKindWithinTheirQualityConstraint)
{
    // Five effects, of which at most two can be made: "fog" has an unknown kind, the fourth has no
    // id and the last no type.
    const std::string body = R"xml(
        <quality><constraint name="rich" min="1" max="2"/></quality>
        <effects>
          <effect id="rich" type="sound"/><effect id="always" type="sound"/>
          <effect id="fog" type="fog"/><effect type="sound"/><effect id="untyped"/>
        </effects>)xml";
    Enter(body);
    const struct
    {
        // Both ends of the constraint belong to the range: with min 1 and max 2 the levels 1 and 2
        // have the effect, 0 and 3 do not.
        int level;
        bool rich;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& c : cases)
    {
        m_world->m_log.Clear();
        // The level changes while the scene stays loaded, so "rich" has to appear and vanish
        // without another switch of scenes.
        m_scenes->SetQualityLevel(c.level);
        EXPECT_EQ(m_effects.GetEffect("rich") != nullptr, c.rich) << "level " << c.level;
        ASSERT_NE(m_effects.GetEffect("always"), nullptr);
        EXPECT_EQ(m_effects.GetEffect("always")->GetKind(), "sound");
        EXPECT_EQ(m_effects.GetEffect("fog"), nullptr);
        EXPECT_EQ(m_effects.GetEffect("untyped"), nullptr);
        EXPECT_EQ(m_world->m_log.Count("fog"), 0) << "an unknown kind is skipped without a word";
    }
    // The loop ended at level 3, which is outside the range of "rich", so "always" is the one
    // effect left.
    EXPECT_EQ(m_effects.GetEffects().size(), 1u);

    m_scenes->UnloadCurrentScene();
    EXPECT_TRUE(m_effects.GetEffects().empty()) << "the scene's unload takes its effects";
}

TEST_F(EffectManagerTest, TheActivityRuleCallsOnlyOnAChange)
{
    // This effect is not given to the manager; the rule is tested on the effect alone.
    cl_RecordingEffect effect("e", m_calls);
    effect.SetActive(true);
    EXPECT_TRUE(m_calls.empty()) << "an effect starts active";
    const struct
    {
        // The rows build on each other, since the state carries over. 2.5 switches on because it
        // is not zero, and -1 then makes no call because it counts as on too. The last row leaves
        // the effect off for the check after the loop.
        float value;
        const char* call;
    } cases[] = {{0.0f, "e off"}, {0.0f, nullptr}, {2.5f, "e on"}, {-1.0f, nullptr}, {0.0f, "e off"}};
    for (const auto& c : cases)
    {
        m_calls.clear();
        effect.SetParameter("active", c.value);
        EXPECT_EQ(m_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.value;
    }
    m_calls.clear();
    effect.SetParameter("active", Arg(true));
    // Another parameter's zero must not switch the effect off, so the list holds just the "e on"
    // of the line before.
    effect.SetParameter("brightness", 0.0f);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"e on"}));
}

TEST_F(EffectManagerTest, CommandsSwitchAndTuneEffectsByIdAndIgnoreTheRest)
{
    m_effects.AddEffect(std::make_unique<cl_RecordingEffect>("lamp", m_calls));
    // Each row must leave the list empty: the flag is missing, the id is unknown, the value is
    // missing, the command is unknown, or the lamp is already active.
    struct
    {
        cl_Command command;
        std::vector<std::string> calls;
    } cases[] = {
        {Command("SetActive", {Arg("lamp")}), {}},
        {Command("SetActive", {Arg("nothing"), Arg(false)}), {}},
        {Command("SetParameter", {Arg("lamp"), Arg("active")}), {}},
        {Command("Toggle", {Arg("lamp"), Arg(false)}), {}},
        {Command("SetActive", {Arg("lamp"), Arg(true)}), {}},
    };
    for (auto& c : cases)
    {
        m_calls.clear();
        // The result is false for ignored commands and, further down, for those that take effect,
        // so it does not tell whether anything was done.
        EXPECT_FALSE(m_effects.ExecuteCmd(c.command));
        EXPECT_EQ(m_calls, c.calls) << c.command.GetName();
    }
    cl_Command off = Command("SetActive", {Arg("lamp"), Arg(false)});
    m_calls.clear();
    EXPECT_FALSE(m_effects.ExecuteCmd(off));
    // The second "off" finds the lamp already off and adds no call, which is why the list below
    // holds "lamp off" once.
    EXPECT_FALSE(m_effects.ExecuteCmd(off));
    cl_Command on = Command("SetParameter", {Arg("lamp"), Arg("active"), Arg(true)});
    EXPECT_FALSE(m_effects.ExecuteCmd(on));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"lamp off", "lamp on"}));

    // From a script, through the distributor.
    m_calls.clear();
    // The lamp was switched on again by the SetParameter command above, so this "off" is a real
    // change and shows up as a call.
    m_world->Lua("sendcmd('effectmanager', 'SetActive', 'lamp', false)");
    EXPECT_EQ(m_calls, (std::vector<std::string>{"lamp off"}));
}

TEST_F(EffectManagerTest, TicksAndTheSceneLeaveGoInIdOrder)
{
    // Added out of order on purpose, so that a walk in order of insertion would give b, c, a and
    // fail.
    for (const char* id : {"b", "c", "a"})
        m_effects.AddEffect(std::make_unique<cl_RecordingEffect>(id, m_calls));
    m_world->Tick(0.05f);
    m_effects.LeaveScene(1.0f);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"update a", "update b", "update c", "leave a 10", "leave b 10",
                                                 "leave c 10"}));
}

TEST_F(EffectManagerTest, AnIdUsedTwiceUnloadsTheEarlierEffect)
{
    m_effects.AddEffect(std::make_unique<cl_RecordingEffect>("twice", m_calls));
    // The manager unloads the first effect when the second arrives. Both write the same id, so the
    // single entry shows that just one of them was unloaded.
    m_effects.AddEffect(std::make_unique<cl_RecordingEffect>("twice", m_calls));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"unload twice"}));
    EXPECT_EQ(m_world->m_log.Count("Effect 'twice' is defined twice"), 1);

    m_calls.clear();
    // The remaining recording effect is unloaded when the scene brings one of the same id, and the
    // kind below proves that the new one is registered.
    Enter("<effects><effect id=\"twice\" type=\"sound\"/></effects>");
    EXPECT_EQ(m_calls, (std::vector<std::string>{"unload twice"})) << "the scene's effect takes its place";
    EXPECT_EQ(m_effects.GetEffect("twice")->GetKind(), "sound");
}

TEST_F(EffectManagerTest, TextureEffectsWithoutARenderSystemStayEmptyWithAnError)
{
    Enter(R"xml(<effects>
        <effect id="shaft" type="lightshaft"/>
        <effect id="mirror" type="reflection"><mesh>none.mesh</mesh></effect>
        <effect id="water" type="refraction"><mesh>none.mesh</mesh></effect>
      </effects>)xml");
    // The error does not keep the effects out of the manager: each one can be found by its id and
    // has reported the lack exactly once.
    for (const char* id : {"shaft", "mirror", "water"})
    {
        EXPECT_NE(m_effects.GetEffect(id), nullptr) << id;
        EXPECT_EQ(m_world->m_log.Count("Effect '" + std::string(id) + "' needs a render system"), 1) << id;
    }
    m_scenes->UnloadCurrentScene();
    EXPECT_TRUE(m_effects.GetEffects().empty());
}
