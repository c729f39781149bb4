// The minigame manager with recording minigames and a charted owner: what runs when, who is
// stopped when a minigame or its owner starts or stops one from inside a call, the fallback
// "default", and the "minigame" elements of the chapter data.
#include "MinigameWorld.h"

#include <gtest/gtest.h>

#include <OgreRoot.h>

namespace
{
// One row of the table test: the loop builds a new world with the minigames "a" and "b", lets act
// drive the manager, then compares the recorded calls and the minigame left running with the row.
struct st_RunCase
{
    const char* what;
    std::function<void(cl_MinigameWorld&, cl_RecordingMinigame& a, cl_RecordingMinigame& b)> act;
    // The expected list as Take joins it. In "a Start a" the first word is the recorder's tag and
    // the last the name passed to Start.
    const char* calls;
    const char* running; // the name of the minigame running afterwards, "" for none
};

class MinigameManagerTest : public ::testing::Test
{
protected:
    // Held by pointer so that a test can destroy the world and build another in its place.
    std::unique_ptr<cl_MinigameWorld> m_w = std::make_unique<cl_MinigameWorld>();
};

// The manager hands out the running minigame without its name, so the name is found by comparing
// pointers. A fallback started as "zz" therefore reports "default".
std::string Running(cl_MinigameWorld& w)
{
    cl_Minigame* current = w.m_minigames->GetCurrentMinigame();
    for (const char* name : {"a", "b", "default", "easy"})
    {
        // The check of current comes first: with nothing running, a null result for an
        // unregistered name would otherwise count as a match.
        if (current && current == w.m_minigames->FindMinigame(name))
            return name;
    }
    return current ? "<other>" : "";
}
} // namespace

TEST_F(MinigameManagerTest, RunsOneMinigameAtATimeAndStopsOnlyTheOneThatIsDone)
{
    const st_RunCase cases[] = {
        {"a start stops the running one first",
         [](cl_MinigameWorld& w, cl_RecordingMinigame&, cl_RecordingMinigame&) {
             w.m_minigames->StartMinigame("a", nullptr);
             w.m_minigames->StartMinigame("b", nullptr);
         },
         "a Start a | a Stop | b Start b", "b"},
        {"stopping while nothing runs does nothing",
         [](cl_MinigameWorld& w, cl_RecordingMinigame&, cl_RecordingMinigame&) { w.m_minigames->StopMinigame(); },
         "", ""},
        {"a false Update stops it in the same tick",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame&) {
             // The first tick's Update returns true, the second's returns false and brings the
             // Stop at once, and the third finds nothing to update.
             w.m_minigames->StartMinigame("a", nullptr);
             w.Tick();
             a.done = true;
             w.Tick();
             w.Tick();
         },
         "a Start a | a Update | a Update | a Stop", ""},
        {"a stop inside Update is not repeated",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame&) {
             w.m_minigames->StartMinigame("a", nullptr);
             a.done = true;
             // Here the minigame is ended twice, by the call inside Update and by the false that
             // Update then returns, yet it may hear only one Stop.
             a.onUpdate = [&w] { w.m_minigames->StopMinigame(); };
             w.Tick();
         },
         "a Start a | a Update | a Stop", ""},
        {"a final Update that starts another leaves the new one running",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame&) {
             w.m_minigames->StartMinigame("a", nullptr);
             a.done = true;
             // The false returned belongs to "a", but "b" is current by the time the manager sees
             // it. Stopping whatever is current would end the wrong minigame.
             a.onUpdate = [&w] { w.m_minigames->StartMinigame("b", nullptr); };
             w.Tick();
         },
         "a Start a | a Update | a Stop | b Start b", "b"},
        {"a key handler may start another",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame&) {
             w.m_minigames->StartMinigame("a", nullptr);
             a.onKey = [&w] { w.m_minigames->StartMinigame("b", nullptr); };
             // The key goes straight to the minigame. "a" is stopped while its own OnKeyPressed is
             // still on the stack, so stopping must not delete it.
             w.m_minigames->GetCurrentMinigame()->OnKeyPressed(30);
         },
         "a Start a | a OnKeyPressed 30 | a Stop | b Start b", "b"},
        {"the owner stops it inside an event",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame&) {
             w.m_minigames->StartMinigame("a", w.Owner());
             // The stop comes from deep inside the tick: Update sends the event, the owner's chart
             // passes it to "heard", and this hook runs. The receiver notes the event before
             // calling the hook, so "owner won" precedes "a Stop".
             w.m_heard->onEvent = [&w](const std::string&) { w.m_minigames->StopMinigame(); };
             a.onUpdate = [&a] { a.SendEvent("won"); };
             w.Tick();
             EXPECT_EQ(a.GetOwner(), nullptr) << "a stopped minigame keeps no owner";
         },
         "a Start a | a Update | owner won | a Stop", ""},
        {"the owner starts the next one inside an event of the last Update",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame& b) {
             w.m_minigames->StartMinigame("a", w.Owner());
             w.m_heard->onEvent = [&w](const std::string&) { w.m_minigames->StartMinigame("b", w.Owner()); };
             a.onUpdate = [&a] { a.SendEvent("won"); };
             // With done set, Update also returns false after "b" has started. Neither the new
             // minigame nor its owner may be lost in that clean-up.
             a.done = true;
             w.Tick();
             EXPECT_EQ(b.GetOwner(), w.Owner());
             EXPECT_EQ(w.m_minigames->GetOwner(), w.Owner());
         },
         "a Start a | a Update | owner won | a Stop | b Start b", "b"},
        {"pointer moves and presses reach it through the GUI system's way",
         [](cl_MinigameWorld& w, cl_RecordingMinigame&, cl_RecordingMinigame&) {
             ASSERT_EQ(w.m_gui->GetMinigameInput(), w.m_minigames.get());
             // Nothing runs yet, so this move must vanish without a record; the expected list
             // begins with the Start.
             w.m_gui->GetMinigameInput()->MinigameMouseMoved(0.5f, 0.5f);
             w.m_minigames->StartMinigame("a", nullptr);
             w.m_gui->GetMinigameInput()->MinigameMouseMoved(0.5f, 0.5f);
             w.m_gui->GetMinigameInput()->MinigameMousePressed(0.5f, 0.5f, 1);
         },
         "a Start a | a OnMouseMoved | a OnMousePressed 1", "a"},
        {"without an owner its events go nowhere",
         [](cl_MinigameWorld& w, cl_RecordingMinigame& a, cl_RecordingMinigame&) {
             w.m_minigames->StartMinigame("a", nullptr);
             // The event must be dropped quietly too, as the loop below accepts no complaint in
             // the log.
             a.SendEvent("won");
         },
         "a Start a", "a"},
    };
    for (const st_RunCase& c : cases)
    {
        // The old world has to go first. A plain assignment would build the new one while the old
        // still lives, and the old receiver's destructor would then unregister the new "heard".
        m_w.reset();
        m_w = std::make_unique<cl_MinigameWorld>();
        // The manager takes both over, so these pointers are good only as long as this world.
        cl_RecordingMinigame* a = m_w->Add("a");
        cl_RecordingMinigame* b = m_w->Add("b");
        c.act(*m_w, *a, *b);
        EXPECT_EQ(m_w->Take(), c.calls) << c.what;
        EXPECT_EQ(Running(*m_w), c.running) << c.what;
        EXPECT_EQ(m_w->m_minigames->IsMinigameRunning(), *c.running != '\0') << c.what;
        EXPECT_EQ(m_w->m_world->m_log.Complaints(), "") << c.what;
    }
}

TEST_F(MinigameManagerTest, AnUnknownNameShowsTheDefaultMinigameUnderThatName)
{
    m_w->m_host.shown = m_w->m_camera;
    m_w->m_minigames->StartMinigame("zz", m_w->Owner());
    cl_Minigame* fallback = m_w->m_minigames->FindMinigame("default");
    ASSERT_EQ(m_w->m_minigames->GetCurrentMinigame(), fallback);
    EXPECT_EQ(fallback->GetOwner(), m_w->Owner());
    EXPECT_TRUE(m_w->HasOgreScene("minigame_zz"));
    EXPECT_EQ(m_w->m_host.calls, Calls({"SetCamera MinigameCam_zz"}));
    EXPECT_FALSE(m_w->m_minigames->HasMinigame("zz")) << "nothing is registered for the name";

    // The same fallback object is stopped and started again. Scene and camera are named after the
    // name passed to Start, so "minigame_zz" gives way to "minigame_default".
    m_w->m_minigames->StartMinigame("default", nullptr);
    EXPECT_FALSE(m_w->HasOgreScene("minigame_zz"));
    EXPECT_TRUE(m_w->HasOgreScene("minigame_default"));
    m_w->m_minigames->StopMinigame();
    EXPECT_FALSE(m_w->HasOgreScene("minigame_default"));
    // Each Stop returns to the location's camera before the next minigame's camera is set, so two
    // runs make four switches.
    EXPECT_EQ(m_w->m_host.calls, Calls({"SetCamera MinigameCam_zz", "SetCamera LocationCam",
                                        "SetCamera MinigameCam_default", "SetCamera LocationCam"}));
    // The host remembers the camera shown before each switch, so after the last one it would still
    // hold MinigameCam_default, whose scene is gone. Null shows that it was cleared after the
    // switch back.
    EXPECT_EQ(m_w->m_host.previous, nullptr) << "the kept camera is given back and forgotten";
}

TEST_F(MinigameManagerTest, ARegisteredNameKeepsItsMinigameAndTheOfferedOneIsDeleted)
{
    struct cl_Counted : cl_Minigame
    {
        explicit cl_Counted(int& deleted) : m_deleted(deleted) {}
        ~cl_Counted() override { ++m_deleted; }
        // A reference to the test's counter, as the object itself no longer exists when the count
        // is read.
        int& m_deleted;
    };
    int deleted = 0;
    cl_Minigame* first = m_w->m_minigames->FindMinigame("easy");
    m_w->m_minigames->RegisterMinigame("easy", new cl_Counted(deleted));
    EXPECT_EQ(m_w->m_minigames->FindMinigame("easy"), first);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(m_w->m_world->m_log.Count("A Minigame with the name 'easy' is already registered."), 1);
    // Masked, because the entry may carry other bits besides LOG_ERROR.
    EXPECT_EQ(m_w->m_world->m_log.Bits().back() & LOG_ERROR, LOG_ERROR);
}

TEST_F(MinigameManagerTest, ChapterDataUpdatesKnownMinigamesAndSkipsBadElementsWithAWarning)
{
    m_w->Add("puzzle");
    // Each element stands on its own line, as the rows in the expected messages are counted by
    // these line breaks. Rows 2 to 5 are bad in four different ways; row 6 shows that reading goes
    // on after them.
    m_w->ParseMinigames("<minigame name=\"puzzle\" type=\"splash\" level=\"2\"/>\n"
                        "<minigame type=\"splash\"/>\n"
                        "<minigame name=\"title\" type=\"Splash\"/>\n"
                        "<minigame name=\"bare\"/>\n"
                        "<minigame name=\"later\" type=\"lottery\"/>\n"
                        "<minigame name=\"puzzle\" level=\"3\"/>\n");
    EXPECT_EQ(m_w->Take(), "puzzle Reset | puzzle FromXml 2 | puzzle Reset | puzzle FromXml 3")
        << "a known name is read again whatever its type says";
    for (const char* name : {"title", "bare", "later"})
        EXPECT_FALSE(m_w->m_minigames->HasMinigame(name)) << name;
    const cl_LogCapture& log = m_w->m_world->m_log;
    EXPECT_EQ(log.Count("A minigame element in 'test.vrd' (row 2) has no name"), 1) << log.Complaints();
    EXPECT_EQ(log.Count("The minigame 'title' in 'test.vrd' (row 3) has the type 'Splash'"), 1) << log.Complaints();
    EXPECT_EQ(log.Count("The new minigame 'bare' in 'test.vrd' (row 4) has no type"), 1) << log.Complaints();
    EXPECT_EQ(log.Count("The minigame 'later' in 'test.vrd' (row 5) has the type 'lottery'"), 1) << log.Complaints();
    EXPECT_EQ(log.Lines().size(), 4u) << "one line per bad element";

    // A name whose element was refused behaves like any unknown one and starts the fallback.
    m_w->m_minigames->StartMinigame("later", nullptr);
    EXPECT_EQ(m_w->m_minigames->GetCurrentMinigame(), m_w->m_minigames->FindMinigame("default"));
}

TEST_F(MinigameManagerTest, TheManagerTicksOnItsOwnChannelAtMostATenthOfASecond)
{
    cl_RecordingMinigame* a = m_w->Add("a");
    m_w->m_minigames->StartMinigame("a", nullptr);
    m_w->m_world->SetGameFlow(0.0f);
    // This tick goes through the world's clock, unlike m_w->Tick, which calls the manager directly
    // and would bypass the time group under test.
    m_w->m_world->Tick(0.5f);
    EXPECT_EQ(m_w->Take(), "a Start a | a Update") << "the world's flow does not stop it";
    // Of the 0.5 seconds only 0.1 arrives, in a single Update; the rest is dropped and not made up
    // in further calls. The recorder's Update leaves the timer alone, so the time is added outside
    // it.
    EXPECT_FLOAT_EQ(a->GetCheatTimer(), 0.1f);
    const st_TimeGroup& group = m_w->m_world->m_clock.GetTimeGroup("minigame");
    EXPECT_FLOAT_EQ(group.timeflow, 1.0f);
    EXPECT_FLOAT_EQ(group.maxcap, 0.1f);
}

TEST_F(MinigameManagerTest, DestroyingTheManagerStopsTheRunningMinigameAndLeavesTheLoaderAndGui)
{
    m_w->Add("a");
    m_w->m_minigames->StartMinigame("a", nullptr);
    // Only the manager goes here; the GUI system and the loader live on and must not keep pointers
    // to it.
    m_w->m_minigames.reset();
    EXPECT_EQ(m_w->Take(), "a Start a | a Stop");
    EXPECT_EQ(m_w->m_gui->GetMinigameInput(), nullptr);
    // Had the manager stayed registered for the section, this would call into a destroyed object.
    m_w->ParseMinigames("<minigame name=\"x\" type=\"dance\"/>");
    EXPECT_EQ(m_w->m_world->m_log.Complaints(), "") << "the section has no parser any more";
}
