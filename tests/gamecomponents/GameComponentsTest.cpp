/*
 * Sends clicks, hovering, dialogue choices, script commands and changes of state to the game
 * components and checks what comes out of them. The tests work on a cl_ClickWorld, whose
 * constructor writes the pools, installs a game state with Anna in control and then registers one
 * log for game and inventory events. Results are read from that log, the calls kept by the host
 * and the characters, the chart scripts' notes and the message log. Taking a text also empties it,
 * so an exact comparison covers what happened since the last take.
 */
#include "gamecomponents/GameWorld.h"

#include "assets/ItemAsset.h"
#include "assets/SceneAsset.h"
#include "gamecomponents/IGameComponentListener.h"
#include "gamecomponents/IInventoryListener.h"

#include <gtest/gtest.h>

using world::Asset;
using world::Logic;

namespace
{
// One object listens to both the game and the inventory, so events of the two kinds land in one
// text in the order they came. A test can therefore compare an order across both, as in "held none
// | character characters.ben | inventory".
struct st_ComponentLog : IGameComponentListener, IInventoryListener, st_Notes
{
    void OnHoveredItemChanged(cl_ItemAsset* item) override { Add("hovered " + Id(item)); }
    void OnHeldItemChanged(cl_ItemAsset* item) override { Add("held " + Id(item)); }
    void OnCurrentCharacterChanged(const Ogre::String& id) override { Add("character " + id); }
    void OnItemAdded(const Ogre::String& id, bool current) override
    {
        Add("added " + id + (current ? " to the current character" : " to another"));
    }
    void OnItemRemoved(const Ogre::String& id, bool current) override { Add("removed " + id); }
    void OnItemIconTagChanged(const Ogre::String& id) override { Add("tag " + id); }
    void OnInventoryChanged() override { Add("inventory"); }
    // A null item means that nothing is hovered or held and is noted as "none".
    static std::string Id(cl_ItemAsset* item) { return item ? item->GetId() : "none"; }
};

/** A box and a key in the hall, Anna and Ben in the party, a cut-scene of five seconds. */
class cl_ClickWorld : public cl_GameWorld
{
public:
    cl_ClickWorld()
    {
        // The box's parameters map the short names "seq" and "wait" to sequence ids; CutScene and
        // Wait pass the item and the short name to PlaySequence. The pools must be written before
        // Begin, which loads them.
        WritePool("items", Asset("items.box", Logic("seqcaller.scxml", "seq=sequences.cut wait=sequences.wait")) +
                               Asset("items.key", Logic("seqcaller.scxml")));
        WritePool("characters", Asset("characters.anna", Logic("seqcaller.scxml")) +
                                    Asset("characters.ben", Logic("seqcaller.scxml")));
        WritePool("scenes", Asset("scenes.hall"));
        WritePool("sequences", Asset("sequences.cut", "<action type=\"MoveToPositionAction\" locationref=\"door\"/>") +
                                   Asset("sequences.wait", "<action type=\"WaitAction\" duration=\"2\"/>"));
        m_stage.AddNode("door");
        m_stage.AddItem("items.box");
        m_stage.AddItem("items.key");
        Begin("<gamestate><items><item idref=\"characters.anna\" currentscene=\"scenes.hall\"/></items>"
              "<scenes><scene idref=\"scenes.hall\"/></scenes><topics/>"
              "<party><member characterid=\"characters.anna\"/><member characterid=\"characters.ben\"/></party>"
              "<currentcharacter characterid=\"characters.anna\"/></gamestate>");
        box = m_pools.FindItem("items.box");
        key = m_pools.FindItem("items.key");
        // Registered only after Begin, so the log holds nothing of the first change to Anna.
        m_game.GetListeners().push_back(&log);
        Inventory().GetListeners().push_back(&log);
        TakeNotes();
    }
    ~cl_ClickWorld()
    {
        // The log is a member of this class and dies before the base class's components do, so
        // both lists must let go of it here.
        m_game.GetListeners().remove(&log);
        Inventory().GetListeners().remove(&log);
    }
    /** A walk to the door that only a skip or an arrival ends. */
    void CutScene() { ASSERT_TRUE(Lua(R"(sendcmd("game", "PlaySequence", "items.box", "seq"))")); }
    /** Two seconds of waiting. */
    void Wait() { ASSERT_TRUE(Lua(R"(sendcmd("game", "PlaySequence", "items.box", "wait"))")); }

    cl_ItemAsset* box = nullptr;
    cl_ItemAsset* key = nullptr;
    st_ComponentLog log;
};
} // namespace

TEST(GameClicks, AClickDuringAWalkToAnItemAbortsItAndStartsTheNewOne)
{
    cl_ClickWorld w;
    w.key->SetInteractionMode("examine");
    w.m_game.SetHoveredItem(w.box);
    EXPECT_TRUE(w.m_game.OnLeftClick());
    ASSERT_EQ(1u, w.anna->m_calls.size());
    EXPECT_TRUE(w.Player().IsForegroundBusy());
    EXPECT_TRUE(w.m_game.IsInteractionAllowed()) << "a walk to an item may be interrupted";

    w.m_game.SetHoveredItem(w.key);
    EXPECT_TRUE(w.m_game.OnLeftClick());
    // Counts calls by their beginning, since rfind with position 0 matches only there. Two means
    // one for each click.
    EXPECT_EQ(2, std::count_if(w.anna->m_calls.begin(), w.anna->m_calls.end(),
                               [](const std::string& c) { return c.rfind("Examine", 0) == 0 || c.rfind("MoveTo", 0) == 0; }));
    const auto* queue = w.Player().GetQueue(cl_SequencePlayer::FOREGROUND);
    // Exactly one entry: the walk to the box has left the queue and the key's interaction did not
    // line up behind it.
    ASSERT_TRUE(queue && queue->size() == 1);
    EXPECT_EQ(w.key, queue->front()->GetInteractionTarget());
    w.anna->Arrive();
    w.Frames(2);
    EXPECT_NE(std::string::npos, w.TakeNotes().find("items.key examine"));
}

TEST(GameClicks, AClickDuringACutSceneSkipsItsActionsAndIsHandled)
{
    cl_ClickWorld w;
    w.CutScene();
    EXPECT_FALSE(w.m_game.IsInteractionAllowed());
    w.m_game.SetHoveredItem(w.key);
    EXPECT_TRUE(w.m_game.OnLeftClick());
    EXPECT_EQ(1u, w.anna->m_calls.size()) << "no interaction starts";
    // A walk goes on when skipped: the cut-scene is neither aborted nor replaced.
    w.Frames(2);
    ASSERT_TRUE(w.Player().IsForegroundBusy());
    EXPECT_EQ(w.box->GetLogic(), w.Player().GetCaller(cl_SequencePlayer::FOREGROUND));
    w.anna->Arrive();
    ASSERT_TRUE(w.TickUntil([&] { return !w.Player().IsForegroundBusy(); }));
    // Position 0 means that the notes begin with "items.box done", so no abort was noted before
    // it.
    EXPECT_EQ(0u, w.TakeNotes().find("items.box done"));
}

TEST(GameClicks, WhileTheSceneManagerHoldsThePartyAClickDoesOneThingOrNothing)
{
    const struct
    {
        const char* name;
        bool sceneChange, exitWalk, avatarSwitch, blocked;
        const char* call;
    } cases[] = {
        {"exit walk towards a scene change", true, true, false, false, "RequestTargetScene"},
        {"another scene change", true, false, false, false, ""},
        {"avatar switch", false, false, true, false, "FinishAvatarSwitch"},
        {"script block or change behind the curtain", false, false, false, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cl_ClickWorld w;
        // With an item under the pointer a click has something to interact with, so the missing
        // walk below is due to the flags.
        w.m_game.SetHoveredItem(w.box);
        w.m_host.m_sceneChangePending = c.sceneChange;
        w.m_host.m_exitWalk = c.exitWalk;
        w.m_host.m_avatarSwitchPending = c.avatarSwitch;
        w.m_host.m_blocked = c.blocked;
        EXPECT_FALSE(w.m_game.IsInteractionAllowed());
        EXPECT_TRUE(w.m_game.OnLeftClick());
        EXPECT_EQ(c.call, w.m_host.Take());
        EXPECT_TRUE(w.anna->m_calls.empty());
        EXPECT_FALSE(w.Player().IsForegroundBusy());
        w.m_game.OnRightClick();
        EXPECT_FALSE(w.Player().IsForegroundBusy()) << "a right click needs the party";
    }
}

TEST(GameClicks, ARightClickWithAHeldItemOnlyDropsItAndWithoutOneExamines)
{
    cl_ClickWorld w;
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "UseItem", "items.key"))"));
    w.m_game.SetHoveredItem(w.box);
    w.log.Take();
    w.m_game.OnRightClick();
    EXPECT_EQ("held none", w.log.Take());
    EXPECT_FALSE(w.Player().IsForegroundBusy());
    // The first right click emptied the hand, so this one reaches the hovered box.
    w.m_game.OnRightClick();
    EXPECT_TRUE(w.Player().IsForegroundBusy());
    EXPECT_EQ(w.box, w.Player().GetQueue(cl_SequencePlayer::FOREGROUND)->front()->GetInteractionTarget());
}

TEST(GameClicks, HoverAndClicksDuringADialogue)
{
    cl_ClickWorld w;
    w.m_game.SetHoveredItem(w.box);
    w.Dialog().AddChoice("a", "texts.none");
    w.Dialog().QueryChoice(w.box->GetLogic());
    w.m_game.SetHoveredItem(w.key);
    EXPECT_EQ(w.box, w.m_game.GetHoveredItem()) << "hovering changes nothing while a dialogue runs";
    w.m_game.UpdateHoverText();
    EXPECT_EQ("", w.m_host.m_hoverText);
    EXPECT_TRUE(w.m_game.OnLeftClick()) << "no line highlighted: handled, nothing chosen";
    EXPECT_TRUE(w.Dialog().IsChoiceQueryActive());
    // The host's highlighted line starts at -1, for none. Index 0 picks the only choice, "a", and
    // with it the dialogue ends.
    w.m_host.m_line = 0;
    EXPECT_TRUE(w.m_game.OnLeftClick());
    EXPECT_FALSE(w.Dialog().IsActive());
    EXPECT_EQ(1, w.m_log.Count("ChooseChoice ::  (a)"));
}

TEST(GameInventory, AnAddedItemTellsWhetherTheCurrentCharacterGotIt)
{
    cl_ClickWorld w;
    w.Inventory().AddItem("characters.anna", "items.key");
    w.Inventory().AddItem("characters.ben", "items.box");
    const std::string told = w.log.Take();
    EXPECT_NE(told.find("added items.key to the current character"), std::string::npos) << told;
    EXPECT_NE(told.find("added items.box to another"), std::string::npos) << told;
}

TEST(GameCharacters, ChangingTheControlledCharacterMovesHoldsAndPlacesTheOldOne)
{
    cl_ClickWorld w;
    // The two seconds of waiting keep the foreground busy through the switch, so the hold on Anna
    // has to pass to Ben in the middle of a sequence.
    w.Wait();
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "UseItem", "items.key"))"));
    EXPECT_EQ(1, w.anna->m_busy);
    w.log.Take();

    w.m_game.SetCurrentCharacter("characters.ben");
    // The order matters: the key is let go before listeners hear of Ben, and the inventory event
    // comes last.
    EXPECT_EQ("held none | character characters.ben | inventory", w.log.Take());
    // The hold moves as a count: Ben goes from 0 to 1 and Anna from 1 to 0, although the sequence
    // that caused it is still running.
    EXPECT_EQ(1, w.ben->m_busy);
    EXPECT_EQ(0, w.anna->m_busy);
    EXPECT_EQ(0.0f, w.anna->m_idle);
    EXPECT_EQ(0.0f, w.ben->m_idle);
    // The query flags change roles too: Anna is now found as an ordinary character, Ben as the
    // avatar.
    EXPECT_EQ(cl_GameComponents::CHARACTER_QUERY_FLAGS, w.anna->m_queryFlags);
    EXPECT_EQ(cl_GameComponents::AVATAR_QUERY_FLAGS, w.ben->m_queryFlags);
    EXPECT_EQ("StoreLocation", w.anna->m_calls.back());
    EXPECT_EQ("characters.ben", w.m_gameState.GetCurrentCharacter());
    EXPECT_EQ("characters.ben", w.Inventory().GetCurrentCharacter());
    auto* hall = static_cast<cl_SceneAsset*>(w.Find("scenes.hall"));
    // The location name is a fixed beginning plus the character's id, kept in the scene that the
    // installed state gives as Anna's current one.
    EXPECT_EQ("positions_inactive_pc_characters.anna", hall->GetLocationOf("characters.anna"));

    // The same character again changes nothing; the cut-scene's end releases the new one.
    w.m_game.SetCurrentCharacter("characters.ben");
    EXPECT_EQ("", w.log.Take());
    ASSERT_TRUE(w.TickUntil([&] { return !w.Player().IsForegroundBusy(); }));
    EXPECT_EQ(0, w.ben->m_busy);
    EXPECT_EQ(0, w.anna->m_busy);
}

TEST(GameChapters, StartChapterAndGameOverWaitForTheCutSceneToEnd)
{
    cl_ClickWorld w;
    w.Wait();
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartChapter", "nosuch"))"));
    int doneFrame = -1;
    int quitFrame = -1;
    // At most 200 frames of 0.1 seconds, 20 seconds for a wait of two, so a quit that never comes
    // fails the checks below instead of looping for ever.
    for (int frame = 0; frame < 200 && quitFrame < 0; ++frame)
    {
        w.Tick(0.1f);
        if (doneFrame < 0 && w.TakeNotes().find("items.box done") == 0)
            doneFrame = frame;
        if (w.m_host.Take() == "RequestQuit")
            quitFrame = frame;
    }
    ASSERT_GE(doneFrame, 0);
    // A difference of 0 or 1 passes. If no quit came, quitFrame would still be -1 and pass here
    // too; the next check catches that.
    EXPECT_LE(quitFrame - doneFrame, 1) << "the start runs on the first frame after the cut-scene";
    EXPECT_GE(quitFrame, doneFrame);
    EXPECT_EQ(1, w.m_log.Count("chapter 'nosuch' not found... quitting!"));
    EXPECT_EQ("", w.m_game.GetPendingChapter());

    w.Wait();
    ASSERT_TRUE(w.Lua(R"(sendcmd("game", "GameOver"))"));
    w.Tick(0.1f);
    // One frame into the new wait the request is only remembered: the host has heard nothing.
    EXPECT_EQ("", w.m_host.Take());
    EXPECT_TRUE(w.m_game.IsGameOverRequested());
    ASSERT_TRUE(w.TickUntil([&] { return !w.m_game.IsGameOverRequested(); }));
    EXPECT_EQ("ClearCurtain | EnterMainMenu", w.m_host.Take());
}

TEST(GameState, ALoadAResetOrANewPathStopsTheRunningMinigame)
{
    // The minigame's owner and scene may be gone with the state it was started in.
    cl_ClickWorld w;
    // The three changes run one after another in the same world, which they capture by reference.
    // The loop starts the minigame afresh for each, since the change before has stopped it.
    const std::function<void()> changes[] = {
        [&w] { w.m_game.OnLoad(w.m_gameState); },
        [&w] { w.m_game.OnReset(); },
        [&w] { w.m_game.OnPathChanged(); },
    };
    for (const auto& change : changes)
    {
        ASSERT_TRUE(w.Lua(R"(sendcmd("game", "StartMinigame", "puzzle"))"));
        w.m_host.Take();
        change();
        EXPECT_EQ(w.m_host.Take(), "StopMinigame");
        EXPECT_FALSE(w.m_host.IsMinigameActive());
    }
}
