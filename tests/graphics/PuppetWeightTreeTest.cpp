/*
 * Drives the animation trees of a puppet with fixed time steps and checks weights, time positions,
 * events, slaves, root motion, resting and poses. A test loads a small tree, changes a node with
 * calls such as SetWeight or SetTimePosition, and calls Update, which ends or moves the fades
 * before the animations advance and writes the outcome to the Ogre states. The order matters: a
 * changed weight shows in the states after the next Update. Expected values follow from the clip
 * lengths of the test skeleton, 1 s for most and 2 s for "idle".
 */
#include "PuppetFixture.h"

#include "graphics/puppet/PuppetSlaveAnimation.h"

#include <OgreSubEntity.h>

#include <gtest/gtest.h>

namespace
{
// One looping walk at full weight from the start. The node's different times, 0.3 in and 0.2 out,
// let a test tell which of the two a fade has used.
const char* kWalkTree = R"(<animations>
  <weight name="skeletal" value="1">
    <weight name="walk" value="1" in="0.3" out="0.2">
      <animation name="walk" loop="true"/>
    </weight>
  </weight>
</animations>)";
} // namespace

class PuppetWeightTreeTest : public PuppetFixture
{
};

// A path names a tree and then nodes below it. An unknown tree is an error, but an unknown node in
// a known tree is created on the spot, so a misspelt node name yields a new node and no log line.
TEST_F(PuppetWeightTreeTest, PathsSkipEmptyPartsNeedAKnownTreeAndCreateWhatIsMissingBelowIt)
{
    cl_Puppet& puppet = Load(kWalkTree);
    cl_PuppetAnimWeight* walk = puppet.ResolveAnimPath("skeletal/walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(puppet.ResolveAnimPath("skeletal//walk/"), walk);
    EXPECT_EQ(puppet.ResolveAnimPath("/skeletal/walk"), walk);
    // GetPath leaves out the name of the tree and keeps the leading slash, so its result is not a
    // path that ResolveAnimPath would take.
    EXPECT_EQ(walk->GetPath(), "/walk");
    EXPECT_EQ(puppet.ResolveAnimPath("skeletal"), puppet.GetAnimTree("skeletal"));

    EXPECT_EQ(puppet.ResolveAnimPath(""), nullptr);
    EXPECT_EQ(puppet.ResolveAnimPath("//"), nullptr);
    // The number of all lines equals the number of the usual loading lines, so the two empty paths
    // above have added none.
    EXPECT_EQ(m_log.Lines().size(), m_log.Count("Loading character") + m_log.Count("Created character"))
        << "an empty path logs nothing";
    EXPECT_EQ(puppet.ResolveAnimPath("nosuch/x"), nullptr);
    EXPECT_EQ(m_log.Count("AnimPath 'nosuch/x' could not be resolved."), 1);
    EXPECT_EQ(m_log.Bits().back(), LOG_ERROR);

    cl_PuppetAnimWeight* made = puppet.ResolveAnimPath("skeletal/idle/left");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetPath(), "/idle/left");
    // A node made by a lookup starts at 0, so asking for it does not change what is seen.
    EXPECT_EQ(made->GetValue(), 0.0f);
    EXPECT_EQ(puppet.ResolveAnimPath("skeletal/idle/left"), made) << "made once";
    // "idle" was made after "walk" but sorts before it, so an index is no lasting handle to a
    // child: creating a sibling may shift it. Indexes outside the range give null.
    EXPECT_EQ(puppet.GetAnimTree("skeletal")->GetChild(0)->GetName(), "idle") << "name order";
    EXPECT_EQ(puppet.GetAnimTree("skeletal")->GetChild(2), nullptr);
    EXPECT_EQ(puppet.GetAnimTree("skeletal")->GetChild(-1), nullptr);
}

// The effective weight is the product of the values down the path: 0.4 * 0.5 = 0.2 for "a/half".
// The relative weight divides it by the sum of its group: 0.2 / (0.2 + 0.6) = 0.25 for "b/low". A
// lone member gets 0.2 / 0.2 = 1, and without a group both weights are equal.
TEST_F(PuppetWeightTreeTest, EffectiveAndRelativeWeights)
{
    cl_Puppet& puppet = Load(R"(<animations>
      <weight name="a" value="0.4"><weight name="half" value="0.5"/><weight name="off" value="0"/></weight>
      <weight name="b" value="1">
        <weight name="low" value="0.2" normalization="walk"/>
        <weight name="high" value="0.6" normalization="walk"/>
      </weight>
      <weight name="c" value="1"><weight name="lone" value="0.2" normalization="alone"/></weight>
    </animations>)");
    // A step of zero works out the weights without moving any animation.
    puppet.Update(0.0f);
    const struct
    {
        const char* path;
        float effective;
        float relative;
    } cases[] = {
        {"a/half", 0.2f, 0.2f},  {"a/off", 0.0f, 0.0f},     {"b/low", 0.2f, 0.25f},
        {"b/high", 0.6f, 0.75f}, {"c/lone", 0.2f, 1.0f},
    };
    for (const auto& entry : cases)
    {
        cl_PuppetAnimWeight* node = Node(puppet, entry.path);
        EXPECT_FLOAT_EQ(node->GetEffectiveWeight(), entry.effective) << entry.path;
        EXPECT_FLOAT_EQ(node->GetRelativeWeight(), entry.relative) << entry.path;
    }
    // The same object is compared, not equal contents: nodes that use one name share one group.
    EXPECT_EQ(Node(puppet, "b/low")->GetNormalizationGroup(), Node(puppet, "b/high")->GetNormalizationGroup())
        << "one group per name";
    EXPECT_EQ(puppet.GetNormalizationGroup("walk"), Node(puppet, "b/low")->GetNormalizationGroup());
}

// Two trees use the group "g", one animation in each. With one sum for the whole puppet "loop"
// would get 0.5 / 0.75, about 0.67; summed per tree each is alone and gets 1.
TEST_F(PuppetWeightTreeTest, AGroupIsSummedPerTree)
{
    cl_Puppet& puppet = Load(R"(<animations>
      <weight name="a" value="1"><weight name="w" value="0.5" normalization="g"><animation name="loop"/></weight></weight>
      <weight name="b" value="1"><weight name="w" value="0.25" normalization="g"><animation name="idle"/></weight></weight>
    </animations>)");
    puppet.Update(0.1f);
    EXPECT_FLOAT_EQ(State(puppet, "loop")->getWeight(), 1.0f);
    EXPECT_FLOAT_EQ(State(puppet, "idle")->getWeight(), 1.0f);
}

// Checks how fade times are chosen. A negative time asks for the node's own "in" or "out",
// depending on the direction; 0 changes the value at once.
TEST_F(PuppetWeightTreeTest, FadesUseTheNodesTimesAndMovedEndsThemBeforeTheTreesAdvance)
{
    cl_Puppet& puppet = Load(kWalkTree);
    cl_PuppetAnimWeight* walk = Node(puppet, "skeletal/walk");
    // The walk is loaded at 1, so it has to drop to 0 first; the fade below then has the whole way
    // to go.
    walk->SetWeight(0.0f, 0.0f);
    walk->SetWeight(1.0f, -1.0f);
    puppet.Update(0.1f);
    puppet.Update(0.1f);
    // Two steps of 0.1 s out of 0.3 s give two thirds.
    EXPECT_NEAR(walk->GetValue(), 2.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(walk->IsFading());
    puppet.Update(0.1f);
    EXPECT_FLOAT_EQ(walk->GetValue(), 1.0f) << "\"in\" 0.3 reaches 1.0 after 0.3 s";
    EXPECT_FALSE(walk->IsFading());

    walk->SetWeight(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(walk->GetMaxFadeOutTime(), 0.2f) << "\"out\"";
    EXPECT_FLOAT_EQ(puppet.GetMaxFadeOutTime(), 0.2f);
    // The moved flag is used up by one Update. 0.05 s of a 0.2 s fade would leave the weight at
    // 0.75; with the flag it is 0 straight away.
    puppet.SetMoved(true);
    puppet.Update(0.05f);
    EXPECT_EQ(walk->GetValue(), 0.0f) << "moved ends the fade at its target";
    EXPECT_FALSE(puppet.IsMoved());
    // The animation goes inactive in the same Update, which shows that the fade is ended before
    // the trees are advanced. In the other order it would play one step more.
    EXPECT_FALSE(walk->GetMainAnimation()->IsActive()) << "before the trees advanced";

    cl_PuppetAnimWeight* fresh = Node(puppet, "skeletal/fresh");
    fresh->SetWeight(1.0f, -1.0f);
    // Even with no time to spend, the new value is not there before an Update, so code that reads
    // GetValue right after such a call still sees the old one.
    EXPECT_TRUE(fresh->IsFading()) << "no \"in\": the fade ends at the next update";
    puppet.Update(0.01f);
    EXPECT_FLOAT_EQ(fresh->GetValue(), 1.0f);
    fresh->SetWeight(1.0f, -1.0f);
    EXPECT_FALSE(fresh->IsFading()) << "no change, no fade";
}

// Reads a second element into a living tree, then checks speeds. Nodes are matched by name and
// kept with their animations, and new children are added beside them.
TEST_F(PuppetWeightTreeTest, SpeedsMultiplyDownTheTreeAndASecondReadResetsTheValues)
{
    pugi::xml_document document;
    ParseXml(document, R"(<weight name="skeletal" value="1"><weight name="walk" value="0.5" in="0.3">
        <weight name="inner" value="1"><animation name="idle" loop="true"/></weight></weight></weight>)");
    cl_Puppet& puppet = Load(kWalkTree);
    cl_PuppetAnimWeight* tree = puppet.GetAnimTree("skeletal");
    ASSERT_TRUE(tree->FromXml(document.document_element(), &puppet));
    cl_PuppetAnimWeight* walk = Node(puppet, "skeletal/walk");
    EXPECT_FLOAT_EQ(walk->GetValue(), 0.5f) << "read again into the tree";
    // The second element gives "in" but no "out", so 0.2 from the first reading remains. "value"
    // behaves differently, as the last reading below shows.
    EXPECT_FLOAT_EQ(walk->GetFadeOutTime(), 0.2f) << "a time not given stays";
    ASSERT_NE(walk->GetMainAnimation(), nullptr) << "the first element's animation stays";

    tree->SetSpeed(0.5f);
    walk->SetSpeed(0.5f);
    puppet.Update(0.4f);
    // 0.5 * 0.5 * 0.4 s = 0.1 s: the speeds of the ancestors count as well as the node's own.
    EXPECT_FLOAT_EQ(Node(puppet, "skeletal/walk/inner")->GetMainAnimation()->GetTimePosition(), 0.1f);
    // A speed of 0 on the middle node stops what is below it, so the position stays at 0.1.
    walk->SetSpeed(0.0f);
    puppet.Update(0.4f);
    EXPECT_FLOAT_EQ(Node(puppet, "skeletal/walk/inner")->GetMainAnimation()->GetTimePosition(), 0.1f);

    ParseXml(document, R"(<weight name="skeletal"><weight name="walk"/></weight>)");
    tree->FromXml(document.document_element(), &puppet);
    // Leaving out "value" switches a node off on a second reading, while leaving out a time keeps
    // the old one. An update that is to keep a weight must repeat it.
    EXPECT_EQ(walk->GetValue(), 0.0f) << "\"value\" missing means 0";
    EXPECT_EQ(tree->GetValue(), 0.0f);

    // The first child has no previous sibling, so pugixml hands over an empty node, and the tree
    // refuses it.
    EXPECT_FALSE(tree->FromXml(document.document_element().child("weight").previous_sibling(), &puppet));
    EXPECT_EQ(m_log.Count("Couldn't load weight from xml - weight node expected."), 1);
}

// Pins down which events a step covers. A step takes events from its start up to, but not
// including, its end; when it reaches the end of the clip, that end is included. Within one
// stretch the events come in name order, not time order.
TEST_F(PuppetWeightTreeTest, LoopsFireTheirEventsUpToTheEndThenFromTheStart)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1">
        <animation name="loop" loop="true"><event time="0.95">late</event><event time="1.0">end</event>
          <event time="0.1">early</event><event time="0.5">edge</event><event time="0">start</event></animation>
      </weight></animations>)");
    cl_HeardEvents heard;
    puppet.AddAnimationEventListener("t#late", &heard);
    puppet.AddAnimationEventListener("t#end", &heard);
    puppet.AddAnimationEventListener("t#early", &heard);
    puppet.AddAnimationEventListener("t#edge", &heard);
    puppet.AddAnimationEventListener("t#start", &heard);
    cl_PuppetMainAnimation* loop = puppet.GetAnimTree("t")->GetMainAnimation();
    // The activation is handled here, with no time passing, so the jump to 0.9 below starts from a
    // playing animation.
    puppet.Update(0.0f);
    loop->SetTimePosition(0.9f);
    puppet.Update(0.3f);
    // 0.9 + 0.3 = 1.2 wraps to 0.2 and splits the step in two: "end" at 1.0 and "late" at 0.95,
    // then "early" at 0.1 and "start" at 0. "edge" at 0.5 lies in neither part.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"end", "late", "early", "start"}))
        << "[0.9, 1.0] in name order, then [0, 0.2)";
    EXPECT_NEAR(loop->GetTimePosition(), 0.2f, 1e-5f);
    EXPECT_TRUE(loop->HasWrapped());

    heard.events.clear();
    loop->SetTimePosition(0.25f);
    // 0.25 and 0.5 are exact in binary, so the step ends precisely on the event and rounding
    // cannot decide the result.
    puppet.Update(0.25f);
    EXPECT_TRUE(heard.events.empty()) << "an event at a step's end fires in the next step";
    puppet.Update(0.25f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"edge"});
    EXPECT_FALSE(loop->HasWrapped());

    heard.events.clear();
    loop->SetTimePosition(0.9f);
    // The step would again run to 1.2 but is cut at 1.0. The events of the next round stay silent,
    // and the second Update, which starts at the end, must not fire "end" again.
    loop->SetStopAtCycleEnd(true);
    puppet.Update(0.3f);
    puppet.Update(0.3f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"end", "late"})) << "stopped at the end, once";
    EXPECT_FLOAT_EQ(loop->GetTimePosition(), 1.0f);
    EXPECT_TRUE(loop->IsFinished());
}

// Steps to 0.6, to 1.2 cut at 1.0, and once more at rest. The event sits exactly on the end, where
// an excluded end would lose it and a step of no length could repeat it.
TEST_F(PuppetWeightTreeTest, AOneOffClipFiresTheEventAtItsEndOnce)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1">
        <animation name="once"><event time="1">done</event></animation></weight></animations>)");
    cl_HeardEvents heard;
    puppet.AddAnimationEventListener("t#done", &heard);
    cl_PuppetMainAnimation* once = puppet.GetAnimTree("t")->GetMainAnimation();
    puppet.Update(0.6f);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_FALSE(once->IsFinished());
    puppet.Update(0.6f);
    puppet.Update(0.6f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"done"});
    EXPECT_FLOAT_EQ(once->GetTimePosition(), 1.0f);
    EXPECT_TRUE(once->IsFinished());
    EXPECT_FLOAT_EQ(once->GetRelativeTime(), 1.0f);
}

// Timed events need a relative weight above 0.5, so of animations blended in one group at most one
// is heard. The notices of activation and deactivation do not depend on that share.
TEST_F(PuppetWeightTreeTest, OnlyTheDominantAnimationFiresTimedEventsButActivationAlwaysIsHeard)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1">
        <weight name="a" value="1" normalization="g"><animation name="loop" loop="true"><event time="0.5">step</event></animation></weight>
        <weight name="b" value="1" normalization="g"><animation name="idle" loop="true"/></weight>
      </weight></animations>)");
    cl_HeardEvents node;
    cl_HeardEvents wide;
    puppet.AddAnimationEventListener("t/a#step", &node);
    puppet.AddAnimationEventListener("t/a#activated", &node);
    puppet.AddAnimationEventListener("t/a#deactivated", &node);
    puppet.AddAnimationEventListener("step", &wide);
    puppet.Update(0.75f);
    // Both nodes have 1 / 2 = 0.5, which is not enough, though the step to 0.75 passes the event.
    EXPECT_EQ(node.events, std::vector<std::string>{"activated"}) << "at 0.5 nothing fires";
    EXPECT_TRUE(wide.events.empty());

    // With "b" at 0.9 the share of "a" is 1 / 1.9, about 0.53, just over the limit. The jump back
    // to 0.25 lets the next step pass 0.5 again.
    Node(puppet, "t/b")->SetWeight(0.9f, 0.0f);
    Node(puppet, "t/a")->GetMainAnimation()->SetTimePosition(0.25f);
    puppet.Update(0.5f);
    EXPECT_EQ(node.events, (std::vector<std::string>{"activated", "step"})) << "above 0.5";
    EXPECT_EQ(wide.events, std::vector<std::string>{"step"}) << "then the puppet-wide listeners";

    Node(puppet, "t/a")->SetWeight(0.0f, 0.0f);
    puppet.Update(0.1f);
    EXPECT_EQ(node.events.back(), "deactivated");
    EXPECT_FALSE(State(puppet, "loop")->getEnabled());
    EXPECT_TRUE(State(puppet, "idle")->getEnabled());
    // "b" is now the single member with any weight, so 0.9 / 0.9 brings its state to full
    // strength.
    EXPECT_FLOAT_EQ(State(puppet, "idle")->getWeight(), 1.0f);
}

// An animation that starts late in a synced group takes over the phase of those already playing,
// so that, for instance, feet do not fall out of step.
TEST_F(PuppetWeightTreeTest, ASyncedAnimationJoinsAtItsGroupsPhase)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1">
        <weight name="walk" value="1" sync="true">
          <weight name="left" value="1"><animation name="walk" loop="true"/></weight>
          <weight name="right" value="0"><animation name="loop" loop="true"/></weight>
        </weight></weight></animations>)");
    EXPECT_TRUE(Node(puppet, "t/walk/right")->IsSync()) << "sync reaches the children";
    puppet.Update(0.3f);
    puppet.Update(0.1f);
    // "left" has reached 0.4 by now. "right" joins there and moves on by 0.1 to 0.5; without the
    // sync it would start at 0 and show 0.1. Both clips last 1 s, so equal phase also means equal
    // seconds.
    Node(puppet, "t/walk/right")->SetWeight(1.0f, 0.0f);
    puppet.Update(0.1f);
    EXPECT_NEAR(Node(puppet, "t/walk/right")->GetMainAnimation()->GetTimePosition(), 0.5f, 1e-5f)
        << "joined at 0.4, then stepped";
    EXPECT_NEAR(Node(puppet, "t/walk/left")->GetMainAnimation()->GetTimePosition(), 0.5f, 1e-5f);
}

// The list of listeners changes while it is being walked. A listener that is removed must not be
// called afterwards, even if its turn was still to come, and one that is added waits for the next
// event.
TEST_F(PuppetWeightTreeTest, EventListenersMayUnsubscribeAndSubscribeWhileTheyHear)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1">
        <animation name="loop" loop="true"><event time="0.1">tick</event></animation></weight></animations>)");
    cl_HeardEvents first;
    cl_HeardEvents second;
    cl_HeardEvents late;
    cl_HeardEvents wide;
    first.onEvent = [&](const Ogre::String& event) {
        if (event != "tick")
            return;
        // The first listener also removes itself, the hardest case for the running loop, because
        // the entry in use goes away.
        puppet.RemoveAnimationEventListener("t#tick", &first);
        puppet.RemoveAnimationEventListener("t#tick", &second);
        puppet.AddAnimationEventListener("t#tick", &late);
        puppet.RemoveAnimationEventListener("tick", &wide);
    };
    puppet.AddAnimationEventListener("t#tick", &first);
    puppet.AddAnimationEventListener("t#tick", &second);
    puppet.AddAnimationEventListener("tick", &wide);
    // The same pair is added twice, and the one removal in the hook is still enough to silence it.
    puppet.AddAnimationEventListener("tick", &wide);
    puppet.Update(0.2f);
    EXPECT_EQ(first.events, std::vector<std::string>{"tick"});
    EXPECT_TRUE(second.events.empty()) << "removed before its turn";
    EXPECT_TRUE(late.events.empty()) << "added while firing: hears the next one";
    EXPECT_TRUE(wide.events.empty());

    // From 0.2 a full second leads across the seam to 0.2 again, so the event at 0.1 is passed
    // exactly once.
    puppet.Update(1.0f);
    EXPECT_EQ(first.events.size(), 1u);
    EXPECT_EQ(late.events, std::vector<std::string>{"tick"});
}

// The part before # is a path to a node, unless it is empty. Then the text as a whole, with its #,
// is the name of a puppet-wide event, so firing "x" does not reach a listener of "#x".
TEST_F(PuppetWeightTreeTest, PuppetWideNamesAndPairsAreKeptOnce)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1"><animation name="loop" loop="true"/></weight>
        <weight name="bare" value="1"/></animations>)");
    cl_HeardEvents heard;
    puppet.AddAnimationEventListener("#x", &heard);
    puppet.AddAnimationEventListener("#x", &heard);
    puppet.FirePuppetEvent("#x");
    puppet.FirePuppetEvent("x");
    EXPECT_EQ(heard.events, std::vector<std::string>{"#x"}) << "a leading # is puppet-wide, under the whole name";
    puppet.RemoveAnimationEventListener("#x", &heard);
    puppet.FirePuppetEvent("#x");
    EXPECT_EQ(heard.events.size(), 1u);

    puppet.AddAnimationEventListener("t#activated", &heard);
    puppet.AddAnimationEventListener("t#activated", &heard);
    puppet.AddAnimationEventListener("bare#activated", &heard); // no main animation: nothing
    puppet.AddAnimationEventListener("nosuch#activated", &heard);
    // The unknown tree is reported like any other bad path. The node "bare" exists but has no main
    // animation to listen to, so that subscription leads to nothing.
    EXPECT_EQ(m_log.Count("AnimPath 'nosuch' could not be resolved."), 1);
    puppet.Update(0.1f);
    // "activated" arrives once although it was subscribed twice, and neither the node without an
    // animation nor the unknown tree adds another.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"#x", "activated"}));
}

// A slave's node is in the scene just while an animation shows it, which the tests read from its
// parent. The cup has a window from 0.5 to 1.5, the plate is held at a fixed time, and the coin
// stays at a stored place.
TEST_F(PuppetWeightTreeTest, SlavesShowOnlyWhileTheirAnimationsShowThem)
{
    MakeSkinnedTestMesh(m_scene, "second.mesh", "figure.skeleton", 0);
    cl_Puppet& puppet = Load(R"(<slaveobjects>
          <slave meshfile="second.mesh" id="cup" position=""/>
          <slave meshfile="second.mesh" id="plate" position=""/>
          <slave meshfile="second.mesh" id="coin" position="" />
        </slaveobjects>
        <animations><weight name="t" value="1">
          <animation name="idle" slave="cup" show="0.5" hide="1.5"/>
          <animation name="idle" slave="plate" fixedtime="0"/>
          <animation name="idle" slave="coin" position="stored" storestartpos="true"/>
        </weight></animations>)");
    Ogre::SceneNode* cup = puppet.GetSlaveObject("cup").node;
    Ogre::SceneNode* plate = puppet.GetSlaveObject("plate").node;
    Ogre::SceneNode* coin = puppet.GetSlaveObject("coin").node;
    // Set before the first Update, because the coin's start position is taken when its animation
    // begins.
    puppet.GetSceneNode()->setPosition(7, 0, 0);
    puppet.Update(0.25f);
    EXPECT_EQ(cup->getParentSceneNode(), nullptr) << "before 0.5";
    EXPECT_EQ(plate->getParentSceneNode(), puppet.GetSceneNode());
    // The coin hangs under "_game" and not under the puppet, so it would not follow if the puppet
    // moved on.
    EXPECT_EQ(coin->getParentSceneNode(), m_scene->getSceneNode("_game")) << "no scene: it stays where it was put";
    EXPECT_EQ(coin->getPosition(), Ogre::Vector3(7, 0, 0)) << "at the puppet, taken at the start";
    puppet.Update(0.25f);
    EXPECT_EQ(cup->getParentSceneNode(), puppet.GetSceneNode()) << "from 0.5";
    // The times add up to 0.25 + 0.25 + 0.99 = 1.49 and then 1.5. The start of the window belongs
    // to it and the end does not.
    puppet.Update(0.99f);
    EXPECT_EQ(cup->getParentSceneNode(), puppet.GetSceneNode()) << "just before 1.5";
    puppet.Update(0.01f);
    EXPECT_EQ(cup->getParentSceneNode(), nullptr) << "from 1.5";

    cl_PuppetSlaveAnimation* fixed = puppet.GetAnimTree("t")->GetSlaveAnimation("plate");
    Node(puppet, "t")->SetWeight(0.3f, 0.0f);
    puppet.Update(0.3f);
    EXPECT_EQ(fixed->GetTimePosition(), 0.0f) << "held at its fixed time";
    EXPECT_FLOAT_EQ(fixed->GetState()->getWeight(), 0.3f);
    // A fixed time wins over a position set from outside; the state still takes the weight of its
    // node.
    fixed->SetTimePosition(1.0f);
    EXPECT_EQ(fixed->GetTimePosition(), 0.0f);

    Node(puppet, "t")->SetWeight(0.0f, 0.0f);
    puppet.Update(0.1f);
    EXPECT_EQ(plate->getParentSceneNode(), nullptr) << "off with its animation";
    puppet.SetActive(true);
    puppet.SetActive(false);
    EXPECT_EQ(coin->getParentSceneNode(), nullptr);
}

// The movement of the "motion" bone is taken as a change per step and applied to the puppet's
// node, turned by the node's orientation.
TEST_F(PuppetWeightTreeTest, RootMotionMovesTheNodeAlongItsOwnAxes)
{
    cl_Puppet& puppet = Load(R"(<animations>
        <weight name="walk" value="1"><animation name="walk" loop="true"/></weight>
        <weight name="turn" value="0"><animation name="turn"/></weight></animations>)");
    ASSERT_EQ(puppet.GetRootMotionBone(), 1) << "the second root bone";
    Ogre::SceneNode* node = puppet.GetSceneNode();
    node->setOrientation(Yaw(90));
    // This step starts the animation at time 0, so the two half seconds after it make up the whole
    // clip.
    puppet.Update(0.0f);
    puppet.Update(0.5f);
    puppet.Update(0.5f);
    // The clip moves 100 along z; under a yaw of 90 degrees the node's own z points along the
    // world's x.
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(100, 0, 0), 1e-3f)) << node->getPosition();
    puppet.Update(0.25f);
    // From 1.0 the clip wraps to 0.25. The difference of the two keyed places would be 25 - 100 =
    // -75; the way on must be counted across the seam, which gives 100 + 25.
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(125, 0, 0), 1e-3f))
        << "on across the loop seam: " << node->getPosition();

    Node(puppet, "walk")->SetWeight(0.0f, 0.0f);
    Node(puppet, "turn")->SetWeight(1.0f, 0.0f);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    puppet.Update(0.5f);
    EXPECT_TRUE(node->getOrientation().equals(Yaw(45), Ogre::Degree(0.1f))) << "45° after half of 90°";
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(125, 0, 0), 1e-3f)) << "the walk is off";

    // The clip goes on turning from 45 to 67.5 degrees, but the node no longer takes the rotation
    // over.
    Node(puppet, "turn")->GetMainAnimation()->SetApplyRotation(false);
    puppet.Update(0.25f);
    EXPECT_TRUE(node->getOrientation().equals(Yaw(45), Ogre::Degree(0.1f))) << "rotation switched off";
}

// Setting a time is no movement: the next step counts from the new position. An origin is the
// first key of the "motion" bone, applied to the initial state of the target node.
TEST_F(PuppetWeightTreeTest, AJumpInTimeMovesNothingAndOriginsComeFromTheFirstKey)
{
    cl_Puppet& puppet = Load(R"(<animations>
        <weight name="walk" value="1"><animation name="walk"/></weight>
        <weight name="start" value="0"><animation name="start"/></weight></animations>)");
    Ogre::SceneNode* node = puppet.GetSceneNode();
    puppet.Update(0.0f);
    Node(puppet, "walk")->SetTimePosition(0.5f);
    puppet.Update(0.1f);
    // 0.1 s of walking is 10. If the jump from 0 to 0.5 counted too, the node would be at 60.
    EXPECT_TRUE(node->getPosition().positionEquals(Ogre::Vector3(0, 0, 10), 1e-3f)) << node->getPosition();

    Ogre::SceneNode* target = m_scene->getRootSceneNode()->createChildSceneNode();
    target->setPosition(10, 0, 0);
    target->setInitialState();
    // Moving the node away after its initial state was saved shows which of the two is the base:
    // (10, 0, 0) plus the key (3, 0, 4) gives (13, 0, 4), with no trace of the 50s. The weight of
    // "start" is 0 and does not matter here.
    target->setPosition(50, 50, 50);
    puppet.ApplyAnimOriginToSceneNode(target, "start");
    EXPECT_TRUE(target->getPosition().positionEquals(Ogre::Vector3(13, 0, 4), 1e-4f)) << target->getPosition();
    EXPECT_TRUE(target->getOrientation().equals(Yaw(90), Ogre::Degree(0.1f)));
    target->setPosition(1, 1, 1);
    puppet.ApplyAnimOriginToSceneNode(target, "walk");
    EXPECT_TRUE(target->getPosition().positionEquals(Ogre::Vector3(10, 0, 0), 1e-4f)) << "its first key is zero";
}

// Root motion needs a second root bone. With a single one the movement stays in the skeleton, and
// this normal case is not reported as a complaint.
TEST_F(PuppetWeightTreeTest, OneRootBoneGivesNoRootMotion)
{
    st_TestSkeleton single;
    single.bones = {{"body", "", Ogre::Vector3::ZERO}};
    single.animations = {{"walk", 1.0f, {{"body", {Key(0), Key(1.0f, Ogre::Vector3(0, 0, 100))}}}}};
    // The skeleton and the mesh reuse names that TearDown removes; a new name would have to be
    // added there, or it would stay for later tests.
    MakeTestSkeleton("talk.skeleton", single);
    MakeSkinnedTestMesh(m_scene, "second.mesh", "talk.skeleton", 0);
    const size_t before = m_log.Lines().size();
    cl_Puppet& puppet = Load(R"(<submeshes><submesh meshfile="second.mesh"/></submeshes>
        <animations><weight name="walk" value="1"><animation name="walk"/></weight></animations>)", false);
    EXPECT_EQ(puppet.GetRootMotionBone(), -1);
    EXPECT_EQ(m_log.Complaints(), "") << "no log line";
    // Shows that the capture did record the loading, so the empty list of complaints is not just
    // an empty log.
    EXPECT_GT(m_log.Lines().size(), before);
    puppet.Update(0.5f);
    EXPECT_EQ(puppet.GetSceneNode()->getPosition(), Ogre::Vector3::ZERO);
}

// The resting animation steps in when no other animation has any weight. It plays at full weight
// although its own node is at 0, and the puppet still counts as not animating.
TEST_F(PuppetWeightTreeTest, TheRestingAnimationTakesOverOnlyWhileNothingElseAnimates)
{
    cl_Puppet& puppet = Load(R"(<animations><weight name="t" value="1">
        <weight name="rest" value="0"><animation name="idle" loop="true"/></weight>
        <weight name="walk" value="0"><animation name="loop" loop="true"/></weight></weight></animations>)");
    // A negative time lets the animation run; a time from 0 on holds it there, as the 1.5 further
    // down does.
    puppet.SetRestingAnimation(Node(puppet, "t/rest"), -1.0f);
    Ogre::AnimationState* rest = State(puppet, "idle");
    puppet.Update(0.5f);
    EXPECT_FALSE(rest->getEnabled()) << "resting is not enabled on the puppet";
    puppet.SetRestingEnabled(true);
    puppet.Update(0.5f);
    EXPECT_TRUE(puppet.IsRestingEngaged());
    EXPECT_TRUE(rest->getEnabled());
    EXPECT_FLOAT_EQ(rest->getWeight(), 1.0f);
    // The first half second passed while resting was off and left the position at 0, so just the
    // second one counts.
    EXPECT_FLOAT_EQ(rest->getTimePosition(), 0.5f) << "it plays on";
    EXPECT_FALSE(puppet.IsAnimating()) << "the resting state does not count";

    Node(puppet, "t/walk")->SetWeight(1.0f, 0.0f);
    puppet.Update(0.1f);
    EXPECT_TRUE(puppet.IsAnimating());
    EXPECT_FALSE(puppet.IsRestingEngaged());
    // Once "walk" has weight, the state follows its own node again, and that node is at 0.
    EXPECT_FALSE(rest->getEnabled()) << "back to its own flag";

    Node(puppet, "t/walk")->SetWeight(0.0f, 0.0f);
    puppet.SetRestingAnimation(Node(puppet, "t/rest"), 1.5f);
    puppet.Update(0.1f);
    EXPECT_FLOAT_EQ(rest->getTimePosition(), 1.5f) << "held at the resting time";
    puppet.SetRestingAnimation(Node(puppet, "t/rest"), -1.0f);
    puppet.Update(1.0f);
    // From the held 1.5 one second leads to 2.5, which in a clip of 2 s is 0.5.
    EXPECT_FLOAT_EQ(rest->getTimePosition(), 0.5f) << "a looping resting animation wraps";
}

// Poses share one Ogre animation, "puppet_poses", that is enabled while any pose record has a
// weight above 0. The test follows a weight through to the position of a vertex.
TEST_F(PuppetWeightTreeTest, PosesSwitchThePoseAnimationAndMoveTheirVertex)
{
    cl_Puppet& puppet = Load(R"(<poses><pose name="smile" posename="smile"/><pose name="smile" posename="smile"/>
        <pose name="ghost" posename="nosuch"/><pose name="empty"/></poses>)");
    ASSERT_NE(puppet.GetPose("smile"), nullptr);
    EXPECT_EQ(puppet.GetPose("smile")->references.size(), 1u) << "a pair once";
    ASSERT_NE(puppet.GetPose("ghost"), nullptr) << "made though nothing is found";
    EXPECT_TRUE(puppet.GetPose("ghost")->references.empty());
    Ogre::AnimationState* poses = State(puppet, "puppet_poses");
    ASSERT_NE(poses, nullptr);
    Ogre::Entity* entity = puppet.GetFirstSubMeshEntity();
    // Reads the first vertex after blending. No frame is rendered here, so the entity has to be
    // told to animate in software. The position is copied out while the buffer is locked; the
    // guard releases it on return.
    auto firstVertex = [&]() {
        entity->_updateAnimation();
        const Ogre::VertexData* data = entity->getSubEntity(0)->_getSkelAnimVertexData();
        const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
        Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(position->getSource());
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        float* values = nullptr;
        position->baseVertexPointerToElement(lock.pData, &values);
        return Ogre::Vector3(values[0], values[1], values[2]);
    };
    puppet.Update(0.1f);
    EXPECT_FALSE(poses->getEnabled());
    EXPECT_TRUE(firstVertex().positionEquals(Ogre::Vector3::ZERO, 1e-5f));

    // The pose shifts the vertex by 0.5 along z. After 0.1 s of a 0.2 s fade the weight is 0.5, so
    // the shift is 0.25. The third step changes nothing more, as the fade stops at its target.
    puppet.GetPose("smile")->SetWeight(1.0f, 0.2f);
    puppet.Update(0.1f);
    EXPECT_TRUE(poses->getEnabled());
    EXPECT_TRUE(firstVertex().positionEquals(Ogre::Vector3(0, 0, 0.25f), 1e-5f)) << firstVertex();
    puppet.Update(0.1f);
    puppet.Update(0.1f);
    EXPECT_TRUE(firstVertex().positionEquals(Ogre::Vector3(0, 0, 0.5f), 1e-5f)) << "a posed vertex moves";

    puppet.GetPose("smile")->SetWeight(0.0f, 0.0f);
    // "ghost" refers to no pose of the mesh, so it keeps the animation enabled without moving a
    // vertex.
    puppet.GetPose("ghost")->SetWeight(0.5f, 0.0f);
    puppet.Update(0.1f);
    EXPECT_TRUE(poses->getEnabled()) << "an empty record above 0 keeps it on";
    EXPECT_TRUE(firstVertex().positionEquals(Ogre::Vector3::ZERO, 1e-5f));
    puppet.GetPose("ghost")->SetWeight(0.0f, 0.0f);
    puppet.Update(0.1f);
    EXPECT_FALSE(poses->getEnabled());
}

// The leading mesh has no poses and so brings no pose animation. As the submeshes share one set of
// states, the state has to be added from the later mesh, and it is looked up here through the
// first entity.
TEST_F(PuppetWeightTreeTest, APoseOfALaterSubmeshPlaysOnTheSharedStates)
{
    MakeSkinnedTestMesh(m_scene, "second.mesh", "figure.skeleton", 0);
    cl_Puppet& puppet = Load(R"(<submeshes><submesh meshfile="second.mesh" name="a"/>
        <submesh meshfile="figure.mesh" name="b"/></submeshes><poses><pose name="smile" posename="smile"/></poses>)",
                             false);
    ASSERT_EQ(puppet.GetMainEntity(), puppet.GetSubMesh("a").entity) << "a mesh without poses leads";
    ASSERT_EQ(puppet.GetPose("smile")->references.size(), 1u);
    puppet.GetPose("smile")->SetWeight(1.0f, 0.0f);
    puppet.Update(0.1f);
    Ogre::AnimationState* poses = State(puppet, "puppet_poses");
    ASSERT_NE(poses, nullptr) << "the second mesh's pose animation joined the shared states";
    EXPECT_TRUE(poses->getEnabled());
}

// Compares the whole text, so the order of elements and attributes counts too. The tree lists
// nodes that have weight: "off" is absent there, yet the plain list after it names both nodes that
// have a main animation, in name order. "looping" is written just for the clip that loops.
TEST_F(PuppetWeightTreeTest, StatusListsTreesAnimationsAndWeights)
{
    MakeSkinnedTestMesh(m_scene, "second.mesh", "figure.skeleton", 0);
    cl_Puppet& puppet = Load(R"(<slaveobjects><slave meshfile="second.mesh" id="cup" position=""/></slaveobjects>
        <animations><weight name="t" value="1">
          <weight name="walk" value="1"><animation name="walk" loop="true"/><animation name="idle" slave="cup"/></weight>
          <weight name="off" value="0"><animation name="once"/></weight></weight></animations>)");
    puppet.Update(0.25f);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("status");
    puppet.WriteAnimTrees(root);
    puppet.WriteStatus(root);
    EXPECT_EQ(XmlToString(root, true),
              R"(<status><animtree><weight name="t"><weight name="walk" value="1"><mainanim name="walk" duration="1" looping="true" time="0.25"/>)"
              R"(<slaveanim name="idle" duration="2" time="0.25" slave="cup"/></weight></weight></animtree>)"
              R"(<anim name="t/off"/><anim name="t/walk"/></status>)");
}
