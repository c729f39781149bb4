// The animation wait without a window: its animations come from a set of the test's own (as an
// entity of the scene holds them). "done" once all have reached their end, "cancel" on Escape,
// loops and animations that ended before, the scene's missing parts, and an owner that restarts it.
#include "MinigameWorld.h"

#include "minigames/MGAnim.h"

#include <OgreAnimationState.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
/** The animation wait over the test's "scene": entity name -> its animation states. */
class cl_TestAnim : public cl_MGAnim
{
public:
    std::map<std::string, Ogre::AnimationStateSet> entities;

protected:
    Ogre::AnimationState* FindAnimation(const Ogre::String& entity, const Ogre::String& animation,
                                        bool& entityFound) override
    {
        const auto found = entities.find(entity);
        entityFound = found != entities.end();
        if (!entityFound || !found->second.hasAnimationState(animation))
            return nullptr;
        return found->second.getAnimationState(animation);
    }
};

class MGAnimTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    void SetUp() override
    {
        m_anim = new cl_TestAnim;
        m_minigames->RegisterMinigame("anim_demo", m_anim);
    }
    /** An animation of the entity, not looping unless asked. */
    Ogre::AnimationState* Clip(const std::string& entity, const std::string& name, float length, bool loop = false)
    {
        Ogre::AnimationState* state = m_anim->entities[entity].createAnimationState(name, 0.0f, length);
        state->setLoop(loop);
        return state;
    }
    bool Running() { return m_minigames->GetCurrentMinigame() == m_anim; }
    cl_TestAnim* m_anim = nullptr;
};

const char* const kTwo = R"(<minigame name="anim_demo" type="anim">
  <item anim="swing">ao_bell</item><item>ao_no_anim</item><item anim="turn">ao_wheel</item></minigame>)";
} // namespace

TEST_F(MGAnimTest, DoneComesOnceEveryAnimationHasReachedItsEnd)
{
    ParseMinigames(kTwo);
    ASSERT_EQ(m_anim->GetAnimations().size(), 2u) << "an item without anim is left out";
    Ogre::AnimationState* bell = Clip("ao_bell", "swing", 2.0f);
    Ogre::AnimationState* wheel = Clip("ao_wheel", "turn", 1.0f);
    m_minigames->StartMinigame("anim_demo", Owner());
    EXPECT_TRUE(bell->getEnabled());
    EXPECT_FLOAT_EQ(bell->getWeight(), 1.0f);
    // Ticks of 1/16 s (exact in binary): the bell reaches its end with the 32nd, at 2.0 s.
    for (int tick = 0; tick < 32; ++tick)
        Tick(0.0625f);
    EXPECT_TRUE(Running());
    EXPECT_FLOAT_EQ(bell->getTimePosition(), 2.0f);
    EXPECT_FLOAT_EQ(wheel->getTimePosition(), 1.0f);
    EXPECT_EQ(Take(), "");
    Tick(0.0625f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Take(), "owner done");
    EXPECT_TRUE(bell->getEnabled()) << "Stop leaves them enabled";

    // Started again without rewinding: nothing plays, so "done" comes at once.
    m_minigames->StartMinigame("anim_demo", Owner());
    Tick(0.05f);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Take(), "owner done");
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGAnimTest, NothingToWaitForGivesDoneInTheFirstFrameWithAWarningForEachMissingPart)
{
    struct st_Case
    {
        const char* xml;
        int warnings;
    };
    const st_Case cases[] = {
        {R"(<minigame name="anim_demo"/>)", 0},
        {kTwo, 2}, // no entity "ao_bell", no animation "turn"
    };
    m_anim->entities["ao_wheel"];
    for (const st_Case& c : cases)
    {
        m_world->m_log.Clear();
        ParseMinigames(c.xml);
        m_minigames->StartMinigame("anim_demo", Owner());
        EXPECT_EQ(m_world->m_log.Count("test.vrd"), c.warnings) << c.xml << m_world->m_log.Complaints();
        if (c.warnings)
        {
            EXPECT_EQ(m_world->m_log.Count("no entity 'ao_bell'"), 1) << m_world->m_log.Complaints();
            EXPECT_EQ(m_world->m_log.Count("has no animation 'turn'"), 1) << m_world->m_log.Complaints();
        }
        Tick(0.05f);
        EXPECT_FALSE(Running()) << c.xml;
        EXPECT_EQ(Take(), "owner done") << c.xml;
    }
}

TEST_F(MGAnimTest, EscapeCancelsButItRunsOnAndALoopNeverEnds)
{
    ParseMinigames(R"(<minigame name="anim_demo" type="anim"><item anim="swing" loop="true">ao_bell</item></minigame>)");
    Clip("ao_bell", "swing", 2.0f, false);
    m_minigames->StartMinigame("anim_demo", Owner());
    m_anim->OnKeyPressed(2);
    m_anim->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(Take(), "owner cancel");
    for (int tick = 0; tick < 200; ++tick)
        Tick(0.05f);
    EXPECT_TRUE(Running()) << "the looping swing wraps before its end";
    EXPECT_EQ(Take(), "");
    m_minigames->StopMinigame();
}

TEST_F(MGAnimTest, AnAnimationTheEntityLoopsPlaysOnceUnlessTheItemAsksForALoop)
{
    // The scene's entities loop their animations (Ogre's default): the wait plays each once.
    ParseMinigames(R"(<minigame name="anim_demo" type="anim"><item anim="swing" loop="yes">ao_bell</item></minigame>)");
    Ogre::AnimationState* bell = Clip("ao_bell", "swing", 2.0f, true);
    m_minigames->StartMinigame("anim_demo", Owner());
    EXPECT_FALSE(bell->getLoop()) << "only the exact text true loops";
    int ticks = 0;
    for (; ticks < 100 && Running(); ++ticks)
        Tick(0.05f);
    EXPECT_GE(ticks, 41) << "2.0 s and one tick";
    EXPECT_LE(ticks, 42);
    EXPECT_EQ(Take(), "owner done");
    EXPECT_NEAR(bell->getTimePosition(), 2.0f, 1e-5f) << "it stays at its end";
}

TEST_F(MGAnimTest, AnOwnerThatStartsItAgainInsideDoneKeepsTheNewRun)
{
    ParseMinigames(kTwo);
    Ogre::AnimationState* bell = Clip("ao_bell", "swing", 0.5f);
    m_heard->onEvent = [&](const std::string& event) {
        if (event == "done" && bell->getTimePosition() > 0.0f)
        {
            bell->setTimePosition(0.0f);
            m_minigames->StartMinigame("anim_demo", Owner());
        }
    };
    m_minigames->StartMinigame("anim_demo", Owner());
    for (int tick = 0; tick < 11; ++tick)
        Tick(0.05f);
    EXPECT_TRUE(Running()) << "restarted inside done";
    EXPECT_EQ(Take(), "owner done");
    m_heard->onEvent = nullptr;
    m_minigames->StopMinigame();
}

TEST_F(MGAnimTest, AChapterReadAgainListsEachAnimationOnce)
{
    ParseMinigames(kTwo);
    ParseMinigames(kTwo);
    EXPECT_EQ(m_anim->GetAnimations().size(), 2u);
    ParseMinigames(R"(<minigame name="anim_typed" type="anim"><item anim="a">b</item></minigame>)");
    EXPECT_NE(dynamic_cast<cl_MGAnim*>(m_minigames->FindMinigame("anim_typed")), nullptr);
}
