/*
 * Builds sequences from XML text, plays them in a cl_SequenceWorld and compares the trail of notes
 * that the actions leave with the expected order. TakeNotes empties the trail, so each check sees
 * what happened since the one before it. The sequence tests rest on the same cycle: Start runs the
 * instant actions, Update moves waits and delayed triggers on and lets the sequence finish, and a
 * caller logic hears how it ended. Later tests send the XML through the pool with GetAsset and
 * SetAsset and play the same object again.
 */
#include "assets/sequences/SequenceWorld.h"

#include "assets/sequences/ISequenceObserver.h"

#include <gtest/gtest.h>

namespace
{
const std::string kUnknown =
    "Failed to create SequenceAction. Requested type 'JuggleAction' is unknown!";
// The wording has to match the logged text letter for letter, and 'seq' in it is the id that the
// table test gives its sequences.
const std::string kMightNotRun =
    "Sequence 'seq' might not run properly because it's containing one ore more unknown actions.";
} // namespace

TEST(SequencesFromXml, PlainListsRunInOrderAndAroundWhatTheyCannotBuild)
{
    cl_SequenceWorld w;
    w.Begin();
    // Reads the Lua global flag. True goes on to the next action, false skips just that one: after
    // C, the list X, Y gives "C | X | Y" or "C | Y".
    const std::string condition = "<action type=\"VrelConditionAction\" id=\"c\" condition=\"flag\"/>";
    struct
    {
        const char* name;
        std::string actions;
        const char* flag;
        const char* notes;
        // How often kUnknown is expected. It is 0 for the action without a type, although that one
        // still brings the warning about the whole sequence.
        int unknown;
    } cases[] = {
        {"plain", Note("A") + Note("B") + Note("C"), "true", "A | B | C", 0},
        {"condition holds", Note("C") + condition + Note("X") + Note("Y"), "true", "C | X | Y", 0},
        {"condition fails", Note("C") + condition + Note("X") + Note("Y"), "false", "C | Y", 0},
        {"unknown type", Note("A") + "<action type=\"JuggleAction\"/>" + Note("B"), "true", "A | B",
         1},
        {"no type at all", Note("A") + "<action id=\"typeless\"/>" + Note("B"), "true", "A | B", 0},
        {"unknown after the condition's successor starts a new chain",
         condition + Note("X") + "<action type=\"JuggleAction\"/>" + Note("Z"), "true", "X", 1},
        {"unknown right after the condition", condition + "<action type=\"JuggleAction\"/>" +
                                                  Note("X") + Note("Y"),
         "true", "X | Y", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The world and its log serve all cases, so without this the counts would add up from one
        // case to the next.
        w.m_log.Clear();
        w.Lua(std::string("flag = ") + c.flag);
        cl_SequenceAsset* sequence = w.MakeList("seq", c.actions);
        w.Play(sequence);
        EXPECT_TRUE(sequence->IsFinished());
        EXPECT_EQ(c.notes, w.TakeNotes());
        EXPECT_EQ(c.unknown, w.m_log.Count(kUnknown));
        const bool typeless = std::string(c.name) == "no type at all";
        // The condition is read as (c.unknown || typeless) ? 1 : 0, so either kind of unusable
        // action gives one warning per sequence.
        EXPECT_EQ(c.unknown || typeless ? 1 : 0, w.m_log.Count(kMightNotRun));
    }
}

TEST(SequencesFromXml, InstantActionsFinishAtTheFirstUpdateAndTellTheCallerOnce)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_SequenceAsset* sequence = w.MakeList("seq.two", Note("A") + Note("B"));
    // The caller logic is the one told of the end. A normal end brings "done" with the sequence's
    // id as data.
    sequence->SetCallerLogic(w.Logic("items.box"));
    sequence->Start();
    EXPECT_EQ("A | B", w.TakeNotes());
    // Both notes ran inside Start, but the end is only noticed by an Update.
    EXPECT_FALSE(sequence->IsFinished());
    sequence->Update(0.02f);
    EXPECT_TRUE(sequence->IsFinished());
    // The further Update and CheckDone must not send a second "done"; the single note below proves
    // it.
    sequence->Update(0.02f);
    sequence->CheckDone();
    EXPECT_EQ("items.box done string:seq.two", w.TakeNotes());
}

TEST(SequencesFromXml, AbortTellsTheCallerWithoutDataAndReleasesTheCharacterOnce)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_RecordingCharacter& anna = w.m_stage.AddCharacter("characters.anna", true);
    anna.m_busy = 1; // a dialogue holds her too
    cl_SequenceAsset* sequence =
        w.MakeList("seq.wait", Note("A") + "<action type=\"WaitAction\" duration=\"5\"/>" + Note("B"));
    sequence->SetCallerLogic(w.Logic("items.box"));
    // Set before Start, because Start is what takes the characters: her count goes from 1 to 2.
    sequence->SetAvatarLock(true);
    sequence->Start();
    EXPECT_EQ(2, anna.m_busy);
    EXPECT_EQ(0.0f, anna.m_idle);
    sequence->Abort();
    // The abort gives back only the sequence's own hold, so the dialogue's 1 remains.
    EXPECT_EQ(1, anna.m_busy);
    // Ten seconds is more than the wait of five, so a wait that survived the abort would now let B
    // run.
    sequence->Update(10.0f);
    // The chart's eventdata keeps the binding's empty default: the event came without data.
    EXPECT_EQ("A | items.box abort string:", w.TakeNotes());
    EXPECT_EQ(1, anna.m_busy);
}

TEST(SequencesFromXml, StructuresStartWhereTheySayAndReportMissingActions)
{
    cl_SequenceWorld w;
    w.Begin();
    // The start attribute skips A. The ids "ghost" and "nobody" are dropped from the first trigger
    // with one message each, and its valid pair B to C still works.
    cl_SequenceAsset* sequence = w.Make(
        "<asset id=\"seq\">" + Note("A") + Note("B") + Note("C") +
        "<vrelstructure start=\"B\"><trigger type=\"OnDone\"><input actionid=\"B\"/>"
        "<input actionid=\"ghost\"/><output listenerid=\"C\"/><output listenerid=\"nobody\"/>"
        "</trigger><trigger type=\"Sometimes\"><input actionid=\"B\"/><output listenerid=\"A\"/>"
        "</trigger></vrelstructure></asset>");
    w.Play(sequence);
    EXPECT_EQ("B | C", w.TakeNotes());
    EXPECT_EQ(1, w.m_log.Count("Action with id 'ghost' not found in sequence 'seq'"));
    EXPECT_EQ(1, w.m_log.Count("Action with id 'nobody' not found in sequence 'seq'"));
    // The trigger of type "Sometimes" is not kept; otherwise A would have followed B as well.
    EXPECT_EQ(1u, sequence->GetTriggers().size());

    // No triggers: only the start action runs; a start naming nothing starts the first.
    w.Play(w.Make("<asset id=\"s2\">" + Note("A") + Note("B") + "<vrelstructure start=\"none\"/></asset>"));
    EXPECT_EQ("A", w.TakeNotes());
}

TEST(SequencesFromXml, BadActionsAreLoggedAndSkipped)
{
    cl_SequenceWorld w;
    w.Begin();
    // Drops whatever was logged before, since the test counts all lines of the log further down.
    w.m_log.Clear();
    cl_SequenceAsset* sequence = w.MakeList(
        "seq", "<action type=\"VrelScriptAction\" id=\"a\"><condition>this is not lua</condition>"
               "note('never')</action>" +
                   Note("B"));
    w.Play(sequence);
    EXPECT_TRUE(sequence->IsFinished()); // the refused action ends the only path
    // Empty means that neither the refused script's body nor B ran: B waits for an action that
    // never gets done.
    EXPECT_EQ("", w.TakeNotes());
    ASSERT_EQ(1u, w.m_log.Lines().size());
    EXPECT_NE(std::string::npos, w.m_log.Lines()[0].find("this is not lua"));
}

namespace
{
// Pool files of the chapter: a plain list, and one that replaces its own content.
void WriteSequences(cl_SequenceWorld& w)
{
    w.m_chapter.Write("sequences/plain.xml",
                      "<asset id=\"seq.plain\" hash=\"abc\">" + Note("A") + Note("B") +
                          "</asset>");
    // The script reads the Lua global replacement when it runs, so a test has to set it before
    // playing. The action then replaces the very sequence that holds it.
    w.m_chapter.Write("sequences/self.xml",
                      "<asset id=\"seq.self\">"
                      "<action type=\"VrelScriptAction\" id=\"swap\">note('swap') "
                      "sendcmd('poolmanager', 'SetAsset', 'seq.self', replacement)</action>" +
                          Note("late") + "</asset>");
}
} // namespace

TEST(SequencesFromXml, GetAssetWritesTheStructureAndSetAssetReadsItBack)
{
    cl_SequenceWorld w;
    // The files have to be there before Begin loads the world; only then does the pool know their
    // ids.
    WriteSequences(w);
    w.Begin();
    std::string xml = w.Value("sendcmd('poolmanager', 'GetAsset', 'seq.plain')");
    // Turns a closing " />" into "/>" so that the comparison doesn't depend on the printer. Each
    // round removes one space, so the search from the front comes to an end.
    for (size_t at = xml.find(" />"); at != std::string::npos; at = xml.find(" />"))
        xml.erase(at, 1); // the printer's way of closing an empty element
    EXPECT_EQ(std::string::npos, xml.find('\n'));
    EXPECT_EQ(std::string::npos, xml.find("hash"));
    // The file has no structure of its own. The one written out is derived from the list: start at
    // A, and B follows when A is done.
    EXPECT_NE(std::string::npos,
              xml.find("<vrelstructure start=\"A\"><trigger type=\"OnDone\"><input "
                       "actionid=\"A\"/><output listenerid=\"B\"/></trigger></vrelstructure>"))
        << xml;
    // Value puts the Lua type before the result, hence "string:" ahead of the XML.
    EXPECT_EQ(0u, xml.find("string:<asset id=\"seq.plain\"><action"));

    cl_SequenceAsset* plain = static_cast<cl_SequenceAsset*>(w.Pool().Find("seq.plain"));
    w.Lua("xml = sendcmd('poolmanager', 'GetAsset', 'seq.plain') "
          "sendcmd('poolmanager', 'SetAsset', 'seq.plain', xml)");
    // The pointer was fetched before SetAsset and is still used: the pool changes the content of
    // the same object.
    w.Play(plain);
    EXPECT_EQ("A | B", w.TakeNotes());
    // Two and not four, as the read actions replace the old ones instead of joining them.
    EXPECT_EQ(2u, plain->GetActions().size());
}

TEST(SequencesFromXml, SetAssetOnARunningSequenceAbortsItFirst)
{
    cl_SequenceWorld w;
    WriteSequences(w);
    w.Begin();
    cl_SequenceAsset* plain = static_cast<cl_SequenceAsset*>(w.Pool().Find("seq.plain"));
    plain->SetCallerLogic(w.Logic("items.box"));
    // Keeps the file's content, A and B, in a Lua global before the update below overwrites it.
    w.Lua("xml = sendcmd('poolmanager', 'GetAsset', 'seq.plain')");
    w.m_chapter.Write("x", "");
    pugi::xml_document document;
    ParseXml(document, "<asset id=\"seq.plain\">" + Note("W") +
                           "<action type=\"WaitAction\" duration=\"9\"/>" + Note("Z") + "</asset>");
    w.Pool().UpdateAsset(plain, document.document_element());
    plain->Start();
    // W is instant and the wait of nine seconds keeps the sequence running, which the next step
    // needs.
    EXPECT_EQ("W", w.TakeNotes());
    w.Lua("sendcmd('poolmanager', 'SetAsset', 'seq.plain', xml)");
    EXPECT_TRUE(plain->IsFinished());
    // Z never ran, and the event has no data, as with a direct Abort.
    EXPECT_EQ("items.box abort string:", w.TakeNotes());
    w.Play(plain);
    // The caller logic outlives the change of content and hears of the new run's end.
    EXPECT_EQ("A | B | items.box done string:seq.plain", w.TakeNotes());

    // A script that replaces its own sequence: the old actions stay alive until the pool empties.
    cl_SequenceAsset* self = static_cast<cl_SequenceAsset*>(w.Pool().Find("seq.self"));
    // Lua's long brackets let the quotes inside the XML stand without escapes.
    w.Lua("replacement = [[<asset id=\"seq.self\">" + Note("fresh") + "</asset>]]");
    w.Play(self);
    // "late" is missing because the swap aborted the run it belonged to.
    EXPECT_EQ("swap", w.TakeNotes());
    w.Play(self);
    EXPECT_EQ("fresh", w.TakeNotes());

    w.m_log.Clear();
    w.Lua("sendcmd('poolmanager', 'SetAsset', 'seq.self', 'no xml at all')");
    EXPECT_FALSE(w.m_log.Lines().empty()); // said, and nothing else happens
    // Text that can't be read leaves the earlier content in place, so "fresh" plays again.
    w.Play(self);
    EXPECT_EQ("fresh", w.TakeNotes());
}

TEST(SequencesFromXml, ADelayedTriggerHoldsTheSequenceOpenUntilItFires)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_SequenceAsset* sequence = w.Make(
        "<asset id=\"later\">" + Note("A") + Note("B") +
        "<vrelstructure><trigger type=\"Delayed\" delay=\"0.5\"><input actionid=\"A\"/>"
        "<output listenerid=\"B\"/></trigger></vrelstructure></asset>");
    sequence->Start();
    sequence->Update(0.2f);
    EXPECT_FALSE(sequence->IsFinished()); // nothing runs, but the trigger still waits
    EXPECT_EQ("A", w.TakeNotes());
    // 0.2 and 0.4 make 0.6 seconds, past the delay of 0.5, so the trigger fires in this update.
    sequence->Update(0.4f);
    EXPECT_EQ("B", w.TakeNotes());
    // B ran in the update before; one more is needed to notice that nothing is left.
    sequence->Update(0.1f);
    EXPECT_TRUE(sequence->IsFinished());
}
