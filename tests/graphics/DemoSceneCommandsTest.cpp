// The demo market driven from Lua: the scene manager's commands, the exit
// walk, the camera's shots and the scene's triggers as the player moves and
// the clock runs, and the animation event triggers of its items.
#include "DemoScenes.h"

#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/AnimationEventTrigger.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/TriggerManager.h"
#include "support/RecordingInitiator.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using demo::kItemWarnings;

namespace
{
// Rounds away the noise of a rotation so that vectors compare as text. Adding zero turns a rounded
// -0 into 0: (1, 0, -0.00000006) gives "1 0 0", not "1 0 -0".
std::string Rounded(const Ogre::Vector3& v)
{
    return Ogre::StringConverter::toString(Ogre::Vector3(std::round(v.x), std::round(v.y), std::round(v.z)) +
                                           Ogre::Vector3::ZERO);
}
} // namespace

// The table's rows run in order on one market, and several build on what earlier rows left behind,
// so moving a row can change its result.
TEST_F(DemoScenesTest, MarketAnswersTheSceneCommandsFromLua)
{
    StartIn(0);
    cl_Scene* market = m_scenes->GetCurrentScene();
    ASSERT_NE(market, nullptr);
    cl_TestCharacter& player = AddCharacter("characters_player");
    m_game->SetCurrentCharacter("characters_player");
    // Joins all values a command returns into one text, which Value gives with its Lua type in
    // front, as in "string:700 0 -600". table.concat takes strings and numbers only, so commands
    // that return booleans are read without it.
    const auto all = [&](const std::string& arguments) {
        return m_world->Value("table.concat({sendcmd('scenemanager', " + arguments + ")}, ' ')");
    };
    // Counts the returned values, which tells "returned nothing" (0) from "returned nil" (1).
    const auto count = [&](const std::string& arguments) {
        return m_world->Value("select('#', sendcmd('scenemanager', " + arguments + "))");
    };
    // Lifted 40 units off the floor on purpose: the MoveSceneNode row moves it by (10, 0, 0) and
    // expects "10 0 130", so the height must come down by itself.
    m_ogre->getSceneNode("positions_key")->setPosition(0, 40, 130);
    Ogre::SceneNode* turned = m_ogre->getRootSceneNode()->createChildSceneNode("turned");
    // A yaw of 90 degrees turns +Z to +X. The first RotateSceneNode row sets 90 again and must
    // still read "1 0 0"; the second adds 90 to reach 180 and reads "0 0 -1".
    turned->yaw(Ogre::Degree(90));
    // Two lights that differ in type: the cookie row gives both the same texture and expects only
    // the spotlight to take it.
    Ogre::Light* spot = m_ogre->createLight("spot");
    spot->setType(Ogre::Light::LT_SPOTLIGHT);
    Ogre::Light* point = m_ogre->createLight("point");
    point->setType(Ogre::Light::LT_POINT);

    // A row runs its Lua text first, if it has one, then compares what its reader returns. An
    // empty text marks a row that only reads.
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
             // The lamp's world position minus the key node's, so "0 0 0" means it stands exactly
             // there, and "none" means it has no scene object.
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
             // Both click boxes are read, so a swap that stopped at the first entity would fail.
             return m_ogre->getEntity("co_lamp")->getSubEntity(0)->getMaterialName() + " " +
                    m_ogre->getEntity("co_chest")->getSubEntity(0)->getMaterialName();
         },
         "clickMeshMat clickMeshMat"},
        {"sendcmd('scenemanager', 'SetFogParams', 0.1, 10, 20, 1, 0, 0)",
         [&] { return Ogre::StringConverter::toString(m_ogre->getFogColour()); }, "1 0 0 1"},
        {"sendcmd('scenemanager', 'SetFogParams', 0.1, 30, 40, 0) sendcmd('scenemanager', 'SetFogParams', 0.1, 30, 50)",
         [&] {
             // One call passes a lone colour component and the other none. Both must leave the red
             // of the row before, while the fog's end follows the last call: "1 0 0 1" and 50.
             return Ogre::StringConverter::toString(m_ogre->getFogColour()) + " " +
                    Ogre::StringConverter::toString(m_ogre->getFogEnd());
         },
         "1 0 0 1 50"},
        {"sendcmd('scenemanager', 'SetCookieTexture', 'spot', 'c.png') sendcmd('scenemanager', 'SetCookieTexture', 'point', 'c.png')",
         [&] {
             // Each flag prints as 1 or 0, so "10" reads as set on the spotlight and not on the
             // point light.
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
        {
            // A failed command ends the test, since later rows would start from the wrong state.
            ASSERT_TRUE(m_world->Lua(c.lua)) << c.lua;
        }
        EXPECT_EQ(c.read(), c.expected) << c.lua;
    }
    // The node began at height 40 and the move added nothing to it, so a height of 0 can only come
    // from the snap.
    EXPECT_NEAR(m_ogre->getSceneNode("positions_key")->getPosition().y, 0.0f, 1e-3f) << "snapped to the floor";

    // Behind an exit walk the scene is requested only once the character arrives.
    m_scenes->SetInteractionBlocked(false);
    // With this set, GoToScene sends the current character to the exit first and leaves the scene
    // request to the end of that walk.
    m_scenes->SetRequestAfterWalk(true);
    // Cleared so that the single call counted below is the exit walk and nothing from the table.
    m_characterCalls.clear();
    ASSERT_TRUE(m_world->Lua("sendcmd('scenemanager', 'GoToScene', 'ch01_alley')"));
    ASSERT_EQ(m_characterCalls.size(), 1u);
    // Only the start of the recorded call is compared; whatever follows the spawn point's name may
    // vary.
    EXPECT_EQ(m_characterCalls[0].rfind("characters_player MoveTo sp_ch01_alley", 0), 0u) << m_characterCalls[0];
    EXPECT_EQ(m_scenes->GetTargetScene(), "ch01_alley");
    // The character's own record names the new scene as soon as the walk begins, while the scene
    // on screen is still the market.
    EXPECT_EQ(m_world->m_pools.FindItem("characters_player")->GetCurrentScene(), "ch01_alley");
    EXPECT_EQ(m_scenes->GetCurrentScene(), market) << "not before the walk ends";
    // Ends the walk by hand, which is what releases the scene request.
    player.Arrive();
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "ch01_alley");
}

// With no character there is no arrival to wait for, so a request held back for the walk would
// stay pending for good.
TEST_F(DemoScenesTest, AnExitWalkWithoutACharacterAsksForTheSceneAtOnce)
{
    StartIn(0);
    // An empty id leaves no current character, which the next line makes sure of.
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
    // Not named again below: it is here to exist while the market runs, and is destroyed at the
    // end of the test.
    cl_ValueSourceManager values;
    m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(m_camera);
    StartIn(0);
    // Compared with a fixed list, so a new complaint fails the test, and so does one that no
    // longer appears.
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
    // The counter is nil until the first flutter, and Lua raises an error when nil is compared
    // with a number, hence the check before it. The loop above ran six seconds of game time.
    EXPECT_EQ(m_world->Value("market_flag_flutters ~= nil and market_flag_flutters >= 2"), "boolean:true");
    EXPECT_EQ(m_world->Value("market_gusty"), "boolean:true");

    // Played backwards, the flag flutters once each time its time passes the mark (0.6 s) going down.
    auto* flag = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    // The patch is found as its base type; the cast gives null if it is missing or not animated.
    ASSERT_NE(flag, nullptr);
    flag->SetSpeed(-1.0f);
    // Reset after the direction is turned, so flutters from the forward run are not counted.
    ASSERT_TRUE(m_world->Lua("market_flag_flutters = 0"));
    // Counts the passes from the flag's own time, independently of the trigger, to have something
    // to hold the Lua counter against.
    int passes = 0;
    for (int frame = 0; frame < 6 * 60; ++frame)
    {
        const float before = flag->GetTimePosition();
        m_world->Tick(1.0f / 60.0f);
        const float after = flag->GetTimePosition();
        // A step from 0.61 to 0.59 counts. The jump from near 0 back to the end of the animation
        // does not, since it starts below the mark.
        passes += after < 0.6f && 0.6f <= before ? 1 : 0;
    }
    // Makes sure the comparison below has enough passes to mean something.
    ASSERT_GE(passes, 4);
    // One pass of difference is allowed, as the trigger and this loop may place a pass at the edge
    // of the run differently.
    EXPECT_EQ(m_world->Value("math.abs(market_flag_flutters - " + std::to_string(passes) + ") <= 1"), "boolean:true")
        << "once a pass going down: " << passes << " passes, " << m_world->Value("market_flag_flutters");

    m_scenes->UnloadCurrentScene();
    EXPECT_EQ(triggers->GetCount(), 0u) << "the scene's triggers leave with it";
}

TEST_F(DemoScenesTest, AnimationEventTriggersBindWhenTheirObjectAppearsAndPulse)
{
    // Loaded before the market: neither the chest nor the key's patch item exists yet.
    pugi::xml_document section;
    // Kept for the whole test, since the same XML later names the triggers to remove.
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
    // An update while both objects are missing must leave the triggers unbound and do no harm.
    triggers->Update(0.0f);
    EXPECT_EQ(creak->GetBoundSceneObject(), nullptr);
    EXPECT_EQ(glint->GetBoundPatchItem(), nullptr);

    // Both trigger pointers are used after this, so the chapter's start has to keep triggers that
    // were loaded before it.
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
    // Three events were fired and one counted: "glint#creaked" and "other" must not reach the
    // script. No tick lies between, so activation and deactivation both happen within the firing
    // call.
    EXPECT_EQ(m_world->Value("creaks"), "number:1");
    EXPECT_EQ(m_world->Value("creak_ends"), "number:1");
    EXPECT_FALSE(creak->IsActive());
    cl_RecordingInitiator waiting;
    // The initiator records when the animation starts and ends. The loop below stops at the second
    // call, or after 200 frames if it never comes.
    key->PlayAnimation("glint", &waiting);
    for (int frame = 0; frame < 200 && waiting.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(waiting.calls, (std::vector<std::string>{"started", "done 0"}));
    EXPECT_EQ(m_world->Value("glints"), "number:1");

    // The chest unloaded and loaded again: the trigger follows the new object, the old one is not touched.
    ASSERT_TRUE(m_items->UnloadItem("items_ch01_chest"));
    // The trigger lets go of the lost object at the next tick. The old chest pointer is not used
    // from here on.
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(creak->GetBoundSceneObject(), nullptr);
    st_ItemRecord* record = m_items->LoadItem("items_ch01_chest");
    ASSERT_NE(record, nullptr);
    cl_SceneItem* again = record->sceneItem;
    ASSERT_NE(again, nullptr);
    // The new object is bound at a tick too, so an event fired before it could be missed.
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(creak->GetBoundSceneObject(), again);
    again->GetPuppet()->FirePuppetEvent("creaked");
    EXPECT_EQ(m_world->Value("creaks"), "number:2");

    // Removing the triggers unsubscribes them: a later event reaches nobody.
    ASSERT_TRUE(triggers->RemoveByXml(XmlFirstElement(section)));
    again->GetPuppet()->FirePuppetEvent("creaked");
    EXPECT_EQ(m_world->Value("creaks"), "number:2");
}
