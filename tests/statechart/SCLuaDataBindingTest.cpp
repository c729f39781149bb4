/*
 * Runs cl_SCLuaDataBinding against a real Lua script system. Scripts call back into C++ with
 * sendcmd to the receiver "probe", which either notes its arguments or sends another event into
 * the interpreter. Results are then read from the probe's notes, from Lua globals and from the
 * captured log. Chart tests have to call LoadDoor before Start and Send, because the fixture
 * leaves the interpreter null.
 */
#include "StateChartTestSupport.h"

#include "common/ArgList.h"
#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "common/LuaScriptSystem.h"
#include "common/XmlHelpers.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartSystem.h"

#include <gtest/gtest.h>

namespace
{
// The receiver "probe": "Note" records its arguments joined by "|",
// "Forward" (instance, event, data) sends an event to the interpreter.
class cl_Probe : public ICommandReceiver
{
public:
    bool ExecuteCmd(cl_Command& command) override
    {
        const cl_ArgList& arguments = command.GetArguments();
        if (command.GetName() == "Note")
        {
            // The arguments "enter", "door" and "before" become "enter|door|before". A call
            // without arguments still adds an entry, an empty one.
            std::string note;
            for (int i = 0; i < arguments.GetCount(); ++i)
                note += (i ? "|" : "") + arguments.Get(i)->ToString();
            notes.push_back(note);
            return true;
        }
        if (command.GetName() == "Forward" && interpreter && arguments.GetCount() == 3)
        {
            // The command lists the instance first, while SendEvent takes it last. The call runs
            // inside the Lua script that issued the command, which is how the tests get one event
            // nested in another.
            interpreter->SendEvent(arguments.Get(1)->GetString(), arguments.Get(2),
                                   arguments.Get(0)->GetString());
            return true;
        }
        return false;
    }

    // Not owned. Stays null until LoadDoor sets it, and until then "Forward" is refused with
    // false.
    StateChartInterpreter* interpreter = nullptr;
    std::vector<std::string> notes;
};

class SCLuaDataBinding : public ::testing::Test
{
protected:
    SCLuaDataBinding()
    {
        lua.RegisterCmdReceiver("probe", &probe);
        // The globals carry the names of the instances, because the binding fills "this" from the
        // global named like the instance. Plain strings let a script note which instance it runs
        // for.
        lua.ExecuteString("door = 'door' gate = 'gate'");
        binding = system.GetDataBinding();
    }

    std::string Global(const std::string& expression)
    {
        cl_ArgList results;
        lua.ExecuteString("return " + expression, &results);
        return results.GetCount() ? results.Get(0)->ToString() : "<none>";
    }

    void LoadDoor()
    {
        interpreter = std::make_unique<StateChartInterpreter>(
            binding, LoadStateChartTemplate(DataFile("lua_door.scxml")));
        probe.interpreter = interpreter.get();
    }

    // Null data sends the event with no argument, which is not the same as an empty string. The
    // argument lives on this stack frame, so it is gone once Send returns.
    void Send(const std::string& event, const char* data, const std::string& instance = "door")
    {
        cl_Argument argument;
        if (data)
            argument.SetString(data);
        interpreter->SendEvent(event, data ? &argument : nullptr, instance);
    }

    // Members are destroyed in reverse order: the interpreter goes first, then the state chart
    // system, and the script system and the log outlive both.
    cl_CapturingLog log;
    cl_LuaScriptSystem lua;
    cl_StateChartSystem system;
    cl_SCLuaDataBinding* binding = nullptr;
    cl_Probe probe;
    std::unique_ptr<StateChartInterpreter> interpreter;
};
} // namespace

TEST_F(SCLuaDataBinding, ConditionsFollowTheLastBooleanElseLuaTruthiness)
{
    struct st_Case
    {
        const char* condition;
        bool expected;
        bool logsUnevaluated;
    };
    // In "1, true" the number is passed over and the boolean decides; in "false, 7" the last
    // boolean is still false. "42" holds no boolean, so Lua truthiness makes it true, but an error
    // is logged as well. Chunks that do not compile or that raise an error count as false.
    const st_Case cases[] = {
        {"1 < 2", true, false},
        {"1 > 2", false, false},
        {"1, true", true, false},
        {"true, false", false, false},
        {"false, 7", false, false},
        {"this == 'door'", true, false},
        {"eventdata == 5", true, false},
        {"42", true, true},
        {"'text'", true, true},
        {"{}", true, true},
        {"nil", false, true},
        {"no_such_global", false, true},
        {"1 +", false, true},
        {"error('boom')", false, true},
    };
    cl_Argument five;
    five.SetInt(5);
    for (const st_Case& c : cases)
    {
        log.Clear();
        EXPECT_EQ(binding->EvaluateCondition(c.condition, &five, "door"), c.expected)
            << c.condition;
        EXPECT_EQ(log.CountContaining(std::string("A condition could not be evaluated: ") +
                                          c.condition,
                                      LOG_ERROR),
                  c.logsUnevaluated ? 1 : 0)
            << c.condition;
    }
    // Neither global was set before, so both must be unset again after the last evaluation.
    EXPECT_EQ(Global("this"), "");
    EXPECT_EQ(Global("eventdata"), "");
}

TEST_F(SCLuaDataBinding, AChunkThatFailsLogsTheLuaErrorEveryTime)
{
    for (int i = 0; i < 2; ++i)
    {
        log.Clear();
        EXPECT_FALSE(binding->EvaluateCondition("1 +", nullptr, "door"));
        // The chunk name shows that a condition is compiled with "return " in front of it. The
        // second round proves that a failed chunk is reported again, not just remembered as false.
        EXPECT_EQ(log.CountContaining("[string \"return 1 +\"]", LOG_ERROR), 1) << i;
        EXPECT_EQ(log.CountContaining("<cl_LuaScriptSystem::ExecuteString>"), 1) << i;
    }
}

TEST_F(SCLuaDataBinding, TransitionContentSeesTheEventAndEntryContentKeepsTheOldData)
{
    lua.ExecuteString("eventdata = 'before' this = 'outer'");
    LoadDoor();
    interpreter->Start("door");
    // "wrong" leaves the door closed and adds no note. Entry content ran during Start without an
    // event, so it saw the old 'before'; the transition taken by "open" sees 'key'. "this" is the
    // instance in both cases.
    Send("open", "wrong");
    EXPECT_TRUE(interpreter->IsStateActive("Closed", "door"));
    Send("open", "key");
    EXPECT_TRUE(interpreter->IsStateActive("Open", "door"));
    EXPECT_EQ(probe.notes, std::vector<std::string>({"enter|door|before", "open|door|key"}));
    EXPECT_EQ(Global("this"), "outer");
    EXPECT_EQ(Global("eventdata"), "before");
}

TEST_F(SCLuaDataBinding, ABrokenScriptLogsAndTheTransitionGoesOn)
{
    LoadDoor();
    interpreter->Start("door");
    Send("broken", nullptr);
    EXPECT_TRUE(interpreter->IsStateActive("Open", "door"));
    // Content is compiled as written, so its chunk name has no "return " in front, unlike that of
    // a condition.
    EXPECT_EQ(log.CountContaining("[string \"this is not lua\"]", LOG_ERROR), 1);
}

TEST_F(SCLuaDataBinding, ContentThatNeverEndsStopsAfterTheBudgetAndTheTransitionGoesOn)
{
    LoadDoor();
    interpreter->Start("door");
    Send("spin", nullptr);
    EXPECT_TRUE(interpreter->IsStateActive("Open", "door"));
    EXPECT_EQ(log.CountContaining("script ran longer than 10 s", LOG_ERROR), 1);
}

TEST_F(SCLuaDataBinding, AConditionWithATypoNeverFires)
{
    LoadDoor();
    interpreter->Start("door");
    // The condition does not compile and so counts as false, which keeps the door closed.
    Send("typo", "x");
    EXPECT_TRUE(interpreter->IsStateActive("Closed", "door"));
    EXPECT_EQ(log.CountContaining("A condition could not be evaluated: eventdata ==", LOG_ERROR),
              1);
}

TEST_F(SCLuaDataBinding, NestedEventsRestoreTheOuterScriptsGlobals)
{
    LoadDoor();
    interpreter->Start("door");
    interpreter->Start("gate");
    probe.notes.clear();
    // The door's script forwards an event to the gate, which opens and notes its own 'key' first.
    // Back in the door's script, "this" and "eventdata" must again be 'door' and 'pingdata'.
    Send("ping", "pingdata");
    EXPECT_TRUE(interpreter->IsStateActive("Open", "gate"));
    EXPECT_EQ(probe.notes, std::vector<std::string>({"open|gate|key", "after|door|pingdata"}));
}

TEST_F(SCLuaDataBinding, ThisIsACopyOfTheAssetsGlobal)
{
    lua.ExecuteString("door = { open = false }");
    EXPECT_TRUE(binding->EvaluateCondition("this.open == false", nullptr, "door"));
    // The write reaches the copy, as the note "true" shows, while door.open stays false.
    binding->ExecuteScriptAs("this.open = true sendcmd('probe', 'Note', this.open)", "door");
    EXPECT_EQ(probe.notes, std::vector<std::string>({"true"}));
    EXPECT_EQ(Global("door.open"), "false");
    EXPECT_EQ(Global("this"), "");

    // Without a global of that name "this" keeps its value.
    lua.ExecuteString("this = 'kept'");
    binding->ExecuteScriptAs("sendcmd('probe', 'Note', this)", "nobody");
    EXPECT_EQ(probe.notes.back(), "kept");
    EXPECT_EQ(log.CountContaining("GetGlobal failed. Couldn't read the global 'nobody'!"), 1);
}

TEST_F(SCLuaDataBinding, WhileSuppressedConditionsAreFalseAndScriptsDoNotRun)
{
    LoadDoor();
    binding->m_suppressed = true;
    EXPECT_FALSE(binding->EvaluateCondition("true", nullptr, "door"));
    interpreter->Start("door");
    binding->ExecuteScriptAs("sendcmd('probe', 'Note', 'as')", "door");
    EXPECT_TRUE(probe.notes.empty());

    // The flag is read on each call, so clearing it takes effect at once.
    binding->m_suppressed = false;
    EXPECT_TRUE(binding->EvaluateCondition("true", nullptr, "door"));
}

TEST_F(SCLuaDataBinding, SavingGlobalsReplacesTheElementsContent)
{
    lua.ExecuteString("_globals = { difficulty = 2 }");
    pugi::xml_document databindingDocument;
    pugi::xml_node databinding = databindingDocument.append_child("databinding");
    // Saving must remove this element, or it would still be the first child.
    XmlAppendElement(databinding, "stale");
    binding->SaveDataBindingGlobals(databinding);
    ASSERT_TRUE(XmlFirstElement(databinding));
    EXPECT_STREQ(XmlFirstElement(databinding).name(), "_globals");
    EXPECT_FALSE(XmlNextElement(XmlFirstElement(databinding)));
    EXPECT_TRUE(XmlFirstElement(XmlFirstElement(databinding, "_globals"), "difficulty"));
}

TEST(SCLuaDataBindingLifetime, ANewScriptSystemGetsFreshChunks)
{
    cl_CapturingLog log;
    cl_StateChartSystem system;
    cl_SCLuaDataBinding* binding = system.GetDataBinding();
    EXPECT_FALSE(binding->EvaluateCondition("true", nullptr, "x")); // no script system yet
    // The binding outlives both script systems. A chunk compiled in round 0 belongs to a Lua state
    // that is gone in round 1, so the same condition has to be compiled anew.
    for (int round = 0; round < 2; ++round)
    {
        cl_LuaScriptSystem lua;
        // A stale chunk would fail and count as false.
        lua.ExecuteString("flag = true");
        EXPECT_TRUE(binding->EvaluateCondition("flag", nullptr, "x")) << round;
        EXPECT_EQ(log.CountContaining("attempt to call"), 0) << round;
    }
}
