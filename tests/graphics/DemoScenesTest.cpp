// The demo chapter's two locations, entered as a chapter start enters its
// start scene: the market square with its exported content and the alley
// beyond its edge, and the walk between them. Nothing may complain but the
// three items that have no item descriptions yet.
#include "SceneWorld.h"

#include "assets/IActionInitiator.h"
#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "common/XmlHelpers.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/navmesh/Navmesh.h"
#include "graphics/puppet/Puppet.h"
#include "graphics/EffectManager.h"
#include "graphics/effects/SoundEffect.h"
#include "sound/PlaybackObject.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundPool.h"

#include <OgreEntity.h>
#include <OgreLight.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";

class cl_DemoHost
{
protected:
    cl_SceneChapterHost m_host{kData};
};

class DemoScenesTest : public ::testing::Test, protected cl_DemoHost, public cl_SceneWorld
{
protected:
    DemoScenesTest() : cl_SceneWorld(&m_host) {}

    void SetUp() override
    {
        // The start-up's game data: the data folder itself, the chapter list, the language.
        Groups().createResourceGroup("GAMEDATA", true);
        for (const char* folder : {"", "common", "lang/de", "sound"})
            Groups().addResourceLocation(kData + folder, "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
        AddShadowMaterialStandIns("GAMEDATA");
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
        pugi::xml_document sounds;
        if (ReadXmlFile(sounds, kData + "sound/sounds.xml"))
            m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds"));

        m_loader->SetCurrentChapterId("ch01");
        m_world->m_gameState.Reset();
        ASSERT_TRUE(m_loader->LoadChapter("ch01"));
        std::ifstream in(m_loader->GetChapterPath() + "/gamestate.xml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        m_world->Install(text.str());
        m_world->m_log.Clear();
    }

    /** As the chapter start does: behind a closed curtain, at the quality level. */
    void StartIn(int quality)
    {
        m_scenes->SetQualityLevel(quality);
        m_scenes->GetCurtain()->FadeToBlack(0.0f);
        m_scenes->SwitchScene(m_loader->GetStartScene(), "default", true, false);
        SettleCurtain();
    }

    /** Every warning and error logged so far, one a line. */
    std::string Complaints() const
    {
        std::string text;
        for (size_t i = 0; i < m_world->m_log.Lines().size(); ++i)
            if (m_world->m_log.Bits()[i] & 3)
                text += m_world->m_log.Lines()[i].substr(0, m_world->m_log.Lines()[i].find(" -> ")) + "\n";
        return text;
    }

    bool HasEntity(const char* name) const { return m_ogre->hasEntity(name); }

    void TearDown() override { m_sound.reset(); }

    std::unique_ptr<cl_Sound> m_sound;
};

// The market's items stand in it without a complaint.
const char* const kItemWarnings = "";
} // namespace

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
class cl_DemoInitiator : public IActionInitiator
{
public:
    void OnDone(int code) override { calls.push_back("done " + std::to_string(code)); }
    void OnActionStarted() override { calls.push_back("started"); }
    std::vector<std::string> calls;
};

class cl_EventCounter : public IPatchEventListener
{
public:
    void OnPatchEvent(const Ogre::String& event) override { events.push_back(event); }
    std::vector<std::string> events;
};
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

    // The saved look alone keeps the lid off: the asset's state names no elements.
    chest->SetVisualState("open");
    m_world->m_pools.FindItem("items_ch01_chest")->SetVisualisation("ajar");
    const std::string saved = m_world->Save();
    m_items->UnloadItems();
    m_world->Install(saved);
    cl_SceneItem* again = m_items->LoadItem("items_ch01_chest")->sceneItem;
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetPuppet()->GetSlaveObject("lid").entity->getVisible()) << "the lid stays off";
}

TEST_F(DemoScenesTest, TheKeyGlintsOnItsPatchWithItsEventOnce)
{
    StartIn(1);
    cl_PatchItem* key = m_items->GetPatchItem("items_ch01_key");
    ASSERT_NE(key, nullptr);
    cl_EventCounter counter;
    key->AddEventListener("glint#glinted", &counter);
    cl_DemoInitiator initiator;
    key->PlayAnimation("glint", &initiator);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started"}));
    for (int frame = 0; frame < 200 && initiator.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(initiator.calls, (std::vector<std::string>{"started", "done 0"}));
    EXPECT_EQ(counter.events, (std::vector<std::string>{"glinted"}));
    auto* flag = dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetCurrentFrame(), 3) << "the end frame stays";

    cl_DemoInitiator first;
    cl_DemoInitiator second;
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

    cl_DemoInitiator initiator;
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

    cl_DemoInitiator lost;
    waver->PlayAnimation("lost", &lost);
    EXPECT_EQ(lost.calls, (std::vector<std::string>{"started", "done 2"}));
    cl_DemoInitiator broken;
    waver->PlayAnimation("broken", &broken);
    for (int frame = 0; frame < 600 && broken.calls.size() < 2; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(broken.calls, (std::vector<std::string>{"started", "done 2"})) << "a followup without its patch ends it";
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
