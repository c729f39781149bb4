// Each hand-written chart in data/ shows one group of the interpreter's rules:
// after Start and after every event, the trace of entered (+) and exited (-)
// states and of the content that ran, and the states a save would write.
#include "StateChartTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct st_Step
{
    // Never null, since the test reads its first character to choose between Start and SendEvent.
    const char* event; // empty: Start
    // Tokens joined by single spaces. The bare "+" and "-" that open each first step are a state
    // with an empty id being entered and left.
    const char* trace;
    // Ids in the order the interpreter lists them, so "R1b R2a" and "R2a R1b" differ; empty once
    // the chart has ended.
    const char* active;
};

struct st_TraceCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    const char* chart;
    // Played in order on one chart, each from the state the last one left; the first has the empty
    // event, which starts the instance.
    std::vector<st_Step> steps;
};

// A step covers all that its event sets off. In queue.scxml "go" queues "later" while leaving A,
// yet the chart first passes through B to C, and only then does "later" lead to E. In
// history.scxml "back" after A2 gives A1, as only A is remembered, while "backdeep" after X2 gives
// X2 again.
const std::vector<st_TraceCase> kTraceCases = {
    {"DeepestStateFirstAndOnlyTheFirstRegion",
     "precedence.scxml",
     {
         {"", "+ - +S +A", "A"},
         {"go", "-A +B", "B"},
         {"go", "-B -S +C +R1 +R2 +R1a +R2a", "R1a R2a"},
         {"go", "-R1a +R1b", "R1b R2a"},
         {"go", "-R2a +R2b", "R1b R2b"},
     }},
    {"ExitAndEntryOrderWithContent",
     "entry_exit.scxml",
     {
         {"", "+ - +P in:P +A in:A", "A"},
         {"self", "-A out:A do:self +A in:A", "A"},
         {"sibling", "-A out:A do:sibling +B", "B"},
         {"stay", "do:stay", "B"},
         {"nowhere", "do:nowhere", "B"},
         {"up", "-B -P out:P +P in:P +A in:A", "A"},
         {"unknown", "", "A"},
     }},
    {"FinalStatesSendDoneEvents",
     "finals.scxml",
     {
         {"", "+ - +P +A", "A"},
         {"finish", "-A +F in:F -F -P +Q +Q1 +Q2 +Q1a +Q2a", "Q1a Q2a"},
         {"one", "-Q1a +Q1f", "Q1f Q2a"},
         {"two", "-Q2a +Q2f -Q1f -Q2f -Q1 -Q2 -Q +End -End", ""},
         {"finish", "", ""},
     }},
    {"ParallelEntryThroughARegionOrAsAWhole",
     "parallel_entry.scxml",
     {
         {"", "+ - +Idle", "Idle"},
         {"deep", "-Idle +Q +R1 +R2 +R1b", "R1b"},
         {"back", "-R1b -R1 -R2 -Q +Idle", "Idle"},
         {"whole", "-Idle +Q +R1 +R2 +R1a +R2a", "R1a R2a"},
     }},
    {"ShallowAndDeepHistory",
     "history.scxml",
     {
         {"", "+ - +Out", "Out"},
         {"back", "-Out +P +H -H +A +A1", "A1"},
         {"next", "-A1 +A2", "A2"},
         {"leave", "-A2 -A -P +Out", "Out"},
         {"back", "-Out +P +H -H +A +A1", "A1"},
         {"leave", "-A1 -A -P +Out", "Out"},
         {"tod", "-Out +D +X +X1", "X1"},
         {"next", "-X1 +X2", "X2"},
         {"leave", "-X2 -X -D +Out", "Out"},
         {"backdeep", "-Out +D +DH -DH +X +X2", "X2"},
     }},
    {"QueuedEventsEventlessTransitionsAndWildcards",
     "queue.scxml",
     {
         {"", "+ - +A", "A"},
         {"go", "-A send:later +B in:B -B +C -C later +E", "E"},
         {"X", "-E +D", "D"},
         {"anything", "-D star +A", "A"},
     }},
};

class StateChartTrace : public ::testing::TestWithParam<st_TraceCase>
{
};
} // namespace

TEST_P(StateChartTrace, FollowsTheExpectedTrace)
{
    // Declared before the chart and so destroyed after it.
    cl_CapturingLog log;
    const st_TraceCase& traceCase = GetParam();
    st_TracedChart chart(traceCase.chart);
    for (size_t i = 0; i < traceCase.steps.size(); ++i)
    {
        const st_Step& step = traceCase.steps[i];
        // Events repeat within a case, so a failure needs the index too.
        SCOPED_TRACE(testing::Message() << "step " << i << " '" << step.event << "'");
        if (*step.event == '\0')
            chart.interpreter->Start("asset");
        else
            chart.interpreter->SendEvent(step.event, nullptr, "asset");
        // Taking the trace also empties it, so it is called once a step and holds that step's
        // tokens alone.
        EXPECT_EQ(chart.binding.TakeTrace(), step.trace);
        // Asks for the default instance, "asset", the one started and sent to above.
        EXPECT_EQ(chart.ActiveStates(), step.active);
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, StateChartTrace, ::testing::ValuesIn(kTraceCases),
                         [](const testing::TestParamInfo<st_TraceCase>& info) {
                             return std::string(info.param.name);
                         });
