/*
 * Drives the inventory, party and quest log of a running game through Lua commands and direct
 * calls, then compares the XML each one leaves in the state document with exact strings. The first
 * test is one long sequence: its steps share a single game, so each expected string depends on the
 * commands before it. It ends by saving, changing the state and loading, which shows that the
 * document and the components' own answers both come back. The second test sends malformed or
 * unresolvable inventory commands and expects the state to stay as it was.
 */
#include "app/SaveGameFixture.h"

#include "gamecomponents/Inventory.h"
#include "gamecomponents/Party.h"
#include "gamecomponents/QuestSystem.h"


using GameStateComponentsTest = SaveGameTest;

TEST_F(GameStateComponentsTest, InventoryPartyAndQuestLogWriteTheDocumentAndSurviveASave)
{
    cl_GameComponents& game = *m_game.m_game;
    // The quest log is later compared as a whole element, so a quest left in it would break the
    // match.
    game.GetQuestSystem()->DeleteQuest("q_ch01_market"); // the market's own quest
    // The rows run in order on the same state. Adding key, lamp, key gives two items, key then
    // lamp, because a duplicate add leaves one entry. The next row removes the lamp, and removing
    // an item that isn't held changes nothing. Likewise ben joins once despite two calls, and
    // setting his tag to an empty string drops the attribute altogether.
    const struct
    {
        const char* lua;
        const char* element;
        const char* expected;
    } rows[] = {
        {R"(sendcmd("inventory", "AddItem", "items_ch01_key") sendcmd("inventory", "AddItem", "items_ch01_lamp")
            sendcmd("inventory", "AddItem", "items_ch01_key"))",
         "inventory",
         "<inventory><character characterid=\"characters_player\"><item itemid=\"items_ch01_key\"/>"
         "<item itemid=\"items_ch01_lamp\"/></character></inventory>"},
        {R"(sendcmd("inventory", "RemoveItem", "items_ch01_lamp") sendcmd("inventory", "RemoveItem", "items_ch01_none"))",
         "inventory",
         "<inventory><character characterid=\"characters_player\"><item itemid=\"items_ch01_key\"/></character>"
         "</inventory>"},
        {R"(sendcmd("game", "AddCharacterToParty", "characters_player") sendcmd("game", "AddCharacterToParty", "ben")
            sendcmd("game", "AddCharacterToParty", "ben") sendcmd("game", "SetPartyTag", "ben", "hurt"))",
         "party",
         "<party><member characterid=\"characters_player\"/><member characterid=\"ben\" tag=\"hurt\"/></party>"},
        {R"(sendcmd("game", "RemoveCharacterFromParty", "characters_player") sendcmd("game", "SetPartyTag", "ben", ""))",
         "party", "<party><member characterid=\"ben\"/></party>"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.lua);
        // Stops the test on failure, since the later rows build on this one's result.
        ASSERT_TRUE(Lua(row.lua));
        EXPECT_EQ(row.expected, StateElement(row.element));
    }
    cl_QuestSystem& quests = *game.GetQuestSystem();
    quests.SetQuestTitle("texts_title", "q_market");
    quests.AddQuestText("texts_one", "q_market");
    // The repeated text must appear only once in the log.
    quests.AddQuestText("texts_one", "q_market");
    quests.SetQuestSlotText("s1", "q_market", "texts_slot", false);
    // A second call for slot s1 replaces its text and sets the done mark instead of adding another
    // slot.
    quests.SetQuestSlotText("s1", "q_market", "texts_done", true);
    quests.AddQuestText("texts_other", "q_gone");
    // Deleting an unknown quest must not make the script fail.
    ASSERT_TRUE(Lua(R"(sendcmd("game", "DeleteQuest", "q_gone") sendcmd("game", "DeleteQuest", "q_never"))"));
    const std::string questlog =
        "<questlog><quest id=\"q_market\" titleref=\"texts_title\"><texts><text textref=\"texts_one\"/></texts>"
        "<slots><slot id=\"s1\" textref=\"texts_done\" done=\"true\"/></slots></quest></questlog>";
    EXPECT_EQ(questlog, StateElement("questlog"));

    // Icon tags live in memory and are written, all anew, at each save.
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "SetItemIconTag", "items_ch01_key", "rusty")
                       sendcmd("inventory", "SetItemIconTag", "items_ch01_lamp", "lit"))"));
    ASSERT_TRUE(Saves().SaveToSlot(-1, "first"));
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "SetItemIconTag", "items_ch01_lamp", ""))"));
    // The lamp's tag was in the first save but is cleared by now, so a leftover lamp element here
    // would mean old tags were carried over.
    ASSERT_TRUE(Saves().SaveToSlot(-1, "second"));
    const std::string inventory =
        "<inventory><character characterid=\"characters_player\"><item itemid=\"items_ch01_key\"/></character>"
        "<icontags><items_ch01_key>rusty</items_ch01_key></icontags></inventory>";
    EXPECT_EQ(inventory, StateElement("inventory"));

    // An id that cannot name an element is refused, so the save stays readable.
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "SetItemIconTag", "1 bad id", "x"))"));
    // Item ids become element names under icontags; this one starts with a digit and contains
    // spaces, neither of which XML allows in a name.
    EXPECT_EQ(1, Log().Count("The icon tag of item '1 bad id' is not kept: the id cannot name an XML element."));
    EXPECT_EQ("", game.GetInventory()->GetItemIconTag("1 bad id"));

    // Everything changes, then the second save comes back.
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "ClearInventory") sendcmd("game", "RemoveCharacterFromParty", "ben")
                       sendcmd("inventory", "SetItemIconTag", "items_ch01_key", "new"))"));
    // Without these changes the checks after the load would pass even if loading restored nothing.
    quests.DeleteQuest("q_market");
    const st_SaveGameEntry* second = Slot("savegame1.vsg");
    ASSERT_NE(nullptr, second);
    // A copy keeps the entry independent of the storage behind the pointer while the load runs.
    st_SaveGameEntry entry = *second;
    ASSERT_TRUE(Saves().LoadEntry(entry));
    EXPECT_EQ(inventory, StateElement("inventory"));
    EXPECT_EQ("<party><member characterid=\"ben\"/></party>", StateElement("party"));
    EXPECT_EQ(questlog, StateElement("questlog"));
    // These ask the components themselves, as a matching document alone wouldn't show that their
    // answers follow it. The tag must have gone from "new" back to "rusty".
    EXPECT_EQ("rusty", game.GetInventory()->GetItemIconTag("items_ch01_key"));
    EXPECT_TRUE(game.GetParty()->IsMember("ben"));
    EXPECT_TRUE(game.GetInventory()->HasItem("characters_player", "items_ch01_key"));
}

TEST_F(GameStateComponentsTest, InventoryCommandsOfOtherFormsOrWithFailedLookupsDoNothing)
{
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "AddItem", "items_ch01_key"))"));
    // One held item gives a wrong removal or clearing something to destroy, so it would show up
    // against this baseline.
    const std::string before = StateElement("inventory");
    // Covers too few and too many arguments, unknown items, unknown keys on a known item, and a
    // number in place of an id.
    const char* calls[] = {
        R"(sendcmd("inventory", "AddItem"))",
        R"(sendcmd("inventory", "AddItem", "a", "b", "c"))",
        R"(sendcmd("inventory", "AddItem", "items_nosuch", "key"))",
        R"(sendcmd("inventory", "AddItem", "items_ch01_key", "nokey"))",
        R"(sendcmd("inventory", "RemoveItem"))",
        R"(sendcmd("inventory", "RemoveItem", "items_nosuch", "key"))",
        R"(sendcmd("inventory", "RemoveItem", "items_ch01_key", "nokey"))",
        R"(sendcmd("inventory", "ClearInventory", "a", "b"))",
        R"(sendcmd("inventory", "SetItemIconTag", "items_ch01_key"))",
        R"(sendcmd("inventory", "AddItem", 5))",
    };
    for (const char* call : calls)
    {
        SCOPED_TRACE(call);
        // Emptied for each call, so that a complaint from an earlier one can't satisfy the check
        // below.
        Log().Clear();
        // The script itself still succeeds; the failure shows only in the log.
        ASSERT_TRUE(Lua(call));
        EXPECT_NE("", Log().Complaints());
        EXPECT_EQ(before, StateElement("inventory"));
        EXPECT_EQ("", m_game.m_game->GetInventory()->GetItemIconTag("items_ch01_key"));
    }
    // Clearing for an unknown character must leave the player's items alone. Only the state is
    // checked here, not the log.
    ASSERT_TRUE(Lua(R"(sendcmd("inventory", "ClearInventory", "nobody"))"));
    EXPECT_EQ(before, StateElement("inventory"));
}
