// The dance without a window (the background panel counts as 1 x 1): how many misses a fail
// count allows, the fail count written back, the music's times, the pairs' times, judging by held
// keys, the verdict with a recording dancer and without one, steps that make no pair, and an
// owner that stops the dance inside its events.
#include "MinigameWorld.h"

#include "common/ArgList.h"
#include "common/ScriptSystem.h"
#include "minigames/MGDance.h"
#include "sound/Sound.h"
#include "support/RecordingMixer.h"

#include <gtest/gtest.h>

namespace
{
/** The mixer's plays and music, "music <id> <fade-out> <loop>" in order. */
class cl_DanceMixer : public cl_RecordingMixer
{
public:
    using cl_RecordingMixer::cl_RecordingMixer;
    void PlayMusic(const Ogre::String& soundId, float fadeOut, bool dampOnSpeech, bool loop) override
    {
        char text[160];
        std::snprintf(text, sizeof(text), "music %s %.1f %s", soundId.c_str(), fadeOut, loop ? "loop" : "once");
        music.push_back(text);
    }
    std::vector<std::string> music;
};

/** A character that notes the animations it is asked for and ends them when the test says. */
class cl_DancingCharacter : public cl_TestCharacter
{
public:
    cl_DancingCharacter(std::vector<std::string>& calls) : cl_TestCharacter("dancer", calls) {}
    void PerformAnimation(const Ogre::String& path, IActionInitiator* initiator) override
    {
        performed.push_back(path);
        m_dance = initiator;
    }
    void AbortAnimation() override { End(IActionInitiator::DONE_ABORTED); }
    /** The running animation ends with the code. */
    void End(int code)
    {
        IActionInitiator* initiator = m_dance;
        m_dance = nullptr;
        if (initiator)
            initiator->OnDone(code);
    }
    bool Holds() const { return m_dance != nullptr; }
    std::vector<std::string> performed;

private:
    IActionInitiator* m_dance = nullptr;
};

// Pairs fall 0.5 a second; the band lies from 0.7 to 0.8, so a pair is in it from 1.4 s to 1.6 s
// after it came. The first pair comes at the start, the second 0.5 s later, then every 0.25 s.
const char* const kDance = R"(<minigame name="dance_demo" type="dance" picture="dance_bg.png" stuffmat="x"
    U="1" V="2" speed="0.5" fadeintimefaktor="2" fadeouttimefaktor="2" scene_object="dancer">
  <arrow ID="l"><image key="left" U0="0" V0="0" U1="0.25" V1="1" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
  <arrow ID="r"><image key="right" U0="0.25" V0="0" U1="0.5" V1="1" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
  <arrow ID="u"><image key="up" U0="0.5" V0="0" U1="0.75" V1="1" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
  <arrow ID="d"><image key="down" U0="0.75" V0="0" U1="1" V1="1" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
  <hitbound Position="0 0.7" Size="1 0.1"/>
  <sequence timeToWait="1">
    <step arrwos="l r" right_event="a" wrong_event="b" timeToWait="9">_globals.dance_hits = (_globals.dance_hits or 0) + 1</step>
    <step arrwos="u d" right_event="a" wrong_event="b" timeToWait="0.5"/>
    <step arrwos="x r" right_event="a" wrong_event="b" timeToWait="0.25"/>
    <step arrwos="l d" right_event="a" wrong_event="b" timeToWait="0.25"/>
    <step arrwos="l l" right_event="a" wrong_event="b" timeToWait="0.25"/>
    <step arrwos="u r" right_event="a" wrong_event="b" timeToWait="0.25"/>
    <step arrwos="r" timeToWait="0.25"/>
  </sequence>
  <animations startanimation="dance_start" failanimation="dance_fail">
    <animation>dance_1</animation><animation>dance_2</animation></animations>
</minigame>)";

/** The same arrows, eight pairs of left and right a quarter second apart. */
std::string ManyPairs()
{
    std::string steps;
    for (int i = 0; i < 8; ++i)
        steps += R"(<step arrwos="l r" right_event="a" wrong_event="b" timeToWait="0.25"/>)";
    return R"(<minigame name="dance_demo" type="dance" picture="dance_bg.png" stuffmat="x" U="1" V="1" speed="0.5"
        fadeintimefaktor="2" fadeouttimefaktor="2" scene_object="dancer">
      <arrow ID="l"><image key="left" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
      <arrow ID="r"><image key="right" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
      <hitbound Position="0 0.7" Size="1 0.1"/><sequence timeToWait="0">)" +
           steps + "</sequence></minigame>";
}

class MGDanceTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    MGDanceTest() : cl_MinigameWorld({"win", "wrong"}) {}
    void SetUp() override
    {
        ParseMinigames(kDance);
        ASSERT_NE(Dance(), nullptr);
        Dance()->SetMixer(&m_mixer);
    }
    cl_MGDance* Dance() { return dynamic_cast<cl_MGDance*>(m_minigames->FindMinigame("dance_demo")); }
    cl_DancingCharacter& AddDancer()
    {
        m_testCharacters.push_back(std::make_unique<cl_DancingCharacter>(m_characterCalls));
        m_characters->AddCharacter("dancer", m_testCharacters.back().get());
        return static_cast<cl_DancingCharacter&>(*m_testCharacters.back());
    }
    void Lua(const std::string& code) { ASSERT_TRUE(cl_ScriptSystem::GetSingletonPtr()->ExecuteString(code)); }
    int Global(const std::string& name)
    {
        cl_ArgList results;
        cl_ScriptSystem::GetSingletonPtr()->ExecuteString("return _globals." + name, &results);
        return results.GetCount() > 0 && !results.Get(0)->IsNil() ? results.Get(0)->GetInt() : -1;
    }
    void StartDance() { m_minigames->StartMinigame("dance_demo", Owner()); }
    void Ticks(int count, float seconds = 0.25f)
    {
        for (int i = 0; i < count; ++i)
            Tick(seconds);
    }
    /** Two keys pressed together and let go. */
    void Chord(int first, int second)
    {
        Dance()->OnKeyPressed(first);
        Dance()->OnKeyPressed(second);
        Dance()->OnKeyReleased(first);
        Dance()->OnKeyReleased(second);
    }
    size_t Sounds(const char* id) const
    {
        size_t count = 0;
        for (const auto& play : m_mixer.plays)
            count += play.sound == id && play.channel == 2 && play.volume == 1.0f && !play.callback;
        return count;
    }

    cl_Sound m_sound;
    cl_DanceMixer m_mixer{&m_sound};
};
} // namespace

TEST_F(MGDanceTest, EveryThirdLossAllowsOneMoreMissAndStopWritesTheRaisedCount)
{
    EXPECT_EQ(Dance()->GetPairedStepCount(), 4) << "the unknown arrow, the arrow twice and the single id";
    EXPECT_EQ(m_world->m_log.Count("names no two arrows"), 3) << m_world->m_log.Complaints();
    ParseMinigames(ManyPairs());
    m_world->m_log.Clear();
    const struct
    {
        int failCount, allowed;
    } cases[] = {{-1, 3}, {0, 3}, {2, 3}, {3, 4}, {5, 4}, {6, 5}, {40, 5}};
    for (const auto& c : cases)
    {
        if (c.failCount < 0)
            Lua("_globals.mg_dance_fail_count = nil");
        else
            Lua("_globals.mg_dance_fail_count = " + std::to_string(c.failCount));
        StartDance();
        EXPECT_EQ(Dance()->GetAllowedMisses(), c.allowed) << c.failCount;
        EXPECT_EQ(cl_MGDance::AllowedMisses(std::max(c.failCount, 0)), c.allowed);
        // Keys pressed while the pairs are above the band miss the lowest one; the last allowed loses.
        int misses = 0;
        while (!Dance()->HasFailed() && misses < 10)
        {
            while (Dance()->GetActiveParts().empty())
                Tick(0.25f);
            Chord(cl_MGDance::KEY_LEFT, cl_MGDance::KEY_RIGHT);
            ++misses;
        }
        EXPECT_EQ(misses, c.allowed) << c.failCount;
        std::string heard;
        for (int i = 1; i < c.allowed; ++i)
            heard += "owner a | ";
        EXPECT_EQ(Take(), heard + "owner b") << "right_event for a miss that does not lose, then wrong_event";
        m_minigames->StopMinigame();
        EXPECT_EQ(Global("mg_dance_fail_count"), std::max(c.failCount, 0) + 1) << c.failCount;
    }
}

TEST_F(MGDanceTest, ThePolkaStartsTwoSecondsAfterTheStartAndTheCrashTakesOverOnALoss)
{
    Lua("_globals.mg_dance_fail_count = 6");
    StartDance();
    Ticks(7);
    EXPECT_TRUE(m_mixer.music.empty()) << "1.75 s";
    Tick(0.25f);
    ASSERT_EQ(m_mixer.music.size(), 1u) << "2.0 s";
    EXPECT_EQ(m_mixer.music[0], "music chapter4\\part1\\polka 2.0 loop");
    Ticks(8);
    EXPECT_EQ(m_mixer.music.size(), 1u);
    Dance()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    ASSERT_EQ(m_mixer.music.size(), 2u);
    EXPECT_EQ(m_mixer.music[1], "music chapter4\\part1\\polka_crash 0.0 once");
    m_minigames->StopMinigame();

    // A loss before the polka's time: the crash stays.
    m_mixer.music.clear();
    StartDance();
    Dance()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    Ticks(12);
    ASSERT_EQ(m_mixer.music.size(), 1u);
    EXPECT_EQ(m_mixer.music[0], "music chapter4\\part1\\polka_crash 0.0 once");
    m_minigames->StopMinigame();
}

TEST_F(MGDanceTest, PairsComeOnTimeAndTheChordInTheBandHitsWhileOneKeyNeverJudges)
{
    Lua("_globals.mg_dance_fail_count = 0");
    StartDance();
    ASSERT_EQ(Dance()->GetActiveParts().size(), 1u) << "the first pair comes at once";
    EXPECT_EQ(Dance()->GetActiveParts()[0]->step, 0);
    Tick(0.25f);
    EXPECT_EQ(Dance()->GetActiveParts().size(), 1u);
    Tick(0.25f);
    ASSERT_EQ(Dance()->GetActiveParts().size(), 2u) << "the second after its own 0.5 s";
    EXPECT_EQ(Dance()->GetActiveParts()[1]->step, 1);
    // 1.5 s: the first pair is at 0.75, inside the band.
    Ticks(4);
    EXPECT_NEAR(Dance()->GetActiveParts()[0]->y, 0.75f, 1e-5f);
    Dance()->OnKeyPressed(cl_MGDance::KEY_LEFT);
    Dance()->OnKeyReleased(cl_MGDance::KEY_LEFT);
    Dance()->OnKeyPressed(cl_MGDance::KEY_RIGHT);
    EXPECT_EQ(Dance()->GetHits() + Dance()->GetMisses(), 0) << "one key at a time never judges";
    Dance()->OnKeyPressed(cl_MGDance::KEY_LEFT);
    EXPECT_EQ(Dance()->GetHits(), 1) << "the second key down while the first is held";
    EXPECT_EQ(Take(), "owner a");
    EXPECT_EQ(Sounds(cl_MGDance::OK_SOUND), 1u);
    EXPECT_EQ(Global("dance_hits"), 1) << "the step's script ran";
    ASSERT_EQ(Dance()->GetJudgedParts().size(), 1u);
    EXPECT_EQ(Dance()->GetJudgedParts()[0].verdict, 0);
    Dance()->OnKeyReleased(cl_MGDance::KEY_LEFT);
    Dance()->OnKeyReleased(cl_MGDance::KEY_RIGHT);

    // The second pair (up, down) is at 0.5: above the band the right chord misses.
    Chord(cl_MGDance::KEY_UP, cl_MGDance::KEY_DOWN);
    EXPECT_EQ(Dance()->GetMisses(), 1);
    EXPECT_EQ(Sounds(cl_MGDance::FAIL_SOUND), 1u);
    EXPECT_EQ(Take(), "owner a");
    // The pair of step 3 (left, down) in the band, with up held as well: a miss.
    while (Dance()->GetActiveParts().empty() || Dance()->GetActiveParts()[0]->y <= 0.7f)
        Tick(0.05f);
    EXPECT_EQ(Dance()->GetActiveParts()[0]->step, 3) << "step 2 made no pair";
    Dance()->OnKeyPressed(cl_MGDance::KEY_UP);
    Dance()->OnKeyPressed(cl_MGDance::KEY_LEFT);
    EXPECT_EQ(Dance()->GetMisses(), 2) << "up spoils the chord";
    Dance()->OnKeyPressed(cl_MGDance::KEY_DOWN);
    EXPECT_EQ(Dance()->GetMisses(), 2) << "disarmed: the third key judges nothing";
    m_minigames->StopMinigame();
    EXPECT_TRUE(Dance()->GetActiveParts().empty());
    EXPECT_TRUE(Dance()->GetJudgedParts().empty());
}

TEST_F(MGDanceTest, APairBelowTheBandIsMissedAndJudgedPairsGoAfterASecond)
{
    StartDance();
    // The first pair passes 0.8 after 1.6 s.
    Ticks(6);
    EXPECT_EQ(Dance()->GetMisses(), 0);
    Tick(0.15f);
    EXPECT_EQ(Dance()->GetMisses(), 1);
    EXPECT_EQ(Take(), "owner a");
    ASSERT_EQ(Dance()->GetJudgedParts().size(), 1u);
    Ticks(3);
    ASSERT_FALSE(Dance()->GetJudgedParts().empty());
    EXPECT_EQ(Dance()->GetJudgedParts()[0].part->step, 0);
    EXPECT_NEAR(Dance()->GetJudgedParts()[0].time, 0.9f, 1e-5f) << "from the update that judged it";
    Tick(0.3f);
    EXPECT_TRUE(Dance()->GetJudgedParts().empty() || Dance()->GetJudgedParts()[0].part->step != 0);
    m_minigames->StopMinigame();
}

TEST_F(MGDanceTest, TheRecordingDancerWorksThroughItsQueueAndItsLastAnimationGivesTheVerdict)
{
    cl_DancingCharacter& dancer = AddDancer();
    StartDance();
    ASSERT_EQ(dancer.performed, std::vector<std::string>({"dance_start"}));
    dancer.End(IActionInitiator::DONE_FINISHED);
    dancer.End(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(dancer.performed, std::vector<std::string>({"dance_start", "dance_1", "dance_2"}));
    EXPECT_EQ(Take(), "");
    // The animations end before the steps were judged: "wrong", with no miss.
    dancer.End(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(Take(), "owner wrong");
    EXPECT_EQ(Dance()->GetMisses(), 0);
    m_minigames->StopMinigame();

    // Escape: the fail animation follows the running one; "wrong" when it reports finished.
    StartDance();
    dancer.End(IActionInitiator::DONE_FINISHED);
    Dance()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_TRUE(Dance()->HasFailed());
    EXPECT_EQ(Dance()->GetMisses(), Dance()->GetAllowedMisses());
    Ticks(4);
    EXPECT_EQ(Take(), "");
    dancer.End(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(dancer.performed.back(), "dance_fail");
    dancer.End(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(Take(), "owner wrong");
    m_minigames->StopMinigame();

    // Another code ends the waiting at once.
    StartDance();
    Dance()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    dancer.End(IActionInitiator::DONE_FAILED);
    EXPECT_EQ(Take(), "owner wrong");
    EXPECT_TRUE(Dance()->IsWithoutDancer());
    m_minigames->StopMinigame();

    // Stopped while the dancer dances: the animation is let go, a late report reaches nothing.
    StartDance();
    EXPECT_TRUE(dancer.Holds());
    m_minigames->StopMinigame();
    EXPECT_FALSE(dancer.Holds());
    Dance()->OnDone(IActionInitiator::DONE_FINISHED);
    EXPECT_EQ(Take(), "");
}

TEST_F(MGDanceTest, WithoutADancerEveryPairJudgedWinsWithinTheAllowedMisses)
{
    m_world->m_log.Clear();
    ParseMinigames(R"(<minigame name="dance_demo" type="dance" picture="dance_bg.png" stuffmat="x"
        U="1" V="1" speed="0.5" fadeintimefaktor="2" fadeouttimefaktor="2" scene_object="nobody_here">
      <arrow ID="l"><image key="left" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
      <arrow ID="r"><image key="right" Width="0.1" Height="0.1">Dance/Arrows</image></arrow>
      <hitbound Position="0 0.7" Size="1 0.1"/>
      <sequence timeToWait="0"><step arrwos="l r" timeToWait="0"/><step arrwos="l x" timeToWait="0.5"/>
        <step arrwos="r l" right_event="a" timeToWait="0.5"/></sequence>
      <animations startanimation="s" failanimation="f"><animation>one</animation></animations></minigame>)");
    EXPECT_EQ(m_world->m_log.Count("names no two arrows"), 1);
    m_world->m_log.Clear();
    StartDance();
    EXPECT_EQ(m_world->m_log.Count("nobody_here"), 1) << m_world->m_log.Complaints();
    EXPECT_TRUE(Dance()->IsWithoutDancer());
    // The first pair is hit in the band; the last one falls below it: one miss of three allowed.
    Ticks(6);
    Chord(cl_MGDance::KEY_RIGHT, cl_MGDance::KEY_LEFT);
    EXPECT_EQ(Dance()->GetHits(), 1);
    EXPECT_EQ(Take(), "");
    for (int i = 0; i < 40 && Take().find("win") == std::string::npos; ++i)
        Tick(0.05f);
    EXPECT_EQ(Dance()->GetMisses(), 1);
    EXPECT_EQ(Dance()->GetHits(), 1);
    m_minigames->StopMinigame();

    // Escape without a dancer: "wrong" once the pairs are judged, and only once.
    StartDance();
    Dance()->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    Ticks(4);
    EXPECT_EQ(Take(), "owner wrong");
    m_minigames->StopMinigame();
}

TEST_F(MGDanceTest, AnOwnerThatStopsOrRestartsTheDanceInsideAnEventLeavesNothingBehind)
{
    m_heard->onEvent = [&](const std::string& event) {
        if (event == "a")
            m_minigames->StopMinigame();
    };
    StartDance();
    Ticks(6);
    Chord(cl_MGDance::KEY_LEFT, cl_MGDance::KEY_RIGHT);
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    EXPECT_TRUE(Dance()->GetActiveParts().empty());
    EXPECT_TRUE(Dance()->GetJudgedParts().empty());
    Dance()->Update(0.25f);
    Dance()->OnKeyPressed(cl_MGDance::KEY_LEFT);
    Dance()->OnKeyPressed(cl_MGDance::KEY_RIGHT);
    EXPECT_TRUE(Dance()->GetJudgedParts().empty());

    // A restart inside a miss's event keeps the new run.
    m_heard->onEvent = [&](const std::string& event) {
        if (event == "a")
        {
            m_heard->onEvent = nullptr;
            StartDance();
        }
    };
    StartDance();
    Ticks(7);
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), Dance());
    EXPECT_EQ(Dance()->GetMisses(), 0) << "the new run";
    EXPECT_EQ(Dance()->GetActiveParts().size(), 1u);
    m_minigames->StopMinigame();
}
