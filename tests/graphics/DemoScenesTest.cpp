// The demo chapter's two locations, entered as a chapter start enters its
// start scene: the market square with its exported content and the alley
// beyond its edge, the walk between them, their music and sounds, and the
// market's items and patches. Nothing may complain but the three items that
// have no item descriptions yet.
#include "DemoScenes.h"

#include "assets/AssetLogic.h"
#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/SoundEffect.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/Puppet.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "support/RecordingInitiator.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreSkeletonInstance.h>

#include <gtest/gtest.h>

using demo::kData;
using demo::kItemWarnings;

// Loads the market at quality level 2 and checks what its import left behind, from entities and
// helper nodes through navmesh and lights to script values. A failure here often explains failures
// in the tests below, which use the same names without checking them again.
TEST_F(DemoScenesTest, MarketLoadsItsExportedContentWithoutAComplaint)
{
    // Level 2 is needed for ao_crate and the texture shadows; at level 0 both are absent, as
    // CratesAndShadowsNeedTheHighQuality shows.
    StartIn(2);
    ASSERT_EQ(m_scenes->GetCurrentSceneName(), "ch01_market");
    EXPECT_EQ(Complaints(), kItemWarnings);
    cl_Scene* market = m_scenes->GetCurrentScene();

    for (const char* entity : {"cm_floor", "co_lamp", "co_key", "co_chest", "smx_ground", "ao_crate"})
        EXPECT_TRUE(HasEntity(entity)) << entity;
    for (const char* helper : {"sp_default", "sp_ch01_alley", "positions_lamp", "positions_key", "positions_chest",
                               "positions_characters_player", "positions_characters_trader"})
        EXPECT_NE(market->FindHelper(helper), nullptr) << helper;
    // The derived position is the node's place in the world with its parents applied, so the check
    // holds whatever node the helper hangs on.
    EXPECT_EQ(market->FindHelper("positions_chest")->_getDerivedPosition(), Ogre::Vector3(700, 0, -600));
    EXPECT_EQ(m_ogre->getEntity("co_chest")->getParentSceneNode()->getName(), "co_positions_chest")
        << "the chest's click box waits at its location";

    EXPECT_EQ(market->GetActiveNavmeshName(), "ch01_market_nm.mesh");
    ASSERT_NE(market->GetActiveNavmesh(), nullptr);
    // A lower bound instead of the exact count, so small changes to the exported mesh don't break
    // the test while an empty or stub navmesh still does.
    EXPECT_GT(market->GetActiveNavmesh()->GetTriangles().size(), 100u);
    EXPECT_EQ(market->GetActiveNavmesh()->GetRegions().count("chest"), 1u);

    // In Ogre a light reaches an object only if their masks share a bit. The three masks here use
    // separate bits (bit 0 for the lamp, bit 31 for the sun, bit 1 for the window), so each light
    // can be given its own set of objects.
    EXPECT_EQ(m_ogre->getLight("lamp_glow")->getLightMask(), 1u);
    EXPECT_EQ(m_ogre->getLight("slx_sun")->getLightMask(), 0x80000000u);
    EXPECT_EQ(m_ogre->getLight("window_light")->getLightMask(), 2u);
    EXPECT_EQ(m_scenes->GetSceneLoader().GetShadowTextureCount(), 2);
    EXPECT_EQ(m_ogre->getFogMode(), Ogre::FOG_LINEAR);
    // Value returns type and value in one text, so the type is checked too: a string "true" would
    // not match "boolean:true".
    EXPECT_EQ(m_world->Value("market_shown"), "boolean:true") << "the init script ran";
    EXPECT_EQ(m_world->Value("_globals.market_visits"), "number:1");
}

// Ties the navmesh, its chest region and the two helper nodes together: a path can only come out
// if the spawn point and the chest both relate to walkable ground that is connected.
TEST_F(DemoScenesTest, MarketImportGivesAPathFromTheSpawnPointToTheChest)
{
    StartIn(1);
    cl_Scene* market = m_scenes->GetCurrentScene();
    ASSERT_NE(market, nullptr);
    cl_Navmesh* navmesh = market->GetActiveNavmesh();
    ASSERT_NE(navmesh, nullptr);
    // Compares pointers: the characters must hold the very navmesh of the current scene, not an
    // equal one.
    EXPECT_EQ(m_characters->GetNavMesh(), navmesh) << "the characters walk on it";
    EXPECT_TRUE(navmesh->IsRimEnabled());
    EXPECT_FLOAT_EQ(navmesh->GetRimWidth(), 20.0f) << "the market's navmesh rim";

    const Ogre::Vector3 start = market->FindHelper("sp_default")->_getDerivedPosition();
    const Ogre::Vector3 chest = market->FindHelper("positions_chest")->_getDerivedPosition();
    std::vector<st_NavWaypoint> path;
    navmesh->FindPath(start, chest, path);
    // Must stop the test here, because path.back() below is undefined on an empty vector.
    ASSERT_FALSE(path.empty());
    // The path need not hit the chest's location exactly; its last waypoint may lie up to 20 units
    // away, as long as it is inside the "chest" region.
    EXPECT_LT(path.back().position.distance(chest), 20.0f);
    EXPECT_TRUE(navmesh->IsInRegion(path.back().position, "chest", chest, 0.0f)) << "it ends in front of the chest";
}

// Enters the market at the lowest level used here and then raises the level on the loaded scene.
// Crate and shadows must follow without the scene being entered again.
TEST_F(DemoScenesTest, CratesAndShadowsNeedTheHighQuality)
{
    StartIn(0);
    EXPECT_EQ(Complaints(), kItemWarnings);
    EXPECT_FALSE(HasEntity("ao_crate"));
    EXPECT_TRUE(m_ogre->hasLight("slx_sun")) << "the sun lights the square at every level";
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);

    // No SwitchScene follows, so the level change itself has to create the missing entity and set
    // the shadow technique.
    m_scenes->SetQualityLevel(2);
    EXPECT_TRUE(HasEntity("ao_crate"));
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
}

// Goes from market to alley and back. The enter and exit scripts leave their traces in script
// values, which show that each side was told the right partner scene.
TEST_F(DemoScenesTest, PlayerWalksToTheAlleyAndBack)
{
    StartIn(1);
    // Drops the messages of the chapter start, so the empty Complaints() below speaks of the
    // switch to the alley alone.
    m_world->m_log.Clear();
    // RequestScene only asks for the switch, which happens behind the curtain over later frames;
    // SettleCurtain has to run before the new scene can be checked.
    m_scenes->RequestScene("ch01_alley");
    SettleCurtain();
    ASSERT_EQ(m_scenes->GetCurrentSceneName(), "ch01_alley");
    EXPECT_EQ(Complaints(), "");
    EXPECT_EQ(m_world->Value("market_shown"), "boolean:false") << "the exit script ran";
    EXPECT_EQ(m_world->Value("alley_shown"), "boolean:true");
    EXPECT_EQ(m_world->Value("_globals.alley_entered_from"), "string:ch01_market");
    EXPECT_FALSE(HasEntity("co_chest")) << "the market's objects are gone";
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetActiveNavmeshName(), "ch01_alley_nm.mesh");
    EXPECT_TRUE(m_scenes->GetCurrentScene()->HasEdgeExit());
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetEdgeExitTarget(), "ch01_market");

    m_scenes->RequestScene("ch01_market");
    SettleCurtain();
    EXPECT_EQ(m_world->Value("_globals.alley_left_to"), "string:ch01_market");
    EXPECT_EQ(m_world->Value("_globals.market_entered_from"), "string:ch01_alley");
    // The spawn point follows from the scene the player comes from: arriving from "ch01_alley"
    // selects the node "sp_ch01_alley" and not "sp_default".
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetSpawnPointNode("undefined", "ch01_alley")->getName(), "sp_ch01_alley");
    // The log was not cleared after the first switch, so this covers both directions.
    EXPECT_EQ(Complaints(), kItemWarnings) << "no spawn-point fallback either way";
    EXPECT_EQ(m_world->m_gameState.GetCurrentScene(), "ch01_market");
}

TEST_F(DemoScenesTest, MarketPlaysItsMusicAndTheAlleyLeavesItOn)
{
    StartIn(1);
    // The current track (none) fades out over a second before the market's starts.
    for (int frame = 0; frame < 600 && m_sound->GetMixer()->GetMusic().empty(); ++frame)
        m_world->Tick(1.0f / 60.0f);
    // The loop above gives up after 600 frames, ten seconds of game time; if no music has started
    // by then, the name is still empty and the test fails here.
    EXPECT_EQ(m_sound->GetMixer()->GetMusic(), "artefaktthema");
    m_scenes->RequestScene("ch01_alley");
    SettleCurtain();
    EXPECT_EQ(m_sound->GetMixer()->GetMusic(), "artefaktthema") << "a scene without a sound section keeps the music";
}

namespace
{
// Keeps the events in order of arrival, so a test can check their names and also that none came
// twice.
class cl_EventCounter : public IPatchEventListener
{
public:
    void OnPatchEvent(const Ogre::String& event) override { events.push_back(event); }
    std::vector<std::string> events;
};
/** How far the chest's lid stands open, in degrees, after a second of its puppet's frames. */
float LidAngleAfterAWhile(cl_SceneItem* chest)
{
    // The pose is advanced through the controlled puppet but read from the puppet's skeleton, so
    // the animation states must be applied to the bones by hand in between.
    cl_Puppet* puppet = chest->GetPuppet();
    // Ten steps of 0.1 s make the one second, enough for the state's idle animation to take hold.
    for (int frame = 0; frame < 10; ++frame)
        chest->GetControlledPuppet()->Update(0.1f);
    // The bones take the states' pose (Ogre poses a skeleton once a rendered frame).
    puppet->GetSkeleton()->setAnimationState(*puppet->GetFirstSubMeshEntity()->getAllAnimationStates());
    // The inverse of the bone's initial orientation times its current one leaves just the rotation
    // away from the rest pose. A lid at rest gives 0 degrees and the open chest about 105. The
    // direction of the turn sits in the axis, which is dropped.
    const Ogre::Bone* lid = puppet->GetSkeleton()->getBone("lid");
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    (lid->getInitialOrientation().Inverse() * lid->getOrientation()).ToAngleAxis(angle, axis);
    return angle.valueDegrees();
}
} // namespace

// Checks the placing of the items, the lamp's switch from unlit to lit, and that a chest saved as
// open comes back open after its item was unloaded and loaded anew.
TEST_F(DemoScenesTest, MarketItemsStandAtTheirPlacesAndTheChestKeepsItsLidAcrossASave)
{
    StartIn(1);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetSceneNode()->_getDerivedPosition(),
              m_ogre->getSceneNode("positions_chest")->_getDerivedPosition());
    EXPECT_EQ(chest->GetExamineDistance(), 120);
    EXPECT_FALSE(m_ogre->getLight("lamp_glow")->getVisible()) << "the lamp starts unlit";
    // One state change has to reach two things at once: the light in the scene and the glow patch
    // over the picture.
    m_items->GetItemObject("items_ch01_lamp")->SetVisualState("lit");
    EXPECT_TRUE(m_ogre->getLight("lamp_glow")->getVisible());
    EXPECT_TRUE(m_scenes->GetCurrentScene()->FindPatch("market_lamp_glow")->IsVisible());

    // The lid is a bone of the crate: across a save the "open" state's idle holds it open again.
    chest->SetVisualState("open");
    // The scene item and the asset each hold the state, and here each is set by its own call. The
    // SetVisualState command sets both, as the last test shows.
    m_world->m_pools.FindItem("items_ch01_chest")->SetVisualisation("open");
    const std::string saved = m_world->Save();
    // Unloading before Install forces LoadItem to build a new scene item from the saved state, so
    // an "open" left over in the old object can't pass the test. The chest pointer must not be
    // used from here on.
    m_items->UnloadItems();
    m_world->Install(saved);
    cl_SceneItem* again = m_items->LoadItem("items_ch01_chest")->sceneItem;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetVisualStateName(), "open");
    // The state is already "open" on loading; the lid's angle is only measured once the item
    // stands in the scene again.
    ASSERT_TRUE(m_items->AddItem("items_ch01_chest", "positions_chest"));
    EXPECT_NEAR(LidAngleAfterAWhile(again), 105.0f, 1.0f) << "back in the scene the lid stays open";
}

// Follows the reports of a patch animation to its initiator: "done 0" after a run to the end,
// "done 1" when another play request cuts it off.
TEST_F(DemoScenesTest, TheKeyGlintsOnItsPatchWithItsEventOnce)
{
    StartIn(1);
    cl_PatchItem* key = m_items->GetPatchItem("items_ch01_key");
    ASSERT_NE(key, nullptr);
    cl_EventCounter counter;
    // The listener is registered for animation and event, joined by "#", yet it receives only the
    // event's name, "glinted".
    key->AddEventListener("glint#glinted", &counter);
    cl_RecordingInitiator initiator;
    key->PlayAnimation("glint", &initiator);
    // "started" arrives inside PlayAnimation, before any frame has ticked.
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started"}));
    for (int frame = 0; frame < 200 && initiator.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"}));
    EXPECT_EQ(counter.events, (std::vector<std::string>{"glinted"}));
    auto* flag = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetCurrentFrame(), 3) << "the end frame stays";

    cl_RecordingInitiator first;
    cl_RecordingInitiator second;
    key->PlayAnimation("glint", &first);
    // Playing the same animation again ends the first run at once, without a tick. The request for
    // "nothing" then ends the second run the same way, even with no initiator of its own.
    key->PlayAnimation("glint", &second);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"started", "done 1"}));
    key->PlayAnimation("nothing", nullptr);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"started", "done 1"}));
}

// Feeds a patch item written for the test with animations that cover frame lists, followups and
// missing patches, and steps the clock by known amounts to compare exact frames.
TEST_F(DemoScenesTest, PatchAnimationsFollowTheirFramesOnSyntheticTime)
{
    StartIn(1);
    m_items->ParseItem(XmlFirstElement([] {
                           // Static because an xml_node only points into the tree its document
                           // owns; a local document would free that tree when the lambda returns.
                           static pugi::xml_document d;
                           ParseXml(d, R"(<patchitem assetref="waver"><animations>
            <animation name="seq" patch="market_flag" framesequence="1,2-3,0" duration="4" followup="back"/>
            <animation name="back" patch="market_flag" start="max" end="1"/>
            <animation name="late" patch="market_flag" mode="loop" start="3" end="2"/>
            <animation name="lost" patch="no_patch"/>
            <animation name="broken" patch="market_flag" followup="lost"/>
          </animations></patchitem>)");
                           return pugi::xml_node(d);
                       }()),
                       "CHAPTERDATA", false);
    cl_PatchItem* waver = m_items->LoadItem("waver")->patchItem;
    ASSERT_NE(waver, nullptr);
    // Only "late" asks for mode "loop", hence one message.
    EXPECT_EQ(m_world->m_log.Count("Looped Animations aren't supported anymore! Use VisualStates..."), 1);
    auto* flag = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    ASSERT_NE(flag, nullptr);

    cl_RecordingInitiator initiator;
    waver->PlayAnimation("seq", &initiator);
    std::vector<int> shown;
    // The list "1,2-3,0" expands to the four frames 1, 2, 3, 0, which share 4 s, so each shows for
    // 1 s. Reading after the first half second of each step samples at 0.5, 1.5, 2.5 and 3.5 s,
    // well away from the frame changes.
    for (int step = 0; step < 4; ++step)
    {
        m_world->Tick(0.5f);
        shown.push_back(flag->GetCurrentFrame());
        m_world->Tick(0.5f);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0}));
    // The 4 s of "seq" are over, but its followup "back" still has to run, so the initiator has
    // heard no end yet.
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started"}));
    for (int frame = 0; frame < 600 && initiator.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"})) << "only after the followup";
    EXPECT_EQ(flag->GetCurrentFrame(), 1);

    cl_RecordingInitiator lost;
    waver->PlayAnimation("lost", &lost);
    // A missing patch is reported as "done 2" straight from PlayAnimation, still after a
    // "started".
    EXPECT_EQ(lost.calls, (std::vector<std::string>{"started", "done 2"}));
    cl_RecordingInitiator broken;
    // "broken" has a patch and plays; the failure comes only when its followup "lost" is due, so
    // the clock must run before the report arrives.
    waver->PlayAnimation("broken", &broken);
    for (int frame = 0; frame < 600 && broken.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(broken.calls, (std::vector<std::string>{"started", "done 2"})) << "a followup without its patch ends it";
}

// Measures in game time when the fountain's sound reaches zero and when the market is unloaded,
// and requires the first to come before the second.
TEST_F(DemoScenesTest, TheFountainIsHeardAndFadesToSilenceWithinASecondBeforeTheSwitch)
{
    cl_EffectManager effects; // ticked on "fx" by the game clock, as in the game
    StartIn(1);
    m_world->Tick(1.0f / 60.0f);
    auto* fountain = dynamic_cast<cl_SoundEffect*>(effects.GetEffect("fountain"));
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(m_world->m_log.Count("no scene node"), 0) << "the fountain's node is there";
    EXPECT_EQ(fountain->GetPositionNode(), "fountain");
    ASSERT_GT(fountain->GetPlaybackId(), 0) << "the water runs from the start";
    cl_PlaybackObject* water = m_sound->GetMixer()->GetPlaybackObject(fountain->GetPlaybackId());
    ASSERT_NE(water, nullptr);
    EXPECT_GT(water->GetVolume(), 0.5f) << "the fountain lies near the middle of the view";

    m_scenes->RequestScene("ch01_alley");
    // -1 stands for "not seen yet". A sound that never falls silent keeps silentAt at -1 and fails
    // the check for 1 s below.
    float elapsed = 0.0f, silentAt = -1.0f, switchedAt = -1.0f;
    for (int frame = 0; frame < 600 && m_scenes->GetCurrentSceneName() != "ch01_alley"; ++frame)
    {
        m_world->Tick(1.0f / 60.0f);
        elapsed += 1.0f / 60.0f;
        // The effect vanishes together with its scene, which makes its absence the sign of the
        // unload.
        if (switchedAt < 0.0f && effects.GetEffect("fountain") == nullptr)
            switchedAt = elapsed; // the market is unloaded
        // This has to come after the unload check: once switchedAt is set, the condition stops
        // before it touches water, whose playback ends with the scene.
        if (switchedAt < 0.0f && silentAt < 0.0f && water->GetVolume() <= 0.0f)
            silentAt = elapsed;
    }
    ASSERT_EQ(m_scenes->GetCurrentSceneName(), "ch01_alley");
    EXPECT_NEAR(silentAt, 1.0f, 0.1f);
    EXPECT_GT(switchedAt, silentAt) << "silent before the switch";
    EXPECT_EQ(effects.GetEffect("fountain"), nullptr) << "unloaded with its scene";
    EXPECT_EQ(m_sound->GetMixer()->GetPlaybackCount(), 0u) << "the water stopped with its scene";
}

// Sends script commands as the game's Lua code would and checks each layer they must change: the
// asset, the scene object, the patch item and the scene's own object entries.
TEST_F(DemoScenesTest, SceneCommandsReachTheMarketsItemsObjectsAndPatchItems)
{
    StartIn(1);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    cl_PatchItem* key = m_items->GetPatchItem("items_ch01_key");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(key, nullptr);

    // The visual state reaches the asset, the scene object and the patch item of the id.
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'SetVisualState', 'items_ch01_chest', 'open')"));
    EXPECT_EQ(m_world->m_pools.FindItem("items_ch01_chest")->GetVisualisation(), "open");
    EXPECT_EQ(chest->GetVisualStateName(), "open");
    EXPECT_NEAR(LidAngleAfterAWhile(chest), 105.0f, 1.0f) << "the open state holds the lid open";
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'SetVisualState', 'items_ch01_key', 'shining')"));
    EXPECT_EQ(m_world->m_pools.FindItem("items_ch01_key")->GetVisualisation(), "shining");
    EXPECT_EQ(key->GetVisualStateName(), "shining");

    // With three arguments the item's logic gives scene and location; the loaded market moves the chest.
    pugi::xml_document logic;
    // The command below passes the keys "square" and "by_the_lamp"; this logic turns them into
    // ch01_market and positions_lamp.
    ASSERT_TRUE(ParseXml(logic, "<logic><parameter key=\"square\" assetid=\"ch01_market\"/>"
                                "<parameter key=\"by_the_lamp\" assetid=\"positions_lamp\"/></logic>"));
    m_world->m_pools.FindItem("items_ch01_chest")->GetLogic()->FromXml(XmlFirstElement(logic));
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'SetLocation', 'items_ch01_chest', 'square', 'by_the_lamp')"));
    cl_SceneAsset* market = m_scenes->GetCurrentScene()->GetAsset();
    std::list<pugi::xml_node> entries;
    market->GetSceneObjectNodes(entries);
    // Each entry adds 1 only if both item and location match, so 0 means the move was not written
    // and 2 that it was written twice.
    int written = 0;
    for (const pugi::xml_node& entry : entries)
        written += Ogre::String(XmlAttribute(entry, "itemref")) == "items_ch01_chest" &&
                   Ogre::String(XmlAttribute(entry, "locationref")) == "positions_lamp";
    EXPECT_EQ(written, 1) << "one sceneobject entry, at the resolved location";
    EXPECT_EQ(m_world->m_pools.FindItem("items_ch01_chest")->GetCurrentScene(), "ch01_market");
    // Looked up anew, so the check doesn't rely on the earlier chest pointer surviving the move.
    cl_SceneItem* moved = m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->GetSceneNode()->_getDerivedPosition().positionEquals(
        m_ogre->getSceneNode("positions_lamp")->_getDerivedPosition(), 0.01f))
        << moved->GetSceneNode()->_getDerivedPosition();
}
