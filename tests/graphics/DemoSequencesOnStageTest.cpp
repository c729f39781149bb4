// Sequences played on the demo market through the game's own stage: the
// real item manager, its scene items and patch items, the scene's patches
// and its curtain. Each action must reach the item's look or animation and
// end on the item's report.
#include "DemoScenes.h"

#include "assets/ItemAsset.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/SequencePlayer.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/items/PatchItem.h"
#include "graphics/SequenceStage.h"

#include <OgreLight.h>

namespace
{
class DemoSequencesOnStageTest : public DemoScenesTest
{
protected:
    void SetUp() override
    {
        DemoScenesTest::SetUp();
        Pool().SetStage(&m_stage);
    }
    void TearDown() override
    {
        Pool().SetStage(nullptr);
        m_owned.clear();
        DemoScenesTest::TearDown();
    }

    cl_SequencePool& Pool() { return m_world->m_pools.GetSequencePool(); }
    cl_SequencePlayer& Player() { return *m_game->GetSequencePlayer(); }

    /** A sequence of the test's own from its actions, one after the other. */
    cl_SequenceAsset* MakeList(const std::string& actions)
    {
        pugi::xml_document document;
        ParseXml(document, "<asset id=\"sequences_test\">" + actions + "</asset>");
        m_owned.emplace_back(Pool().CreateSequence(document.document_element()));
        return m_owned.back().get();
    }

    /** Plays the sequence in the foreground and ticks the game until the channel is idle (at most 30 s). */
    void PlayToTheEnd(cl_SequenceAsset* sequence)
    {
        Player().PlaySequence(sequence, cl_SequencePlayer::FOREGROUND, false);
        WaitForTheForeground();
    }

    /** The market as the chapter starts in it, once its intro (played on entering) has run to its end. */
    void StartInTheQuietMarket()
    {
        StartIn(1);
        WaitForTheForeground();
        ASSERT_TRUE(Player().GetQueue(cl_SequencePlayer::FOREGROUND)->empty());
        // The intro ends in a talk with the trader; the player leaves it.
        m_game->GetDialogSystem()->ExitDialog();
        m_world->m_log.Clear();
    }

    /** Ticks the game until the foreground channel is idle (at most 30 s). */
    void WaitForTheForeground()
    {
        for (int frame = 0; frame < 1800 && !Player().GetQueue(cl_SequencePlayer::FOREGROUND)->empty(); ++frame)
            m_world->Tick(1.0f / 60.0f);
    }

    cl_AnimatedPatch* Flag() const
    {
        return dynamic_cast<cl_AnimatedPatch*>(m_scenes->GetCurrentScene()->FindPatch("market_flag"));
    }

    cl_SequenceStage m_stage;
    std::vector<std::unique_ptr<cl_SequenceAsset>> m_owned;
};
} // namespace

TEST_F(DemoSequencesOnStageTest, TheIntroLightsTheLampBehindTheCurtain)
{
    // Entering the market plays the intro; the curtain has opened before it fades to black.
    StartIn(1);
    ASSERT_FALSE(Player().GetQueue(cl_SequencePlayer::FOREGROUND)->empty());
    ASSERT_FALSE(m_ogre->getLight("lamp_glow")->getVisible()) << "the lamp starts unlit";
    ASSERT_FALSE(m_scenes->GetCurrentScene()->FindPatch("market_lamp_glow")->IsVisible());
    WaitForTheForeground();

    EXPECT_TRUE(Player().GetQueue(cl_SequencePlayer::FOREGROUND)->empty());
    EXPECT_EQ(m_world->Value("_globals.intro_seen"), "boolean:true");
    EXPECT_TRUE(m_ogre->getLight("lamp_glow")->getVisible());
    EXPECT_TRUE(m_scenes->GetCurrentScene()->FindPatch("market_lamp_glow")->IsVisible());
    EXPECT_EQ(m_world->m_pools.FindItem("items_ch01_lamp")->GetVisualisation(), "lit");
    EXPECT_FALSE(m_scenes->GetCurtain()->IsFading());
    EXPECT_EQ(Complaints(), "");
}

TEST_F(DemoSequencesOnStageTest, ItemAnimationsPlayThroughTheItemAndEndOnItsReport)
{
    StartInTheQuietMarket();
    ASSERT_NE(Flag(), nullptr);
    const bool flagShown = Flag()->IsVisible();

    // The key is only a patch item: its glint plays on the flag's patch to the end frame.
    cl_SequenceAsset* glint = MakeList(
        R"(<action type="PlayItemAnimationAction" id="glint" item="items_ch01_key" animationname="glint"/>)"
        R"(<action type="VrelScriptAction" id="after">_globals.glinted = true</action>)");
    Player().PlaySequence(glint, cl_SequencePlayer::FOREGROUND, false);
    m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_world->Value("_globals.glinted"), "nil:nil") << "waits for the patch item";
    EXPECT_NE(m_items->GetPatchItem("items_ch01_key")->GetWaitingInitiator(), nullptr);
    for (int frame = 0; frame < 600 && m_world->Value("_globals.glinted") == "nil:nil"; ++frame)
        m_world->Tick(1.0f / 60.0f);
    EXPECT_EQ(m_world->Value("_globals.glinted"), "boolean:true");
    WaitForTheForeground();
    EXPECT_EQ(Flag()->GetCurrentFrame(), 3);
    EXPECT_EQ(m_world->m_log.Count("Animation glint started"), 1);
    EXPECT_EQ(Complaints(), "");

    // Skippable and skipped: the patch gets its visibility back and the sequence goes on at once.
    cl_SequenceAsset* skipped = MakeList(
        R"(<action type="PlayItemAnimationAction" id="glint" item="items_ch01_key" animationname="glint" skip="true"/>)"
        R"(<action type="VrelScriptAction" id="after">_globals.skipped = true</action>)");
    Player().PlaySequence(skipped, cl_SequencePlayer::FOREGROUND, false);
    m_world->Tick(1.0f / 60.0f);
    ASSERT_TRUE(m_items->GetPatchItem("items_ch01_key")->IsAnimating());
    Player().SkipCurrent();
    m_world->Tick(1.0f / 60.0f);
    EXPECT_FALSE(m_items->GetPatchItem("items_ch01_key")->IsAnimating());
    EXPECT_EQ(Flag()->IsVisible(), flagShown);
    EXPECT_EQ(m_world->Value("_globals.skipped"), "boolean:true");
    EXPECT_EQ(Complaints(), "") << "a skip is no failure";

    // A name the item manager does not know: the error names action, item and animation; the sequence goes on.
    PlayToTheEnd(MakeList(
        R"(<action type="PlayItemAnimationAction" id="nothing" item="items_ch01_ghost" animationname="glint"/>)"
        R"(<action type="VrelScriptAction" id="after">_globals.went_on = true</action>)"));
    EXPECT_EQ(m_world->m_log.Count("PlayAnimationAction 'nothing' failed to make 'items_ch01_ghost' play 'glint'!"), 1);
    EXPECT_EQ(m_world->Value("_globals.went_on"), "boolean:true");
}

TEST_F(DemoSequencesOnStageTest, VisualStatesSwitchSceneItemsAndPatchItems)
{
    StartInTheQuietMarket();
    // The patch item takes a state of its own from the sequence.
    m_items->ParseItem(XmlFirstElement([] {
                           static pugi::xml_document d;
                           ParseXml(d, R"(<patchitem assetref="items_test_banner"><visualstates>
            <visualstate name="down"><patch name="market_flag" visible="false"/></visualstate>
            <visualstate name="up"><patch name="market_flag" visible="true"/></visualstate>
          </visualstates></patchitem>)");
                           return pugi::xml_node(d);
                       }()),
                       "CHAPTERDATA", false);
    ASSERT_NE(m_items->LoadItem("items_test_banner"), nullptr);
    PlayToTheEnd(MakeList(R"(<action type="VisualStateAction" id="down" assetid="items_test_banner" visualstate="down"/>)"));
    EXPECT_FALSE(Flag()->IsVisible());
    EXPECT_EQ(m_items->GetPatchItem("items_test_banner")->GetVisualStateName(), "down");

    // The lamp goes out again the same way it was lit.
    PlayToTheEnd(MakeList(R"(<action type="VisualStateAction" id="lit" assetid="items_ch01_lamp" visualstate="lit"/>)"
                          R"(<action type="VisualStateAction" id="out" assetid="items_ch01_lamp" visualstate="default"/>)"));
    EXPECT_FALSE(m_ogre->getLight("lamp_glow")->getVisible());
    EXPECT_FALSE(m_scenes->GetCurrentScene()->FindPatch("market_lamp_glow")->IsVisible());
    EXPECT_EQ(m_world->m_pools.FindItem("items_ch01_lamp")->GetVisualisation(), "default");
    EXPECT_EQ(m_world->m_log.Count("SetVisualStateAction"), 0);
}
