/*
 * Plays walk, interaction and place actions against a test stage whose characters record the calls
 * they get instead of moving. A walk stays open until the test calls Arrive, which reports back
 * through the initiator that the action handed to the character. The tests then compare recorded
 * calls, notes left by later actions and log lines. Stage, log and recorded calls live in one
 * world for a whole test, so loops clear what a previous row could have left behind.
 */
#include "assets/sequences/NonInstantSeqAction.h"
#include "assets/sequences/SequenceWorld.h"

#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/sequences/SeqAction.h"

#include <gtest/gtest.h>

// Each row follows one set of attributes through reading, walking and writing. The recorded call
// names the position tolerance first and the rotation tolerance second, while the written XML has
// them the other way round.
TEST(WalkingActions, ReadTheirTolerancesAndWriteBackWhatTheyUse)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    w.m_stage.AddCharacter("characters.bob", false);
    w.m_stage.AddNode("spot");
    struct
    {
        // An exact flag of "false" stands for a wide tolerance, 360 for rotation and 50 for
        // position, unless a number is given: exactrot="false" with rottol="12.5" walks with 12.5.
        // "False" with a capital isn't taken as false and leaves 0, and so does the unreadable
        // "wide".
        const char* attributes;
        const char* walker;
        const char* call;
        // Only a part of the written XML. In the avatar row the type is followed directly by
        // locationref, which leaves no room for a movingcharacter attribute between them.
        const char* written;
    } cases[] = {
        {"", "characters.anna", "MoveTo 0.000000 0.000000", "rottol=\"0\" postol=\"0\""},
        {"exactrot=\"false\" exactpos=\"false\"", "characters.anna", "MoveTo 50.000000 360.000000",
         "rottol=\"360\" postol=\"50\""},
        {"exactrot=\"true\" exactpos=\"False\"", "characters.anna", "MoveTo 0.000000 0.000000",
         "rottol=\"0\" postol=\"0\""},
        {"exactrot=\"false\" rottol=\"12.5\" postol=\"7\"", "characters.anna",
         "MoveTo 7.000000 12.500000", "rottol=\"12.5\" postol=\"7\""},
        {"rottol=\"wide\"", "characters.anna", "MoveTo 0.000000 0.000000", "rottol=\"0\""},
        {"movingcharacter=\"avatar\"", "characters.anna", "MoveTo 0.000000 0.000000",
         "type=\"MoveToPositionAction\" locationref"},
        {"movingcharacter=\"characters.bob\"", "characters.bob", "MoveTo 0.000000 0.000000",
         "movingcharacter=\"characters.bob\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        cl_SequenceAsset* sequence = w.MakeList(
            "walk", std::string("<action type=\"MoveToPositionAction\" id=\"w\" locationref=\"spot\" ") +
                        c.attributes + "/>");
        sequence->Start();
        cl_RecordingCharacter& walker = *w.m_stage.m_characters[c.walker];
        // Calling back() on an empty vector is undefined, so a walk that never began has to end
        // the test here.
        ASSERT_FALSE(walker.m_calls.empty());
        EXPECT_EQ(c.call, walker.m_calls.back());
        // Finishes the walk before the next row starts another one. The check of m_busy after the
        // loop relies on this.
        walker.Arrive();
        const std::string written = w.Written(sequence);
        EXPECT_NE(std::string::npos, written.find(c.written)) << written;
        // The old flags must not come back: they are written as plain tolerances, and the default
        // walker isn't written by name.
        EXPECT_EQ(std::string::npos, written.find("exactrot")) << written;
        EXPECT_EQ(std::string::npos, written.find("avatar")) << written;
    }
    // Whatever marked anna as busy during her walks has to be taken back by the end; one arrival
    // without its counterpart would leave a value other than 0.
    EXPECT_EQ(0, anna.m_busy);
}

TEST(WalkingActions, FailuresAreLoggedAndStillCountAsSuccess)
{
    cl_SequenceWorld w;
    w.Begin();
    // "next" hangs on the success of "w" alone. Its note is therefore the proof that a failed walk
    // was still reported as a success.
    const std::string onSuccess =
        "<vrelstructure><trigger type=\"OnSuccess\"><input actionid=\"w\"/>"
        "<output listenerid=\"next\"/></trigger></vrelstructure>";
    struct
    {
        const char* name;
        std::string action;
        bool character;
        bool scene;
        // A value of 0 or more also makes the test expect that a walk was started.
        int report; // what the character reports, -1 when no walk starts
        const char* line;
    } cases[] = {
        {"no item object", "<action type=\"MoveToAction\" id=\"w\" itemref=\"items.lamp\"/>", true,
         true, -1, "MoveToAction 'w' failed to make the avatar go to 'items.lamp'!"},
        {"item walk fails", "<action type=\"MoveToAction\" id=\"w\" itemref=\"items.box\"/>", true,
         true, 2, "MoveToAction 'w' failed to make the avatar go to 'items.box'!"},
        {"no character", "<action type=\"MoveToAction\" id=\"w\" itemref=\"items.box\"/>", false,
         true, -1, "BaseMoveToAction couldn't retrieve the character!"},
        {"no scene", "<action type=\"MoveToPositionAction\" id=\"w\" locationref=\"spot\"/>", true,
         false, -1, "MoveToPositionAction 'w' failed to make the avatar go to 'spot'!"},
        {"no target node", "<action type=\"MoveToPositionAction\" id=\"w\" locationref=\"nowhere\"/>",
         true, true, -1, "BaseMoveToAction couldn't find the target 'nowhere'!"},
        {"no such character",
         "<action type=\"MoveToCharacterAction\" id=\"w\" characterref=\"characters.zed\"/>", true,
         true, -1, "MoveToCharacterAction 'w' failed to make the avatar go to 'characters.zed'!"},
        {"no animation walker",
         "<action type=\"MoveToAnimoAction\" id=\"w\" movingchar=\"characters.zed\" "
         "animationname=\"sit\"/>",
         true, true, -1, "MoveToAnimo 'w' failed to move to origin of 'sit'!"},
        {"no interaction target", "<action type=\"MoveToInteractionTargetAction\" id=\"w\"/>", true,
         true, -1,
         "MoveToInteractionTargetAction does nothing because no InteractionTarget is set!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        w.m_stage.m_characters.clear();
        // Reset together with the map, so that a row without a character has no current one left
        // over from the row before.
        w.m_stage.m_current = nullptr;
        if (c.character)
            w.m_stage.AddCharacter("characters.anna", true);
        w.m_stage.m_hasScene = c.scene;
        // The distance of 120 shows up again in the expected call "Examine items.box 120", which
        // proves that it is taken from the item.
        w.m_stage.AddItem("items.box").m_examineDistance = 120;
        w.m_stage.AddNode("spot");
        w.m_log.Clear();
        cl_SequenceAsset* sequence = w.MakeList("walk", c.action + Note("next") + onSuccess);
        sequence->Start();
        if (c.report >= 0)
        {
            EXPECT_EQ("Examine items.box 120", w.m_stage.m_current->m_calls.back());
            // The row with report 2 is the one whose walk begins and then fails, so its log line
            // can appear only after this call. In the other rows the failure has to come from the
            // start itself.
            w.m_stage.m_current->Arrive(c.report);
        }
        sequence->Update(0.1f);
        EXPECT_TRUE(sequence->IsFinished());
        EXPECT_EQ("next", w.TakeNotes());
        EXPECT_EQ(1, w.m_log.Count(c.line));
    }
}

TEST(WalkingActions, SkippingLeavesAWalkAndTheEndStopsItWithoutASecondReport)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    // The action asks for "op" and the stage knows only "op_", yet the walk is expected to start.
    w.m_stage.AddNode("op_");
    cl_SequenceAsset* sequence =
        w.MakeList("walk", "<action type=\"MoveToPositionAction\" id=\"w\" locationref=\"op\"/>" +
                               Note("after"));
    sequence->Start();
    sequence->SkipRunningActions();
    EXPECT_NE(nullptr, anna.m_initiator); // still walking
    // Skipping must not complete the walk either, or "after" would have run.
    EXPECT_EQ("", w.TakeNotes());
    // Aborting ends the walk at the character, clears its initiator and still doesn't let "after"
    // run.
    sequence->Abort();
    EXPECT_EQ("MoveTo 0.000000 0.000000 | ActionDone 3", Join(anna.m_calls));
    EXPECT_EQ(nullptr, anna.m_initiator);
    EXPECT_EQ("", w.TakeNotes());

    // A walk that another action replaced is not stopped again.
    sequence->Start();
    IActionInitiator* first = anna.m_initiator;
    // Acts as if another action had taken over the character. The sequence still believes in its
    // walk, so Abort has to notice that the character no longer holds its initiator.
    anna.m_initiator = nullptr;
    sequence->Abort();
    // Makes sure that the second walk had really begun; without it the checks below would prove
    // nothing.
    EXPECT_NE(nullptr, first);
    EXPECT_EQ("ActionDone 3", anna.m_calls[1]);
    // The three calls are the first MoveTo, its ActionDone and the second MoveTo. A wrong stop
    // would add a fourth.
    EXPECT_EQ(3u, anna.m_calls.size());
}

TEST(WalkingActions, LateReportsOfAnEarlierRunOrOfAGoneActionChangeNothing)
{
    cl_SequenceWorld w;
    // Places bob at "loc_bob", the name of a node added below, so that the walk to a character has
    // somewhere to go.
    w.Begin("<gamestate><items/><scenes><scene idref=\"scenes.hall\"><puppet characterref=\"characters.bob\" "
            "locationref=\"loc_bob\"/></scene></scenes><topics/><currentcharacter characterid=\"characters.anna\"/>"
            "</gamestate>");
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    w.m_stage.AddCharacter("characters.bob", false);
    w.m_stage.AddItem("items.box");
    w.m_stage.AddNode("spot");
    w.m_stage.AddNode("loc_bob");
    w.m_stage.m_scene.BindGameState(cl_GameState::GetSingleton());
    cl_ItemAsset* box = w.m_pools.FindItem("items.box");
    const char* const walks[] = {
        "<action type=\"MoveToAction\" id=\"w\" itemref=\"items.box\"/>",
        "<action type=\"MoveToCharacterAction\" id=\"w\" characterref=\"characters.bob\"/>",
        "<action type=\"MoveToPositionAction\" id=\"w\" locationref=\"spot\"/>",
        "<action type=\"MoveToAnimoAction\" id=\"w\" animationname=\"sit\"/>",
        "<action type=\"MoveToInteractionTargetAction\" id=\"w\"/>",
    };
    for (const char* walk : walks)
    {
        SCOPED_TRACE(walk);
        cl_SequenceAsset* sequence = w.MakeList("s", walk + Note("after"));
        sequence->SetInteractionTarget(box);
        sequence->Start();
        // Kept across the restart and called afterwards, so an initiator has to stay alive beyond
        // the run it was made for.
        IActionInitiator* earlier = anna.m_initiator;
        ASSERT_NE(nullptr, earlier);
        // Reset and started again while the character still walks for the first run.
        sequence->Start();
        ASSERT_NE(nullptr, anna.m_initiator);
        EXPECT_NE(earlier, anna.m_initiator) << "each run hands out an initiator of its own";
        // Cleared after the restart, so that any complaint found below comes from the late
        // reports.
        w.m_log.Clear();
        earlier->OnActionStarted();
        // A failure is the harder case: if the new run accepted it, "after" would be noted and a
        // line would be logged.
        earlier->OnDone(IActionInitiator::DONE_FAILED);
        sequence->Update(0.1f);
        EXPECT_EQ("", w.TakeNotes()) << "the earlier run's report completed the new one";
        EXPECT_FALSE(sequence->IsFinished());
        EXPECT_EQ("", w.m_log.Complaints()) << "the earlier run's failure was logged";

        // The initiator of the current run must still work after the late reports were ignored.
        anna.Arrive();
        sequence->Update(0.1f);
        EXPECT_EQ("after", w.TakeNotes());
        EXPECT_TRUE(sequence->IsFinished());

        // A sequence deleted while its walk runs: the arrival then reaches nothing freed.
        std::unique_ptr<cl_SequenceAsset> gone = w.Create(std::string("<asset id=\"gone\">") + walk + "</asset>");
        gone->SetInteractionTarget(box);
        gone->Start();
        // The name is reached through this wider interface. It changes from "w" to "unknown" once
        // the action is gone, which shows that the initiator no longer refers to it.
        auto* held = dynamic_cast<ISyncedActionInitiator*>(anna.m_initiator);
        ASSERT_NE(nullptr, held);
        EXPECT_EQ("w", held->GetInitiatorName());
        // The count is shared by the whole class, so the checks compare with this starting value
        // instead of expecting 0.
        const size_t orphans = cl_NonInstantSeqAction::CountOrphanedInitiators();
        // Deletes the sequence while anna still holds the initiator. It can't be freed yet, as her
        // report will call it, so it is counted as an orphan until then.
        gone.reset();
        ASSERT_EQ(held, anna.m_initiator);
        EXPECT_EQ("unknown", held->GetInitiatorName());
        EXPECT_EQ(orphans + 1, cl_NonInstantSeqAction::CountOrphanedInitiators()) << "kept while anna holds it";
        anna.Arrive();
        EXPECT_EQ(orphans, cl_NonInstantSeqAction::CountOrphanedInitiators()) << "freed by the report";

        // Deleted again; this time the performer goes without a report and lets go of it.
        gone = w.Create(std::string("<asset id=\"gone\">") + walk + "</asset>");
        gone->SetInteractionTarget(box);
        gone->Start();
        ASSERT_NE(nullptr, anna.m_initiator);
        gone.reset();
        EXPECT_EQ(orphans + 1, cl_NonInstantSeqAction::CountOrphanedInitiators());
        // The second way out: no report will ever come, so the holder has to give the initiator up
        // explicitly or it would stay in the count.
        IActionInitiator::LetGo(anna.m_initiator);
        EXPECT_EQ(orphans, cl_NonInstantSeqAction::CountOrphanedInitiators()) << "freed when let go";
    }
}

// Follows a click from the built sequence to the item's own logic, which notes the event's name
// and its data.
TEST(InteractionActions, TheClickReachesTheItemWithTheHeldItemOrNil)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    w.m_stage.AddItem("items.box");
    cl_ItemAsset* box = w.m_pools.FindItem("items.box");
    cl_ItemAsset* key = w.m_pools.FindItem("items.key");
    struct
    {
        cl_ItemAsset* held;
        const char* mode;
        bool inInventory;
        const char* notes;
    } cases[] = {
        // nil data leaves the chart's eventdata at the binding's empty default
        {nullptr, "examine", false, "items.box examine string:"},
        {key, "used_by", false, "items.box used_by string:items.key"},
        {nullptr, "take", true, "items.box take string:"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        w.m_log.Clear();
        // The recorders outlive a row. Without this, and the clearing of the inventory, the walk
        // or the item of one row would be seen in the next.
        anna.m_calls.clear();
        w.m_stage.m_inventory.clear();
        if (c.inInventory)
            w.m_stage.m_inventory.insert("items.box");
        cl_SequenceAsset* sequence = w.Pool().BuildInteractionSequence(true);
        sequence->SetInteractionTarget(box);
        sequence->SetInteractionItem(c.held);
        // Target, held item and mode are set before Start, as the walk and the event take their
        // values from them. The mode comes back as the event's name in the notes.
        sequence->SetCallerType(c.mode);
        sequence->Start();
        if (!c.inInventory)
        {
            EXPECT_EQ("UpdateAttachment", w.m_stage.m_items["items.box"]->m_calls.back());
            // No examine distance was set for this item, and -1 is what the character is given
            // then.
            EXPECT_EQ("Examine items.box -1", anna.m_calls.back());
            anna.Arrive();
        }
        else
            EXPECT_EQ(1, w.m_log.Count("MoveToInteractionTargetAction does nothing because the "
                                       "InteractionTarget is in the inventory!"));
        // Read before the next Update: the item has to get its event at the arrival itself, or at
        // the start if it is in the inventory. The update after it only lets the sequence finish.
        EXPECT_EQ(c.notes, w.TakeNotes());
        sequence->Update(0.1f);
        EXPECT_TRUE(sequence->IsFinished());
    }
}

TEST(InteractionActions, PlaceActionsPutItemsAndCharactersWhereTheySay)
{
    cl_SequenceWorld w;
    w.Begin();
    w.m_stage.AddCharacter("characters.anna", true);
    cl_RecordingCharacter& bob = w.m_stage.AddCharacter("characters.bob", false);
    // "door" is the one location that bob can resolve. That is why "door" leaves him active, while
    // "cellar" leaves him inactive and logs an error.
    bob.m_knownLocations.insert("door");
    w.m_stage.AddItem("items.box");
    struct
    {
        // Items and characters take different ways: an item is recorded by the stage in m_placed,
        // a character in its own calls. "nobody" is neither, and leaves no call, no placement and
        // no log line.
        const char* object;
        // For a character, an empty helper and "void" mean the same: back to the origin and
        // inactive.
        const char* helper;
        const char* bobCalls;
        const char* placed;
        const char* error;
    } cases[] = {
        {"items.box", "void", "", "items.box void", nullptr},
        {"items.box", "door", "", "items.box door", nullptr},
        {"characters.bob", "", "at origin | inactive", "", nullptr},
        {"characters.bob", "void", "at origin | inactive", "", nullptr},
        {"characters.bob", "avatar", "at node | active", "", nullptr},
        {"characters.bob", "door", "at door | active", "", nullptr},
        {"characters.bob", "cellar", "at cellar | inactive", "",
         "PlaceAction 'p' failed to place 'characters.bob' at 'cellar' because 'cellar' could not "
         "be resolved!"},
        {"nobody", "door", "", "", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.object) + " " + c.helper);
        w.m_log.Clear();
        bob.m_calls.clear();
        w.m_stage.m_placed.clear();
        w.Play(w.MakeList("place", std::string("<action type=\"PlaceAction\" id=\"p\" objref=\"") +
                                       c.object + "\" poshelper=\"" + c.helper + "\"/>"));
        EXPECT_EQ(c.bobCalls, Join(bob.m_calls));
        EXPECT_EQ(c.placed, Join(w.m_stage.m_placed));
        // Counts all lines, so rows without an error must be silent and a failing row may log
        // nothing but its one message.
        EXPECT_EQ(c.error ? 1 : 0, static_cast<int>(w.m_log.Lines().size()));
        if (c.error != nullptr)
        {
            EXPECT_EQ(1, w.m_log.Count(c.error));
        }
    }

    // At an animation's start: found objects move there, others are reported.
    char node = 0;
    // Only the current character gets an origin node, so action "a" succeeds and "b" fails for
    // bob. The address merely has to be non-null and recognisable; nothing may dereference it as a
    // scene node.
    w.m_stage.m_current->m_originNode = reinterpret_cast<Ogre::SceneNode*>(&node);
    w.m_log.Clear();
    w.Play(w.MakeList("anim", "<action type=\"PlaceAtAnimoAction\" id=\"a\" charref=\"avatar\" "
                              "animationname=\"sit\"/><action type=\"PlaceAtAnimoAction\" id=\"b\" "
                              "charref=\"characters.bob\" animationname=\"sit\"/>"));
    // The full list of calls is compared, so the current character must not have been touched by
    // any of the rows above.
    EXPECT_EQ("origin sit | at node | active", Join(w.m_stage.m_current->m_calls));
    EXPECT_EQ(1, w.m_log.Count("PlaceAtAnimoAction 'b' failed to place 'characters.bob' at 'sit'!"));
}
