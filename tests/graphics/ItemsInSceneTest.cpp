// Items in entered locations: a yard with a six-frame wheel patch and a bench,
// and a shed to leave it for. Patch animations run on the game clock in
// steps the test chooses; a persistent item without an asset of its own is
// written as an atmosphere object when the yard is left or the game saved,
// and stands at its place again when the yard is entered next.
#include "SceneWorld.h"

#include "assets/IActionInitiator.h"
#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/Trigger.h"
#include "graphics/TriggerManager.h"
#include "graphics/puppet/Puppet.h"
#include "support/RecordingInitiator.h"
#include "support/TestMeshes.h"

#include <OgreLight.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <gtest/gtest.h>

namespace
{
using world::Asset;

// The wheel's six frames share 6 seconds, one each. In the lantern's states the missing patch,
// light and trigger stand before existing ones, so a test can see whether the rest of a list is
// still applied.
const char* const kScenes = R"xml(
<scene assetref="yard">
  <backdrop name="default" width="1024" height="768" cam="main" fov="horizontal">
    <animatedpatch id="wheel" src="wheel.png" x="0" y="0" width="64" height="64" duration="6">
      <framelayout framesPerLine="6" count="6"/>
    </animatedpatch>
  </backdrop>
  <osmdata>
    <cameras><camera name="main" FOV="0.8"><position x="0" y="0" z="0"/>
      <rotation x="0.7071068" y="0" z="0" w="0.7071068"/></camera></cameras>
    <helpers><helper name="sp_default"/><helper name="bench"><position x="40" y="0" z="-30"/></helper></helpers>
  </osmdata>
</scene>
<scene assetref="shed">
  <osmdata><helpers><helper name="sp_default"/></helpers></osmdata>
</scene>
<patchitem assetref="spinner">
  <animations>
    <animation name="seq" patch="wheel" framesequence="1,3-5,2" duration="5"/>
    <animation name="last" patch="wheel" start="max"/>
    <animation name="back" patch="wheel" start="5" end="2"/>
    <animation name="forth" patch="wheel" start="0" end="3">
      <event time="2.0">two</event><event time="0">zero</event>
    </animation>
    <animation name="looped" patch="wheel" mode="loop" start="0" end="1"/>
  </animations>
</patchitem>
<item assetref="bucket" persistent="true">
  <puppet><submeshes><submesh meshfile="lantern.mesh" name="pail"/></submeshes></puppet>
</item>
<item assetref="lantern" persistent="true">
  <puppet><submeshes><submesh meshfile="lantern.mesh" name="glass"/></submeshes></puppet>
  <visualstates>
    <visualstate name="lit">
      <patch name="gone" visible="true"/><patch name="wheel" visible="false"/>
      <light name="nolight" enabled="true"/><light name="yard_lamp" enabled="true"/>
      <trigger name="ghost" enabled="false"/><trigger name="gate" enabled="false"/>
    </visualstate>
    <visualstate name="dark">
      <patch name="wheel" visible="true" time="max"/><light name="yard_lamp" enabled="false"/>
      <trigger name="gate" enabled="false"/>
    </visualstate>
  </visualstates>
</item>)xml";

/** Counts the events it hears with the step they came in. */
class cl_EventLog : public IPatchEventListener
{
public:
    // Joins the event and the current step, such as "two@9", so one comparison checks order,
    // timing and number.
    void OnPatchEvent(const Ogre::String& event) override { heard.push_back(event + "@" + std::to_string(step)); }
    std::vector<std::string> heard;
    // Advanced by the tests' own loops, which use this field as their counter.
    int step = 0;
};

// Each test starts in the yard with the scenes, items and pools set up anew.
class ItemsInSceneTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        // Both the bucket and the lantern name this mesh, so it has to exist before either is
        // loaded.
        MakeTriangleMesh(m_ogre, "lantern.mesh");
        m_world->WritePool("scenes", Asset("yard") + Asset("shed"));
        // The lantern is left out of the pool on purpose: the bucket has an asset there and the
        // lantern has to get a temporary one.
        m_world->WritePool("items", Asset("bucket"));
        m_world->Start("<gamestate><items/><scenes><scene idref=\"yard\"/><scene idref=\"shed\"/></scenes>"
                       "<topics/></gamestate>");
        ParseSections(kScenes);
        Enter("yard");
    }

    void Enter(const char* scene)
    {
        m_scenes->RequestScene(scene);
        // A requested scene is not current at once; the change has to run its course before the
        // name can be checked.
        SettleCurtain();
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_EQ(m_scenes->GetCurrentSceneName(), scene);
    }

    // Looked up anew at each call, since entering or reloading a scene replaces the patch and a
    // kept pointer would dangle. Gives null if there is no such patch.
    cl_AnimatedPatch* Wheel() const
    {
        return dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("wheel"));
    }

    /**
     * Plays the animation and steps the clock by the step until the initiator is told the end (at most 20 s):
     * the frame shown after each step, and the time at which the end came.
     */
    std::vector<int> Play(const char* animation, float step, float& endedAt, cl_RecordingInitiator& initiator)
    {
        m_items->LoadItem("spinner")->patchItem->PlayAnimation(animation, &initiator);
        std::vector<int> frames;
        // Stays at -1 if the end does not come within the 20 seconds.
        endedAt = -1.0f;
        // The initiator hears two calls, the start and the end, so the loop stops at the second.
        // It has to come in with an empty list.
        for (int i = 1; i * step <= 20.0f && initiator.calls.size() < 2; ++i)
        {
            m_world->Tick(step);
            frames.push_back(Wheel()->GetCurrentFrame());
            if (initiator.calls.size() == 2)
                endedAt = i * step;
        }
        return frames;
    }
};
} // namespace

TEST_F(ItemsInSceneTest, PatchAnimationsShowTheirFramesForTheirTimeAndKeepTheEndFrame)
{
    ASSERT_NE(Wheel(), nullptr);
    ASSERT_EQ(Wheel()->GetFrameCount(), 6);
    // An animation, the step to play it with and what should be seen: the frames after each step,
    // the time of the end and the frame that remains.
    struct st_Case
    {
        const char* animation;
        float step;
        std::vector<int> frames; // after each step, the last one where the end came
        float endedAt;
        int endFrame;
    };
    const st_Case cases[] = {
        // Each of the five a second from the start (1 in [0, 1), 3 in [1, 2), ...), the end after 5 s.
        {"seq", 0.5f, {1, 3, 3, 4, 4, 5, 5, 2, 2, 2}, 5.0f, 2},
        // "max" without an end: the last frame alone, a frame's time long.
        {"last", 0.5f, {5}, 0.5f, 5},
        // Backwards over four frames as forwards: each start-side frame a second, then the end frame.
        {"back", 0.5f, {5, 4, 4, 3, 3, 2}, 3.0f, 2},
        {"forth", 0.5f, {0, 1, 1, 2, 2, 3}, 3.0f, 3},
    };
    for (const st_Case& c : cases)
    {
        SCOPED_TRACE(c.animation);
        cl_RecordingInitiator initiator;
        float endedAt = 0.0f;
        const std::vector<int> frames = Play(c.animation, c.step, endedAt, initiator);
        EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"}));
        EXPECT_EQ(frames, c.frames);
        EXPECT_FLOAT_EQ(endedAt, c.endedAt);
        // Two more seconds of game time, so that a patch still running would move on from its end
        // frame.
        for (int i = 0; i < 4; ++i)
            m_world->Tick(0.5f);
        EXPECT_EQ(Wheel()->GetCurrentFrame(), c.endFrame) << "the end frame stays";
        EXPECT_FALSE(Wheel()->IsPlaying());
    }
}

TEST_F(ItemsInSceneTest, ANewPlayEndsTheOldOneAndLoopsAreWarnedAboutOnce)
{
    cl_PatchItem* spinner = m_items->LoadItem("spinner")->patchItem;
    ASSERT_NE(spinner, nullptr);
    // The warning comes from reading the item, before anything is played.
    EXPECT_EQ(m_world->m_log.Count("Looped Animations aren't supported anymore! Use VisualStates..."), 1);

    cl_RecordingInitiator first;
    spinner->PlayAnimation("seq", &first);
    m_world->Tick(1.5f);
    cl_RecordingInitiator second;
    // A marker entry: the second list then has "started" in second place and the end in third,
    // which is why the loop below waits for three entries.
    second.calls.push_back("before");
    spinner->PlayAnimation("looped", &second);
    // Code 1 tells the first initiator that its animation was cut off; an animation that runs to
    // its end reports 0.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"started", "done 1"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"before", "started"})) << "the old one is told first";
    // At most 600 frames of a sixtieth, ten seconds, so an animation that really looped would fail
    // the check instead of hanging the test.
    for (int frame = 0; frame < 600 && second.calls.size() < 3; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(second.calls.back(), "done 0") << "a looped animation plays once";
    EXPECT_EQ(first.calls.size(), 2u) << "the first hears nothing more";
    EXPECT_EQ(Wheel()->GetCurrentFrame(), 1);

    // Loads the item again, plays it and leaves and enters the yard, all of which must not read
    // the description, and so warn, a second time.
    m_items->LoadItem("spinner");
    spinner->PlayAnimation("looped", nullptr);
    Enter("shed");
    Enter("yard");
    m_items->LoadItem("spinner")->patchItem->PlayAnimation("looped", nullptr);
    EXPECT_EQ(m_world->m_log.Count("Looped Animations aren't supported anymore! Use VisualStates..."), 1)
        << "read once, played and entered as often as wanted";
}

TEST_F(ItemsInSceneTest, APersistentItemWithATemporaryAssetStandsThereAgainAtTheNextEntry)
{
    ASSERT_EQ(m_world->m_pools.FindItem("lantern"), nullptr) << "no asset of its own";
    st_ItemRecord* record = m_items->LoadItem("lantern");
    ASSERT_TRUE(record && record->sceneItem);
    EXPECT_EQ(m_world->m_log.Count("Creating temp asset for item 'lantern'."), 1);
    Ogre::SceneNode* bench = m_ogre->getSceneNode("bench");
    // The placement is relative to the bench. The quaternion has w first and unit length, 0.64 +
    // 0.36 = 1, so it can be compared after the way through text.
    st_NodePlacement placed;
    placed.parent = bench;
    placed.position = Ogre::Vector3(1, 2, 3);
    placed.orientation = Ogre::Quaternion(0.8f, 0.6f, 0.0f, 0.0f);
    m_items->PlaceItemAt("lantern", record, placed);
    // A persistent item with an asset of the pool's own is no atmosphere object.
    ASSERT_NE(m_world->m_pools.FindItem("bucket"), nullptr);
    st_ItemRecord* bucket = m_items->LoadItem("bucket");
    // The bucket gets the same placement as the lantern, so the asset is the one difference that
    // can keep it out of the save.
    m_items->PlaceItemAt("bucket", bucket, placed);

    // Left: the yard writes where the lantern stood, the rotation w first.
    Enter("shed");
    // Leaving the yard takes the item off its node, since the bench is destroyed with the scene.
    // The place survives in the saved state alone.
    EXPECT_EQ(record->sceneItem->GetPlacement().parent, nullptr);
    const std::string left = m_world->Save();
    EXPECT_NE(left.find(R"(<atmoobject itemref="lantern" parent="bench" offset="1 2 3" rotation="0.8 0.6 0 0"/>)"),
              std::string::npos)
        << left;
    EXPECT_EQ(left.find(R"(itemref="bucket")"), std::string::npos) << left;

    Enter("yard");
    cl_SceneItem* lantern = m_items->GetItemObject("lantern");
    ASSERT_NE(lantern, nullptr);
    // Asks the scene manager again, because the bench found earlier belonged to the yard that was
    // left.
    EXPECT_EQ(lantern->GetPlacement().parent, m_ogre->getSceneNode("bench")) << "the yard's new bench node";
    EXPECT_EQ(lantern->GetPlacement().position, Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(lantern->GetPlacement().orientation.equals(placed.orientation, Ogre::Radian(1e-4f)));
    EXPECT_TRUE(lantern->GetPuppet()->IsActive());
    // The bench stands at (40, 0, -30) without a rotation, so the offset simply adds: 40 + 1, 0 +
    // 2 and -30 + 3.
    EXPECT_EQ(lantern->GetSceneNode()->_getDerivedPosition(), Ogre::Vector3(41, 2, -27));

    // Saved in the yard, moved, left: the loaded save puts it back where it stood when saved.
    const std::string saved = m_world->Save();
    // A different parent and position, written when the yard is left, so finding the bench again
    // proves that the loaded save replaced this state.
    st_NodePlacement moved;
    moved.parent = m_ogre->getSceneNode("_game");
    moved.position = Ogre::Vector3(7, 0, 7);
    m_items->PlaceItemAt("lantern", m_items->GetRecord("lantern"), moved);
    Enter("shed");
    // Drops the live items before the save is installed, so that the lantern's place can come from
    // the save alone.
    m_items->UnloadItems();
    m_world->Install(saved);
    Enter("yard");
    lantern = m_items->GetItemObject("lantern");
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->GetPlacement().parent, m_ogre->getSceneNode("bench"));
    EXPECT_EQ(lantern->GetPlacement().position, Ogre::Vector3(1, 2, 3));
    EXPECT_TRUE(lantern->GetPlacement().orientation.equals(placed.orientation, Ogre::Radian(1e-4f)));
    EXPECT_EQ(m_world->m_log.Count("skipped: its parent node"), 0);
}

TEST_F(ItemsInSceneTest, AQualityChangeReloadingTheSceneEndsTheAnimationOnItsOldPatch)
{
    cl_PatchItem* spinner = m_items->LoadItem("spinner")->patchItem;
    cl_RecordingInitiator initiator;
    spinner->PlayAnimation("seq", &initiator);
    m_world->Tick(1.5f);
    // Picks a level that differs from the current one, 1 if it is 2 and otherwise 2, because
    // setting the same level might change nothing.
    m_scenes->SetQualityLevel(m_scenes->GetQualityLevel() == 2 ? 1 : 2);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 1"})) << "its patch went with the backdrop";
    ASSERT_NE(Wheel(), nullptr) << "a new wheel, from the reloaded backdrop";
    // Six more seconds, longer than the sequence: the old animation must neither go on with the
    // new wheel nor report a second end.
    for (int i = 0; i < 12; ++i)
        m_world->Tick(0.5f);
    EXPECT_EQ(initiator.calls.size(), 2u);
    cl_RecordingInitiator again;
    spinner->PlayAnimation("forth", &again);
    for (int i = 0; i < 12 && again.calls.size() < 2; ++i)
        m_world->Tick(0.5f);
    EXPECT_EQ(again.calls, (std::vector<std::string>{"started", "done 0"})) << "the new patch plays";
    EXPECT_EQ(Wheel()->GetCurrentFrame(), 3);
}

TEST_F(ItemsInSceneTest, EventsFireOnceInTheStepThatReachesThemAndAtTheStart)
{
    cl_PatchItem* spinner = m_items->LoadItem("spinner")->patchItem;
    cl_EventLog log;
    // Listeners are registered under the animation and the event, joined by "#".
    spinner->AddEventListener("forth#two", &log);
    spinner->AddEventListener("forth#zero", &log);
    spinner->AddEventListener("forth#none", &log);
    // The event "two" belongs to "forth", so this registration and the one for "none" must stay
    // silent. Were they matched loosely, the log would hold extra entries.
    spinner->AddEventListener("seq#two", &log);
    cl_RecordingInitiator initiator;
    spinner->PlayAnimation("forth", &initiator);
    // The loop counts with the log's own field, so an event raised inside Tick is stamped with the
    // step in progress.
    for (log.step = 1; log.step <= 40 && initiator.calls.size() < 2; ++log.step)
        m_world->Tick(0.25f);
    // Step 9 runs from 2.0 to 2.25.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"zero@1", "two@9"}));
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"}));

    log.heard.clear();
    spinner->RemoveEventListener("forth#two", &log);
    spinner->PlayAnimation("forth", &initiator);
    // The initiator already holds its two calls from the first play, so this loop runs a fixed 40
    // steps, ten seconds, well past the end.
    for (log.step = 1; log.step <= 40; ++log.step)
        m_world->Tick(0.25f);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"zero@1"}));

    // Played without an initiator, the patch runs on its own: no events.
    log.heard.clear();
    spinner->PlayAnimation("forth", nullptr);
    for (log.step = 1; log.step <= 20; ++log.step)
        m_world->Tick(0.25f);
    EXPECT_TRUE(log.heard.empty());
    // The animation's own end is frame 3, but nothing stops the patch there without an initiator:
    // from frame 0 at a second each it stands on frame 5 after 5 seconds.
    EXPECT_EQ(Wheel()->GetCurrentFrame(), 5) << "the patch itself runs to its end";
}

TEST_F(ItemsInSceneTest, PatchLightAndTriggerStatesStopAtAMissingPatchOrTriggerButNotAtAMissingLight)
{
    Ogre::Light* lamp = m_ogre->createLight("yard_lamp");
    // Hidden first, so that a visible lamp later can come from the visual state alone.
    lamp->setVisible(false);
    pugi::xml_document triggers;
    ParseXml(triggers, R"(<triggers><trigger type="valuesrc" name="gate"><valuesrc>none</valuesrc>
        <activerange min="0" max="1"/></trigger></triggers>)");
    // The gate has to be loaded before the state is set, since the states look triggers up by name
    // when they are applied.
    ASSERT_TRUE(m_managers->m_triggers->LoadFromXml(triggers.document_element()));
    cl_Trigger* gate = m_managers->m_triggers->GetTrigger("gate");
    ASSERT_NE(gate, nullptr);
    cl_SceneItem* lantern = m_items->LoadItem("lantern")->sceneItem;
    ASSERT_NE(lantern, nullptr);

    lantern->SetVisualState("lit");
    EXPECT_EQ(m_world->m_log.Count("Patch with the id 'gone' could not be found!"), 1);
    // The state "lit" would hide the wheel, but the missing patch comes first in its list and ends
    // the patch entries; lights and triggers are still worked through.
    EXPECT_TRUE(Wheel()->IsVisible()) << "the entry after the missing patch is not applied";
    EXPECT_EQ(m_world->m_log.Count("Light 'nolight' could not be found."), 1);
    EXPECT_TRUE(lamp->getVisible()) << "a missing light skips only itself";
    EXPECT_EQ(m_world->m_log.Count("The Trigger with the id 'ghost' could not be found!"), 1);
    EXPECT_TRUE(gate->IsEnabled()) << "the entry after the missing trigger is not applied";

    // The patch, the light and the trigger named by this state all exist, so it must apply
    // completely and undo what "lit" did to the lamp.
    lantern->SetVisualState("dark");
    EXPECT_TRUE(Wheel()->IsVisible());
    EXPECT_EQ(Wheel()->GetCurrentFrame(), 5) << "time=\"max\" shows the last frame";
    EXPECT_FALSE(lamp->getVisible());
    EXPECT_FALSE(gate->IsEnabled());
    EXPECT_EQ(m_world->m_log.Count("The Trigger with the id 'gate' could not be found!"), 0);
    // The test made this light directly in the scene manager, so it also removes it; leaving the
    // scene is not relied on for that.
    m_ogre->destroyLight(lamp);
}
