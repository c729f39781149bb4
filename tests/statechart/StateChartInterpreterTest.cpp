/*
 * Drives the interpreter through small charts and compares what happened, in order, with a trace
 * string. In a trace "+X" is a state entered and "-X" a state left, both told by listeners, while
 * words such as "in:A" come from content run through the test binding. TakeTrace also empties the
 * trace, so a test calls it after Start to drop the entries it does not care about. The later
 * tests push charts into endless loops and event floods, and check that the guards stop them with
 * one error each and leave the chart usable.
 */
#include "StateChartTestSupport.h"

#include <gtest/gtest.h>

TEST(StateChartEventNames, MatchWithoutRegardToCaseAndWithWildcards)
{
    struct st_Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // An empty pattern matches any name. A star may stand for nothing, so "sequence*" matches
    // "sequence", yet a lone "*" refuses the empty name. A question mark needs exactly one
    // character. A blank is an ordinary character and does not separate alternatives.
    const st_Case cases[] = {
        {"character.interact", "character.Interact", true},
        {"Character.Interact", "CHARACTER.INTERACT", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abcd", false},
        {"*", "x", true},
        {"*", "", false},
        {"", "", true},
        {"", "anything", true},
        {"sequence.*", "sequence.Done", true},
        {"sequence.*", "sequence", false},
        {"sequence*", "sequence", true},
        {"sequence*", "sequence.Done", true},
        {"sequence", "sequence.Done", false},
        {"a b", "a b", true},
        {"a b", "a", false},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*.done", "P.Done", true},
        {"a**", "a", true},
    };
    for (const st_Case& c : cases)
        EXPECT_EQ(StateChartInterpreter::MatchEventName(c.pattern, c.name), c.matches)
            << "'" << c.pattern << "' against '" << c.name << "'";
}

TEST(StateChartRestore, ReentersSavedStatesWithoutTheirEntryContent)
{
    st_TracedChart chart("entry_exit.scxml");
    // B's parent P is entered first although it was not in the list, and the unknown id is
    // dropped.
    chart.interpreter->RestoreConfiguration({"B", "NoSuchState"}, "asset", {});
    EXPECT_EQ(chart.binding.TakeTrace(), "+P +B");
    EXPECT_EQ(chart.ActiveStates(), "B");

    // Default entry after the restore runs with its content.
    chart.interpreter->RestoreConfiguration({"P"}, "other", {});
    // P was in the saved list, so its content stays silent. Its child A was not and is entered by
    // default, so "in:A" appears.
    EXPECT_EQ(chart.binding.TakeTrace(), "+P +A in:A");
    EXPECT_EQ(chart.ActiveStates("other"), "A");

    // Content runs again once restored.
    chart.interpreter->SendEvent("up", nullptr, "asset");
    EXPECT_EQ(chart.binding.TakeTrace(), "-B -P out:P +P in:P +A in:A");
}

TEST(StateChartRestore, SavedConfigurationAndHistoryResumeInAFreshInterpreter)
{
    // The two containers are all that passes from the first interpreter to the second; the inner
    // block destroys the first one before the restore.
    StateChartInterpreter::StateIdList active;
    StateChartInterpreter::HistoryIdMap history;
    {
        st_TracedChart chart("history.scxml");
        chart.interpreter->Start("asset");
        for (const char* event : {"back", "next", "leave", "tod", "next"})
            chart.interpreter->SendEvent(event, nullptr, "asset");
        chart.interpreter->GetActiveStates(active, "asset");
        chart.interpreter->GetHistory(history, "asset");
    }
    EXPECT_EQ(active, StateChartInterpreter::StateIdList({"X2"}));
    EXPECT_EQ(history, StateChartInterpreter::HistoryIdMap({{"H", {"A"}}}));

    // Spoils the saved history on purpose: one id that no longer exists beside a valid one, and a
    // record for a history state the chart does not have. The restore has to cope with both.
    history["DH"] = {"X1", "Gone"};
    history["NoHistory"] = {"A1"};
    st_TracedChart resumed("history.scxml");
    resumed.interpreter->RestoreConfiguration(active, "asset", history);
    EXPECT_EQ(resumed.binding.TakeTrace(), "+D +X +X2");

    resumed.interpreter->SendEvent("leave", nullptr, "asset");
    resumed.interpreter->SendEvent("back", nullptr, "asset");
    // "back" passes through the history state H, which recorded A. A1 is not in that record, so it
    // comes from A's default entry.
    EXPECT_EQ(resumed.binding.TakeTrace(), "-X2 -X -D +Out -Out +P +H -H +A +A1");

    StateChartInterpreter::HistoryIdMap saved;
    resumed.interpreter->GetHistory(saved, "asset");
    // Leaving D recorded X2, which replaced the X1 that was loaded with the history.
    EXPECT_EQ(saved["DH"], StateChartInterpreter::StateIdList({"X2"}));
}

TEST(StateChartHistory, WithADeepAndAShallowHistoryTheShallowOneRecordsTheActiveChildren)
{
    st_TracedChart chart("both_histories.scxml");
    chart.interpreter->Start("asset");
    chart.interpreter->SendEvent("next", nullptr, "asset");
    chart.interpreter->SendEvent("leave", nullptr, "asset");
    StateChartInterpreter::HistoryIdMap history;
    chart.interpreter->GetHistory(history, "asset");
    // The whole map is compared, so this also shows that the deep history has no record of its
    // own.
    EXPECT_EQ(history, StateChartInterpreter::HistoryIdMap({{"MS", {"Y"}}}))
        << "the first shallow child holds the record, though the deep one comes first";
}

TEST(StateChartQueue, QueuedEventKeepsItsDataAfterTheSenderReleasedIt)
{
    st_TracedChart chart("event_data.scxml");
    chart.interpreter->Start("asset");
    chart.binding.TakeTrace();
    // This value goes with "go" and must not turn up in the trace: B's entry sees null, and the
    // transition out of B sees the "payload" that was queued with "later".
    cl_Argument outer;
    outer.SetInt(7);
    chart.interpreter->SendEvent("go", &outer, "asset");
    // Entry content gets no data; the queued event gets its own copy.
    EXPECT_EQ(chart.binding.TakeTrace(),
              "-A send:later=payload +B data=null -B data=payload +C");
}

TEST(StateChartQueue, ConditionsAreAskedOnlyForMatchingEvents)
{
    st_TracedChart chart("event_data.scxml");
    chart.interpreter->RestoreConfiguration({"C"}, "asset", {});
    chart.binding.TakeTrace();
    chart.interpreter->SendEvent("other", nullptr, "asset");
    // A condition can run a script, so one that belongs to another event must not be evaluated at
    // all.
    EXPECT_EQ(chart.binding.conditionsEvaluated, 0);
    chart.interpreter->SendEvent("gated", nullptr, "asset");
    // The condition was asked once and failed, since the flag "open" is not set yet. With the flag
    // set, the same event takes the transition, even in capitals.
    EXPECT_EQ(chart.binding.conditionsEvaluated, 1);
    EXPECT_EQ(chart.ActiveStates(), "C");
    chart.binding.flags["open"] = true;
    chart.interpreter->SendEvent("GATED", nullptr, "asset");
    EXPECT_EQ(chart.ActiveStates(), "A");
}

TEST(StateChartQueue, AScriptMayRemoveItsOwnInstance)
{
    st_TracedChart chart("event_data.scxml");
    chart.interpreter->RestoreConfiguration({"C"}, "asset", {});
    // The instance disappears while its own event is being processed, so the interpreter must not
    // use it once the script returns. The next event finds no instance and changes nothing.
    chart.interpreter->SendEvent("remove", nullptr, "asset");
    chart.interpreter->SendEvent("gated", nullptr, "asset");
    EXPECT_FALSE(chart.interpreter->IsStateActive("C", "asset"));
    EXPECT_EQ(chart.ActiveStates(), "");
}

TEST(StateChartQueue, InstancesOfOneInterpreterAreIndependent)
{
    st_TracedChart chart("precedence.scxml");
    chart.interpreter->Start("first");
    chart.interpreter->Start("second");
    chart.interpreter->SendEvent("go", nullptr, "first");
    EXPECT_TRUE(chart.interpreter->IsStateActive("B", "first"));
    EXPECT_TRUE(chart.interpreter->IsStateActive("A", "second"));
    EXPECT_FALSE(chart.interpreter->IsStateActive("A", "never"));

    // Sending to an instance that was not started is ignored and does not create it.
    chart.interpreter->SendEvent("go", nullptr, "never");
    EXPECT_EQ(chart.ActiveStates("never"), "");
}

TEST(StateChartLifecycle, StopExitsEverythingAndRemoveForgetsTheHistory)
{
    st_TracedChart chart("history.scxml");
    chart.interpreter->Start("asset");
    chart.interpreter->SendEvent("back", nullptr, "asset");
    chart.binding.TakeTrace();
    chart.interpreter->StopInstance("asset");
    // Children leave before their parents, from the innermost state outwards.
    EXPECT_EQ(chart.binding.TakeTrace(), "-A1 -A -P");
    EXPECT_EQ(chart.ActiveStates(), "");
    // A stopped instance ignores events, hence the empty trace.
    chart.interpreter->SendEvent("leave", nullptr, "asset");
    EXPECT_EQ(chart.binding.TakeTrace(), "");

    StateChartInterpreter::HistoryIdMap history;
    chart.interpreter->GetHistory(history, "asset");
    EXPECT_TRUE(history.empty()); // no record for the top-level state's own history

    chart.interpreter->RemoveInstance("asset");
    chart.interpreter->Start("asset");
    // "Out" is where a first start leads, so nothing of the earlier run is left.
    EXPECT_EQ(chart.ActiveStates(), "Out");
}

TEST(StateChartLifecycle, ExitTellsListenersThenRunsExitContentThenTheBinding)
{
    st_TracedChart chart("entry_exit.scxml");
    // Adds the "left:" marks, which show when the binding is told about an exit. Without them the
    // trace could not prove that this comes after the exit content and before the transition's
    // own.
    chart.binding.traceLeft = true;
    chart.interpreter->Start("asset");
    chart.binding.TakeTrace();
    chart.interpreter->SendEvent("self", nullptr, "asset");
    EXPECT_EQ(chart.binding.TakeTrace(), "-A out:A left:A do:self +A in:A");
}

TEST(StateChartLifecycle, WithoutABindingConditionsHoldAndContentIsSkipped)
{
    // The second argument leaves out the binding. The trace still fills, because listeners write
    // the "+" and "-" marks, but nothing from content appears.
    st_TracedChart chart("queue.scxml", false);
    chart.interpreter->Start("asset");
    chart.binding.TakeTrace();
    chart.interpreter->SendEvent("go", nullptr, "asset");
    // A single "go" leads through B and C back to A.
    EXPECT_EQ(chart.binding.TakeTrace(), "-A +B -B +C -C +A");
}

TEST(StateChartGuards, EventlessCyclesStopAndTheChartStaysUsable)
{
    const struct
    {
        const char* event;
        const char* stoppedAt;
    } cases[] = {{"spin", "stopped at the state 'A'"},
                 {"nest", "stopped at the state 'P.init'"},
                 {"finish", "stopped at the state 'R'"}}; // the done events share the budget
    for (const auto& c : cases)
    {
        // A new log and chart for each case, so that each count of 1 belongs to this event alone.
        cl_CapturingLog log;
        st_TracedChart chart("cycle.scxml");
        chart.interpreter->Start("asset");
        chart.interpreter->SendEvent(c.event, nullptr, "asset");
        EXPECT_EQ(log.CountContaining("State chart '" + DataFile("cycle.scxml") +
                                          "' of 'asset': more than 1000 eventless transitions",
                                      LOG_ERROR),
                  1)
            << c.event;
        EXPECT_EQ(log.CountContaining(c.stoppedAt), 1) << c.event;

        chart.interpreter->SendEvent("calm", nullptr, "asset");
        EXPECT_EQ(chart.ActiveStates(), "Idle") << c.event;
    }
}

TEST(StateChartGuards, EventsSentDuringARestoreDoNotResetTheEventlessGuard)
{
    // Outside any event the entry's event is processed at once, inside the cycle.
    cl_CapturingLog log;
    st_TracedChart chart("cycle.scxml");
    // Were the count to start again with each event sent from inside the cycle, it could stay
    // below 1000 and the loop would not end.
    chart.interpreter->RestoreConfiguration({"Q"}, "asset", {});
    EXPECT_EQ(log.CountContaining("more than 1000 eventless transitions in one step, stopped at "
                                  "the state 'Q.init'",
                                  LOG_ERROR),
              1);
    chart.interpreter->SendEvent("calm", nullptr, "asset");
    EXPECT_EQ(chart.ActiveStates(), "Idle");
}

TEST(StateChartGuards, AnEventThatKeepsSendingItselfIsCutOff)
{
    cl_CapturingLog log;
    st_TracedChart chart("cycle.scxml");
    chart.interpreter->Start("asset");
    // Each echo is a real event, so the limit on eventless transitions does not apply. A second
    // limit, 10000 events in one run, ends it.
    chart.interpreter->SendEvent("echo", nullptr, "asset");
    EXPECT_EQ(log.CountContaining("more than 10000 events in one run, the last was 'echo'",
                                  LOG_ERROR),
              1);
    chart.interpreter->SendEvent("calm", nullptr, "asset");
    EXPECT_EQ(chart.ActiveStates(), "Idle");
}

TEST(StateChartGuards, AnInstanceHoldsTenThousandWaitingEventsAndDropsTheRestWithOneErrorPerStep)
{
    cl_CapturingLog log;
    st_TracedChart chart("flood.scxml");
    // The common start of the message; the tests append the state's name to it.
    const std::string dropped = "State chart '" + DataFile("flood.scxml") +
                                "' of 'asset': more than 10000 events wait; 'tick' and any further "
                                "events of this step are dropped, in the state ";
    // Counts the ticks since the last call. The trace is copied before it is cleared, as the count
    // needs the entries.
    const auto ticks = [&chart] {
        const std::vector<std::string> trace = chart.binding.trace;
        chart.binding.trace.clear();
        return std::count(trace.begin(), trace.end(), "tick");
    };

    // Sent while the instance starts: all wait for the start's end. The state named is the one
    // entered, not the nameless initial step that entered it.
    chart.interpreter->Start("asset");
    EXPECT_EQ(log.CountContaining(dropped + "'Start'.", LOG_ERROR), 1);
    EXPECT_EQ(ticks(), 10000) << "the waiting events all ran, the dropped ones never";

    // Sent while "again" is processed, which waits at the head of the queue itself; the state
    // named is the one whose transition was taken.
    chart.interpreter->SendEvent("again", nullptr, "asset");
    // The log is not cleared in between, so 2 means one line from Start and one from "again".
    EXPECT_EQ(log.CountContaining(dropped + "'Start'.", LOG_ERROR), 2);
    // "again" itself takes one of the 10000 places, which leaves 9999 for ticks.
    EXPECT_EQ(ticks(), 9999);
    // The run's limit complains above 10000. The start processes 10000 ticks, and the second run
    // "again" plus 9999, so both just reach it.
    EXPECT_EQ(log.CountContaining("events in one run", LOG_ERROR), 0) << "the run's own guard stays quiet";
    EXPECT_EQ(log.CountContaining("more than 10000 events wait", LOG_ERROR), 2) << "one line per step";
    EXPECT_EQ(log.CountContaining("in the state ''", LOG_ERROR), 0);
    EXPECT_EQ(chart.ActiveStates(), "Again");
}

TEST(StateChartQueue, EachEventRunsToCompletionBeforeTheEventsItSentInTheirOrder)
{
    cl_CapturingLog log;
    st_TracedChart chart("completion.scxml");
    chart.interpreter->Start("asset");
    chart.binding.TakeTrace();
    chart.interpreter->SendEvent("a", nullptr, "asset");
    // "b" waits until "a" has entered "First" with its entry content, "c" until "b" is done.
    EXPECT_EQ(chart.binding.TakeTrace(),
              "-Idle send:b +First send:c -First b-content +Second -Second c-content +Third");
    EXPECT_EQ(chart.ActiveStates(), "Third");
    // The log was created before the chart, so this covers loading as well as running.
    EXPECT_TRUE(log.Lines().empty());
}
