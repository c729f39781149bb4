// The demo chapter's sequences, played headless: the pools of
// data/scripts/ch01/ and data/scripts/common/ with the chapter's
// gamestate.xml, a test scene and a recording player character that walks
// wherever it is sent. Nothing in the demo may log a warning or an error.
#include "assets/LuaWorld.h"

#include "assets/AssetLogic.h"
#include "assets/ItemAsset.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SequencePool.h"
#include "assets/CharacterAsset.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameWorld.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/SequencePlayer.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
// Ends in a slash because folder and file names are appended to it directly.
const std::string kScripts = std::string(VREL_SOURCE_DIR) + "/data/scripts/";

// Reads in binary mode, so the XML arrives byte for byte. A file that cannot be opened gives an
// empty string and no error here; the trouble then shows only in what the caller does with the
// text.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class DemoSequencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chapter and common folders are set before the state is installed, so that the ids in
        // gamestate.xml can be looked up in their pools.
        m_world.m_gameState.SetBasePath(kScripts + "ch01/", kScripts + "common/", nullptr);
        m_world.Install(ReadFile(kScripts + "ch01/gamestate.xml"));
        m_world.m_pools.GetSequencePool().SetStage(&m_stage);
        cl_RecordingCharacter& player = m_stage.AddCharacter("characters_player", true);
        // A walk ends as soon as it is ordered, so the sequences do not spend the tests' limited
        // frames on walking.
        player.m_arriveAtOnce = true;
        m_stage.AddCharacter("characters_ch01_trader", false);
        m_game.SetCharacterDirectory(&m_directory);
        m_game.SetCurrentCharacter("characters_player");
        m_stage.AddItem("items_ch01_key");
        m_chestOnStage = &m_stage.AddItem("items_ch01_chest");
    }
    // m_stage is declared after m_world and so is destroyed before it. Without this call the
    // sequence pool would still point at the dead stage while the world is torn down.
    void TearDown() override { m_world.m_pools.GetSequencePool().SetStage(nullptr); }

    /** Every warning and error logged so far. */
    std::string Complaints() const { return m_world.m_log.Complaints(); }
    // Ticks until the channel has no queue or an empty one. The limit of 200 frames at 0.05 makes
    // 10 seconds of game time, so a stuck sequence ends in a failed expectation and not in an
    // endless loop.
    void PlayUntilIdle(int channel)
    {
        for (int frame = 0; frame < 200 && m_player.GetQueue(channel) &&
                            !m_player.GetQueue(channel)->empty();
             ++frame)
            m_world.Tick(0.05f);
    }
    cl_ItemAsset* Item(const std::string& id) { return m_world.m_pools.FindItem(id); }

    // The order of these members matters: m_directory is built from m_stage, and m_player is bound
    // to the player inside m_game, so each must follow what it refers to.
    cl_LuaWorld m_world;
    cl_TestStage m_stage;
    cl_TestDirectory m_directory{m_stage};
    cl_GameComponents m_game;
    cl_SequencePlayer& m_player = *m_game.GetSequencePlayer();
    // The chest's recorder on the stage, set in SetUp. It shows which calls the chest received and
    // lets a test play the part of its animation.
    cl_RecordingObject* m_chestOnStage = nullptr;
};
} // namespace

// Steps the intro by hand through its two waits, the movie and the curtain fades, which nothing
// but the test brings to an end here.
TEST_F(DemoSequencesTest, TheIntroRunsItsFlowToTheEnd)
{
    cl_SequenceAsset* intro =
        static_cast<cl_SequenceAsset*>(m_world.m_pools.GetSequencePool().Find("sequences_ch01_intro"));
    ASSERT_NE(nullptr, intro);
    cl_RecordingCurtain curtain;
    m_stage.m_curtain = &curtain;
    cl_RecordingMovieScreen screen;
    m_world.m_pools.GetSequencePool().SetMovieScreen(&screen);
    m_player.PlaySequence(intro, cl_SequencePlayer::FOREGROUND, false);
    // Still false right after the start, so the true expected at the end must come from the
    // sequence itself.
    EXPECT_EQ("boolean:false", m_world.Value("_globals.intro_seen"));
    // The teaser plays first, and the intro waits for its end (or Escape).
    for (int frame = 0; frame < 80; ++frame)
        m_world.Tick(0.05f);
    // An ASSERT, because the next line reads the first element. The 80 frames above make 4
    // seconds, through which the recording screen goes on reporting a running movie.
    ASSERT_EQ(screen.m_started, std::vector<std::string>{"quab_teaser_high.ogv"});
    // The recording screen opens no file, so only this line notices that the movie is not in the
    // data folder.
    EXPECT_TRUE(std::ifstream(std::string(VREL_SOURCE_DIR) + "/data/lang/de/movies/" + screen.m_started[0]).good());
    EXPECT_FALSE(curtain.m_fading || curtain.m_closings > 0) << "the intro went on during the movie";
    // Releases the wait for the movie; the intro goes on with the next ticks.
    screen.m_playing = false;
    // The curtain ends each fade a frame after it began.
    for (int frame = 0; frame < 400 && !m_player.GetQueue(cl_SequencePlayer::FOREGROUND)->empty();
         ++frame)
    {
        if (curtain.m_fading)
            curtain.End();
        m_world.Tick(0.05f);
    }
    EXPECT_EQ("boolean:true", m_world.Value("_globals.intro_seen"));
    // One closing and an open curtain at the end mean that the fade out was followed by a fade in.
    EXPECT_EQ(1, curtain.m_closings);
    EXPECT_FALSE(curtain.m_closed);
    EXPECT_EQ("lit", Item("items_ch01_lamp")->GetVisualisation());
    // The curtain and the screen are locals of this test, while the stage and the pool outlive it,
    // so both pointers are taken back before the function returns.
    m_stage.m_curtain = nullptr;
    m_world.m_pools.GetSequencePool().SetMovieScreen(nullptr);
    // Two greetings are valid, so either one passes, and a failure prints the value that was
    // found.
    const std::string greeting = m_world.Value("_globals.intro_greeting");
    EXPECT_TRUE(greeting == "string:morning" || greeting == "string:busy") << greeting;
    // Then the player pockets the key and the trader starts to talk.
    EXPECT_TRUE(m_game.GetInventory()->HasItem("characters_player", "items_ch01_key"));
    ASSERT_NE(nullptr, m_game.GetDialogSystem()->GetPartner());
    EXPECT_EQ("characters_ch01_trader", m_game.GetDialogSystem()->GetPartner()->GetId());
    EXPECT_EQ("", Complaints());
}

TEST_F(DemoSequencesTest, TakingTheKeyAndUnlockingTheChestPlayTheirSequences)
{
    cl_ItemAsset* key = Item("items_ch01_key");
    cl_ItemAsset* chest = Item("items_ch01_chest");
    // No item is used on the key here; further down the key is the item used on the chest.
    m_player.VisualizeInteraction(nullptr, key);
    PlayUntilIdle(cl_SequencePlayer::FOREGROUND);
    EXPECT_TRUE(key->GetLogic()->IsInState("held"));
    EXPECT_EQ("boolean:true", m_world.Value("_globals.key_taken"));

    m_player.VisualizeInteraction(key, chest);
    // A reference and not a copy, so the count in the loop below sees the calls that each tick
    // adds.
    const std::vector<std::string>& calls = m_chestOnStage->m_calls;
    for (int frame = 0; frame < 200 && std::count(calls.begin(), calls.end(), "perform open") == 0; ++frame)
        m_world.Tick(0.05f);
    // Once opened, the chest stays open to look at and swings its lid; the sequence waits for the swing.
    ASSERT_EQ(std::count(calls.begin(), calls.end(), "perform open"), 1);
    EXPECT_EQ("open", chest->GetVisualisation());
    // Still nil: the sequence has not reached its last step, which shows that it really waits for
    // the lid.
    EXPECT_EQ("nil:nil", m_world.Value("_globals.chest_sequence_done"));
    // Nothing animates the chest in a headless run, so the test starts and finishes the swing
    // itself. Without the finish the sequence would go on waiting.
    m_chestOnStage->StartAnimation();
    m_chestOnStage->FinishAnimation(0);
    PlayUntilIdle(cl_SequencePlayer::FOREGROUND);
    EXPECT_TRUE(chest->GetLogic()->IsInState("open"));
    EXPECT_EQ("string:items_ch01_chest", m_world.Value("_globals.chest_opened_by"));
    EXPECT_EQ("boolean:true", m_world.Value("_globals.chest_sequence_done"));
    EXPECT_EQ("Examine items_ch01_key -1 | Examine items_ch01_chest -1",
              m_stage.m_current->m_calls[0] + " | " + m_stage.m_current->m_calls[1]);
    // Each hold that the two sequences put on the player has been given back.
    EXPECT_EQ(0, m_stage.m_current->m_busy);
    EXPECT_EQ("", Complaints());
}
