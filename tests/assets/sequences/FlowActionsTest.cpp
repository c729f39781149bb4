/*
 * Plays small sequences written as XML text and checks what their flow actions do: scripts, waits,
 * markers and jumps. Scripts and note actions leave notes in a cl_SequenceWorld, and TakeNotes
 * returns them joined by " | " and empties the list, so each check sees just what ran since the
 * last one. Tests that care about time call Start and Update themselves, while the others hand the
 * sequence to Play. Begin comes before any sequence is made or played.
 */
#include "assets/sequences/SequenceWorld.h"

#include "common/LuaCallBudget.h"
#include "common/Random15.h"

#include <gtest/gtest.h>

#include <map>

TEST(FlowActions, ScriptsRunAsTheirCallerOrAsPlainLua)
{
    cl_SequenceWorld w;
    w.Begin();
    const std::string actions =
        "<action type=\"ScriptAction\" id=\"s\">note('script ' .. this)</action>"
        "<action type=\"VrelScriptAction\" id=\"v\">note('vrel ' .. tostring(this))</action>";

    cl_SequenceAsset* called = w.MakeList("called", actions);
    // With a caller set, both script types see it as "this", and the caller itself gets a last
    // note carrying the sequence's id once the sequence is done.
    called->SetCallerLogic(w.Logic("items.box"));
    w.Play(called);
    EXPECT_EQ("script items.box | vrel items.box | items.box done string:called", w.TakeNotes());

    // Clearing first keeps the count below to this second play.
    w.m_log.Clear();
    w.Play(w.MakeList("uncalled", actions));
    // Without a caller, joining "this" to a string fails and is logged, while tostring(this) gives
    // empty text. The failed action does not stop the one after it.
    EXPECT_EQ("vrel ", w.TakeNotes());
    EXPECT_EQ(1, w.m_log.Count("ScriptSeqAction 's' failed to execute!"));

    // A script whose first child is its condition has no script.
    w.Play(w.MakeList("empty", "<action type=\"VrelScriptAction\"><condition>true</condition>"
                               "note('text after the condition')</action>" +
                                   Note("next")));
    EXPECT_EQ("next", w.TakeNotes());
}

TEST(FlowActions, AScriptThatNeverEndsStopsAfterTheBudgetAndTheSequenceGoesOn)
{
    // The destructor sets the budget again on every way out of the test, so the short limit does
    // not leak into later tests. The 100 ms set here are the 0.1 s in the expected log line.
    struct st_ShortBudget
    {
        st_ShortBudget() { cl_LuaCallBudget::SetBudgetForTests(std::chrono::milliseconds(100)); }
        ~st_ShortBudget() { cl_LuaCallBudget::SetBudgetForTests(std::chrono::milliseconds(0)); }
    } budget;
    cl_SequenceWorld w;
    w.Begin();
    w.Play(w.MakeList("spin", "<action type=\"VrelScriptAction\">while true do end</action>" +
                                  Note("after")));
    EXPECT_EQ("after", w.TakeNotes());
    EXPECT_EQ(1, w.m_log.Count("script ran longer than 0.1 s")) << w.m_log.Complaints();
}

TEST(FlowActions, WaitsCountDownThenWaitForTheirCondition)
{
    cl_SequenceWorld w;
    w.Begin();
    w.Lua("_globals = _globals or {} _globals.flag = false");
    cl_SequenceAsset* sequence = w.MakeList(
        "wait", "<action type=\"WaitAction\" duration=\"1.5\">_globals.flag == true</action>" +
                    Note("after"));
    sequence->Start();
    // 1.0 + 0.4 = 1.4 s is still short of 1.5 s. The 0.2 s step further down brings it to 1.6 s,
    // and from there only the false flag holds the wait.
    sequence->Update(1.0f);
    sequence->Update(0.4f);
    EXPECT_EQ("", w.TakeNotes());
    sequence->SkipRunningActions(); // skipping leaves waits alone
    sequence->Update(0.2f);
    EXPECT_EQ("", w.TakeNotes());
    EXPECT_FALSE(sequence->IsFinished());
    w.Lua("_globals.flag = true");
    sequence->Update(0.01f);
    EXPECT_EQ("after", w.TakeNotes());

    // Duration 0 and no text: done inside its start.
    cl_SequenceAsset* instant =
        w.MakeList("instant", "<action type=\"WaitAction\" duration=\"0\"/>" + Note("at once"));
    // No Update follows, so both the wait and the note after it must run within Start.
    instant->Start();
    EXPECT_EQ("at once", w.TakeNotes());
}

TEST(FlowActions, AWaitConditionThatRaisesIsLoggedOncePerRun)
{
    cl_SequenceWorld w;
    w.Begin();
    cl_SequenceAsset* sequence =
        w.MakeList("wait", "<action type=\"WaitAction\">missing.field == 1</action>");
    // Indexing the nil global raises on evaluation, yet 20 updates may log just one line. The
    // second run shows that Start makes the error reportable again.
    for (int run = 0; run < 2; ++run)
    {
        w.m_log.Clear();
        sequence->Start();
        for (int frame = 0; frame < 20; ++frame)
            sequence->Update(0.1f);
        EXPECT_FALSE(sequence->IsFinished());
        EXPECT_EQ(1u, w.m_log.Lines().size());
        // The wait can never finish by itself, so the run is ended here before the next Start.
        sequence->Abort();
    }
}

TEST(FlowActions, RandomTargetsDrawOnlyExistingMarkers)
{
    // A fixed seed makes the draws the same on every run.
    cl_Random15::Shared().Seed(7);
    struct
    {
        const char* target;
        // The number after the underscore is how many markers to draw from, counted from 0:
        // random_3 gives "0", "1" or "2". Without a number the count is two.
        int markers;
    } cases[] = {{"random_3", 3}, {"random", 2}, {"random_", 2}, {"random_1", 1}};
    for (const auto& c : cases)
    {
        std::map<std::string, int> drawn;
        for (int i = 0; i < 1000; ++i)
            ++drawn[cl_SequenceAsset::ResolveMarkerName(c.target)];
        // The size has to be checked before the loop below, because operator[] would insert a
        // missing name and hide the gap.
        EXPECT_EQ(static_cast<size_t>(c.markers), drawn.size()) << c.target;
        for (int m = 0; m < c.markers; ++m)
            EXPECT_GT(drawn[std::to_string(m)], 0) << c.target << " " << m;
    }
    EXPECT_EQ("plain", cl_SequenceAsset::ResolveMarkerName("plain"));
}

TEST(FlowActions, GoToContinuesAtItsMarker)
{
    cl_SequenceWorld w;
    w.Begin();
    const std::string markers =
        "<action type=\"MarkerAction\" id=\"m0\" marker=\"0\"/>"
        "<action type=\"MarkerAction\" id=\"m1\" marker=\"1\"/>"
        "<action type=\"MarkerAction\" id=\"m2\" marker=\"2\"/>" +
        Note("n0", "0") + Note("n1", "1") + Note("n2", "2") + Note("tail");
    const std::string structure =
        "<trigger type=\"OnDone\"><input actionid=\"m0\"/><output listenerid=\"n0\"/></trigger>"
        "<trigger type=\"OnDone\"><input actionid=\"m1\"/><output listenerid=\"n1\"/></trigger>"
        "<trigger type=\"OnDone\"><input actionid=\"m2\"/><output listenerid=\"n2\"/></trigger>"
        "<trigger type=\"OnDone\"><input actionid=\"go\"/><output listenerid=\"tail\"/></trigger>";
    std::map<std::string, int> reached;
    for (int i = 0; i < 300; ++i)
    {
        cl_SequenceAsset* sequence = w.Make(
            "<asset id=\"jump\"><action type=\"GoToAction\" id=\"go\" targetmarker=\"random_3\"/>" +
            markers + "<vrelstructure start=\"go\">" + structure + "</vrelstructure></asset>");
        w.Play(sequence);
        ++reached[w.TakeNotes()];
    }
    // The marker is queued behind the go-to's own successor, in trigger order.
    for (const auto& entry : reached)
        EXPECT_TRUE(entry.first == "tail | 0" || entry.first == "tail | 1" ||
                    entry.first == "tail | 2")
            << entry.first;
    // The loop above admits three texts only, so a size of 3 means each marker was reached at
    // least once.
    EXPECT_EQ(3u, reached.size());

    // A name no marker has: only the go-to's own trigger goes on.
    w.Play(w.Make("<asset id=\"nowhere\"><action type=\"GoToAction\" id=\"go\" "
                  "targetmarker=\"missing\"/>" +
                  markers + "<vrelstructure start=\"go\">" + structure + "</vrelstructure></asset>"));
    EXPECT_EQ("tail", w.TakeNotes());
}
