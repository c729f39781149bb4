/*
 * Exercises the game clock: Update adds the frame to the game time, then walks an ordered list of
 * listeners and hands each a step scaled and clamped by the settings of its channel. Probes stand
 * in for listeners and write their names into a shared trace, so the order of calls can be
 * compared as a list. Further tests change the registry in the middle of a tick, tick the separate
 * loading list, and set channel values through script commands. The last ones cover the timer and
 * the conversion to calendar fields.
 */
#include "common/Command.h"
#include "common/IGameTimeListener.h"
#include "common/OgreGameTime.h"
#include "common/ScriptSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records every tick into a shared trace; an optional action runs inside Update.
struct st_Probe : IGameTimeListener
{
    // The trace is kept by reference and must outlive the probe.
    st_Probe(std::string name, std::vector<std::string>& trace) : m_name(std::move(name)), m_trace(trace)
    {
    }
    void Update(float dt) override
    {
        // Recorded before the action runs, so a probe that removes or moves itself still shows up
        // for this call.
        m_trace.push_back(m_name);
        m_steps.push_back(dt);
        if (m_action)
            m_action();
    }
    // No case expects -100, so a probe that was never ticked fails the comparison instead of
    // passing as a step of zero.
    float LastStep() const { return m_steps.empty() ? -100.0f : m_steps.back(); }

    std::string m_name;
    std::vector<std::string>& m_trace;
    std::vector<float> m_steps;
    std::function<void()> m_action;
};

// The command distributor, without a script language behind it.
class cl_CommandOnlyScriptSystem : public cl_ScriptSystem
{
public:
    // These overrides only make the class instantiable. FindReceiver and SendCmd, which the tests
    // use, come from the base class.
    bool ExecuteString(const Ogre::String&) override { return false; }
    bool ExecuteString(const Ogre::String&, cl_ArgList*) override { return false; }
    int GetDifficulty() override { return 0; }
    bool GetGlobal(const Ogre::String&, cl_Argument*) override { return false; }
    bool SetGlobal(const Ogre::String&, cl_Argument*) override { return false; }
    void GlobalsToXml(pugi::xml_node) override {}
    void GlobalsFromXml(pugi::xml_node) override {}
};

class GameTimeTest : public ::testing::Test
{
protected:
    st_Probe& Probe(const std::string& name)
    {
        // The clock is given raw pointers, so probes are allocated one by one: their addresses
        // stay the same when the vector grows.
        m_probes.push_back(std::make_unique<st_Probe>(name, m_trace));
        return *m_probes.back();
    }
    st_Probe& Listen(const std::string& name, const Ogre::String& channel, int order = 0)
    {
        st_Probe& probe = Probe(name);
        m_time.AddListener(&probe, channel, order);
        return probe;
    }
    std::vector<std::string> Tick(float dt = 0.25f)
    {
        // Clearing first makes the returned trace cover this tick alone. The recorded steps are
        // not cleared, so LastStep of a skipped probe still shows an earlier tick.
        m_trace.clear();
        m_time.Update(dt);
        return m_trace;
    }

    cl_LogCapture m_log;
    cl_OgreGameTime m_time;
    std::vector<std::string> m_trace;
    std::vector<std::unique_ptr<st_Probe>> m_probes;
};

using Trace = std::vector<std::string>;

// --- Channel settings ---------------------------------------------------

struct st_StepCase
{
    const char* what;
    // The step is dt * timeflow, then limited by maxcap, then raised to mincap. A negative cap is
    // off, while zero is a real limit.
    float timeflow;
    float maxcap;
    float mincap;
    float dt;
    float expected;
};

const st_StepCase STEP_CASES[] = {
    {"gui frame above the maximum step", 1.0f, 0.1f, -1.0f, 0.25f, 0.1f},
    {"flow scales the frame", 0.5f, -1.0f, -1.0f, 0.2f, 0.1f},
    {"scaled step stays below the maximum", 0.5f, 0.2f, -1.0f, 0.2f, 0.1f},
    {"negative caps are off", 1.0f, -1.0f, -1.0f, 5.0f, 5.0f},
    {"maximum of zero is on", 1.0f, 0.0f, -1.0f, 0.5f, 0.0f},
    {"minimum lifts a short frame", 1.0f, 0.1f, 0.05f, 0.01f, 0.05f},
    {"minimum above maximum wins", 1.0f, 0.1f, 0.2f, 0.01f, 0.2f},
    {"minimum applies to a stopped channel", 0.0f, -1.0f, 0.03f, 0.25f, 0.03f},
};

TEST_F(GameTimeTest, ListenerGetsFrameScaledAndClampedByItsChannel)
{
    st_Probe& probe = Listen("p", "chan");
    for (const st_StepCase& c : STEP_CASES)
    {
        // The probe is registered once, before the loop, so each row also shows that changed
        // settings apply from the next tick. All three fields are set, leaving nothing over from
        // the row before.
        st_TimeGroup& group = m_time.GetTimeGroup("chan");
        group.timeflow = c.timeflow;
        group.maxcap = c.maxcap;
        group.mincap = c.mincap;
        Tick(c.dt);
        EXPECT_FLOAT_EQ(c.expected, probe.LastStep()) << c.what;
    }
}

TEST_F(GameTimeTest, ChannelsWithoutRecordFollowDefaultWhileOthersRun)
{
    // Only "default" and "gui" get records. "sequences" and "puppets" therefore stop with default,
    // while "gui" keeps its own flow of 1 and has 0.25 cut to 0.1.
    m_time.GetTimeGroup("default").timeflow = 0.0f;
    m_time.GetTimeGroup("gui").maxcap = 0.1f;
    st_Probe& onDefault = Listen("default", "default");
    st_Probe& onSequences = Listen("sequences", "sequences");
    st_Probe& onPuppets = Listen("puppets", "puppets");
    st_Probe& onGui = Listen("gui", "gui");

    Tick(0.25f);

    EXPECT_FLOAT_EQ(0.0f, onDefault.LastStep());
    EXPECT_FLOAT_EQ(0.0f, onSequences.LastStep());
    EXPECT_FLOAT_EQ(0.0f, onPuppets.LastStep());
    EXPECT_FLOAT_EQ(0.1f, onGui.LastStep());
}

TEST_F(GameTimeTest, DefaultRecordIsCreatedByTheFirstTickWhenMissing)
{
    // Neither "nowhere" nor "default" has a record yet, and the frame of 0.4 must still arrive
    // unchanged. Later edits to the default record then govern the channel.
    st_Probe& probe = Listen("p", "nowhere");
    Tick(0.4f);
    EXPECT_FLOAT_EQ(0.4f, probe.LastStep());
    m_time.GetTimeGroup("default").maxcap = 0.1f;
    Tick(0.4f);
    EXPECT_FLOAT_EQ(0.1f, probe.LastStep());
}

TEST_F(GameTimeTest, ChannelRecordCreatedAfterRegistrationIsUsedFromThenOn)
{
    m_time.GetTimeGroup("default").maxcap = 1.0f;
    st_Probe& early = Listen("early", "fx");
    Tick(2.0f);
    EXPECT_FLOAT_EQ(1.0f, early.LastStep()) << "runs with default's settings first";

    // Until now "fx" ran on default's cap, 2.0 cut to 1.0. The early listener must not stay bound
    // to that fallback: once the record exists, both listeners get 0.2.
    m_time.GetTimeGroup("fx").maxcap = 0.2f;
    st_Probe& late = Listen("late", "fx");
    Tick(2.0f);
    EXPECT_FLOAT_EQ(0.2f, early.LastStep());
    EXPECT_FLOAT_EQ(0.2f, late.LastStep());
}

TEST_F(GameTimeTest, FindTimeGroupFallsBackToDefaultWithoutCreatingTheChannel)
{
    // The fallback is the default record itself, not a copy, so writing through this reference
    // changes every channel without a record of its own.
    st_TimeGroup& fallback = m_time.FindTimeGroup("sequences");
    EXPECT_EQ(&m_time.GetTimeGroup("default"), &fallback);
    fallback.timeflow = 0.0f;

    // GetTimeGroup creates the record that FindTimeGroup did not. It starts with flow 1 and both
    // caps off and does not inherit the paused flow just set on default.
    st_TimeGroup& own = m_time.GetTimeGroup("sequences");
    EXPECT_NE(&fallback, &own);
    EXPECT_FLOAT_EQ(1.0f, own.timeflow);
    EXPECT_FLOAT_EQ(-1.0f, own.maxcap);
    EXPECT_FLOAT_EQ(-1.0f, own.mincap);
    EXPECT_EQ(&own, &m_time.FindTimeGroup("sequences"));
}

TEST_F(GameTimeTest, GameTimeIsTheSumOfAllFramesAndCanBeSet)
{
    Listen("p", "default");
    m_time.GetTimeGroup("default").timeflow = 0.0f; // channel flow does not stop the clock
    Tick(0.5f);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(0.75f, m_time.GetTime());
    // Setting the time replaces the sum, and later frames add to the new value: 10 + 1 = 11.
    m_time.SetTime(10.0f);
    Tick(1.0f);
    EXPECT_FLOAT_EQ(11.0f, m_time.GetTime());
}

// --- Order and registration ----------------------------------------------

TEST_F(GameTimeTest, ListenersRunByOrderThenByInsertion)
{
    // Lower orders run first, and equal orders keep the sequence in which they were added: m1 at
    // -1, then a0, b0, d0 at 0, then c5.
    Listen("a0", "default", 0);
    Listen("b0", "default", 0);
    Listen("m1", "default", -1);
    Listen("c5", "default", 5);
    Listen("d0", "default", 0);
    EXPECT_EQ((Trace{"m1", "a0", "b0", "d0", "c5"}), Tick());
}

TEST_F(GameTimeTest, AddingARegisteredListenerMovesIt)
{
    st_Probe& a = Listen("a", "default", 0);
    Listen("b", "default", 0);
    // Adding again replaces the old entry, so "a" appears once, now behind "b" of the same order.
    m_time.AddListener(&a, "default", 0);
    EXPECT_EQ((Trace{"b", "a"}), Tick());
    // Order is compared across channels: -3 on "gui" comes before 0 on "default". The step follows
    // the new channel as well, 0.5 cut to 0.1.
    m_time.AddListener(&a, "gui", -3);
    m_time.GetTimeGroup("gui").maxcap = 0.1f;
    EXPECT_EQ((Trace{"a", "b"}), Tick(0.5f));
    EXPECT_FLOAT_EQ(0.1f, a.LastStep());
}

TEST_F(GameTimeTest, NullAndUnknownListenersAreRefusedQuietly)
{
    m_time.AddListener(nullptr, "default", 0);
    // The return value tells whether an entry was removed, so the second removal of the same
    // listener below gives false.
    EXPECT_FALSE(m_time.RemoveListener(nullptr));
    st_Probe& stranger = Probe("stranger");
    EXPECT_FALSE(m_time.RemoveListener(&stranger));
    EXPECT_TRUE(Tick().empty());

    st_Probe& a = Listen("a", "default");
    EXPECT_TRUE(m_time.RemoveListener(&a));
    EXPECT_FALSE(m_time.RemoveListener(&a));
    EXPECT_TRUE(Tick().empty());
}

// --- Changes to the registry during a dispatch ---------------------------

TEST_F(GameTimeTest, RemovalDuringTickSkipsOnlyListenersNotYetCalled)
{
    struct st_Case
    {
        const char* what;
        const char* remover; // which probe removes
        std::vector<const char*> removed;
        Trace firstTick;
        Trace secondTick;
    };
    // Update remembers the next entry before it calls a listener, so removing that entry has to
    // move the remembered position on. In "the next one", b removes c and the tick must go on with
    // d. In "one already called", a stays in the first trace and is absent only from the second.
    // In "everyone", nothing is left after b, so the tick ends there.
    const st_Case cases[] = {
        {"itself", "b", {"b"}, {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {"the next one", "b", {"c"}, {"a", "b", "d"}, {"a", "b", "d"}},
        {"one already called", "c", {"a"}, {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"the last one", "a", {"d"}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"itself and the next", "b", {"b", "c"}, {"a", "b", "d"}, {"a", "d"}},
        {"the next and the one after", "a", {"b", "c"}, {"a", "d"}, {"a", "d"}},
        {"everyone", "b", {"a", "b", "c", "d"}, {"a", "b"}, {}},
        {"the last one, by itself", "d", {"d"}, {"a", "b", "c", "d"}, {"a", "b", "c"}},
    };
    for (const st_Case& c : cases)
    {
        // Each row gets its own clock and probes, since the removals would otherwise carry over.
        cl_OgreGameTime time;
        Trace trace;
        std::map<std::string, std::unique_ptr<st_Probe>> probes;
        for (const char* name : {"a", "b", "c", "d"})
        {
            probes[name] = std::make_unique<st_Probe>(name, trace);
            time.AddListener(probes[name].get(), "default", 0);
        }
        st_Probe* remover = probes[c.remover].get();
        // Removal only takes a probe off the clock's list. The map still owns the object, so a
        // probe that removes itself stays alive while its Update is running. Clearing the action
        // at the end makes the second tick a plain one.
        remover->m_action = [&, remover] {
            for (const char* name : c.removed)
                time.RemoveListener(probes[name].get());
            remover->m_action = nullptr;
        };
        time.Update(0.1f);
        EXPECT_EQ(c.firstTick, trace) << "removing " << c.what;
        trace.clear();
        time.Update(0.1f);
        EXPECT_EQ(c.secondTick, trace) << "removing " << c.what;
    }
}

TEST_F(GameTimeTest, ListenerAddedDuringTickRunsNowOnlyWhenItLandsAfterTheSavedPosition)
{
    st_Probe& a = Listen("a", "default", 0);
    Listen("b", "default", 10);
    st_Probe& after = Probe("after");
    st_Probe& before = Probe("before");
    st_Probe& between = Probe("between");
    a.m_action = [&] {
        m_time.AddListener(&after, "default", 20);   // behind the saved next entry "b"
        m_time.AddListener(&before, "default", -5);  // ahead of the running entry
        m_time.AddListener(&between, "default", 5);  // between the running and the saved entry
        a.m_action = nullptr;
    };
    // While "a" runs, "b" is already saved as the next entry. What lands behind it is reached in
    // this tick; "before" at -5 and "between" at 5 lie in front of it and wait for the next.
    EXPECT_EQ((Trace{"a", "b", "after"}), Tick());
    EXPECT_EQ((Trace{"before", "a", "between", "b", "after"}), Tick());
}

TEST_F(GameTimeTest, ListenerMovingItselfBehindTheSavedPositionRunsTwiceInThatTick)
{
    st_Probe& a = Listen("a", "default", 0);
    Listen("b", "default", 0);
    // With equal orders "a" lands behind the saved "b", so the walk meets it a second time. The
    // action works only once; otherwise "a" would move again on that second call.
    a.m_action = [&] {
        a.m_action = nullptr;
        m_time.AddListener(&a, "default", 0); // lands after "b"
    };
    EXPECT_EQ((Trace{"a", "b", "a"}), Tick());
    EXPECT_EQ((Trace{"b", "a"}), Tick());
}

TEST_F(GameTimeTest, ListenerReAddingItselfEveryTickDoesNotLoop)
{
    st_Probe& a = Listen("a", "default", 0);
    Listen("b", "default", 1);
    // Here "b" has order 1, so "a" goes back in front of the saved entry and is not met again,
    // although the action runs on every call.
    a.m_action = [&] { m_time.AddListener(&a, "default", 0); };
    EXPECT_EQ((Trace{"a", "b"}), Tick());
}

TEST_F(GameTimeTest, NestedUpdateIsRefusedAndLogged)
{
    st_Probe& a = Listen("a", "default", 0);
    Listen("b", "default", 1);
    a.m_action = [&] { m_time.Update(1.0f); };
    // The inner call must change nothing: "b" still runs once, and the clock shows 0.5, not 1.5.
    EXPECT_EQ((Trace{"a", "b"}), Tick(0.5f));
    EXPECT_FLOAT_EQ(0.5f, m_time.GetTime());
    EXPECT_EQ(1, m_log.Count("Update called during Update"));
}

// --- Loading ticks ---------------------------------------------------------

TEST_F(GameTimeTest, TickWhileLoadingTicksOnlyTheLoadingListWithZero)
{
    // A normal listener must stay silent during loading; its name would otherwise appear in the
    // trace below.
    Listen("registered", "default");
    st_Probe& first = Probe("first");
    st_Probe& second = Probe("second");
    m_time.AddLoadingListener(&first);
    m_time.AddLoadingListener(&second);
    // Null is ignored here too and leaves no entry behind.
    m_time.AddLoadingListener(nullptr);

    m_trace.clear();
    m_time.TickWhileLoading();
    EXPECT_EQ((Trace{"first", "second"}), m_trace);
    EXPECT_FLOAT_EQ(0.0f, first.LastStep());
    // Loading ticks do not advance the game time, and listeners receive a step of zero.
    EXPECT_FLOAT_EQ(0.0f, m_time.GetTime());

    // Removing and adding again moves a listener to the end, as this list has no order value.
    m_time.RemoveLoadingListener(&first);
    m_time.AddLoadingListener(&first);
    m_trace.clear();
    m_time.TickWhileLoading();
    EXPECT_EQ((Trace{"second", "first"}), m_trace);
}

TEST_F(GameTimeTest, LoadingListenerMayRemoveTheNextOneDuringTheLoadingTick)
{
    st_Probe& first = Probe("first");
    st_Probe& second = Probe("second");
    st_Probe& third = Probe("third");
    for (st_Probe* probe : {&first, &second, &third})
        m_time.AddLoadingListener(probe);
    // The loading list follows the same rule as Update: removing the entry that is next must lead
    // on to the one after it.
    first.m_action = [&] { m_time.RemoveLoadingListener(&second); };
    m_trace.clear();
    m_time.TickWhileLoading();
    EXPECT_EQ((Trace{"first", "third"}), m_trace);
}

// --- Receiver "gametime" ---------------------------------------------------

enum class ArgKind
{
    None,
    String,
    Int,
    Double,
    Bool
};

// Which field counts depends on the kind: text for String, number for Int, Double and Bool, where
// any nonzero number means true.
struct st_Arg
{
    ArgKind kind;
    const char* text;
    double number;
};

const st_Arg NO_ARG{ArgKind::None, "", 0.0};

cl_Command MakeCommand(const char* name, const st_Arg& first, const st_Arg& second)
{
    cl_Command command(name);
    for (const st_Arg* arg : {&first, &second})
    {
        // The first absent argument ends the list, so a second one cannot follow a missing first.
        if (arg->kind == ArgKind::None)
            break;
        // Asks for a fresh argument on each pass, so the first becomes the channel name and the
        // second the value.
        cl_Argument* value = command.GetArguments().Get(-1);
        switch (arg->kind)
        {
        case ArgKind::String: value->SetString(arg->text); break;
        case ArgKind::Int: value->SetInt(static_cast<int>(arg->number)); break;
        case ArgKind::Double: value->SetDouble(arg->number); break;
        case ArgKind::Bool: value->SetBool(arg->number != 0.0); break;
        // Not reached, because the loop has already stopped; it is listed so that the switch names
        // every kind.
        case ArgKind::None: break;
        }
    }
    return command;
}

struct st_CmdCase
{
    const char* name;
    st_Arg first;
    st_Arg second;
    // What ExecuteCmd must return. Refused commands expect false and leave the three values below
    // at their starting state.
    bool result;
    float timeflow; // "chan" afterwards; the record starts at flow 0, caps -1
    float maxcap;
    float mincap;
    const char* logged; // expected text, or null for a silent command
};

const st_Arg CHAN{ArgKind::String, "chan", 0.0};

// Command names match in any capitals, and the unknown-command message shows them in upper case,
// as with "setTimeFlowX". The value must be an int or a double: the string "1" and a bool are
// refused rather than converted. A number in first place gets the same message as no argument at
// all.
const st_CmdCase CMD_CASES[] = {
    {"SETTIMEFLOW", CHAN, {ArgKind::Double, "", 0.5}, true, 0.5f, -1.0f, -1.0f, nullptr},
    {"settimeflow", CHAN, {ArgKind::Double, "", 2.0}, true, 2.0f, -1.0f, -1.0f, nullptr},
    {"SetMaxCap", CHAN, {ArgKind::Int, "", 3}, true, 0.0f, 3.0f, -1.0f, nullptr},
    {"SETMINCAP", CHAN, {ArgKind::Double, "", 0.05}, true, 0.0f, -1.0f, 0.05f, nullptr},
    {"SETTIMEFLOW", CHAN, NO_ARG, false, 0.0f, -1.0f, -1.0f,
     "A value type is expected as second argument!"},
    {"SETMAXCAP", CHAN, NO_ARG, false, 0.0f, -1.0f, -1.0f,
     "A value type is expected as second argument!"},
    {"SETTIMEFLOW", CHAN, {ArgKind::String, "1", 0.0}, false, 0.0f, -1.0f, -1.0f,
     "The second argument has to be an int or double value!"},
    {"SETTIMEFLOW", CHAN, {ArgKind::Bool, "", 1.0}, false, 0.0f, -1.0f, -1.0f,
     "The second argument has to be an int or double value!"},
    {"SETTIMEFLOW", {ArgKind::Double, "", 1.0}, NO_ARG, false, 0.0f, -1.0f, -1.0f,
     "A group name is expected as first argument but couldn't be found!"},
    {"SETTIMEFLOW", NO_ARG, NO_ARG, false, 0.0f, -1.0f, -1.0f,
     "A group name is expected as first argument but couldn't be found!"},
    {"PAUSE", CHAN, {ArgKind::Double, "", 1.0}, false, 0.0f, -1.0f, -1.0f,
     "Received unknown Cmd 'PAUSE'!"},
    {"setTimeFlowX", CHAN, {ArgKind::Double, "", 1.0}, false, 0.0f, -1.0f, -1.0f,
     "Received unknown Cmd 'SETTIMEFLOWX'!"},
};

TEST_F(GameTimeTest, CommandsSetChannelValuesAndRefuseBadArgumentsWithoutChange)
{
    for (const st_CmdCase& c : CMD_CASES)
    {
        // The row's position in the table tells apart rows with the same command, for example
        // "SETTIMEFLOW case 4".
        const std::string what = std::string(c.name) + " case " +
                                 std::to_string(&c - CMD_CASES);
        st_TimeGroup& chan = m_time.GetTimeGroup("chan");
        // Resets the record in place. The reference is used again after "default" has been
        // fetched, so it depends on records staying put when another one is created.
        chan = st_TimeGroup();
        chan.timeflow = 0.0f; // paused: a bad command must not set it running
        st_TimeGroup& fallback = m_time.GetTimeGroup("default");
        fallback = st_TimeGroup();
        // Default is paused as well, so that a command writing to the fallback record instead of
        // "chan" would be noticed.
        fallback.timeflow = 0.0f;
        // Drops messages of earlier rows; otherwise the exact counts below would be wrong.
        m_log.Clear();

        cl_Command command = MakeCommand(c.name, c.first, c.second);
        EXPECT_EQ(c.result, m_time.ExecuteCmd(command)) << what;
        EXPECT_FLOAT_EQ(c.timeflow, chan.timeflow) << what;
        EXPECT_FLOAT_EQ(c.maxcap, chan.maxcap) << what;
        EXPECT_FLOAT_EQ(c.mincap, chan.mincap) << what;
        EXPECT_FLOAT_EQ(0.0f, fallback.timeflow) << what << ": default untouched";
        EXPECT_FLOAT_EQ(-1.0f, fallback.maxcap) << what << ": default untouched";
        // A refused command logs its message exactly once, and an accepted one logs nothing at
        // all.
        if (c.logged)
            EXPECT_EQ(1, m_log.Count(c.logged)) << what;
        else
            EXPECT_TRUE(m_log.Lines().empty()) << what;
        for (const std::string& line : m_log.Lines())
            EXPECT_NE(line.find("<cl_GameTime::ExecuteCmd>"), std::string::npos)
                << what << ": " << line;
        // Neither outcome may leave a result value in the command.
        EXPECT_TRUE(command.GetResults().GetCount() == 0) << what;
    }
}

TEST_F(GameTimeTest, CommandCreatesTheChannelRecordItsListenersThenUse)
{
    m_time.GetTimeGroup("default").maxcap = 1.0f;
    st_Probe& probe = Listen("p", "minigame");
    // No record for "minigame" exists before this command. Had the listener stayed on default's
    // cap of 1, the step would be 0.5 instead of 0.1.
    cl_Command command = MakeCommand("SETMAXCAP", {ArgKind::String, "minigame", 0.0},
                                     {ArgKind::Double, "", 0.1});
    EXPECT_TRUE(m_time.ExecuteCmd(command));
    Tick(0.5f);
    EXPECT_FLOAT_EQ(0.1f, probe.LastStep());
}

TEST(GameTimeReceiverTest, RegistersWithTheScriptSystemForItsLifetime)
{
    cl_LogCapture log;
    // Must be created before the clock, which registers itself under "gametime" while it is
    // constructed.
    cl_CommandOnlyScriptSystem scripts;
    {
        cl_OgreGameTime time;
        ASSERT_EQ(&time, dynamic_cast<cl_GameTime*>(scripts.FindReceiver("gametime")));
        cl_Command command = MakeCommand("settimeflow", {ArgKind::String, "gui", 0.0},
                                         {ArgKind::Int, "", 0});
        // Goes through the distributor by receiver name instead of calling ExecuteCmd directly;
        // the integer 0 pauses "gui".
        EXPECT_TRUE(scripts.SendCmd("gametime", command));
        EXPECT_FLOAT_EQ(0.0f, time.GetTimeGroup("gui").timeflow);
    }
    // The inner scope has destroyed the clock, so the name must be free again and not lead to a
    // dead object.
    EXPECT_EQ(nullptr, scripts.FindReceiver("gametime"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(GameTimeReceiverTest, WorksWithoutAScriptSystem)
{
    // Precondition: a script system left over from another test would make the case below
    // meaningless.
    ASSERT_EQ(nullptr, cl_ScriptSystem::GetSingletonPtr());
    // The clock comes first and finds nothing to register with; it does not catch up when a script
    // system appears later. That system is destroyed before the clock, whose destructor then has
    // to manage without it.
    cl_OgreGameTime time;
    cl_CommandOnlyScriptSystem lateScripts; // not the one it registered with
    cl_LogCapture log;
    cl_Command command = MakeCommand("SETTIMEFLOW", {ArgKind::String, "gui", 0.0},
                                     {ArgKind::Double, "", 0.5});
    EXPECT_TRUE(time.ExecuteCmd(command));
    EXPECT_EQ(nullptr, lateScripts.FindReceiver("gametime"));
}

// --- Timer and date ---------------------------------------------------------

TEST(GameTimeClockTest, TimerStartsWithTheProgramAndLastUpdateFollowsIt)
{
    cl_OgreGameTime time;
    const uint32_t before = time.GetTimerMilliseconds();
    // Ten minutes in milliseconds, so the check holds only if the program gets here within that
    // time.
    EXPECT_LT(before, 10u * 60u * 1000u) << "counts from the program's start";
    // A frame of zero still refreshes the time of the last update, which must then lie between the
    // earlier reading and a later one.
    time.Update(0.0f);
    const float last = time.GetLastUpdateMilliseconds();
    EXPECT_GE(last, static_cast<float>(before));
    EXPECT_LE(last, static_cast<float>(time.GetTimerMilliseconds()));
    EXPECT_GE(time.GetElapsed(), 0.0f);
}

TEST(GameTimeClockTest, UpdateByTimerHandsOnSecondsSinceTheLastUpdate)
{
    cl_OgreGameTime time;
    std::vector<std::string> trace;
    st_Probe probe("p", trace);
    time.AddListener(&probe, "default", 0);
    // Switches the maximum off so that the probe receives the measured step uncut.
    time.GetTimeGroup("default").maxcap = -1.0f;
    // Sets the starting mark; without it the step would also contain time from before the sleep.
    time.Update(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    time.UpdateByTimer();
    // About 0.03 is expected after 30 ms. The lower bound leaves room for coarse timers, and the
    // upper one catches a step handed on as 30.
    EXPECT_GT(probe.LastStep(), 0.02f);
    EXPECT_LT(probe.LastStep(), 5.0f) << "milliseconds are not seconds";
}

// Switches the time zone for one scope and restores it afterwards. TZ belongs to the whole
// process, so a zone left behind would affect later tests.
class cl_ScopedTimeZone
{
public:
    explicit cl_ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // Remembers whether TZ was set at all, because an unset variable and an empty one are
        // restored differently.
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        // The old value has been copied by now, since setenv may invalidate the pointer that
        // getenv returned.
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; changing the variable alone is not sure to reach the
        // local time conversion.
        tzset();
    }
    ~cl_ScopedTimeZone()
    {
        if (m_hadOld)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

TEST(GameTimeClockTest, ConvertTimeGivesTheLocalCalendarFields)
{
    struct st_Case
    {
        const char* zone;
        int64_t time;
        int year, month, day, dayOfWeek, hour, minute, second;
    };
    // Months count from 1 and weekdays from Sunday as 0, so 1 January 1970, a Thursday, gives 4.
    // The second row is a leap day. In a TZ string the offset is what must be added to reach UTC,
    // so "XST-2" turns 12:34:56 into 14:34:56.
    const st_Case cases[] = {
        {"UTC0", 0, 1970, 1, 1, 4, 0, 0, 0},
        {"UTC0", 951827696, 2000, 2, 29, 2, 12, 34, 56},
        {"UTC0", 4102444799LL, 2099, 12, 31, 4, 23, 59, 59}, // beyond 32-bit seconds
        {"XST-2", 951827696, 2000, 2, 29, 2, 14, 34, 56},    // two hours east of UTC
    };
    cl_OgreGameTime time;
    for (const st_Case& c : cases)
    {
        // Lives for one row, so the previous zone is back before the next row sets its own.
        cl_ScopedTimeZone zone(c.zone);
        st_DateTime out;
        // A marker value: ConvertTime must fill in the other fields and leave this one as it was.
        out.reserved = 77;
        time.ConvertTime(c.time, out);
        EXPECT_EQ(c.year, out.year) << c.time;
        EXPECT_EQ(c.month, out.month) << c.time;
        EXPECT_EQ(c.day, out.day) << c.time;
        EXPECT_EQ(c.dayOfWeek, out.dayOfWeek) << c.time;
        EXPECT_EQ(c.hour, out.hour) << c.time;
        EXPECT_EQ(c.minute, out.minute) << c.time;
        EXPECT_EQ(c.second, out.second) << c.time;
        EXPECT_EQ(77, out.reserved);
        EXPECT_EQ(c.time, out.time);
    }
}

TEST(GameTimeClockTest, GetDateTimeReadsTheCurrentTime)
{
    cl_OgreGameTime time;
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    st_DateTime out;
    time.GetDateTime(out);
    // The result is bracketed by the system clock, with five seconds of slack for a slow run.
    EXPECT_GE(out.time, before);
    EXPECT_LE(out.time, before + 5);
    // Holds only on a machine whose clock is set to a plausible date.
    EXPECT_GE(out.year, 2024);
}
} // namespace
