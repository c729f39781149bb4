// The item controls on a real puppet (a skinned figure built in memory):
// idles by visual state, the animation graph of the auto-animation control,
// auto actions after standing still, special animations with their queue
// and sync group, and the tree changes every control gives back.
#include "SceneWorld.h"

#include "common/Random15.h"
#include "common/SyncManager.h"
#include "common/XmlHelpers.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/FrequencyChoice.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/PuppetAnimWeight.h"
#include "graphics/puppet/PuppetMainAnimation.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "support/RecordingControlListener.h"
#include "support/ClipFigure.h"

#include <gtest/gtest.h>

namespace
{
// The values matter to the tests: calm alone has fade times of its own, flap alone loops, and hold
// rests at 0.3 instead of 0, so that giving back the old value can be told from fading out to
// nothing.
const char* kPuppet = R"(
  <puppet>
    <submeshes><submesh meshfile="figure.mesh" name="body"/></submeshes>
    <animations><weight name="skeletal" value="1">
      <weight name="calm" in="0.2" out="0.2"><animation name="calm"/></weight>
      <weight name="sway"><animation name="sway"/></weight>
      <weight name="flap"><animation name="flap" loop="true"/></weight>
      <weight name="open"><animation name="open"/></weight>
      <weight name="hold" value="0.3"><animation name="hold"/></weight>
    </weight></animations>
  </puppet>)";

/** A control that changes the tree as the test says. */
class cl_HandControl : public cl_PuppetControl
{
public:
    // Priority 1000 is meant to win channel 16 at once. The control asks again whenever it is
    // inactive and enabled, so a test has to disable it to make it leave for good.
    bool OnUpdate(float dt) override
    {
        if (!IsActive() && IsEnabled() && wants)
            RequestActivation(1000, 16);
        return cl_PuppetControl::OnUpdate(dt);
    }
    bool wants = true;
};

class PuppetControlsTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // The numbers are clip lengths in seconds, and the frame counts below depend on them. With
        // the default step of 0.1 s, calm takes 10 frames and hold takes 20.
        MakeClipFigure(m_ogre, "figure.mesh", {{"calm", 1.0f}, {"sway", 1.0f}, {"flap", 0.5f}, {"open", 1.0f},
                                            {"hold", 2.0f}});
        // The generator is shared by the whole process, so it is seeded for each test; otherwise
        // the random choices would depend on which tests ran before.
        cl_Random15::Shared().Seed(7);
    }

    /** An item with the test figure and the controls (the inside of a "controls" element). */
    cl_SceneItem* MakeItem(const std::string& controls)
    {
        pugi::xml_document document;
        ParseXml(document, "<item assetref=\"thing\">" + std::string(kPuppet) + "<controls>" + controls +
                               "</controls></item>");
        // Loading replaces the item of an earlier call and frees it, after which old node, clip
        // and control pointers are invalid. m_puppet belongs to the item and is set anew each
        // time.
        m_item.reset(cl_SceneItemLoader::Load(m_ogre, document.document_element()));
        m_puppet = m_item->GetControlledPuppet();
        m_item->SetActive(true);
        return m_item.get();
    }
    cl_PuppetAnimWeight* Node(const char* path) { return m_puppet->ResolveAnimPath(path); }
    // The node is used without a check, so the path must name an existing node; a missing one has
    // to be tested through a control instead.
    cl_PuppetMainAnimation* Clip(const char* path) { return Node(path)->GetMainAnimation(); }
    /** Frames of the puppet alone, as the game time's "puppets" channel runs it. */
    void Frames(int count, float dt = 0.1f)
    {
        for (int frame = 0; frame < count; ++frame)
            m_puppet->Update(dt);
    }
    /** The path below "skeletal" of the control's current animation, "" for none. */
    static std::string PathOf(const cl_PuppetMainAnimation* animation)
    {
        // The name is the node's own, so "skeletal/calm" gives "calm".
        return animation ? animation->GetNode()->GetName() : "";
    }
    int Count(const char* text) const { return m_world->m_log.Count(text); }

    // As a member of the derived class the item is destroyed before the cl_SceneWorld base, whose
    // m_ogre it was loaded with.
    std::unique_ptr<cl_SceneItem> m_item;
    cl_ControlledPuppet* m_puppet = nullptr;
    cl_RecordingControlListener m_listener;
};
} // namespace

TEST_F(PuppetControlsTest, TheDrawTakesTheFirstEntryWhoseFrequencyExceedsWhatIsLeft)
{
    struct st_Case
    {
        std::vector<int> frequencies;
        int draw;
        int chosen;
    };
    // With {1, 3} the sum is 4. Draw 0 is below 1 and picks entry 0; draw 3 leaves 2 after the
    // first entry, which is below 3, and picks entry 1. Draw 4 lies outside the range and gives
    // entry 0. A frequency of 0 is passed over, and a sum of 0 or an empty list gives -1.
    const st_Case cases[] = {
        {{1, 3}, 0, 0}, {{1, 3}, 1, 1}, {{1, 3}, 2, 1}, {{1, 3}, 3, 1}, {{1, 3}, 4, 0},
        {{0, 2}, 0, 1}, {{0, 2}, 1, 1}, {{2, 0}, 1, 0}, {{0, 0}, 0, -1}, {{}, 5, -1},
    };
    for (const st_Case& c : cases)
    {
        int sum = 0;
        for (int frequency : c.frequencies)
            sum += frequency;
        EXPECT_EQ(ChooseByFrequency(c.frequencies, sum, c.draw, [](int f) { return f; }), c.chosen)
            << "draw " << c.draw << " of " << c.frequencies.size() << " entries";
    }
}

TEST_F(PuppetControlsTest, AnIdleHoldsItsFrameBecomesTheRestingAnimationAndFollowsTheVisualState)
{
    // The idle without a mode serves the "default" state the item starts in. Every other idle
    // belongs to one named state, so each set here has a single entry and the choice does not
    // depend on the random draw.
    MakeItem(R"(<idlectrl name="idle">
        <idle path="skeletal/calm" fixedtime="end"/>
        <idle path="skeletal/hold" mode="windy" fixedtime="0.5"/>
        <idle path="skeletal/sway" mode="plain"/>
        <idle path="skeletal/open" mode="never" frequency="0"/>
      </idlectrl>)");
    auto* idle = dynamic_cast<cl_IdleAnimationControl*>(m_puppet->GetControl("idle"));
    ASSERT_NE(idle, nullptr);
    // One frame covers the request, the grant and the start of the first idle.
    Frames(1);
    ASSERT_TRUE(idle->IsActive());
    EXPECT_EQ(PathOf(idle->GetCurrentAnimation()), "calm");
    EXPECT_EQ(Node("skeletal/calm")->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(Clip("skeletal/calm")->GetTimePosition(), 1.0f) << "\"end\" holds the last frame";
    EXPECT_EQ(m_puppet->GetRestingWeight(), Node("skeletal/calm"));
    // A held idle hands over the time of its frame as the resting time, here calm's length of 1.0
    // s. An idle that plays hands over -1 instead, as seen further down.
    EXPECT_FLOAT_EQ(m_puppet->GetRestingTime(), 1.0f);
    // Five frames are 0.5 s, well past the fade-in of 0.2 s and yet shorter than the clip, whose
    // speed of 0 keeps it from moving at all.
    Frames(5);
    EXPECT_FLOAT_EQ(Node("skeletal/calm")->GetValue(), 1.0f) << "faded in over its own 0.2 s";
    EXPECT_EQ(PathOf(idle->GetCurrentAnimation()), "calm") << "a held idle never ends";

    m_item->SetVisualState("windy");
    Frames(1);
    EXPECT_EQ(PathOf(idle->GetCurrentAnimation()), "hold") << "the new set starts in the same update";
    EXPECT_FLOAT_EQ(Clip("skeletal/hold")->GetTimePosition(), 0.5f);
    EXPECT_FLOAT_EQ(m_puppet->GetRestingTime(), 0.5f);
    // One frame covers 0.1 s of the 0.2 s fade-out, so calm is still on its way down while hold
    // has already started.
    EXPECT_TRUE(Node("skeletal/calm")->IsFading() || Node("skeletal/calm")->GetValue() < 1.0f);
    EXPECT_EQ(Node("skeletal/calm")->GetSpeed(), 1.0f) << "the speed is given back";

    m_item->SetVisualState("plain");
    Frames(1);
    EXPECT_EQ(Node("skeletal/sway")->GetSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(m_puppet->GetRestingTime(), -1.0f) << "a playing idle plays on as the resting animation";
    // 15 frames are 1.5 s and the clip lasts 1.0 s, so it must have ended once. A position below
    // 1.0 shows that it runs again and does not stand on its last frame.
    Frames(15);
    EXPECT_EQ(PathOf(idle->GetCurrentAnimation()), "sway") << "the only idle of its set starts again";
    EXPECT_LT(Clip("skeletal/sway")->GetTimePosition(), 1.0f);
}

TEST_F(PuppetControlsTest, AVisualStateWithoutIdlesComplainsOncePerChangeOrActivation)
{
    // Two different failures are set up: "never" has an idle that cannot be drawn because its
    // frequency is 0, while "broken" has one that is drawn but whose path leads to no animation.
    // Each has its own log line.
    MakeItem(R"(<idlectrl name="idle"><idle path="skeletal/calm"/><idle path="skeletal/open" mode="never" frequency="0"/>
                <idle path="skeletal/missing" mode="broken"/></idlectrl>)");
    const char* none = "No idle animations matching visual state 'never' exist! Character in T-Pose...";
    m_item->SetVisualState("never");
    Frames(10);
    EXPECT_EQ(Count(none), 1) << "frequency 0 is never chosen, and the line comes once";
    EXPECT_EQ(m_world->m_log.Bits().back() & LOG_ERROR, LOG_ERROR);
    // Passing through a state that works and coming back counts as a new change, so the complaint
    // may come a second time.
    m_item->SetVisualState("default");
    Frames(1);
    m_item->SetVisualState("never");
    Frames(10);
    EXPECT_EQ(Count(none), 2);
    m_item->SetActive(false);
    m_item->SetActive(true);
    Frames(10);
    EXPECT_EQ(Count(none), 3) << "again once per activation";

    m_item->SetVisualState("broken");
    Frames(10);
    EXPECT_EQ(Count("Choosing a random idle animation failed! Character in T-Pose..."), 1);
}

TEST_F(PuppetControlsTest, AHigherControlTakesOverAndTheIdlesChangesFadeBack)
{
    MakeItem(R"(<idlectrl name="idle"><idle path="skeletal/calm" fixedtime="end"/></idlectrl><specialctrl name="special"/>)");
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    cl_PuppetControl* idle = m_puppet->GetControl("idle");
    // Five frames let calm fade in completely, so the fade-out below starts from the full value.
    Frames(5);
    ASSERT_TRUE(idle->IsActive());
    m_world->m_log.Clear();
    // The call alone does not switch controls; the change of hands happens in the frame that
    // follows, within that single update.
    special->PlayAnimation("skeletal/open");
    Frames(1);
    EXPECT_TRUE(special->IsActive());
    EXPECT_FALSE(idle->IsActive());
    EXPECT_EQ(Count("OFF: 'idle' of 'thing'"), 1);
    EXPECT_EQ(Count("ON: 'special' of 'thing'"), 1);
    EXPECT_TRUE(Node("skeletal/calm")->IsFading());
    EXPECT_FLOAT_EQ(Node("skeletal/calm")->GetFadeTarget(), 0.0f);
    EXPECT_EQ(Node("skeletal/calm")->GetSpeed(), 1.0f);
    // Three frames are 0.3 s, more than the 0.2 s that calm needs to fade out.
    Frames(3);
    EXPECT_FLOAT_EQ(Node("skeletal/calm")->GetValue(), 0.0f) << "over its own fade-out of 0.2 s";
}

TEST_F(PuppetControlsTest, AControlGivesBackTheValueFromBeforeItsFirstChange)
{
    MakeItem("");
    auto* hand = new cl_HandControl();
    ASSERT_TRUE(m_puppet->AddControl("hand", hand));
    Frames(1);
    ASSERT_TRUE(hand->IsActive());
    // The weight goes from 0.3 to 0.5 to 0.8. Had the second call stored its own starting value,
    // the control would later give back 0.5 instead of 0.3.
    hand->SetWeightByPath("skeletal/hold", 0.5f, 0.0f);
    hand->SetWeightByPath("skeletal/hold", 0.8f, 0.0f);
    hand->SetAnimationSpeed(Clip("skeletal/hold"), 7.0f);
    EXPECT_EQ(Node("skeletal/hold")->GetSpeed(), 1.0f) << "any speed but 0 is 1";
    // The speed is left at 0 on purpose, so that the last check can show the control putting it
    // back to 1.
    EXPECT_FALSE(hand->SetAnimationSpeed(Clip("skeletal/hold"), 0.0f));
    hand->SetTimeByPath("skeletal", 0.25f);
    EXPECT_FLOAT_EQ(Clip("skeletal/hold")->GetTimePosition(), 0.25f) << "times reach every node below";
    // With a blend time of 0 the old weight is back after a single frame; a longer one would still
    // be fading when it is checked.
    hand->SetBlendTime(0.0f);
    // Disabling also stops the control from asking again, so it stays inactive after it has left.
    hand->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(hand->IsActive());
    EXPECT_FLOAT_EQ(Node("skeletal/hold")->GetValue(), 0.3f);
    EXPECT_EQ(Node("skeletal/hold")->GetSpeed(), 1.0f);
}

TEST_F(PuppetControlsTest, AnAnimationGraphEntersRepeatsAndLeavesOnlyFromAnExit)
{
    // The path is in, loop, out. Only "in" may be entered and only "out" may be left, while "loop"
    // leads back to itself or on through hold. That makes the exit reachable from "loop" but not
    // part of it.
    MakeItem(R"(<autoanimctrl name="graph">
        <group name="in"><visualstate name="default" enter="true"/>
          <animation path="skeletal/calm" nextgroup="loop"/></group>
        <group name="loop"><visualstate name="default" supported="true"/>
          <animation path="skeletal/sway" nextgroup="loop" minrepeat="3" maxrepeat="3"/>
          <animation path="skeletal/hold" nextgroup="out"/></group>
        <group name="out"><visualstate name="default" supported="true" exit="true"/>
          <animation path="skeletal/open" nextgroup="out"/></group>
      </autoanimctrl><specialctrl name="special"/>)");
    auto* graph = dynamic_cast<cl_AutoAnimationControl*>(m_puppet->GetControl("graph"));
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    std::vector<std::string> played;
    auto note = [&] {
        // The remaining repeat count is part of the entry because three sways in a row would
        // otherwise look like one. The count of 3 reads 2, 1, 0 at the successive starts, and an
        // animation without repeats reads -1.
        const std::string entry = PathOf(graph->GetCurrentAnimation()) + " " +
                                  std::to_string(graph->GetCurrentRecord().minRepeat);
        // Each start of a repeat counts down, so every start makes a new entry.
        if (played.empty() || played.back() != entry)
            played.push_back(entry);
    };
    Frames(1);
    ASSERT_TRUE(graph->IsActive());
    // 50 frames are 5 s. Calm takes 1 s and the three sways 3 s, so the 2 s hold has begun by then
    // and is still playing.
    for (int frame = 0; frame < 50; ++frame)
    {
        note();
        Frames(1);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"calm -1", "sway 2", "sway 1", "sway 0", "hold -1"}));

    // Asked to give up inside a group without exit: the graph plays on to the exit group first.
    special->PlayAnimation("skeletal/flap");
    Frames(1);
    EXPECT_TRUE(graph->IsActive()) << "the hold is not abortable";
    EXPECT_FALSE(special->IsActive());
    // The entry is noted before the frame runs, so the last one is what played just before the
    // graph gave up. An animation started in the exit group would have been noted as "open".
    while (graph->IsActive() && played.size() < 20)
    {
        note();
        Frames(1);
    }
    EXPECT_EQ(played.back(), "hold -1") << "the hold leads to the exit group: it leaves when it ends";
    // The loop ends with the frame in which the graph left, so the special control took over in
    // that same frame.
    EXPECT_TRUE(special->IsActive());
}

TEST_F(PuppetControlsTest, AnAbortableAnimationIsLeftAtOnceForTheExit)
{
    // Hold lasts 2 s and has played for only a few frames when the special animation is asked for.
    // Leaving within one frame can therefore only come from "abortable"; without it the graph
    // would play hold to its end, as in the test before.
    MakeItem(R"(<autoanimctrl name="graph">
        <group name="in"><visualstate name="default" enter="true"/>
          <animation path="skeletal/hold" nextgroup="out" abortable="true"/></group>
        <group name="out"><visualstate name="default" supported="true" exit="true"/>
          <animation path="skeletal/hold" nextgroup="out"/></group>
      </autoanimctrl><specialctrl name="special"/>)");
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    Frames(2);
    ASSERT_TRUE(m_puppet->GetControl("graph")->IsActive());
    special->PlayAnimation("skeletal/open");
    Frames(1);
    EXPECT_FALSE(m_puppet->GetControl("graph")->IsActive());
    EXPECT_TRUE(special->IsActive());
}

TEST_F(PuppetControlsTest, TheGraphTakesTheShortestRouteAndSaysWhenItCannotGoOn)
{
    // Two routes lead from "in" to "storm". The one through "near" plays calm and sway, 1 s each;
    // the one through "far" plays hold twice, 2 s each. The third animation points back to its own
    // group and has no clip, so the search must not circle there. "end" has no animation and is no
    // exit, which makes it a dead end.
    MakeItem(R"(<autoanimctrl name="graph">
        <group name="in"><visualstate name="stormy" enter="true"/><visualstate name="dead" enter="true"/>
          <animation path="skeletal/hold" nextgroup="far"/>
          <animation path="skeletal/calm" nextgroup="near"/>
          <animation path="skeletal/missing" nextgroup="in"/></group>
        <group name="far"><animation path="skeletal/hold" nextgroup="storm"/></group>
        <group name="near"><animation path="skeletal/sway" nextgroup="storm"/></group>
        <group name="storm"><visualstate name="stormy" supported="true"/><visualstate name="dead" supported="true"/>
          <animation path="skeletal/open" nextgroup="end"/></group>
        <group name="end"><visualstate name="dead" supported="true"/></group>
      </autoanimctrl>)");
    auto* graph = dynamic_cast<cl_AutoAnimationControl*>(m_puppet->GetControl("graph"));
    Frames(5);
    EXPECT_FALSE(graph->IsActive()) << "no group may be entered in \"default\"";
    EXPECT_EQ(Count("ON: 'graph'"), 0);

    m_item->SetVisualState("stormy");
    // The candidates are indices into GetAnimations(), not animations. The missing path also
    // starts in "in" but is not among them.
    const std::vector<int>& entry = graph->GetEntryCandidates("stormy");
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(graph->GetAnimations()[entry.front()].path, "skeletal/calm") << "1 + 1 s against 2 + 1 s";
    EXPECT_EQ(Count("AnimationPath 'skeletal/missing' could not not be resolved to an animation!"), 1)
        << "the cycle through the missing animation ends";
    Frames(10);
    EXPECT_EQ(Count("AnimationPath 'skeletal/missing' could not not be resolved to an animation!"), 1)
        << "once per path and read";
    EXPECT_TRUE(graph->IsActive());

    m_item->SetVisualState("dead");
    const char* stuck = "No follow up to 'end' found that leads to an exit or a group supporting 'dead'!";
    // The limit of 60 frames, 6 s, is more than calm, sway and open need together, so the graph
    // reaches "end" in time. The loop stops at the first complaint, before the graph, which may
    // also be entered in "dead", can get stuck a second time.
    for (int frame = 0; frame < 60 && Count(stuck) == 0; ++frame)
        Frames(1);
    EXPECT_EQ(Count(stuck), 1);
    EXPECT_EQ(Count("OFF: 'graph' of 'thing'"), 1) << "the chain could not go on: the control gave up (and enters anew)";
    const auto& bits = m_world->m_log.Bits();
    const auto& lines = m_world->m_log.Lines();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Lines and bits share their index, so the level is checked on the complaint itself,
        // whatever was logged after it.
        if (lines[i].find(stuck) != std::string::npos)
        {
            EXPECT_EQ(bits[i], LOG_PUPPETCONTROL | LOG_WARNING);
        }
    }
}

TEST_F(PuppetControlsTest, AnAutoActionComesAfterMoreThanTheTriggerTimeOrWhenTriggered)
{
    MakeItem(R"(<autoactionctrl name="action"><action type="animation" path="skeletal/sway"/>
                 <action type="sound" path="skeletal/open"/></autoactionctrl>)");
    auto* action = dynamic_cast<cl_AutoActionControl*>(m_puppet->GetControl("action"));
    action->SetListener(&m_listener);
    action->SetListenerWaiting(true);
    EXPECT_FLOAT_EQ(action->GetTriggerTime(), 15.0f);
    // 30 steps of 0.5 s give exactly 15.0, with no rounding since 0.5 is exact in binary. The
    // comparison is strict, so this must not trigger yet.
    Frames(30, 0.5f);
    EXPECT_FALSE(action->IsActive()) << "15.0 s is not more than the trigger time";
    // At 15.5 s the action is triggered, but the control becomes active only in the following
    // frame. The two steps are therefore checked one frame apart.
    Frames(1, 0.5f);
    EXPECT_TRUE(action->IsTriggered());
    Frames(1, 0.5f);
    ASSERT_TRUE(action->IsActive());
    EXPECT_EQ(PathOf(action->GetCurrentAnimation()), "sway");
    EXPECT_EQ(m_listener.calls.front(), "action 3");
    for (int frame = 0; frame < 10 && action->IsActive(); ++frame)
        Frames(1, 0.5f);
    EXPECT_FALSE(action->IsActive()) << "the action ended";
    EXPECT_FLOAT_EQ(action->GetTimer(), 0.5f) << "from 0 at the deactivation, then this frame's step";
    // 0.5 s on the timer plus 29 steps make 15.0 s, again not enough. Of the next two frames the
    // first triggers at 15.5 s and the second activates.
    Frames(29, 0.5f);
    EXPECT_FALSE(action->IsActive()) << "the timer restarted at the deactivation";
    Frames(2, 0.5f);
    EXPECT_TRUE(action->IsActive());

    action->SetAuto(false);
    action->SetTimer(0.0f);
    Frames(100, 0.5f);
    EXPECT_FALSE(action->IsTriggered()) << "\"auto\" off never triggers";
    // With "auto" off the timer no longer matters, but a trigger by hand still works.
    EXPECT_TRUE(action->Trigger());
    Frames(1);
    EXPECT_TRUE(action->IsActive());
    m_item->SetVisualState("elsewhere");
    // 20 frames are 2 s, longer than the running sway, so Trigger is refused for want of an action
    // and not because one is still playing.
    Frames(20);
    EXPECT_FALSE(action->Trigger()) << "no actions in this visual state";
}

TEST_F(PuppetControlsTest, AFailedActionSaysNothingStartedAndLeavesAtTheNextUpdate)
{
    MakeItem(R"(<autoactionctrl name="action" auto="false"><action type="animation" path="skeletal/missing"/></autoactionctrl>)");
    auto* action = dynamic_cast<cl_AutoActionControl*>(m_puppet->GetControl("action"));
    action->SetListener(&m_listener);
    action->SetListenerWaiting(true);
    // Trigger succeeds although the path leads nowhere: an action exists for the visual state, and
    // its path fails only when the control tries to start it.
    ASSERT_TRUE(action->Trigger());
    Frames(1);
    EXPECT_EQ(Count("Choosing a random action failed!"), 1);
    EXPECT_FALSE(action->IsActive());
    // The control is still granted its channels, which gives 0, and still leaves properly, which
    // gives 5, all within the one frame above.
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"action 0", "action 5"})) << "no 3 without an animation";
}

TEST_F(PuppetControlsTest, ASecondSpecialAnimationWaitsForTheEndOfTheCurrentCycle)
{
    MakeItem("<specialctrl name=\"special\"/>");
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    special->SetListener(&m_listener);
    special->RequestReport();
    special->PlayAnimation("skeletal/flap");
    Frames(2);
    ASSERT_TRUE(special->IsActive());
    special->PlayAnimation("skeletal/calm");
    special->PlayAnimation("skeletal/sway");
    EXPECT_EQ(PathOf(special->GetQueuedAnimation()), "sway") << "the second call replaces the queued one";
    // Flap loops and would never end by itself, so the control makes it stop at the end of its
    // cycle to let the queued animation follow.
    EXPECT_TRUE(Clip("skeletal/flap")->IsStopAtCycleEnd());
    float last = 0.0f;
    bool wrapped = false;
    // The position is read before each small step. A value lower than the last one would mean that
    // flap had begun another cycle.
    while (PathOf(special->GetCurrentAnimation()) == "flap")
    {
        wrapped = wrapped || Clip("skeletal/flap")->GetTimePosition() < last;
        last = Clip("skeletal/flap")->GetTimePosition();
        Frames(1, 0.05f);
    }
    EXPECT_FALSE(wrapped);
    EXPECT_FLOAT_EQ(last, 0.5f) << "it stopped at the end of its cycle";
    EXPECT_EQ(PathOf(special->GetCurrentAnimation()), "sway");
    Frames(30);
    EXPECT_FALSE(special->IsActive());
    // Each started animation reports 3, and the 0 of the grant comes once. The 1 follows only the
    // second start: flap was replaced by a queued animation and reports no end, while sway ran out
    // with nothing queued and the control left with 5.
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"special 3", "special 0", "special 3", "special 1",
                                                          "special 5"}));
}

TEST_F(PuppetControlsTest, StoppingInterruptsAndAPathWithoutAnimationFails)
{
    MakeItem("<specialctrl name=\"special\"/>");
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    special->SetListener(&m_listener);
    special->RequestReport();
    special->PlayAnimation("skeletal/missing");
    // The path is resolved inside PlayAnimation, so the failure is reported at once, without a
    // frame and without a request for channels.
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"special 2"}));
    special->RequestReport();
    special->PlayAnimation("skeletal/hold");
    Frames(2);
    m_listener.calls.clear();
    // The listener hears 4 during the call itself, while the control gives up its channels only in
    // the next frame.
    special->StopAnimation();
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"special 4"}));
    Frames(1);
    EXPECT_FALSE(special->IsActive());
    // Hold's own value is 0.3, so the fade leads back there and not to 0. The target is checked
    // because the fade may still be running.
    EXPECT_FLOAT_EQ(Node("skeletal/hold")->GetFadeTarget(), 0.3f) << "given back";
}

TEST_F(PuppetControlsTest, ASyncedSpecialAnimationStartsWhenItsGroupIsReady)
{
    cl_SyncManager sync;
    MakeItem("<specialctrl name=\"special\"/>");
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    special->SetListener(&m_listener);
    special->RequestReport();
    // Two tokens are taken for the same group, one for the test and one for the control, so the
    // group cannot be ready before the test signals its own.
    SyncToken other = sync.GetToken("together");
    special->GetSyncToken() = sync.GetToken("together");
    special->PlayAnimation("skeletal/hold");
    Frames(5);
    // The control takes its channels while it waits, so it is active and reports 0, but the tree
    // is untouched and hold keeps its 0.3.
    EXPECT_TRUE(special->IsActive());
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"special 0"})) << "no start before the group is ready";
    EXPECT_TRUE(special->IsWaitingForSync());
    EXPECT_FLOAT_EQ(Node("skeletal/hold")->GetValue(), 0.3f);
    sync.Signal(other);
    Frames(1);
    // Here 0 comes before 3, the reverse of an unsynced start, because the grant came first and
    // the animation started frames later.
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"special 0", "special 3"}));
    EXPECT_TRUE(special->GetSyncToken().IsEmpty()) << "the token is released once it started";
    EXPECT_FLOAT_EQ(Node("skeletal/hold")->GetFadeTarget(), 1.0f);
}

TEST_F(PuppetControlsTest, FixedTimesReadEndMaxANumberOrPlay)
{
    struct st_Case
    {
        const char* attribute;
        float fixedTime;
    };
    // -2 stands for holding the last frame, -1 for playing, and values from 0 up are the second to
    // hold. "0" has to stay apart from text that is no number: it holds the first frame, while
    // "soon" plays.
    for (const st_Case& c : {st_Case{"fixedtime=\"end\"", -2.0f}, st_Case{"fixedtime=\"max\"", -2.0f},
                             st_Case{"fixedtime=\"0.5\"", 0.5f}, st_Case{"fixedtime=\"0\"", 0.0f},
                             st_Case{"fixedtime=\"soon\"", -1.0f}, st_Case{"", -1.0f}})
    {
        pugi::xml_document document;
        ParseXml(document, std::string("<idle ") + c.attribute + "/>");
        EXPECT_FLOAT_EQ(cl_PuppetControl::ReadFixedTime(document.document_element()), c.fixedTime) << c.attribute;
    }
}

TEST_F(PuppetControlsTest, AGraphWithoutAnExitSaysSoWhenAskedToGiveUp)
{
    // "mid" leads only to itself and is no exit, so a request to give up can never be met by
    // playing on.
    MakeItem(R"(<autoanimctrl name="graph">
        <group name="in"><visualstate name="default" enter="true"/>
          <animation path="skeletal/calm" nextgroup="mid"/></group>
        <group name="mid"><visualstate name="default" supported="true"/>
          <animation path="skeletal/sway" nextgroup="mid"/></group>
      </autoanimctrl><specialctrl name="special"/>)");
    auto* special = dynamic_cast<cl_SpecialAnimationControl*>(m_puppet->GetControl("special"));
    Frames(2);
    ASSERT_TRUE(m_puppet->GetControl("graph")->IsActive());
    special->PlayAnimation("skeletal/open");
    // The graph says that it found no exit and then leaves anyway; otherwise the special animation
    // would wait forever. The limit of 40 frames, 4 s, leaves time for calm to end and "mid" to be
    // reached.
    for (int frame = 0; frame < 40 && !special->IsActive(); ++frame)
        Frames(1);
    EXPECT_TRUE(special->IsActive());
    EXPECT_EQ(Count("Deactivation requested but no follow up to 'mid' found that leads to an exit supporting 'default'!"), 1);
}

TEST_F(PuppetControlsTest, BrokenControlElementsAreSkippedWithTheirItemAndTheRestWorks)
{
    // The first group lacks its name, and in "g" the visual state lacks its name and the animation
    // its next group. The animation in the nameless group is complete and goes with its group, so
    // each kind of complaint comes exactly once.
    MakeItem(R"(<autoanimctrl name="graph">
        <group><animation path="skeletal/calm" nextgroup="g"/></group>
        <group name="g"><visualstate enter="true"/><animation path="skeletal/calm"/></group>
      </autoanimctrl>
      <idlectrl name="idle"><idle path="skeletal/calm"/></idlectrl>)");
    for (const char* line : {"Skipping group missing mandatory argument! (item 'thing', \"autoanimctrl\" 'graph')",
                             "Skipping visualstate missing mandatory argument! (item 'thing', \"autoanimctrl\" 'graph')",
                             "Skipping animation missing mandatory argument! (item 'thing', \"autoanimctrl\" 'graph')"})
        EXPECT_EQ(Count(line), 1) << line;
    Frames(2);
    EXPECT_TRUE(m_puppet->GetControl("idle")->IsActive()) << "the other controls load and the item works";
    // With its visual state skipped, "g" cannot be entered in any state, so the graph never asks
    // for activation.
    EXPECT_FALSE(m_puppet->GetControl("graph")->IsActive());
}
