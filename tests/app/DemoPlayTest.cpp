#include "app/SaveGameFixture.h"

#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/SequencePlayer.h"


using DemoPlayTest = SaveGameTest;

TEST_F(DemoPlayTest, TheIntroTakesTheKeyStepsTheQuestAndOpensTheTradersDialogue)
{
    cl_GameComponents& game = *m_game.m_game;
    cl_DialogSystem* dialog = game.cl_GameComponents::GetDialogSystem();
    auto tickUntil = [&](auto condition) {
        for (int i = 0; i < 600 && !condition(); ++i)
            m_game.m_world.Tick(0.05f);
        return condition();
    };
    EXPECT_EQ("characters_player", State().GetCurrentCharacter());
    ASSERT_NE(nullptr, game.GetCurrentCharacter()) << "the chapter's characters are loaded";
    ASSERT_TRUE(tickUntil([&] { return dialog->GetPartner() != nullptr; }))
        << Complaints() << Value("_globals.market_visits") << Value("_globals.intro_seen");
    EXPECT_EQ("boolean:true", Value("_globals.intro_seen"));
    EXPECT_TRUE(game.GetInventory()->HasItem("characters_player", "items_ch01_key"));
    EXPECT_EQ("<questlog><quest id=\"q_ch01_market\" titleref=\"ch01_quest_title\"><slots>"
              "<slot id=\"s_key\" textref=\"ch01_quest_key\" done=\"true\"/></slots></quest></questlog>",
              StateElement("questlog"));
    std::vector<Ogre::String> lines;
    dialog->GetTopicTexts(lines);
    EXPECT_EQ(2u, lines.size()) << "the greeting and the farewell";

    // Escape in the dialogue chooses its exit topic; the farewell plays out first.
    dialog->ChooseExitTopic();
    EXPECT_EQ("number:1", Value("_globals.trader_talks"));
    EXPECT_TRUE(dialog->IsActive());
    ASSERT_TRUE(tickUntil([&] { return !dialog->IsActive(); }));
    EXPECT_EQ("boolean:true", Value("_globals.trader_farewell"));
    ASSERT_TRUE(tickUntil([&] { return game.IsInteractionAllowed(); }));

    ASSERT_TRUE(Saves().SaveToSlot(-1, "Markt"));
    const std::string inventory = StateElement("inventory");
    const std::string questlog = StateElement("questlog");
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "ClearInventory") sendcmd("game", "DeleteQuest", "q_ch01_market"))"));
    st_SaveGameEntry entry = Saves().GetSlots().front();
    ASSERT_TRUE(Saves().LoadEntry(entry));
    EXPECT_EQ(inventory, StateElement("inventory"));
    EXPECT_EQ(questlog, StateElement("questlog"));
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_EQ("", Complaints());
}
