// The demo chapter's two locations, entered as a chapter start enters its
// start scene: the market square with its exported content and the alley
// beyond its edge, and the walk between them. Nothing may complain but the
// three items that have no item descriptions yet.
#include "DemoScenes.h"

#include "assets/IActionInitiator.h"
#include "assets/AssetLogic.h"
#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/AnimationEventTrigger.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/TriggerManager.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/SoundEffect.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"
#include "support/RecordingInitiator.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSkeletonInstance.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using demo::kData;
using demo::kItemWarnings;

TEST_F(DemoScenesTest, MarketLoadsItsExportedContentWithoutAComplaint)
{
    StartIn(2);
    ASSERT_EQ(m_scenes->GetCurrentSceneName(), "ch01_market");
    EXPECT_EQ(Complaints(), kItemWarnings);
    cl_Scene* market = m_scenes->GetCurrentScene();

    for (const char* entity : {"cm_floor", "co_lamp", "co_key", "co_chest", "smx_ground", "ao_crate"})
        EXPECT_TRUE(HasEntity(entity)) << entity;
    for (const char* helper : {"sp_default", "sp_ch01_alley", "positions_lamp", "positions_key", "positions_chest",
                               "positions_characters_player", "positions_characters_trader"})
        EXPECT_NE(market->FindHelper(helper), nullptr) << helper;
    EXPECT_EQ(market->FindHelper("positions_chest")->_getDerivedPosition(), Ogre::Vector3(700, 0, -600));
    EXPECT_EQ(m_ogre->getEntity("co_chest")->getParentSceneNode()->getName(), "co_positions_chest")
        << "the chest's click box waits at its location";

    EXPECT_EQ(market->GetActiveNavmeshName(), "ch01_market_nm.mesh");
    ASSERT_NE(market->GetActiveNavmesh(), nullptr);
    EXPECT_GT(market->GetActiveNavmesh()->GetTriangles().size(), 100u);
    EXPECT_EQ(market->GetActiveNavmesh()->GetRegions().count("chest"), 1u);

    EXPECT_EQ(m_ogre->getLight("lamp_glow")->getLightMask(), 1u);
    EXPECT_EQ(m_ogre->getLight("slx_sun")->getLightMask(), 0x80000000u);
    EXPECT_EQ(m_ogre->getLight("window_light")->getLightMask(), 2u);
    EXPECT_EQ(m_scenes->GetSceneLoader().GetShadowTextureCount(), 2);
    EXPECT_EQ(m_ogre->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_EQ(m_world->Value("market_shown"), "boolean:true") << "the init script ran";
    EXPECT_EQ(m_world->Value("_globals.market_visits"), "number:1");
}

TEST_F(DemoScenesTest, MarketImportGivesAPathFromTheSpawnPointToTheChest)
{
    StartIn(1);
    cl_Scene* market = m_scenes->GetCurrentScene();
    ASSERT_NE(market, nullptr);
    cl_Navmesh* navmesh = market->GetActiveNavmesh();
    ASSERT_NE(navmesh, nullptr);
    EXPECT_EQ(m_characters->GetNavMesh(), navmesh) << "the characters walk on it";
    EXPECT_TRUE(navmesh->IsRimEnabled());
    EXPECT_FLOAT_EQ(navmesh->GetRimWidth(), 20.0f) << "the market's navmesh rim";

    const Ogre::Vector3 start = market->FindHelper("sp_default")->_getDerivedPosition();
    const Ogre::Vector3 chest = market->FindHelper("positions_chest")->_getDerivedPosition();
    std::vector<st_NavWaypoint> path;
    navmesh->FindPath(start, chest, path);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().position.distance(chest), 20.0f);
    EXPECT_TRUE(navmesh->IsInRegion(path.back().position, "chest", chest, 0.0f)) << "it ends in front of the chest";
}

TEST_F(DemoScenesTest, CratesAndShadowsNeedTheHighQuality)
{
    StartIn(0);
    EXPECT_EQ(Complaints(), kItemWarnings);
    EXPECT_FALSE(HasEntity("ao_crate"));
    EXPECT_TRUE(m_ogre->hasLight("slx_sun")) << "the sun lights the square at every level";
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);

    m_scenes->SetQualityLevel(2);
    EXPECT_TRUE(HasEntity("ao_crate"));
    EXPECT_EQ(m_ogre->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
}

TEST_F(DemoScenesTest, PlayerWalksToTheAlleyAndBack)
{
    StartIn(1);
    m_world->m_log.Clear();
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
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetSpawnPointNode("undefined", "ch01_alley")->getName(), "sp_ch01_alley");
    EXPECT_EQ(Complaints(), kItemWarnings) << "no spawn-point fallback either way";
    EXPECT_EQ(m_world->m_gameState.GetCurrentScene(), "ch01_market");
}

TEST_F(DemoScenesTest, MarketPlaysItsMusicAndTheAlleyLeavesItOn)
{
    StartIn(1);
    // The current track (none) fades out over a second before the market's starts.
    for (int frame = 0; frame < 600 && m_sound->GetMixer()->GetMusic().empty(); ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_sound->GetMixer()->GetMusic(), "artefaktthema");
    m_scenes->RequestScene("ch01_alley");
    SettleCurtain();
    EXPECT_EQ(m_sound->GetMixer()->GetMusic(), "artefaktthema") << "a scene without a sound section keeps the music";
}

namespace
{
class cl_EventCounter : public IPatchEventListener
{
public:
    void OnPatchEvent(const Ogre::String& event) override { events.push_back(event); }
    std::vector<std::string> events;
};
/** How far the chest's lid stands open, in degrees, after a second of its puppet's frames. */
float LidAngleAfterAWhile(cl_SceneItem* chest)
{
    cl_Puppet* puppet = chest->GetPuppet();
    for (int frame = 0; frame < 10; ++frame)
        chest->GetControlledPuppet()->Update(0.1f);
    // The bones take the states' pose (Ogre poses a skeleton once a rendered frame).
    puppet->GetSkeleton()->setAnimationState(*puppet->GetFirstSubMeshEntity()->getAllAnimationStates());
    const Ogre::Bone* lid = puppet->GetSkeleton()->getBone("lid");
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    (lid->getInitialOrientation().Inverse() * lid->getOrientation()).ToAngleAxis(angle, axis);
    return angle.valueDegrees();
}
} // namespace

TEST_F(DemoScenesTest, MarketItemsStandAtTheirPlacesAndTheChestKeepsItsLidAcrossASave)
{
    StartIn(1);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetSceneNode()->_getDerivedPosition(),
              m_ogre->getSceneNode("positions_chest")->_getDerivedPosition());
    EXPECT_EQ(chest->GetExamineDistance(), 120);
    EXPECT_FALSE(m_ogre->getLight("lamp_glow")->getVisible()) << "the lamp starts unlit";
    m_items->GetItemObject("items_ch01_lamp")->SetVisualState("lit");
    EXPECT_TRUE(m_ogre->getLight("lamp_glow")->getVisible());
    EXPECT_TRUE(m_scenes->GetCurrentScene()->FindPatch("market_lamp_glow")->IsVisible());

    // The lid is a bone of the crate: across a save the "open" state's idle holds it open again.
    chest->SetVisualState("open");
    m_world->m_pools.FindItem("items_ch01_chest")->SetVisualisation("open");
    const std::string saved = m_world->Save();
    m_items->UnloadItems();
    m_world->Install(saved);
    cl_SceneItem* again = m_items->LoadItem("items_ch01_chest")->sceneItem;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetVisualStateName(), "open");
    ASSERT_TRUE(m_items->AddItem("items_ch01_chest", "positions_chest"));
    EXPECT_NEAR(LidAngleAfterAWhile(again), 105.0f, 1.0f) << "back in the scene the lid stays open";
}

TEST_F(DemoScenesTest, TheKeyGlintsOnItsPatchWithItsEventOnce)
{
    StartIn(1);
    cl_PatchItem* key = m_items->GetPatchItem("items_ch01_key");
    ASSERT_NE(key, nullptr);
    cl_EventCounter counter;
    key->AddEventListener("glint#glinted", &counter);
    cl_RecordingInitiator initiator;
    key->PlayAnimation("glint", &initiator);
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
    key->PlayAnimation("glint", &second);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"started", "done 1"}));
    key->PlayAnimation("nothing", nullptr);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"started", "done 1"}));
}

TEST_F(DemoScenesTest, PatchAnimationsFollowTheirFramesOnSyntheticTime)
{
    StartIn(1);
    m_items->ParseItem(XmlFirstElement([] {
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
    EXPECT_EQ(m_world->m_log.Count("Looped Animations aren't supported anymore! Use VisualStates..."), 1);
    auto* flag = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    ASSERT_NE(flag, nullptr);

    cl_RecordingInitiator initiator;
    waver->PlayAnimation("seq", &initiator);
    std::vector<int> shown;
    for (int step = 0; step < 4; ++step)
    {
        m_world->Tick(0.5f);
        shown.push_back(flag->GetCurrentFrame());
        m_world->Tick(0.5f);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started"}));
    for (int frame = 0; frame < 600 && initiator.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"})) << "only after the followup";
    EXPECT_EQ(flag->GetCurrentFrame(), 1);

    cl_RecordingInitiator lost;
    waver->PlayAnimation("lost", &lost);
    EXPECT_EQ(lost.calls, (std::vector<std::string>{"started", "done 2"}));
    cl_RecordingInitiator broken;
    waver->PlayAnimation("broken", &broken);
    for (int frame = 0; frame < 600 && broken.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(broken.calls, (std::vector<std::string>{"started", "done 2"})) << "a followup without its patch ends it";
}

TEST(ScreenEdgeTest, LeftRightAndTopBandsAboveTheBottomBandAreEdges)
{
    struct
    {
        float x, y;
        bool edge;
    } const points[] = {{0.5f, 0.97f, false}, {0.02f, 0.5f, true}, {0.02f, 0.97f, false},
                        {0.5f, 0.04f, true},  {0.96f, 0.5f, true}, {0.5f, 0.5f, false}};
    for (const auto& point : points)
        EXPECT_EQ(IsNearScreenEdge(point.x, point.y), point.edge) << point.x << ", " << point.y;
}

TEST_F(DemoScenesTest, MarketPicksItsClickBoxesNearestFirstAndPlacesHotSpots)
{
    cl_Scene* market = StartWithTheCamera(0);
    ASSERT_NE(market, nullptr);
    m_ogre->getRootSceneNode()->_update(true, false);

    // The camera's look-at point lies in the middle of the screen.
    const Ogre::Vector3 ahead = m_camera->getDerivedPosition() + m_camera->getDerivedDirection() * 500.0f;
    float x = 0.0f, y = 0.0f;
    market->WorldToScreen(ahead, true, x, y);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);

    Ogre::Entity* chestBox = m_ogre->getEntity("co_chest");
    const Ogre::Vector3 chest = chestBox->getWorldBoundingBox(true).getCenter();
    market->WorldToScreen(chest, true, x, y);
    cl_ItemAsset* picked = market->PickItem(x, y);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetId(), "items_ch01_chest");
    EXPECT_EQ(market->PickItem(0.5f, 0.99f), nullptr);

    // A second click box between the camera and the chest, carrying the key.
    Ogre::Entity* front = m_ogre->createEntity("co_front", "ch01_clickbox.mesh");
    front->setQueryFlags(1);
    front->getUserObjectBindings().setUserAny(Ogre::Any(Ogre::String("items_ch01_key")));
    Ogre::SceneNode* node = m_ogre->getRootSceneNode()->createChildSceneNode(
        "front_node", chest + (m_camera->getDerivedPosition() - chest).normalisedCopy() * 200.0f);
    node->attachObject(front);
    node->_update(true, false);
    ASSERT_NE(market->PickItem(x, y), nullptr);
    EXPECT_EQ(market->PickItem(x, y)->GetId(), "items_ch01_key") << "the nearer box wins";
    cl_ItemAsset* key = m_world->m_pools.FindItem("items_ch01_key");
    key->SetInteractionMode("none");
    ASSERT_NE(market->PickItem(x, y), nullptr);
    EXPECT_EQ(market->PickItem(x, y)->GetId(), "items_ch01_chest") << "a non-interactive box lets the farther win";
    key->SetInteractionMode("");
    m_world->m_log.Clear();
    ASSERT_NE(market->PickItem(x, y), nullptr);
    EXPECT_EQ(m_world->m_log.Count(
                  "The Asset with the Id 'items_ch01_key' has no InteractionMode set. This is a false positive pick!"),
              1);
    key->SetInteractionMode("take");

    // The wire box exists only with the debug flag.
    const auto attached = [&] { return m_ogre->getRootSceneNode()->numAttachedObjects(); };
    const unsigned short before = attached();
    market->PickItem(x, y);
    EXPECT_EQ(attached(), before);
    market->ToggleDebugView();
    market->PickItem(x, y);
    EXPECT_EQ(attached(), before + 1);
    market->ToggleDebugView();
    market->PickItem(x, y);
    EXPECT_EQ(attached(), before);

    // The click-to-move pick meets the walkable floor at its height.
    market->WorldToScreen(Ogre::Vector3(0, 0, 300), true, x, y);
    const st_ScreenRayResult floor = market->PickScreenRay(x, y, 4);
    ASSERT_TRUE(floor.hit) << x << ", " << y;
    EXPECT_EQ(floor.entity->getName(), "cm_floor");
    EXPECT_TRUE(floor.position.positionEquals(Ogre::Vector3(0, 0, 300), 1.0f)) << floor.position;

    std::vector<st_HotSpot> spots;
    market->GetHotSpots(spots);
    std::vector<std::string> ids;
    for (const st_HotSpot& spot : spots)
    {
        ids.push_back(spot.assetId + " " + spot.interactionMode);
        EXPECT_TRUE(spot.x >= 0.0f && spot.x <= 1.0f && spot.y >= 0.0f && spot.y <= 1.0f) << spot.assetId;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"items_ch01_lamp use", "items_ch01_key take", "items_ch01_chest use",
                                             "characters_ch01_trader talk"}));
    market->WorldToScreen(m_ogre->getSceneNode("co_positions_chest")->_getDerivedPosition(), true, x, y);
    ASSERT_EQ(spots.size(), 4u);
    EXPECT_FLOAT_EQ(spots[2].x, x);
    EXPECT_FLOAT_EQ(spots[2].y, y);

    // A sceneobject entry at a location the scene does not have is skipped with a warning.
    m_world->m_log.Clear();
    cl_SceneAsset* asset = market->GetAsset();
    asset->SetItemLocation("items_ch01_key", "nowhere");
    market->GetHotSpots(spots);
    EXPECT_EQ(spots.size(), 3u);
    EXPECT_EQ(m_world->m_log.Count("Couldn't resolve a the screen position of item 'items_ch01_key'!"), 1);
}

std::string Rounded(const Ogre::Vector3& v)
{
    return Ogre::StringConverter::toString(Ogre::Vector3(std::round(v.x), std::round(v.y), std::round(v.z)) +
                                           Ogre::Vector3::ZERO);
}

TEST_F(DemoScenesTest, MarketAnswersTheSceneCommandsFromLua)
{
    StartIn(0);
    cl_Scene* market = m_scenes->GetCurrentScene();
    ASSERT_NE(market, nullptr);
    cl_TestCharacter& player = AddCharacter("characters_player");
    m_game->SetCurrentCharacter("characters_player");
    const auto all = [&](const std::string& arguments) {
        return m_world->Value("table.concat({sendcmd('scenemanager', " + arguments + ")}, ' ')");
    };
    const auto count = [&](const std::string& arguments) {
        return m_world->Value("select('#', sendcmd('scenemanager', " + arguments + "))");
    };
    m_ogre->getSceneNode("positions_key")->setPosition(0, 40, 130);
    Ogre::SceneNode* turned = m_ogre->getRootSceneNode()->createChildSceneNode("turned");
    turned->yaw(Ogre::Degree(90));
    Ogre::Light* spot = m_ogre->createLight("spot");
    spot->setType(Ogre::Light::LT_SPOTLIGHT);
    Ogre::Light* point = m_ogre->createLight("point");
    point->setType(Ogre::Light::LT_POINT);

    struct
    {
        const char* lua;
        std::function<std::string()> read;
        const char* expected;
    } const cases[] = {
        {"", [&] { return all("'GetSceneNodePosition', 'nope'"); }, "string:0 0 0"},
        {"", [&] { return all("'GetSceneNodePosition', 'positions_chest'"); }, "string:700 0 -600"},
        {"", [&] { return count("'GetPatchVisible', 'nope'"); }, "number:0"},
        {"sendcmd('scenemanager', 'SetPatchVisible', 'market_flag', false)",
         [&] { return m_world->Value("sendcmd('scenemanager', 'GetPatchVisible', 'market_flag')"); }, "boolean:false"},
        {"", [&] { return m_world->Value("(function(x, y) return x == 0 and y == 0 end)(sendcmd('scenemanager', 'GetScrollOffset'))"); },
         "boolean:true"},
        {"sendcmd('scenemanager', 'SetLocation', 'items_ch01_chest', 'key')",
         [&] { return market->GetAsset()->GetLocationOf("items_ch01_chest"); }, "positions_chest"},
        {"sendcmd('scenemanager', 'SetLocation', 'items_ch01_chest', 'key', 'lamp', 'x')",
         [&] { return m_world->m_pools.FindItem("items_ch01_chest")->GetCurrentScene(); }, "ch01_market"},
        {"sendcmd('scenemanager', 'SetToSceneNode', 'items_ch01_lamp', 'nowhere')",
         [&] { return std::to_string(m_world->m_log.Count("Location 'nowhere' could not be resolved! Nothing changed!")); },
         "1"},
        {"sendcmd('scenemanager', 'SetToSceneNode', 'items_ch01_lamp', 'positions_key')",
         [&] {
             cl_SceneObject* lamp = FindSceneObject("items_ch01_lamp");
             const Ogre::Vector3 key = m_ogre->getSceneNode("positions_key")->_getDerivedPosition();
             return lamp ? Rounded(lamp->GetSceneNode()->_getDerivedPosition() - key) : "none";
         },
         "0 0 0"},
        {"sendcmd('scenemanager', 'SetVisualState', 'items_ch01_lamp', 'lit')",
         [&] { return m_world->m_pools.FindItem("items_ch01_lamp")->GetVisualisation(); }, "lit"},
        {"sendcmd('scenemanager', 'MoveSceneNode', 'positions_key', 10, 0, 0, false, true)",
         [&] { return Ogre::StringConverter::toString(m_ogre->getSceneNode("positions_key")->getPosition()); },
         "10 0 130"},
        {"sendcmd('scenemanager', 'RotateSceneNode', 'turned', 90, 0, 0, false)",
         [&] { return Rounded(turned->getOrientation() * Ogre::Vector3::UNIT_Z); }, "1 0 0"},
        {"sendcmd('scenemanager', 'RotateSceneNode', 'turned', 90, 0, 0, true)",
         [&] { return Rounded(turned->getOrientation() * Ogre::Vector3::UNIT_Z); }, "0 0 -1"},
        {"sendcmd('scenemanager', 'SwapMaterial', 'clickObjectMat', 'clickMeshMat')",
         [&] {
             return m_ogre->getEntity("co_lamp")->getSubEntity(0)->getMaterialName() + " " +
                    m_ogre->getEntity("co_chest")->getSubEntity(0)->getMaterialName();
         },
         "clickMeshMat clickMeshMat"},
        {"sendcmd('scenemanager', 'SetFogParams', 0.1, 10, 20, 1, 0, 0)",
         [&] { return Ogre::StringConverter::toString(m_ogre->getFogColour()); }, "1 0 0 1"},
        {"sendcmd('scenemanager', 'SetFogParams', 0.1, 30, 40, 0) sendcmd('scenemanager', 'SetFogParams', 0.1, 30, 50)",
         [&] {
             return Ogre::StringConverter::toString(m_ogre->getFogColour()) + " " +
                    Ogre::StringConverter::toString(m_ogre->getFogEnd());
         },
         "1 0 0 1 50"},
        {"sendcmd('scenemanager', 'SetCookieTexture', 'spot', 'c.png') sendcmd('scenemanager', 'SetCookieTexture', 'point', 'c.png')",
         [&] {
             return std::to_string(spot->getUserObjectBindings().getUserAny().has_value()) +
                    std::to_string(point->getUserObjectBindings().getUserAny().has_value());
         },
         "10"},
        {"sendcmd('scenemanager', 'DisableLight', 'point')", [&] { return std::to_string(point->isVisible()); }, "0"},
        {"sendcmd('scenemanager', 'SetPatchVisible', 'market_flag')",
         [&] { return std::to_string(m_world->m_log.Count("Command 'SetPatchVisible' needs 2 arguments")); }, "1"},
        {"sendcmd('scenemanager', 'BlockInteraction', true)",
         [&] { return std::to_string(m_scenes->IsInteractionBlocked()); }, "1"},
        {"sendcmd('scenemanager', 'SwitchToScene', 'nope')",
         [&] { return std::to_string(m_scenes->IsSwitchWithoutSpawn()); }, "0"},
    };
    for (const auto& c : cases)
    {
        if (*c.lua)
            ASSERT_TRUE(m_world->Lua(c.lua)) << c.lua;
        EXPECT_EQ(c.read(), c.expected) << c.lua;
    }
    EXPECT_NEAR(m_ogre->getSceneNode("positions_key")->getPosition().y, 0.0f, 1e-3f) << "snapped to the floor";

    // Behind an exit walk the scene is requested only once the character arrives.
    m_scenes->SetInteractionBlocked(false);
    m_scenes->SetRequestAfterWalk(true);
    m_characterCalls.clear();
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'GoToScene', 'ch01_alley')"));
    ASSERT_EQ(m_characterCalls.size(), 1u);
    EXPECT_EQ(m_characterCalls[0].rfind("characters_player MoveTo sp_ch01_alley", 0), 0u) << m_characterCalls[0];
    EXPECT_EQ(m_scenes->GetTargetScene(), "ch01_alley");
    EXPECT_EQ(m_world->m_pools.FindItem("characters_player")->GetCurrentScene(), "ch01_alley");
    EXPECT_EQ(m_scenes->GetCurrentScene(), market) << "not before the walk ends";
    player.Arrive();
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "ch01_alley");
}

TEST_F(DemoScenesTest, AnExitWalkWithoutACharacterAsksForTheSceneAtOnce)
{
    StartIn(0);
    m_game->SetCurrentCharacter("");
    ASSERT_EQ(m_game->GetCurrentCharacter(), nullptr);
    m_scenes->SetRequestAfterWalk(true);
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'GoToScene', 'ch01_alley')"));
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "ch01_alley");
    EXPECT_FALSE(m_scenes->IsSceneChangePending()) << "clicks are not refused for good";
}

TEST_F(DemoScenesTest, MarketFollowsThePlayerAndItsTriggersRun)
{
    cl_ValueSourceManager values;
    m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(m_camera);
    StartIn(0);
    EXPECT_EQ(Complaints(), kItemWarnings);
    for (const char* shot : {"follow", "market_shake", "market_pan"})
        EXPECT_TRUE(m_shots->HasShotGenerator(shot)) << shot;
    cl_TriggerManager* triggers = m_managers->m_triggers.get();
    for (const char* trigger : {"market_well", "market_flag_flutter", "market_gust"})
        EXPECT_NE(triggers->GetTrigger(trigger), nullptr) << trigger;
    ASSERT_TRUE(m_scenes->GetCurrentScene()->HasEdgeExit());
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetEdgeExitTarget(), "ch01_alley");

    // The flag flutters once a turn of its animation; the wind rises within its period.
    for (int frame = 0; frame < 6 * 60; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_world->Value("market_flag_flutters ~= nil and market_flag_flutters >= 2"), "boolean:true");
    EXPECT_EQ(m_world->Value("market_gusty"), "boolean:true");

    // Played backwards, the flag flutters once each time its time passes the mark (0.6 s) going down.
    auto* flag = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    ASSERT_NE(flag, nullptr);
    flag->SetSpeed(-1.0f);
    ASSERT_TRUE(m_world->Lua("market_flag_flutters = 0"));
    int passes = 0;
    for (int frame = 0; frame < 6 * 60; ++frame)
    {
        const float before = flag->GetTimePosition();
        m_world->Tick(1.0f / 60.0f);
        const float after = flag->GetTimePosition();
        passes += after < 0.6f && 0.6f <= before ? 1 : 0;
    }
    ASSERT_GE(passes, 4);
    EXPECT_EQ(m_world->Value("math.abs(market_flag_flutters - " + std::to_string(passes) + ") <= 1"), "boolean:true")
        << "once a pass going down: " << passes << " passes, " << m_world->Value("market_flag_flutters");

    m_scenes->UnloadCurrentScene();
    EXPECT_EQ(triggers->GetCount(), 0u) << "the scene's triggers leave with it";
}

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
    float elapsed = 0.0f, silentAt = -1.0f, switchedAt = -1.0f;
    for (int frame = 0; frame < 600 && m_scenes->GetCurrentSceneName() != "ch01_alley"; ++frame)
    {
        m_world->Tick(1.0f / 60.0f);
        elapsed += 1.0f / 60.0f;
        if (switchedAt < 0.0f && effects.GetEffect("fountain") == nullptr)
            switchedAt = elapsed; // the market is unloaded
        if (switchedAt < 0.0f && silentAt < 0.0f && water->GetVolume() <= 0.0f)
            silentAt = elapsed;
    }
    ASSERT_EQ(m_scenes->GetCurrentSceneName(), "ch01_alley");
    EXPECT_NEAR(silentAt, 1.0f, 0.1f);
    EXPECT_GT(switchedAt, silentAt) << "silent before the switch";
    EXPECT_EQ(effects.GetEffect("fountain"), nullptr) << "unloaded with its scene";
    EXPECT_EQ(m_sound->GetMixer()->GetPlaybackCount(), 0u) << "the water stopped with its scene";
}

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
    ASSERT_TRUE(ParseXml(logic, "<logic><parameter key=\"square\" assetid=\"ch01_market\"/>"
                                "<parameter key=\"by_the_lamp\" assetid=\"positions_lamp\"/></logic>"));
    m_world->m_pools.FindItem("items_ch01_chest")->GetLogic()->FromXml(XmlFirstElement(logic));
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'SetLocation', 'items_ch01_chest', 'square', 'by_the_lamp')"));
    cl_SceneAsset* market = m_scenes->GetCurrentScene()->GetAsset();
    std::list<pugi::xml_node> entries;
    market->GetSceneObjectNodes(entries);
    int written = 0;
    for (const pugi::xml_node& entry : entries)
        written += Ogre::String(XmlAttribute(entry, "itemref")) == "items_ch01_chest" &&
                   Ogre::String(XmlAttribute(entry, "locationref")) == "positions_lamp";
    EXPECT_EQ(written, 1) << "one sceneobject entry, at the resolved location";
    EXPECT_EQ(m_world->m_pools.FindItem("items_ch01_chest")->GetCurrentScene(), "ch01_market");
    cl_SceneItem* moved = m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->GetSceneNode()->_getDerivedPosition().positionEquals(
        m_ogre->getSceneNode("positions_lamp")->_getDerivedPosition(), 0.01f))
        << moved->GetSceneNode()->_getDerivedPosition();
}

TEST_F(DemoScenesTest, AnimationEventTriggersBindWhenTheirObjectAppearsAndPulse)
{
    // Loaded before the market: neither the chest nor the key's patch item exists yet.
    pugi::xml_document section;
    ASSERT_TRUE(ParseXml(section,
                         "<triggers>"
                         "<trigger type=\"animationevent\" name=\"creak\"><sceneobject>items_ch01_chest</sceneobject>"
                         "<event>creaked</event><event>glint#creaked</event>"
                         "<script event=\"activate\">creaks = (creaks or 0) + 1</script>"
                         "<script event=\"deactivate\">creak_ends = (creak_ends or 0) + 1</script></trigger>"
                         "<trigger type=\"animationevent\" name=\"glint\"><patchitem>items_ch01_key</patchitem>"
                         "<event>glint#glinted</event>"
                         "<script event=\"activate\">glints = (glints or 0) + 1</script></trigger>"
                         "</triggers>"));
    cl_TriggerManager* triggers = m_managers->m_triggers.get();
    ASSERT_TRUE(triggers->LoadFromXml(XmlFirstElement(section)));
    auto* creak = dynamic_cast<cl_AnimationEventTrigger*>(triggers->GetTrigger("creak"));
    auto* glint = dynamic_cast<cl_AnimationEventTrigger*>(triggers->GetTrigger("glint"));
    ASSERT_NE(creak, nullptr);
    ASSERT_NE(glint, nullptr);
    triggers->Update(0.0f);
    EXPECT_EQ(creak->GetBoundSceneObject(), nullptr);
    EXPECT_EQ(glint->GetBoundPatchItem(), nullptr);

    StartIn(1);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    cl_PatchItem* key = m_items->GetPatchItem("items_ch01_key");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(creak->GetBoundSceneObject(), chest);
    EXPECT_EQ(glint->GetBoundPatchItem(), key);

    // Each event is one pulse; a node's event ("tree#event") has no animation tree to come from.
    chest->GetPuppet()->FirePuppetEvent("creaked");
    chest->GetPuppet()->FirePuppetEvent("glint#creaked");
    chest->GetPuppet()->FirePuppetEvent("other");
    EXPECT_EQ(m_world->Value("creaks"), "number:1");
    EXPECT_EQ(m_world->Value("creak_ends"), "number:1");
    EXPECT_FALSE(creak->IsActive());
    cl_RecordingInitiator waiting;
    key->PlayAnimation("glint", &waiting);
    for (int frame = 0; frame < 200 && waiting.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(waiting.calls, (std::vector<std::string>{"started", "done 0"}));
    EXPECT_EQ(m_world->Value("glints"), "number:1");

    // The chest unloaded and loaded again: the trigger follows the new object, the old one is not touched.
    ASSERT_TRUE(m_items->UnloadItem("items_ch01_chest"));
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(creak->GetBoundSceneObject(), nullptr);
    st_ItemRecord* record = m_items->LoadItem("items_ch01_chest");
    ASSERT_NE(record, nullptr);
    cl_SceneItem* again = record->sceneItem;
    ASSERT_NE(again, nullptr);
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(creak->GetBoundSceneObject(), again);
    again->GetPuppet()->FirePuppetEvent("creaked");
    EXPECT_EQ(m_world->Value("creaks"), "number:2");

    // Removing the triggers unsubscribes them: a later event reaches nobody.
    ASSERT_TRUE(triggers->RemoveByXml(XmlFirstElement(section)));
    again->GetPuppet()->FirePuppetEvent("creaked");
    EXPECT_EQ(m_world->Value("creaks"), "number:2");
}

TEST_F(DemoScenesTest, TheHoverPickAgreesWithTheFullSortedHitList)
{
    // Turned, stretched click boxes crowding the middle of the screen, one in three of them
    // not interactive: the pick's early stop must give what walking every hit gives.
    cl_Scene* market = StartWithTheCamera(1);
    ASSERT_NE(market, nullptr);
    m_ogre->getRootSceneNode()->_update(true, false);
    const char* const ids[] = {"items_ch01_key", "items_ch01_chest", "characters_player"};
    const Ogre::Vector3 eye = m_camera->getDerivedPosition();
    const Ogre::Vector3 ahead = m_camera->getDerivedDirection();
    std::mt19937 random(19);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 60; ++i)
    {
        Ogre::Entity* box = m_ogre->createEntity("co_crowd_" + std::to_string(i), "ch01_clickbox.mesh");
        box->setQueryFlags(1);
        box->getUserObjectBindings().setUserAny(Ogre::Any(Ogre::String(ids[i % 3])));
        Ogre::SceneNode* node = m_ogre->getRootSceneNode()->createChildSceneNode(
            eye + ahead * (300.0f + 150.0f * unit(random)) + Ogre::Vector3(60.0f * unit(random), 40.0f * unit(random), 0));
        node->setOrientation(Ogre::Quaternion(Ogre::Radian(3.0f * unit(random)),
                                              Ogre::Vector3(unit(random), unit(random), unit(random) + 2.0f).normalisedCopy()));
        node->setScale(1.2f + unit(random), 1.2f + unit(random), 0.2f + 0.1f * unit(random));
        node->attachObject(box);
    }
    m_ogre->getRootSceneNode()->_update(true, false);

    const auto interactive = [&](Ogre::Entity* entity) -> cl_ItemAsset* {
        const Ogre::Any& value = entity->getUserObjectBindings().getUserAny();
        if (!value.has_value())
            return nullptr;
        cl_ItemAsset* asset = m_world->m_pools.FindItem(Ogre::any_cast<Ogre::String>(value));
        return asset && asset->IsInteractive() ? asset : nullptr;
    };
    int crowded = 0;
    std::vector<st_PolygonHit> hits;
    for (int point = 0; point < 400; ++point)
    {
        const float x = 0.5f + 0.2f * unit(random), y = 0.5f + 0.2f * unit(random);
        market->PickPolygons(x, y, hits);
        crowded += hits.size() >= 3;
        cl_ItemAsset* expected = nullptr;
        for (const st_PolygonHit& hit : hits)
            if ((expected = interactive(hit.entity)) != nullptr)
                break;
        cl_ItemAsset* picked = market->PickItem(x, y);
        EXPECT_EQ(picked ? picked->GetId() : "", expected ? expected->GetId() : "") << x << ", " << y;
        const st_ScreenRayResult nearest = market->PickScreenRay(x, y, 3);
        ASSERT_EQ(nearest.hit, !hits.empty()) << x << ", " << y;
        if (nearest.hit)
        {
            EXPECT_EQ(nearest.entity, hits.front().entity) << x << ", " << y;
            EXPECT_TRUE(nearest.position.positionEquals(hits.front().point, 1e-3f)) << x << ", " << y;
        }
    }
    EXPECT_GT(crowded, 100) << "most points should lie over several boxes";
}

TEST_F(DemoScenesTest, AScenePuppetsEntityPicksTheAssetThatOwnsIt)
{
    cl_Scene* market = StartWithTheCamera(1);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    ASSERT_NE(chest, nullptr);
    // Without its click box the chest is still picked through its own body.
    Ogre::Entity* box = m_ogre->getEntity("co_chest");
    if (box->isAttached())
        box->detachFromParent();
    Ogre::Entity* body = chest->GetPuppet()->GetSubMesh("body").entity;
    ASSERT_NE(body, nullptr);
    m_ogre->getRootSceneNode()->_update(true, false);
    float x = 0.0f, y = 0.0f;
    market->WorldToScreen(body->getWorldBoundingBox(true).getCenter(), true, x, y);
    std::vector<st_PolygonHit> hits;
    market->PickPolygons(x, y, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().entity, body) << hits.front().entity->getName() << ": the lid is a bone of the body";
    cl_ItemAsset* picked = market->PickItem(x, y);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetId(), "items_ch01_chest");
}

TEST_F(DemoScenesTest, HotSpotsFollowTheSceneObjectsAndNameTheirTargets)
{
    cl_Scene* market = StartWithTheCamera(1);
    ASSERT_NE(market, nullptr);
    cl_SceneItem* chest = m_items->GetItemObject("items_ch01_chest");
    cl_SceneItem* lamp = m_items->GetItemObject("items_ch01_lamp");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(lamp, nullptr);

    // Characters first, then items; a scene object where there is one, else the location's node.
    std::vector<st_HotSpotTarget> targets;
    market->GetHotSpotPositions(targets);
    std::vector<std::string> seen;
    for (const st_HotSpotTarget& target : targets)
        seen.push_back(target.assetId + " " + std::to_string(target.kind) + (target.object ? " object" : "") +
                       (target.node ? " " + target.node->getName() : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"characters_ch01_trader 3 object",
                                              "items_ch01_lamp 1 object", "items_ch01_key 2 positions_key",
                                              "items_ch01_chest 1 object"}));
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_EQ(targets[3].object, chest);

    // The chest's object carried off to the lamp: its spot goes with it, not with its click box's node.
    ASSERT_TRUE(chest->SetLocation(m_ogre->getSceneNode("positions_lamp")));
    m_ogre->getRootSceneNode()->_update(true, false);
    std::vector<st_HotSpot> spots;
    market->GetHotSpots(spots);
    float x = 0.0f, y = 0.0f;
    market->WorldToScreen(m_ogre->getSceneNode("positions_lamp")->_getDerivedPosition(), true, x, y);
    const auto chestSpot = std::find_if(spots.begin(), spots.end(),
                                        [](const st_HotSpot& spot) { return spot.assetId == "items_ch01_chest"; });
    ASSERT_NE(chestSpot, spots.end());
    EXPECT_NEAR(chestSpot->x, x, 1e-4f);
    EXPECT_NEAR(chestSpot->y, y, 1e-4f);
}

TEST_F(DemoScenesTest, TheAlleysDoorAndTheHallsSpotsArePickedWhereThePicturesShowThem)
{
    // The pictures' marks (tools/pictures/make_ch01_pictures.sh), as fractions of the 1024 x 768 picture.
    struct st_Mark
    {
        const char* scene;
        float x, y;
        const char* item;
    };
    const st_Mark marks[] = {
        {"ch01_alley", 512.0f / 1024.0f, 128.0f / 768.0f, "items_ch01_hall_door"},
        {"ch01_workshop", 298.0f / 1024.0f, 149.0f / 768.0f, "items_ch01_workshop_table"},
        {"ch01_workshop", 718.0f / 1024.0f, 85.0f / 768.0f, "items_ch01_workshop_lock"},
        {"ch01_workshop", 740.0f / 1024.0f, 718.0f / 768.0f, "items_ch01_workshop_paint"},
        {"ch01_vault", 298.0f / 1024.0f, 256.0f / 768.0f, "items_ch01_vault_wheels"},
        {"ch01_vault", 726.0f / 1024.0f, 256.0f / 768.0f, "items_ch01_vault_panel"},
        {"ch01_vault", 298.0f / 1024.0f, 555.0f / 768.0f, "items_ch01_vault_fortune"},
        {"ch01_vault", 726.0f / 1024.0f, 555.0f / 768.0f, "items_ch01_vault_lockpick"},
        {"ch01_hall", 512.0f / 1024.0f, 128.0f / 768.0f, "items_ch01_workshop_door"},
        {"ch01_hall", 423.0f / 1024.0f, 128.0f / 768.0f, "items_ch01_vault_door"},
        {"ch01_hall", 390.0f / 1024.0f, 357.0f / 768.0f, "items_ch01_hall_default"},
        {"ch01_hall", 634.0f / 1024.0f, 357.0f / 768.0f, "items_ch01_hall_easy"},
        {"ch01_hall", 347.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_credits"},
        {"ch01_hall", 430.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_screensaver"},
        {"ch01_hall", 512.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_dummy"},
        {"ch01_hall", 594.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_recipe"},
        {"ch01_hall", 677.0f / 1024.0f, 585.0f / 768.0f, "items_ch01_hall_viewer"},
        {"ch01_hall", 402.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_scrollmap"},
        {"ch01_hall", 457.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_map"},
        {"ch01_hall", 512.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_travel"},
        {"ch01_hall", 567.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_dance"},
        {"ch01_hall", 622.0f / 1024.0f, 225.0f / 768.0f, "items_ch01_hall_anim"},
        {"ch01_hall", 439.0f / 1024.0f, 457.0f / 768.0f, "items_ch01_hall_pot"},
    };
    // The application's location camera: 33.75 degrees high, 44 across the 4:3 picture.
    m_camera->setFOVy(Ogre::Degree(33.75f));
    StartWithTheCamera(0);
    for (const st_Mark& mark : marks)
    {
        if (m_scenes->GetCurrentSceneName() != mark.scene)
        {
            m_scenes->RequestScene(mark.scene);
            SettleCurtain();
        }
        ASSERT_EQ(m_scenes->GetCurrentSceneName(), mark.scene);
        m_ogre->getRootSceneNode()->_update(true, false);
        cl_ItemAsset* picked = m_scenes->GetCurrentScene()->PickItem(mark.x, mark.y);
        ASSERT_NE(picked, nullptr) << mark.item;
        EXPECT_EQ(picked->GetId(), mark.item);
    }
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetEdgeExitTarget(), "ch01_alley");
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetSpawnPointNode("undefined", "ch01_alley")->getName(), "sp_ch01_alley");
    EXPECT_EQ(Complaints(), kItemWarnings);

    // The door's "use" goes on into the hall from the alley.
    m_scenes->RequestScene("ch01_alley");
    SettleCurtain();
    ASSERT_TRUE(m_world->Lua("sendcmd('poolmanager', 'SendToAsset', 'items_ch01_hall_door', 'use', '')"));
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "ch01_hall");
    EXPECT_EQ(Complaints(), kItemWarnings);
}
