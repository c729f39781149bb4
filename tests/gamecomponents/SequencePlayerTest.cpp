/*
 * Drives a sequence player by hand and checks how channels replace, queue, abort and finish
 * sequences, and how clicks on items become sequences. The player's events go to the log of a
 * cl_PlayerWorld, while the sequences' actions and the caller's chart leave notes in the world.
 * Channel -1 is the foreground, which the busy and interruptible queries look at. Sequences start
 * and run their first actions within the call, but are reported as finished in a later Tick. The
 * last test uses the game components' own player instead.
 */
#include "gamecomponents/GameWorld.h"

#include "assets/AssetLogic.h"
#include "assets/ItemAsset.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/ISequencePlayerListener.h"
#include "gamecomponents/Inventory.h"
#include "gamecomponents/SequencePlayer.h"

#include <gtest/gtest.h>

namespace
{
/** Notes what the player tells its listeners. */
struct st_PlayerLog : ISequencePlayerListener, st_Notes
{
    void OnSequenceStarted(cl_SequenceAsset* s, int channel) override
    {
        Add("started " + s->GetId() + " " + std::to_string(channel));
    }
    void OnSequenceNotified(cl_SequenceAsset* s) override { Add("notified " + s->GetId()); }
    void OnSequenceAborted(cl_SequenceAsset* s) override { Add("aborted " + s->GetId()); }
    void OnSequenceFinished(cl_SequenceAsset* s) override { Add("finished " + s->GetId()); }
};

/** The player over the world, with a current character and two foreground-ready sequences. */
class cl_PlayerWorld : public cl_SequenceWorld
{
public:
    cl_PlayerWorld() : anna(m_stage.AddCharacter("characters.anna", true))
    {
        // seq.wait needs a second before it notes anything, so tests can catch it in the middle;
        // the other two note at once and show as soon as they run.
        m_chapter.Write("sequences/all.xml",
                        world::Asset("seq.wait", "<action type=\"WaitAction\" duration=\"1\"/>" +
                                                     Note("waited")) +
                            world::Asset("seq.other", Note("other")) +
                            world::Asset("seq.refuse", Note("refused")));
        Begin();
        player.GetListeners().push_back(&log);
        m_log.Clear();
    }
    cl_SequenceAsset* Sequence(const std::string& id)
    {
        return static_cast<cl_SequenceAsset*>(Pool().Find(id));
    }
    size_t Queued(int channel)
    {
        const auto* queue = player.GetQueue(channel);
        return queue ? queue->size() : 0;
    }

    cl_RecordingCharacter& anna;
    cl_Inventory inventory;
    // Takes the address of the inventory, which is declared above it and so is built before the
    // player and destroyed after it.
    cl_SequencePlayer player{&inventory};
    st_PlayerLog log;
};
} // namespace

TEST(SequencePlayer, PlaySequenceReplacesWhatTheChannelPlays)
{
    cl_PlayerWorld w;
    cl_SequenceAsset* wait = w.Sequence("seq.wait");
    wait->SetCallerLogic(w.Logic("items.box"));
    w.player.PlaySequence(wait, -1, false);
    w.player.PlaySequence(wait, -1, false); // the same one goes on
    // The message speaks of an abort even when the sequence is the same, but the listeners hear a
    // single start and no abort.
    EXPECT_EQ(1, w.m_log.Count("PlaySequence of 'seq.wait' aborted the playback of sequence "
                               "'seq.wait'."));
    EXPECT_EQ("started seq.wait -1", w.log.Take());
    EXPECT_TRUE(w.player.IsForegroundBusy());
    EXPECT_FALSE(w.player.IsForegroundInterruptible());

    // Queued behind seq.wait to show that PlaySequence clears the whole queue and does not just
    // replace its front.
    w.player.Enqueue(w.Sequence("seq.refuse"), -1, false);
    w.player.PlaySequence(w.Sequence("seq.other"), -1, false);
    EXPECT_EQ(1, w.m_log.Count("PlaySequence of 'seq.other' aborted the playback of sequence "
                               "'seq.wait'."));
    EXPECT_EQ("aborted seq.wait | started seq.other -1", w.log.Take());
    // The caller hears of the abort before the new sequence's first action runs, and that action
    // runs inside PlaySequence, as no Tick has passed.
    EXPECT_EQ("items.box abort string: | other", w.TakeNotes());
    w.Tick(0.1f);
    EXPECT_EQ("finished seq.other", w.log.Take()); // the queued one was dropped
    EXPECT_FALSE(w.player.IsForegroundBusy());
}

TEST(SequencePlayer, EnqueueCancelsARequestedAbortAndAbortStartsTheNextOne)
{
    cl_PlayerWorld w;
    cl_SequenceAsset* wait = w.Sequence("seq.wait");
    w.player.Enqueue(wait, -1, true);
    // This only requests the abort. The sequence stays at the front, so enqueuing it again can
    // still withdraw the request.
    w.player.AbortForeground();
    w.player.Enqueue(wait, -1, true); // the click's abort is taken back
    w.Tick(0.1f);
    EXPECT_TRUE(w.player.IsForegroundBusy());
    EXPECT_EQ(1u, w.Queued(-1));
    w.player.Enqueue(wait, -1, true); // no abort requested: queued behind itself
    EXPECT_EQ(2u, w.Queued(-1));

    w.player.Clear();
    w.log.Take();
    w.player.Enqueue(wait, 3, false);
    w.player.Enqueue(w.Sequence("seq.other"), 3, false);
    w.player.Abort(3);
    // All three events come without a Tick: Abort ends the front entry and starts the one behind
    // it in the same call.
    EXPECT_EQ("started seq.wait 3 | aborted seq.wait | started seq.other 3", w.log.Take());
    EXPECT_EQ("other", w.TakeNotes());
    w.Tick(0.1f);
    EXPECT_EQ("finished seq.other", w.log.Take());
    EXPECT_EQ(0u, w.Queued(3));
}

// The abort a click asked for, taken back by enqueuing the same sequence: it
// runs on as it was, and its caller hears no "sequence.Abort".
TEST(SequencePlayer, AnAbortTakenBackNeitherAbortsNorRestartsTheSequence)
{
    cl_PlayerWorld w;
    cl_SequenceAsset* wait = w.Sequence("seq.wait");
    wait->SetCallerLogic(w.Logic("items.box"));
    w.player.Enqueue(wait, -1, true);
    w.Tick(0.5f);
    w.player.AbortForeground();
    w.player.Enqueue(wait, -1, true);
    w.Tick(0.1f);
    const std::string told = w.log.Take();
    EXPECT_EQ(told.find("aborted"), std::string::npos) << told;
    EXPECT_EQ(told.find("started"), told.rfind("started")) << "not started again: " << told;
    EXPECT_EQ("", w.TakeNotes()) << "no sequence.Abort reached the caller";
    // The ticks add up to 0.5 + 0.1 + 0.45 = 1.05 seconds, just over the wait of one. Had the
    // sequence been started again after the first tick, only 0.55 seconds would have counted and
    // "waited" would be missing.
    w.Tick(0.45f);
    const std::string notes = w.TakeNotes();
    EXPECT_EQ(notes.rfind("waited", 0), 0u) << "its wait went on from where it was: " << notes;
    EXPECT_EQ(notes.find("abort"), std::string::npos) << notes;
    EXPECT_NE(w.log.Take().find("finished seq.wait"), std::string::npos);
}

// Listeners hear of the start before the sequence's first action runs.
TEST(SequencePlayer, ListenersHearTheStartBeforeTheFirstActionRuns)
{
    cl_PlayerWorld w;
    struct st_StartProbe : ISequencePlayerListener
    {
        // Takes the notes made up to the moment of the start. An action that had already run would
        // show between the brackets, as "[other]".
        void OnSequenceStarted(cl_SequenceAsset*, int) override { seen += "[" + world->TakeNotes() + "]"; }
        void OnSequenceNotified(cl_SequenceAsset*) override {}
        void OnSequenceAborted(cl_SequenceAsset*) override {}
        void OnSequenceFinished(cl_SequenceAsset*) override {}
        cl_PlayerWorld* world = nullptr;
        std::string seen;
    } probe;
    probe.world = &w;
    w.player.GetListeners().push_back(&probe);
    w.player.PlaySequence(w.Sequence("seq.other"), -1, false);
    EXPECT_EQ("[]", probe.seen);
    EXPECT_EQ("other", w.TakeNotes());
    w.player.Enqueue(w.Sequence("seq.other"), 2, false);
    EXPECT_EQ("[][]", probe.seen);
    EXPECT_EQ("other", w.TakeNotes());
    // The probe is a local declared after the world and dies first, so the player must forget it
    // here. It was added last, which makes it the back entry.
    w.player.GetListeners().pop_back();
}

TEST(SequencePlayer, SequencesHoldTheCharacterAndRunOnTheSequencesClock)
{
    cl_PlayerWorld w;
    cl_SequenceAsset* wait = w.Sequence("seq.wait");
    wait->SetAvatarLock(true);
    w.player.PlaySequence(wait, -1, false);
    EXPECT_EQ(1, w.anna.m_busy);
    // Twenty frames of 0.1 seconds are twice the wait; the limit keeps a stuck sequence from
    // hanging the test.
    for (int frame = 0; frame < 20 && w.player.IsForegroundBusy(); ++frame)
        w.Tick(0.1f);
    EXPECT_FALSE(w.player.IsForegroundBusy());
    EXPECT_EQ("waited", w.TakeNotes());
    EXPECT_EQ(0, w.anna.m_busy);
}

TEST(SequencePlayer, InteractionFlagsDecideWhetherAClickIsTaken)
{
    // Item and character flags are compared by their bits. 6 and 2 share the bit 2, so the click
    // is allowed; 4 and 2 share none, so it is refused, as is 0 against 1. With 0 and 0 it is
    // allowed. 0x10000 on the item turns the click down without a refusal, even when the low bits
    // match, as in 0x10001 against 1.
    struct
    {
        int itemFlags;
        int characterFlags;
        bool allowed;
        bool refusal;
    } cases[] = {
        {0x10000, 0, false, false}, {0x10001, 1, false, false}, {0, 0, true, false},
        {6, 2, true, false},        {0, 1, false, true},        {4, 2, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.itemFlags) + " " + std::to_string(c.characterFlags));
        cl_PlayerWorld w;
        w.Lua("sendcmd('poolmanager', 'SetInteractionFlags', 'items.box', " +
              std::to_string(c.itemFlags) + ") sendcmd('poolmanager', 'SetInteractionFlags', "
              "'characters.anna', " + std::to_string(c.characterFlags) + ")");
        w.Sequence("seq.refuse")->SetAvatarLock(false);
        w.m_pools.FindItem("characters.anna")->SetInteractionSequence("forbiddeninteract", "seq.refuse");
        EXPECT_EQ(c.allowed, w.player.MayInteract(w.m_pools.FindItem("items.box")));
        EXPECT_EQ(c.refusal ? 1u : 0u, w.Queued(-1));
        if (c.refusal)
        {
            cl_SequenceAsset* refusal = w.Sequence("seq.refuse");
            EXPECT_EQ("none", refusal->GetCallerType());
            EXPECT_TRUE(refusal->GetAvatarLock());
            EXPECT_FALSE(refusal->GetInteractionFlag());
            EXPECT_EQ("refused", w.TakeNotes());
        }
    }
}

TEST(SequencePlayer, ClicksBecomeInteractionSequences)
{
    // In each row, held passes the key as the item in hand, accepted lets the box take it, carried
    // puts the box into Anna's inventory, and walks says whether she must go there first. A null
    // trace stands for a click that starts no sequence.
    struct
    {
        const char* name;
        const char* mode;
        bool held;
        bool accepted;
        bool carried;
        bool walks;
        const char* trace;
        const char* notes;
    } cases[] = {
        {"walk, then examine", "examine", false, false, false, true, "'examine' :: 'items.box'",
         "items.box examine string:"},
        {"used_by accepted", "use", true, true, false, true,
         "'used_by' :: 'items.box' with 'items.key'", "items.box used_by string:items.key"},
        {"used_by refused", "use", true, false, false, false, nullptr, ""},
        {"carried item", "take", false, false, true, false, "'take' :: 'items.box'",
         "items.box take string:"},
        {"leave", "leave", false, false, false, false, "'leave' :: 'items.box'", ""},
        {"use", "use", false, false, false, false, "'use' :: 'items.box'", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cl_PlayerWorld w;
        w.m_stage.AddItem("items.box");
        if (c.carried)
            w.Install("<gamestate><items/><scenes/><topics/><currentcharacter "
                      "characterid=\"characters.anna\"/><inventory><character "
                      "characterid=\"characters.anna\"><item itemid=\"items.box\"/></character>"
                      "</inventory></gamestate>");
        cl_ItemAsset* box = w.m_pools.FindItem("items.box");
        cl_ItemAsset* key = w.m_pools.FindItem("items.key");
        box->SetInteractionMode(c.mode);
        // Without this entry the box refuses the key, and the click with it starts nothing.
        if (c.accepted)
            box->GetLogic()->AddInteractionItem("items.key", "");
        w.m_log.Clear();
        w.player.VisualizeInteraction(c.held ? key : nullptr, box);
        EXPECT_EQ(c.walks, !w.anna.m_calls.empty());
        // A click may abort the interaction only while it walks.
        EXPECT_EQ(c.walks, w.player.IsForegroundBusy() && w.player.IsForegroundInterruptible());
        // The interaction itself runs within Arrive: trace and notes are checked right after it,
        // with no Tick between.
        if (c.walks)
            w.anna.Arrive();
        EXPECT_EQ(c.trace ? 1 : 0, c.trace ? w.m_log.Count(c.trace) : 0);
        EXPECT_EQ(c.trace != nullptr, w.player.IsForegroundBusy());
        EXPECT_EQ(c.notes, w.TakeNotes());
        EXPECT_EQ(std::string(c.name) == "leave" ? "items.box" : "", w.m_stage.m_exit);
        EXPECT_EQ(std::string(c.name) == "use" ? 1 : 0,
                  w.m_log.Count("Empty Use-Sequence created for item 'items.box'!"));
        if (c.trace)
        {
            // The interaction stops being interruptible once, when it reaches the interaction.
            const std::string told = w.log.Take();
            // Looks for a second "notified" after the first. If there were none, npos + 1 would
            // wrap to 0 and this check would pass as well, so the next one asks for at least one.
            EXPECT_EQ(std::string::npos, told.find("notified", told.find("notified") + 1)) << told;
            EXPECT_NE(std::string::npos, told.find("notified")) << told;
            w.Tick(0.1f);
            EXPECT_FALSE(w.player.IsForegroundBusy());
        }
    }

    // The right click: the item's "examine" sequence when it has one.
    cl_PlayerWorld w;
    cl_ItemAsset* box = w.m_pools.FindItem("items.box");
    box->SetInteractionSequence("examine", "seq.other");
    w.player.VisualizeExamine(box);
    EXPECT_EQ(1, w.m_log.Count("'examine' :: 'items.box'"));
    EXPECT_EQ("other", w.TakeNotes());
    EXPECT_EQ("examine", w.Sequence("seq.other")->GetCallerType());
}

TEST(SequencePlayer, TheGameComponentsEmptyItWhenTheGameStateIsDropped)
{
    cl_PlayerWorld w;
    cl_GameComponents game;
    cl_SequenceAsset* wait = w.Sequence("seq.wait");
    wait->SetCallerLogic(w.Logic("items.box"));
    game.GetSequencePlayer()->PlaySequence(wait, 2, false);
    EXPECT_FALSE(wait->IsFinished());
    // The test calls only the game state; the components hear of the reset from it and empty their
    // player.
    w.m_gameState.Reset();
    EXPECT_TRUE(wait->IsFinished());
    EXPECT_EQ(nullptr, game.GetSequencePlayer()->GetQueue(2));
    // The dropped sequence is aborted, not just forgotten: its caller's chart gets the abort.
    EXPECT_EQ("items.box abort string:", w.TakeNotes());
}
