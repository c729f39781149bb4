/*
 * Loads charts from data files and checks the tree of states and transitions, mostly without
 * running it. The fixture loads loader.scxml anew for each test while its log is already
 * capturing, so a test can count the warnings of exactly one load. The remaining tests cover
 * charts without a usable initial state, path spelling, and input that yields no chart.
 */
#include "StateChartTestSupport.h"

#include "common/XmlHelpers.h"
#include "statechart/BasicState.h"
#include "statechart/StateChartTemplate.h"
#include "statechart/Transition.h"

#include <gtest/gtest.h>

namespace
{
class StateChartLoader : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use root and top
    // without checking them. Both point into the tree held by chart.
    void SetUp() override
    {
        chart.reset(LoadStateChartTemplate(DataFile("loader.scxml")));
        ASSERT_TRUE(chart);
        root = chart->GetRoot();
        top = root->FindById("top");
        ASSERT_TRUE(top);
    }

    // Looks at the transitions of "top" alone and compares the event text exactly, without
    // wildcards or regard for case rules. Gives the first match, or null.
    const Transition* TransitionFor(const std::string& event) const
    {
        for (const Transition* transition : top->GetTransitions())
        {
            if (transition->GetEvent() == event)
                return transition;
        }
        return nullptr;
    }

    // Joins the ids with blanks. A state with an empty id after others adds just its blank, so the
    // result can end in one.
    static std::string Ids(const std::vector<BasicState*>& states)
    {
        std::string joined;
        for (const BasicState* state : states)
            joined += (joined.empty() ? "" : " ") + state->GetId();
        return joined;
    }

    static std::string ScriptOf(const IAction* action)
    {
        const auto* script = dynamic_cast<const cl_ScriptAction*>(action);
        return script ? script->GetScript() : "<none>";
    }

    cl_CapturingLog log;
    std::unique_ptr<StateChartTemplate> chart;
    BasicState* root = nullptr;
    BasicState* top = nullptr;
};
} // namespace

TEST_F(StateChartLoader, KindsFollowTheElementNames)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"top", STATE_KIND_STATE},
        {"par", STATE_KIND_PARALLEL},
        {"fin", STATE_KIND_FINAL},
        {"hdeep", STATE_KIND_DEEP_HISTORY},
        {"hcaps", STATE_KIND_SHALLOW_HISTORY}, // "DEEP" is not "deep"
        {"hnone", STATE_KIND_SHALLOW_HISTORY},
        {"init", STATE_KIND_INITIAL},
        {"dm", STATE_KIND_STATE},
        {"toplevelsend", STATE_KIND_STATE},
    };
    for (const auto& expected : cases)
    {
        const BasicState* state = root->FindById(expected.first);
        ASSERT_TRUE(state) << expected.first;
        EXPECT_EQ(state->GetKind(), expected.second) << expected.first;
    }
    EXPECT_TRUE(root->FindById("fin")->IsAtomic());
    // A history state counts as compound here, even though it is a pseudo-state; a final state
    // counts as atomic.
    EXPECT_TRUE(root->FindById("hnone")->IsCompound());
}

TEST_F(StateChartLoader, TopLevelStatesHaveNoParentAndTheInitialPseudoStateComesLast)
{
    const std::vector<BasicState*>& topLevel = root->GetChildren();
    // Six written states, with "dup" among them twice, plus the initial pseudo-state. The
    // pseudo-state has an empty id, which explains the blank at the end of the expected text.
    ASSERT_EQ(topLevel.size(), 7u);
    EXPECT_EQ(Ids(topLevel), "top toplevelsend dup dup jump multiline ");
    // The parent is null and not the root, so code that walks up the parents ends at a top-level
    // state without meeting the root.
    for (const BasicState* state : topLevel)
        EXPECT_FALSE(state->GetParent());

    const BasicState* initial = topLevel.back();
    EXPECT_EQ(initial->GetKind(), STATE_KIND_INITIAL);
    ASSERT_EQ(initial->GetTransitions().size(), 1u);
    const Transition* toTop = initial->GetTransitions().front();
    EXPECT_EQ(Ids(toTop->GetTargets()), "top");
    // With neither event nor condition, the transition can be taken as soon as the chart starts.
    EXPECT_EQ(toTop->GetEvent(), "");
    EXPECT_EQ(toTop->GetCond(), "");

    const BasicState* r1 = root->FindById("r1");
    EXPECT_EQ(r1->GetParent(), root->FindById("par"));
    EXPECT_EQ(r1->GetParent()->GetParent(), top);
    // The argument is the state that may lie below. A state is not its own descendant, and the
    // root contains every state asked about here, although their parent links do not lead to it.
    EXPECT_TRUE(top->IsDescendant(r1));
    EXPECT_FALSE(r1->IsDescendant(top));
    EXPECT_FALSE(top->IsDescendant(top));
    EXPECT_TRUE(root->IsDescendant(top));
    EXPECT_TRUE(root->IsDescendant(r1));
    EXPECT_FALSE(top->IsDescendant(root->FindById("dup")));
}

TEST_F(StateChartLoader, TargetsAreSplitAtBlanksInTheOrderWritten)
{
    // Two blanks in a row do not produce an empty target. An unknown target is left out with a
    // warning while its neighbours stay, and a transition without targets is kept with an empty
    // list.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"two", "r1 fin"},      {"twoblanks", "r1 fin"}, {"three", "r1 fin top"},
        {"unknown", "r1 fin"},  {"bare", "fin"},         {"withscript", ""},
    };
    for (const auto& expected : cases)
    {
        const Transition* transition = TransitionFor(expected.first);
        ASSERT_TRUE(transition) << expected.first;
        EXPECT_EQ(Ids(transition->GetTargets()), expected.second) << expected.first;
    }
    // Losing one target leaves the rest of the transition intact, its condition included.
    EXPECT_EQ(TransitionFor("unknown")->GetCond(), "x == 1");
    EXPECT_EQ(log.CountContaining("State chart '" + DataFile("loader.scxml") +
                                      "': the target 'missing' names no state",
                                  LOG_WARNING),
              1);
}

TEST_F(StateChartLoader, ScriptContentIsTheTextOfAFirstChildScript)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"withscript", "go()"},     {"bare", "<none>"},         {"notscript", "<none>"},
        {"emptyscript", "<none>"},  {"commentfirst", "<none>"},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(ScriptOf(TransitionFor(expected.first)->GetAction()), expected.second)
            << expected.first;
    EXPECT_EQ(ScriptOf(top->GetOnEntry()), "<none>");
    EXPECT_EQ(ScriptOf(top->GetOnExit()), "second()");
}

TEST_F(StateChartLoader, ScriptsKeepTheirLineBreaks)
{
    // A Lua comment runs to the end of its line. Joined into one line, "b = 2" would become part
    // of the comment and would not run.
    EXPECT_EQ(ScriptOf(root->FindById("multiline")->GetOnEntry()),
              "a = 1 -- a line comment\nb = 2");
}

TEST_F(StateChartLoader, AStateWithoutIdIsSkippedWithOneWarning)
{
    // The skipped state takes its children with it.
    EXPECT_FALSE(root->FindById("lostchild"));
    for (const BasicState* child : top->GetChildren())
        EXPECT_FALSE(child->GetId().empty());
    // The message contains a line number of loader.scxml, so adding or removing lines above that
    // element breaks this test.
    EXPECT_EQ(log.CountContaining("State chart '" + DataFile("loader.scxml") +
                                      "': the <state> element in line 14 has no id",
                                  LOG_WARNING),
              1);
}

TEST_F(StateChartLoader, DuplicateIdsTargetTheLastAndAreFoundFirst)
{
    const BasicState* jump = root->FindById("jump");
    const BasicState* target = jump->GetTransitions().front()->GetTargets().front();
    // The two states called "dup" sit at index 2 and 3. A transition's target resolves to the
    // later one, whereas FindById stops at the earlier one.
    EXPECT_EQ(target, root->GetChildren()[3]);
    EXPECT_TRUE(target->GetChildren().empty());
    EXPECT_EQ(root->FindById("dup"), root->GetChildren()[2]);
    EXPECT_EQ(log.CountContaining("the id 'dup' is used more than once", LOG_WARNING), 1);
}

TEST(StateChartLoading, AnUnknownInitialStateLoadsAChartThatStartsEmpty)
{
    cl_CapturingLog log;
    st_TracedChart chart("unknown_initial.scxml");
    // The written state is the only child, so no initial pseudo-state was added for a target that
    // does not exist. Start then has nothing to enter.
    ASSERT_EQ(chart.interpreter->GetChart()->GetRoot()->GetChildren().size(), 1u);
    EXPECT_EQ(log.CountContaining("the initial state 'nothere' names no state", LOG_WARNING), 1);
    chart.interpreter->Start("asset");
    EXPECT_EQ(chart.binding.TakeTrace(), "");
    EXPECT_EQ(chart.ActiveStates(), "");

    st_TracedChart withoutInitial("no_initial.scxml");
    ASSERT_EQ(withoutInitial.interpreter->GetChart()->GetRoot()->GetChildren().size(), 1u);
    withoutInitial.interpreter->Start("asset");
    EXPECT_EQ(withoutInitial.binding.TakeTrace(), "");
}

TEST(StateChartLoading, BackslashesInThePathLoadTheSameFileIntoSeparateCharts)
{
    std::string path = DataFile("no_initial.scxml");
    std::unique_ptr<StateChartTemplate> withSlashes(LoadStateChartTemplate(path));
    for (char& c : path)
        c = (c == '/') ? '\\' : c;
    std::unique_ptr<StateChartTemplate> withBackslashes(LoadStateChartTemplate(path));
    ASSERT_TRUE(withSlashes);
    ASSERT_TRUE(withBackslashes);
    // Both charts are alive at this point, so different addresses prove that they share no states.
    EXPECT_NE(withSlashes->GetRoot()->FindById("a"), withBackslashes->GetRoot()->FindById("a"));
    // The name is stored with forward slashes, whichever way the path was written.
    EXPECT_EQ(withBackslashes->GetName(), DataFile("no_initial.scxml"));
}

TEST(StateChartLoading, AFileThatDoesNotParseIsNamedInOneLineWithItsPlace)
{
    cl_CapturingLog log;
    EXPECT_EQ(LoadStateChartTemplate(DataFile("broken.scxml")), nullptr);
    // The text stops before the column number, so the test fixes the row but not the column.
    EXPECT_EQ(log.CountContaining("A parse error occured in '" + DataFile("broken.scxml") + "' in row 3 col "), 1);
    // The parse error must be the whole output, with no second line about the failed load.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(StateChartLoading, NoFileOrNoScxmlElementGivesNull)
{
    EXPECT_FALSE(LoadStateChartTemplate(DataFile("does_not_exist.scxml")));
    EXPECT_FALSE(LoadStateChartTemplate(DataFile(""))); // the folder itself
    EXPECT_FALSE(LoadStateChartTemplate(DataFile("not_a_chart.xml")));
    // An empty node, which pugixml returns when a lookup finds nothing, gives null too, so a
    // caller can pass on a lookup result unchecked.
    EXPECT_FALSE(BuildStateChartTemplate(pugi::xml_node()));
}
