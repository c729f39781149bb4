// Scene switches through the curtain between charted scene assets, the
// flags the game components read meanwhile, and avatar switches with test
// characters, as the chapter start and the game's clicks drive them.
#include "SceneWorld.h"

#include "assets/ItemAsset.h"
#include "assets/sequences/ICurtainListener.h"

#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include "assets/SceneAsset.h"
#include "assets/ScenePool.h"

#include <gtest/gtest.h>

namespace
{
using world::Asset;
using world::Logic;

// Two charted locations and an overlay; "op_" helpers for the avatar switch.
const std::string kSections = R"xml(
<scene assetref="scenes_a">
  <osmdata><helpers>
    <helper name="sp_default"/><helper name="sp_scenes_b"/>
    <helper name="op_anna"/><helper name="op_anna_target"/><helper name="op_bert_target"/>
  </helpers></osmdata>
  <initscript>sendcmd("probe", "Mark", "init a")</initscript>
  <exitscript>sendcmd("probe", "Mark", "exit a")</exitscript>
</scene>
<scene assetref="scenes_b">
  <osmdata><helpers><helper name="sp_default"/></helpers></osmdata>
</scene>
<scene assetref="scenes_overlay" isOverlay="true"/>
<scene id="no_asset"/>
)xml";

// anna is the current character and shares scenes_a with bert, carl waits in scenes_b, and dora is
// in a scene that no section describes. The avatar tests pick their case by choosing one of these
// names.
const std::string kDocument =
    "<gamestate><items>"
    "<item idref=\"anna\" currentscene=\"scenes_a\"/><item idref=\"bert\" currentscene=\"scenes_a\"/>"
    "<item idref=\"carl\" currentscene=\"scenes_b\"/><item idref=\"dora\" currentscene=\"scenes_gone\"/></items>"
    "<scenes><scene idref=\"scenes_a\"/><scene idref=\"scenes_b\"/></scenes><topics/>"
    "<currentcharacter characterid=\"anna\"/></gamestate>";

// Both callbacks raise the same counter, so a value of 0 proves that the curtain neither reported
// closing nor opening.
class cl_CurtainRecorder : public ICurtainListener
{
public:
    void OnCurtainClosed() override { ++told; }
    void OnCurtainOpened() override { ++told; }
    int told = 0;
};

// Every test starts with the sections parsed but no scene entered. The characters exist as assets
// only, and a test that wants one on stage adds it with AddCharacter.
class SceneManagerTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        m_world->UseChart("scene.scxml");
        // Only the two locations get a chart, and it is their charts that write the enter and
        // leave notes the tests compare.
        m_world->WritePool("scenes", Asset("scenes_a", Logic("scene.scxml")) + Asset("scenes_b", Logic("scene.scxml")) +
                                         Asset("scenes_overlay"));
        m_world->WritePool("characters", Asset("anna") + Asset("bert") + Asset("carl") + Asset("dora"));
        m_world->Start(kDocument);
        // The sections refer to assets by name, so they are parsed after the pools are written and
        // the world has started.
        ParseSections(kSections);
    }

    /** As the chapter start enters its scene: behind a closed curtain, then the fade from black. */
    void EnterFirstScene(const std::string& name)
    {
        m_scenes->SwitchScene(name, "default", true, false);
        SettleCurtain();
        // The records of the entry are dropped here, so a test sees only what it causes itself.
        // The marks of the probe are kept, which is why later checks still list "init a" first.
        m_world->TakeNotes();
        m_hud.calls.clear();
        m_characterCalls.clear();
    }
};
} // namespace

TEST_F(SceneManagerTest, SectionsMakeOneSceneEachByAssetReference)
{
    EXPECT_NE(m_scenes->FindScene("scenes_a"), nullptr);
    EXPECT_NE(m_scenes->FindScene("scenes_b"), nullptr);
    EXPECT_TRUE(m_scenes->FindScene("scenes_overlay")->IsOverlay()) << "known before it is loaded";
    // Of the four sections, the last has an id but no assetref, so three scenes remain.
    EXPECT_EQ(m_scenes->GetScenes().size(), 3u) << "a section without assetref is ignored";
    // Parsing only makes the scenes known; it enters none of them.
    EXPECT_EQ(m_scenes->GetCurrentScene(), nullptr);
}

// Follows one switch through its phases: the curtain closes over the old scene, the scenes change
// in the dark, and the curtain opens on the new one. Input stays blocked from the request to the
// end of the last phase.
TEST_F(SceneManagerTest, RequestedSwitchTellsBothChartsAndUnblocksOnlyWhenOpen)
{
    EnterFirstScene("scenes_a");
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_a");

    m_scenes->RequestScene("scenes_b");
    EXPECT_TRUE(m_scenes->IsSceneChangePending());
    // While a change is pending the name is empty, although GetCurrentScene still returns the old
    // scene. Code that goes by the name therefore sees no scene during the fade.
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "");
    EXPECT_TRUE(m_hud.IsInputBlocked());
    EXPECT_EQ(m_world->TakeNotes(), "") << "nothing is told before the curtain has closed";

    // Until the curtain reports closed the old scene stays.
    while (m_scenes->GetCurrentScene() == m_scenes->FindScene("scenes_a") && m_scenes->GetCurtain()->IsFading())
    {
        EXPECT_EQ(m_scenes->GetCurrentSceneName(), "");
        m_world->Tick(1.0f / 60.0f);
    }
    // The loop can also end because the fade is over, so one more tick gives the manager the
    // chance to carry out the switch.
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_scenes->GetCurrentScene(), m_scenes->FindScene("scenes_b"));
    // The old scene is told first and learns where the player goes; then the new one learns where
    // the player comes from.
    EXPECT_EQ(m_world->TakeNotes(), "scenes_a leave string:scenes_b | scenes_b enter string:scenes_a");
    EXPECT_FALSE(m_scenes->IsSceneChangePending());
    // The change itself is done, so it is no longer pending, but it counts as behind the curtain
    // until the curtain is open.
    EXPECT_TRUE(m_scenes->IsChangeBehindCurtain());
    EXPECT_TRUE(m_hud.IsInputBlocked()) << "blocked while the curtain opens";
    EXPECT_EQ(m_world->m_gameState.GetCurrentScene(), "scenes_b");
    // anna is the current character of the document, so her saved scene moves along even though no
    // character object was added in this test.
    EXPECT_EQ(m_world->m_pools.FindItem("anna")->GetCurrentScene(), "scenes_b");
    EXPECT_FALSE(m_scenes->FindScene("scenes_a")->IsLoaded());

    SettleCurtain();
    EXPECT_FALSE(m_hud.IsInputBlocked());
    EXPECT_FALSE(m_scenes->IsChangeBehindCurtain());
    // Only the first and the last call are checked, so other HUD calls may come in between.
    EXPECT_EQ(m_hud.calls.front(), "pointer blocked");
    EXPECT_EQ(m_hud.calls.back(), "pointer free");
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_b");
}

TEST_F(SceneManagerTest, SwitchPlacesTheAvatarAtTheSpawnPointOfThePreviousScene)
{
    cl_TestCharacter& anna = AddCharacter("anna");
    m_game->SetCurrentCharacter("anna");
    // Starting in scenes_b makes it the previous scene of the next switch, which is what selects
    // the helper "sp_scenes_b" in scenes_a.
    EnterFirstScene("scenes_b");
    m_scenes->RequestScene("scenes_a");
    SettleCurtain();
    // The scene's load spawns the avatar (at its saved location, none here), then the switch places it.
    const std::vector<std::string> spawn{"anna SetVisualState ", "anna SetLocation ''", "anna SetActive"};
    // Builds the expected record: the three spawn calls before each given call, since every switch
    // loads a scene and so spawns the avatar again. Two placements thus give eight entries.
    auto spawned = [&](std::vector<std::string> calls) {
        std::vector<std::string> all;
        for (const std::string& call : calls)
        {
            all.insert(all.end(), spawn.begin(), spawn.end());
            all.push_back(call);
        }
        return all;
    };
    EXPECT_EQ(m_characterCalls, spawned({"anna PlaceInScene 'scenes_b' undefined walk in"}));
    EXPECT_EQ(m_scenes->GetCurrentScene()->GetSpawnPointNode("undefined", "scenes_b")->getName(), "sp_scenes_b");
    EXPECT_EQ(m_game->GetCurrentCharacter(), &anna);

    // An exit item's hint holds for its own switch only: the next one is "undefined" again.
    m_characterCalls.clear();
    // The hint must be set before the request, as the switch that follows uses it up.
    m_scenes->SetSpawnHint("items_door");
    m_scenes->RequestScene("scenes_b");
    SettleCurtain();
    // Already back to the default after the one switch, before the next request is made.
    EXPECT_EQ(m_scenes->GetSpawnHint(), "undefined");
    m_scenes->RequestScene("scenes_a");
    SettleCurtain();
    // The first entry carries the hint "items_door", the second the default again.
    EXPECT_EQ(m_characterCalls, spawned({"anna PlaceInScene 'scenes_a' items_door walk in",
                                         "anna PlaceInScene 'scenes_b' undefined walk in"}));
    EXPECT_EQ(m_scenes->GetSpawnHint(), "undefined");
}

TEST_F(SceneManagerTest, UnknownOverlayAndCurrentScenesChangeNothing)
{
    EnterFirstScene("scenes_a");
    // One name has no section at all, the other is a known scene that is an overlay. Both are
    // refused before any fade starts.
    for (const char* name : {"scenes_missing", "scenes_overlay"})
    {
        SCOPED_TRACE(name);
        m_scenes->RequestScene(name);
        EXPECT_FALSE(m_scenes->IsSceneChangePending());
        EXPECT_FALSE(m_scenes->GetCurtain()->IsFading());
        EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_a");
    }

    // The current scene fades out and in and loads nothing.
    m_scenes->RequestScene("scenes_a");
    SettleCurtain();
    SettleCurtain();
    EXPECT_EQ(m_world->TakeNotes(), "");
    // The single mark comes from the first entry. An unload would have added "exit a" and a reload
    // a second "init a".
    EXPECT_EQ(m_probe->marks, std::vector<std::string>{"init a"}) << "neither unloaded nor loaded again";
    EXPECT_FALSE(m_scenes->IsSceneChangePending());

    // A direct switch to an unknown scene says so and still opens the curtain.
    m_scenes->GetCurtain()->FadeToBlack(0.0f);
    m_scenes->SwitchScene("scenes_missing", "default", true, true);
    // The message goes to the player through the HUD, and this expects the exact text.
    EXPECT_EQ(m_hud.calls.back(), "text Diese Szene gibt es noch nicht!");
    EXPECT_TRUE(m_scenes->GetCurtain()->IsFading());
    SettleCurtain();
    // Had the curtain stayed closed, the player would be left with a black screen in a scene that
    // still runs.
    EXPECT_TRUE(m_scenes->GetCurtain()->m_open);
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_a");
}

// A fade of length 0 closes the curtain at once. The request then has nothing to wait for and does
// the switch inside the call, so the new name can be read without a tick.
TEST_F(SceneManagerTest, RequestBehindAClosedCurtainSwitchesBeforeReturning)
{
    EnterFirstScene("scenes_a");
    m_scenes->GetCurtain()->FadeToBlack(0.0f);
    m_scenes->RequestScene("scenes_b");
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_b");
    EXPECT_TRUE(m_scenes->GetCurtain()->IsFading()) << "the fade from black has started";
}

// The later fade takes the place of the one the switch was waiting for. The request is given up
// with it: the old scene stays, and the pending flag has to fall or clicks would stay refused.
TEST_F(SceneManagerTest, FadeToBlackDuringAPendingSwitchLeavesClicksPossible)
{
    EnterFirstScene("scenes_a");
    m_scenes->RequestScene("scenes_b");
    m_scenes->FadeToBlack(0.5f);
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_a");
    EXPECT_FALSE(m_scenes->IsSceneChangePending()) << "no switch follows, so none may stay pending";
}

TEST_F(SceneManagerTest, SwitchDropsTheHeldItem)
{
    EnterFirstScene("scenes_a");
    // Entering the first scene may already have counted, so the counter starts again at 0 and
    // shows the requested switch alone.
    m_changes.heldChanges = 0;
    m_scenes->RequestScene("scenes_b");
    SettleCurtain();
    // The listener hears of the change exactly once.
    EXPECT_EQ(m_changes.heldChanges, 1);
    EXPECT_EQ(m_game->GetHeldItem(), nullptr);
}

TEST_F(SceneManagerTest, ExitScriptRunsWhileTheSceneIsStillLoaded)
{
    EnterFirstScene("scenes_a");
    // The text returned here is added to the mark the script sets. Looking for a helper node of
    // the scene at that moment tells whether the exit script still finds the scene loaded.
    m_probe->onMark = [this]() {
        cl_Scene* a = m_scenes->FindScene("scenes_a");
        return a->GetSceneNode("sp_default") ? " loaded" : " gone";
    };
    m_scenes->RequestScene("scenes_b");
    SettleCurtain();
    // "init a" has no addition because it was marked before the callback was set.
    EXPECT_EQ(m_probe->marks, (std::vector<std::string>{"init a", "exit a loaded"}));
    EXPECT_FALSE(m_ogre->hasSceneNode("op_anna")) << "the helpers of the scene left are gone";
}

TEST_F(SceneManagerTest, GameLoadClosesTheCurtainAtOnceAndDropsTheScene)
{
    EnterFirstScene("scenes_a");
    cl_CurtainRecorder recorder;
    // The curtain keeps a plain pointer to a local object, so the recorder has to be taken out
    // again at the end of the test, before it goes out of scope.
    m_scenes->GetCurtain()->m_listeners.push_back(&recorder);
    m_scenes->GetCurtain()->FadeToBlack(1.0f); // a fade the load cuts short
    m_world->Install(kDocument);
    // Install puts the document in place; the notification is what makes the manager drop its
    // scene and close the curtain.
    m_world->m_gameState.NotifyLoaded();
    EXPECT_EQ(m_scenes->GetCurrentScene(), nullptr);
    EXPECT_FALSE(m_scenes->FindScene("scenes_a")->IsLoaded());
    EXPECT_FALSE(m_scenes->GetCurtain()->m_open);
    // The fade of one second had run for no tick, so a finished state here shows that the load
    // ended it.
    EXPECT_FALSE(m_scenes->GetCurtain()->IsFading());
    EXPECT_FLOAT_EQ(m_scenes->GetCurtain()->GetAlpha(), 1.0f);
    EXPECT_EQ(m_hud.calls.back(), "reset");
    EXPECT_EQ(recorder.told, 0) << "closed without a notification";
    m_scenes->GetCurtain()->m_listeners.remove(&recorder);
}

TEST_F(SceneManagerTest, ShotIsSavedAndRestoredAtTheNextEntry)
{
    // Parsing a section for a known asset again gives that scene the new content, here two shots
    // that the fixture's own section lacks.
    ParseSections(R"xml(<scene assetref="scenes_b"><shots>
        <shot name="default"/><shot name="close" x="1" y="2" z="3"/></shots></scene>)xml");
    EnterFirstScene("scenes_b");
    EXPECT_EQ(m_shots->GetCurrentShotId(), "default");
    m_shots->ActivateShot("close");
    // The save has to be taken while "close" is active, because the file names the shot of that
    // moment.
    const std::string saved = m_world->Save();
    EXPECT_NE(saved.find("<scenemanager><camera shot=\"close\"/></scenemanager>"), std::string::npos) << saved;

    m_world->Install(saved);
    m_world->m_gameState.NotifyLoaded();
    m_scenes->SwitchScene("scenes_b", "default", true, false);
    // The switch asks for "default", yet the saved shot wins at the first entry after a load.
    EXPECT_EQ(m_shots->GetCurrentShotId(), "close");
}

// A save holds the active shot activator under "ShotActivator"; the load reads
// that, and still reads the "ShotGenerator" of older files.
TEST_F(SceneManagerTest, ShotActivatorIsSavedAndRestoredAtTheNextEntry)
{
    // The activator "drift" works on the shot "close" but has a name of its own, so the save can
    // tell the activator from the plain shot.
    ParseSections(R"xml(<scene assetref="scenes_b"><shots>
        <shot name="default"/><shot name="close" x="1" y="2" z="3"/>
        <shotactivator type="pan" name="drift" shot="close"/></shots></scene>)xml");
    EnterFirstScene("scenes_b");
    m_shots->ActivateShot("drift");
    ASSERT_TRUE(m_shots->IsDynamic());
    const std::string saved = m_world->Save();
    // With an activator active, the camera element holds its name and no shot attribute.
    EXPECT_NE(saved.find("<camera ShotActivator=\"drift\"/>"), std::string::npos) << saved;

    std::string older = saved;
    // Both attribute names have 13 characters, and only the first occurrence is replaced. The
    // result is the same save in the older spelling.
    older.replace(older.find("ShotActivator"), 13, "ShotGenerator");
    for (const std::string& file : {saved, older})
    {
        // Back to a plain shot first, so that "drift" can only come from the file and not from the
        // state left by the setup or the round before.
        m_shots->ActivateShot("default");
        m_world->Install(file);
        m_world->m_gameState.NotifyLoaded();
        m_scenes->SwitchScene("scenes_b", "default", true, false);
        EXPECT_TRUE(m_shots->IsDynamic()) << file;
        EXPECT_EQ(m_shots->GetCurrentGeneratorId(), "drift") << file;
    }
}

// A reload at another quality has to look to the player as if nothing happened: backdrop and shot
// are put back, no character is set and the charts are not told.
TEST_F(SceneManagerTest, QualityChangeReloadsAndKeepsBackdropShotAndCharacters)
{
    ParseSections(R"xml(<scene assetref="scenes_b">
        <backdrop name="default"/><backdrop name="night"/>
        <shots><shot name="default"/><shot name="stars" backdrop="night"/><shot name="moon" backdrop="night"/></shots>
        <initscript>sendcmd("probe", "Mark", "init b")</initscript>
        </scene>)xml");
    EnterFirstScene("scenes_b");
    cl_Scene* scene = m_scenes->GetCurrentScene();
    scene->ActivateBackdrop("night");
    // "stars" and "moon" share the backdrop "night", so the backdrop alone would not tell which
    // shot to restore. The shot has to be remembered by its own name.
    m_shots->ActivateShot("stars");
    ASSERT_EQ(m_shots->GetCurrentShotId(), "stars");
    // Clears the changes made by the entry, so that the list checked below holds those of the
    // reload only.
    m_changes.changes.clear();

    m_scenes->SetQualityLevel(2);
    // The init script runs with every load, so the second mark proves that the scene was really
    // loaded again.
    EXPECT_EQ(m_probe->marks, (std::vector<std::string>{"init b", "init b"}));
    EXPECT_EQ(m_scenes->GetSceneLoader().GetQualityLevel(), 2);
    EXPECT_EQ(scene->GetCurrentBackdropName(), "night");
    EXPECT_EQ(m_shots->GetCurrentShotId(), "stars");
    EXPECT_TRUE(m_changes.changes.empty()) << "a reload sets no character";
    EXPECT_EQ(m_world->TakeNotes(), "") << "a reload is no scene entry";

    m_scenes->SetQualityLevel(2);
    EXPECT_EQ(m_probe->marks.size(), 2u) << "the same level reloads nothing";

    // A live re-parse of the current scene reloads it at the manager's level.
    ParseSections(R"xml(<scene assetref="scenes_b"><backdrop name="night"/></scene>)xml");
    EXPECT_EQ(m_scenes->GetSceneLoader().GetQualityLevel(), 2);
    EXPECT_EQ(scene->GetCurrentBackdropName(), "night");
    // A third "init b" would mean that the reload still used the old section.
    EXPECT_EQ(m_probe->marks.size(), 2u) << "the new element has no init script";
}

TEST_F(SceneManagerTest, SpawnFallbackWarnsOnce)
{
    ParseSections(R"xml(<scene assetref="scenes_b"><osmdata><helpers>
        <helper name="sp_well"/><helper name="sp_gate"/><helper name="sp_gate_target"/></helpers></osmdata></scene>)xml");
    EnterFirstScene("scenes_b");
    const cl_Scene* scene = m_scenes->GetCurrentScene();
    // The entry itself may have searched for a spawn point and warned, so the counts start from an
    // empty log.
    m_world->m_log.Clear();
    // The hint "items_well" leads to "sp_well": the part after the prefix names the helper. A
    // matching hint is enough, although no helper belongs to the previous scene.
    EXPECT_EQ(scene->GetSpawnPointNode("items_well", "scenes_a")->getName(), "sp_well");
    // Without a usable hint the previous scene decides, here "gate" for "sp_gate".
    EXPECT_EQ(scene->GetSpawnPointNode("undefined", "gate")->getName(), "sp_gate");
    EXPECT_EQ(m_world->m_log.Count("No spawnpoint defined"), 0);
    // Neither the hint nor "scenes_a" has a helper, so the search falls back; "sp_gate" sorts
    // before "sp_well".
    EXPECT_EQ(scene->GetSpawnPointNode("undefined", "scenes_a")->getName(), "sp_gate") << "first in name order";
    EXPECT_EQ(scene->GetSpawnTargetNode("undefined", "scenes_a")->getName(), "sp_gate_target");
    // The two searches that fell back are the one for the point and the one for the target. Each
    // writes its own warning.
    EXPECT_EQ(m_world->m_log.Count("No spawnpoint defined for entering the current scene from scene 'scenes_a'!"), 2)
        << "once per search that fell back";
}

// ---------------------------------------------------------------------------------------------
// Avatar switches

TEST_F(SceneManagerTest, AvatarSwitchWithoutAvatarTakesTheNewOneAtOnce)
{
    // The document names anna as current character, but no object for her is added, so the game
    // has no avatar and nobody has to walk off first.
    cl_TestCharacter& bert = AddCharacter("bert");
    EnterFirstScene("scenes_a");
    m_scenes->SwitchAvatar("bert");
    EXPECT_EQ(m_game->GetCurrentCharacter(), &bert);
    EXPECT_FALSE(m_scenes->IsAvatarSwitchPending());
    EXPECT_EQ(m_world->m_gameState.GetCurrentCharacter(), "bert");

    // Cleared so that any call made by the repeated switch would show up.
    m_characterCalls.clear();
    m_scenes->SwitchAvatar("bert");
    EXPECT_TRUE(m_characterCalls.empty()) << "the current avatar again does nothing";
}

// The switch has two steps. The old avatar first walks to its target helper while the manager
// waits; its arrival then changes the current character and sends both to their final places.
TEST_F(SceneManagerTest, AvatarSwitchInOneSceneWalksBothIntoPlace)
{
    cl_TestCharacter& anna = AddCharacter("anna");
    cl_TestCharacter& bert = AddCharacter("bert");
    m_game->SetCurrentCharacter("anna");
    EnterFirstScene("scenes_a");

    m_scenes->SwitchAvatar("bert");
    EXPECT_TRUE(m_scenes->IsAvatarSwitchPending());
    // Only anna's walk is waited for. bert has no call yet and is merely what she looks at.
    EXPECT_EQ(m_characterCalls, (std::vector<std::string>{"anna MoveTo op_anna_target 360 waited for", "anna FocusOn bert"}));
    EXPECT_EQ(m_game->GetCurrentCharacter(), &anna) << "until the walk has ended";

    m_characterCalls.clear();
    // Arrive ends the walk and reports to the manager, which carries out the second step inside
    // this call.
    anna.Arrive();
    EXPECT_FALSE(m_scenes->IsAvatarSwitchPending());
    // anna goes on to "op_anna" and bert to "op_bert_target". Neither walk is waited for, so the
    // switch is already finished while both are still moving.
    EXPECT_EQ(m_characterCalls, (std::vector<std::string>{"anna ActionDone 0", "anna MoveTo op_anna 0",
                                                          "bert MoveTo op_bert_target 360", "anna FocusOn bert",
                                                          "bert ReleaseFocus"}));
    EXPECT_EQ(m_game->GetCurrentCharacter(), &bert);
    EXPECT_EQ(m_scenes->GetNewAvatar(), "");
}

TEST_F(SceneManagerTest, ClickDuringAnAvatarSwitchCompletesItBehindAShortFade)
{
    cl_TestCharacter& anna = AddCharacter("anna");
    cl_TestCharacter& bert = AddCharacter("bert");
    m_game->SetCurrentCharacter("anna");
    EnterFirstScene("scenes_a");
    m_scenes->SwitchAvatar("bert");
    m_characterCalls.clear();

    // Cuts the walk short: instead of waiting for anna to arrive, the manager closes the curtain
    // and puts both characters in place behind it.
    m_scenes->FinishAvatarSwitch();
    EXPECT_TRUE(m_hud.IsInputBlocked());
    // If the manager were still the initiator, the end of the walk would reach it as an arrival
    // and start the normal second step as well.
    EXPECT_EQ(anna.Initiator(), nullptr) << "the walk ended without telling the manager";
    SettleCurtain();
    EXPECT_EQ(m_game->GetCurrentCharacter(), &bert);
    EXPECT_FALSE(m_scenes->IsAvatarSwitchPending());
    // The end places are those of the full walk, "op_anna" and "op_bert_target", but set directly
    // with SetLocation. anna also turns to bert at once, since nobody sees the turn behind the
    // curtain.
    EXPECT_EQ(m_characterCalls,
              (std::vector<std::string>{"anna ActionDone 3", "bert ActionDone 3", "anna ActionDone 3",
                                        "anna SetLocation op_anna", "bert ActionDone 3", "bert SetLocation op_bert_target",
                                        "bert ReleaseFocus", "anna FocusOnAtOnce bert"}));
    SettleCurtain();
    EXPECT_TRUE(m_scenes->GetCurtain()->m_open);
    EXPECT_FALSE(m_hud.IsInputBlocked());
    // Confirms that none of the ended actions reached the manager as a report it did not expect.
    EXPECT_EQ(m_world->m_log.Count("OnDone received and don't know what to do!"), 0);
}

TEST_F(SceneManagerTest, AvatarSwitchToAnotherSceneSwitchesWithoutSpawning)
{
    AddCharacter("anna");
    cl_TestCharacter& carl = AddCharacter("carl");
    m_game->SetCurrentCharacter("anna");
    EnterFirstScene("scenes_a");

    // The document puts carl in scenes_b, so taking him over also requires a scene change.
    m_scenes->SwitchAvatar("carl");
    EXPECT_EQ(m_game->GetCurrentCharacter(), &carl) << "the character first, then the scene";
    SettleCurtain();
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_b");
    EXPECT_FALSE(m_scenes->IsAvatarSwitchPending());
    // The placement says "stay" where a normal switch says "walk in": carl was already in that
    // scene and does not enter it. anna gets no call at all.
    EXPECT_EQ(m_characterCalls, (std::vector<std::string>{"carl SetVisualState ", "carl SetLocation ''", "carl SetActive",
                                                          "carl PlaceInScene 'scenes_a' undefined stay"}))
        << "spawned by the load, then placed";
    EXPECT_EQ(m_world->TakeNotes(), "scenes_a leave string:scenes_b | scenes_b enter string:scenes_a");
}

// The scene on stage listens to its asset: a location written there shows at once on the
// characters, and no longer once the scene has been left.
TEST_F(SceneManagerTest, SceneFollowsItsAssetWhileLoaded)
{
    AddCharacter("bert");
    EnterFirstScene("scenes_a");
    auto* asset = dynamic_cast<cl_SceneAsset*>(m_world->m_pools.GetScenePool().Find("scenes_a"));
    ASSERT_NE(asset, nullptr);
    asset->SetCharacterLocation("bert", "op_bert_target", true);
    asset->SetCharacterLocation("bert", "op_anna", true);
    // The first write brings bert into the scene and makes three calls, from visual state to
    // active. The second finds him there and makes only two, location and active.
    EXPECT_EQ(m_characterCalls, (std::vector<std::string>{"bert SetVisualState ", "bert SetLocation 'op_bert_target'",
                                                          "bert SetActive", "bert SetLocation 'op_anna'", "bert SetActive"}))
        << "a new entry spawns the character, a move places it";

    m_world->m_log.Clear();
    asset->SetItemLocation("items_ring", "op_anna");
    // An item that cannot be added is logged and the scene goes on.
    EXPECT_EQ(m_world->m_log.Count("Failed to add item 'items_ring'!"), 1);

    m_scenes->RequestScene("scenes_b");
    SettleCurtain();
    // The switch makes calls of its own, so the record is emptied before the asset of the scene
    // left is changed.
    m_characterCalls.clear();
    asset->SetCharacterLocation("bert", "sp_default", true);
    EXPECT_TRUE(m_characterCalls.empty()) << "a scene not loaded does not follow its asset";
}

// The scene of dora has no section, so the switch to it is refused. She becomes the avatar all the
// same, and the pending avatar switch has to be ended here because no scene entry will follow to
// end it.
TEST_F(SceneManagerTest, AvatarInASceneThatCannotBeEnteredTakesOverWithoutASwitch)
{
    AddCharacter("anna");
    cl_TestCharacter& dora = AddCharacter("dora");
    m_game->SetCurrentCharacter("anna");
    EnterFirstScene("scenes_a");
    m_scenes->SwitchAvatar("dora");
    EXPECT_EQ(m_game->GetCurrentCharacter(), &dora);
    EXPECT_FALSE(m_scenes->IsAvatarSwitchPending()) << "clicks must not stay refused";
    EXPECT_FALSE(m_scenes->IsSceneChangePending());
    EXPECT_EQ(m_scenes->GetCurrentSceneName(), "scenes_a");
}

TEST_F(SceneManagerTest, CookieBindingSkipsAPassWhoseLightIsPastTheList)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("CookieProbe", "General");
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Makes the pass run once for each spot light, the kind of pass that the cookie binding looks
    // at.
    pass->setIteratePerLight(true, true, Ogre::Light::LT_SPOTLIGHT);
    pass->createTextureUnitState()->setName("cookie_tex");
    // The list below holds one light, so index 3 lies past its end. Reading the light without
    // comparing with the size first would go beyond the list.
    pass->setStartLight(3);
    Ogre::Light* spot = m_ogre->createLight("probe_spot");
    spot->setType(Ogre::Light::LT_SPOTLIGHT);
    Ogre::LightList lights;
    lights.push_back(spot);
    // The pass's light lies past the object's list: nothing is read there.
    m_scenes->notifyRenderSingleObject(nullptr, pass, nullptr, &lights, false);
    // Now the index is 0 and the light exists, so the callback gets past the check on the list.
    pass->setStartLight(0);
    m_scenes->notifyRenderSingleObject(nullptr, pass, nullptr, &lights, false); // no render system: nothing bound
    // The test has no value to compare; it passes when both calls return.
    SUCCEED();
}

TEST_F(SceneManagerTest, WalkEndingWithNothingPendingWarns)
{
    // Reports a finished action while no avatar switch is pending. The manager has nothing to
    // continue, so it only leaves a warning in the log.
    m_scenes->OnDone(0);
    EXPECT_EQ(m_world->m_log.Count("OnDone received and don't know what to do!"), 1);
}
