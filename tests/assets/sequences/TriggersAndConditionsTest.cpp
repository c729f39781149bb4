/*
 * Checks when action triggers notify their listeners and how sequence conditions are evaluated,
 * mostly with tables of cases. The trigger tests call a trigger's notifications by hand and let a
 * probe count what comes out, so no sequence plays there. The condition tests either call an
 * action directly or play a sequence built from XML, in which note actions leave texts that show
 * which branch ran. Several tables also expect exact log lines, so the log capture must be new or
 * cleared before each case.
 */
#include "assets/sequences/SequenceWorld.h"

#include "assets/sequences/BaseActionTrigger.h"
#include "assets/sequences/SuccessActionTrigger.h"
#include "assets/sequences/TimelineActionTrigger.h"
#include "assets/sequences/actions/MoveToPositionSeqAction.h"
#include "assets/sequences/actions/StubSeqAction.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** Counts what a trigger tells it. */
struct st_Probe : IActionTriggerListener
{
    // The sender is ignored, so the counters tell only how often the probe was notified. Nothing
    // sets them back; a case that has to count from zero needs a probe of its own.
    void OnTriggered(cl_BaseActionTrigger*) override { ++triggered; }
    void OnUntriggered(cl_BaseActionTrigger*) override { ++untriggered; }
    Ogre::String GetId() const override { return "probe"; }
    int triggered = 0;
    int untriggered = 0;
};

// The name is more than a label: the loop reads its first letter and searches it for "second run"
// to work out whether a timeline trigger should still be pending. Renaming a case can change what
// is expected of it.
struct st_TriggerCase
{
    const char* name;
    // Hands a new trigger to the caller, who owns it. With a factory each case gets an unused
    // trigger of the kind it needs.
    std::function<cl_BaseActionTrigger*()> make;
    /** Drives the trigger with two input actions a and b. */
    std::function<void(cl_BaseActionTrigger&, cl_SeqAction*, cl_SeqAction*)> drive;
    // Totals over the whole drive. A case that resets its trigger halfway still counts what the
    // first run sent.
    int triggered;
    int untriggered;
    int warnings;
};

// The id has to match the 't1' in the warning text counted below; with another id the warning case
// would find 0 lines instead of 1.
cl_BaseActionTrigger* Timeline(int flags, float delay = 0.0f)
{
    cl_TimelineActionTrigger* trigger = new cl_TimelineActionTrigger(flags);
    trigger->SetDelay(delay);
    trigger->SetId("t1");
    return trigger;
}
} // namespace

TEST(ActionTriggers, FireAsTheirKindSays)
{
    const st_TriggerCase cases[] = {
        {"OnDone fires when its input ends", [] { return Timeline(12); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) {
             t.OnStarted(a);
             t.OnDone(a, false);
         },
         1, 0, 0},
        {"OnDone fires when its input is aborted", [] { return Timeline(12); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) {
             // OnAborted alone must be enough here, as no OnDone follows it.
             t.OnStarted(a);
             t.OnAborted(a, true);
         },
         1, 0, 0},
        {"OnDone before OnStarted warns and still fires", [] { return Timeline(12); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) { t.OnDone(a, true); }, 1,
         0, 1},
        {"OnStart fires once for two inputs", [] { return Timeline(1); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction* b) {
             t.OnStarted(a);
             // The second start must not notify again, so the total stays at 1.
             t.OnStarted(b);
         },
         1, 0, 0},
        {"Delayed 0 waits for the first update", [] { return Timeline(2); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) { t.OnStarted(a); }, 0, 0,
         0},
        {"Delayed 0 fires in the first update", [] { return Timeline(2); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) {
             t.OnStarted(a);
             // An update of zero length is enough for a zero delay: what counts is that an update
             // came, not that time passed.
             t.Update(0.0f);
         },
         1, 0, 0},
        {"Delayed counts from the first input's start", [] { return Timeline(2, 1.0f); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction* b) {
             t.OnStarted(a);
             // 0.6 + 0.5 = 1.1 seconds since a started, which is past the delay of 1.0. Had b's
             // start set the clock back, only 0.5 would have passed and nothing would fire.
             t.Update(0.6f);
             t.OnStarted(b);
             t.Update(0.5f);
         },
         1, 0, 0},
        {"Delayed counts nothing of the time before its input started", [] { return Timeline(2, 1.0f); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) {
             // These 5 seconds pass with no input started. If they counted, the total would be 5.9
             // and the trigger would fire; only the 0.9 after the start may count, which is below
             // 1.0.
             t.Update(5.0f);
             t.OnStarted(a);
             t.Update(0.9f);
         },
         0, 0, 0},
        {"Delayed of a second run counts from its input's new start", [] { return Timeline(2, 1.0f); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) {
             t.OnStarted(a);
             t.Update(1.0f); // the first run fires
             t.Reset();
             // Idle time between the runs must not count either. The second run reaches only 0.0 +
             // 0.9 seconds, so the one notification expected is that of the first run.
             t.Update(3.0f);
             t.OnStarted(a);
             t.Update(0.0f); // not at the second run's first update
             t.Update(0.9f);
         },
         1, 0, 0},
        {"success fires, then takes back on a failure",
         [] { return new cl_SuccessActionTrigger(true); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction* b) {
             t.OnDone(a, true);
             // The failure arrives after the trigger has already fired, so the listener is told
             // once more, this time to take it back.
             t.OnDone(b, false);
         },
         1, 1, 0},
        {"an abort counts as success", [] { return new cl_SuccessActionTrigger(false); },
         [](cl_BaseActionTrigger& t, cl_SeqAction* a, cl_SeqAction*) { t.OnAborted(a, true); },
         0, 0, 0},
    };
    for (const st_TriggerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a warning from one case can't be counted in the next.
        cl_LogCapture log;
        cl_StubSeqAction a{pugi::xml_node()}, b{pugi::xml_node()};
        std::unique_ptr<cl_BaseActionTrigger> trigger(c.make());
        st_Probe probe;
        // The probe is attached before the drive runs, as it can count only what is sent from then
        // on.
        trigger->AddOutput(&probe);
        c.drive(*trigger, &a, &b);
        EXPECT_EQ(c.triggered, probe.triggered);
        EXPECT_EQ(c.untriggered, probe.untriggered);
        EXPECT_EQ(c.warnings, log.Count("The ActionTrigger 't1' has been notified 'OnDone' "
                                        "before it has been notified 'OnStarted'!"));
        // A pending timeline trigger holds its sequence open until it fires.
        if (auto* timeline = dynamic_cast<cl_TimelineActionTrigger*>(trigger.get()))
        {
            // In the second run case the probe holds 1 from the first run although the trigger
            // waits again, so the counter alone would wrongly predict "not pending".
            const bool secondRun = std::string(c.name).find("second run") != std::string::npos;
            // Only the delayed cases, whose names begin with 'D', can expect a pending trigger.
            // "Delayed 0 waits" has 0 notifications and expects true; "Delayed 0 fires" has 1 and
            // expects false.
            EXPECT_EQ((probe.triggered == 0 || secondRun) && c.name[0] == 'D', timeline->IsPending());
        }
    }
}

TEST(ActionTriggers, WriteTheirTypeSoThatItReadsBack)
{
    cl_SequenceWorld w;
    w.Begin();
    struct
    {
        int flags;
        // An empty text is also what pugixml returns for a missing attribute, so the row with
        // flags 8 passes whether the type is written empty or not at all.
        const char* type;
    } cases[] = {{12, "OnDone"}, {8, ""}, {1, "OnStart"}, {2, "Delayed"}};
    for (const auto& c : cases)
    {
        cl_TimelineActionTrigger trigger(c.flags);
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("trigger");
        trigger.WriteXml(element);
        EXPECT_STREQ(c.type, element.attribute("type").value()) << c.flags;
        if (c.flags == 12)
        {
            cl_SequenceAsset* sequence = w.MakeList("s", "");
            std::unique_ptr<cl_BaseActionTrigger> read(w.Pool().TriggerFromNode(sequence, element));
            // Ends the test before the next line would dereference a null pointer.
            ASSERT_TRUE(read);
            EXPECT_EQ(12, static_cast<cl_TimelineActionTrigger&>(*read).GetFlags());
        }
    }
}

TEST(SequenceConditions, HoldOnlyForABooleanTrue)
{
    cl_SequenceWorld w;
    w.Begin();
    // The rows below compare against this global: x > 1 holds and x < 1 does not.
    w.Lua("x = 2");
    struct
    {
        // "1" is the telling row: Lua itself treats any number as true in a condition, yet here
        // only a boolean true holds. An empty condition holds as well, without an error.
        const char* condition;
        bool holds;
        int errors;
    } cases[] = {
        {"", true, 0},
        {"x > 1", true, 0},
        {"return x > 1", true, 0},
        {" return x > 1", false, 1}, // "return " goes in front and it no longer compiles
        {"x < 1", false, 0},
        {"1", false, 0},
        {"nil", false, 0},
        {"undefined.field", false, 1},
    };
    for (const auto& c : cases)
    {
        w.m_log.Clear();
        EXPECT_EQ(c.holds, cl_SeqAction::EvaluateCondition(c.condition)) << c.condition;
        // Counts all captured lines, not just a certain text, so a row with 0 errors also proves
        // that nothing was logged.
        EXPECT_EQ(c.errors, static_cast<int>(w.m_log.Lines().size())) << c.condition;
    }
}

TEST(SequenceConditions, ConditionActionsReportTheirResultAndFailures)
{
    cl_SequenceWorld w;
    w.Begin();
    struct
    {
        const char* type;
        // Lua code may yield several values. A true in either place is enough for "yes", while "1,
        // 2" holds no boolean at all and is logged as a failure.
        const char* condition;
        bool withCaller;
        const char* notes;
        // With nullptr the log isn't looked at; such a row doesn't prove that it stayed empty.
        const char* error;
    } cases[] = {
        {"VrelConditionAction", "'text', true", false, "yes | after", nullptr},
        {"VrelConditionAction", "true, 'text'", false, "yes | after", nullptr},
        {"VrelConditionAction", "false", false, "no | after", nullptr},
        {"VrelConditionAction", "1, 2", false, "no | after",
         "A condition could not be evaluated: 1, 2. Assuming a 'failed'!"},
        {"ConditionAction", "this == 'items.box'", true, "yes | after", nullptr},
        {"ConditionAction", "true", false, "no | after",
         "Condition Actions may not be called without an active Caller. Melk PlayButton not "
         "supported! Assuming a 'failed'!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.condition);
        w.m_log.Clear();
        // Exactly one of "y" and "n" should run, and "after" hangs on both, so the notes show the
        // branch and that the sequence went on behind it. The conditions use single quotes because
        // they are placed inside a double-quoted XML attribute.
        cl_SequenceAsset* sequence = w.Make(
            std::string("<asset id=\"cond\"><action type=\"") + c.type + "\" id=\"c\" condition=\"" +
            c.condition + "\"/>" + Note("y", "yes") + Note("n", "no") + Note("after") +
            "<vrelstructure start=\"c\">"
            "<trigger type=\"OnSuccess\"><input actionid=\"c\"/><output listenerid=\"y\"/></trigger>"
            "<trigger type=\"OnFailed\"><input actionid=\"c\"/><output listenerid=\"n\"/></trigger>"
            "<trigger type=\"OnDone\"><input actionid=\"y\"/><input actionid=\"n\"/>"
            "<output listenerid=\"after\"/></trigger></vrelstructure></asset>");
        if (c.withCaller)
            sequence->SetCallerLogic(w.Logic("items.box"));
        w.Play(sequence);
        EXPECT_TRUE(sequence->IsFinished());
        const std::string notes = w.TakeNotes();
        // Cuts off whatever follows from " | items.box" on. If that text is absent, find returns
        // npos and substr keeps the whole string.
        EXPECT_EQ(c.notes, notes.substr(0, notes.find(" | items.box")));
        if (c.error != nullptr)
        {
            EXPECT_EQ(1, w.m_log.Count(c.error));
        }
    }
}

// Triggers are what counts, not notifications. By 0.2 seconds the start trigger and that of w1
// have named "and" twice each; counting those 4 would pass the 3 needed and join too early.
TEST(SequenceConditions, LogicalAndWaitsForEveryDistinctTriggerPointingAtIt)
{
    cl_SequenceWorld w;
    w.Begin();
    // Three triggers point at "and"; two of them name it twice.
    cl_SequenceAsset* sequence = w.Make(
        "<asset id=\"join\">" + Note("a") +
        "<action type=\"WaitAction\" id=\"w1\" duration=\"0.15\"/>"
        "<action type=\"WaitAction\" id=\"w2\" duration=\"0.35\"/>"
        "<action type=\"LogicalAndAction\" id=\"and\"/>" +
        Note("joined") +
        "<vrelstructure start=\"a\">"
        "<trigger type=\"OnStart\"><input actionid=\"a\"/><output listenerid=\"w1\"/>"
        "<output listenerid=\"w2\"/><output listenerid=\"and\"/><output listenerid=\"and\"/></trigger>"
        "<trigger type=\"OnDone\"><input actionid=\"w1\"/><output listenerid=\"and\"/>"
        "<output listenerid=\"and\"/></trigger>"
        "<trigger type=\"OnDone\"><input actionid=\"w2\"/><output listenerid=\"and\"/></trigger>"
        "<trigger type=\"OnDone\"><input actionid=\"and\"/><output listenerid=\"joined\"/></trigger>"
        "</vrelstructure></asset>");
    sequence->Start();
    sequence->Update(0.2f); // w1 is done: two of three triggers have fired
    EXPECT_EQ("a", w.TakeNotes());
    // Now 0.4 seconds have passed in total, more than the 0.35 of w2, so the third trigger fires.
    // The notes hold only "joined" because the previous TakeNotes already removed "a".
    sequence->Update(0.2f);
    EXPECT_EQ("joined", w.TakeNotes());
}

TEST(SequenceConditions, TimeOutsAreLoggedWithTheirSeconds)
{
    cl_SequenceWorld w;
    w.Begin();
    pugi::xml_document document;
    ParseXml(document, "<action type=\"MoveToPositionAction\" id=\"walk\"/>");
    // The document is declared first and so outlives the action, which keeps the element's node
    // valid for as long as the action exists.
    cl_MoveToPositionSeqAction action(document.document_element());
    action.TimeOut(2.5f);
    // A time of zero selects the message without seconds. The two expected texts differ right
    // after "TimeOut", so neither can be counted as the other.
    action.TimeOut(0.0f);
    EXPECT_EQ(1, w.m_log.Count("The 'MoveToPositionAction' Action with the Id 'walk' suffered a "
                               "TimeOut after 2.500000 seconds."));
    EXPECT_EQ(1, w.m_log.Count("The 'MoveToPositionAction' Action with the Id 'walk' suffered a "
                               "TimeOut."));
    EXPECT_TRUE(action.IsDone());
    EXPECT_TRUE(action.GetSyncToken().IsEmpty()); // no "syncgroup", no token
}
