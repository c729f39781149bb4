/*
 * Runs Lua snippets through a script system and checks what crosses between Lua and C++:
 * arguments, results, globals, log lines, and the memory and time limits. The tests built on
 * LuaTest share its script system, its log capture and its receiver "test". A value passed to
 * sendcmd becomes a command argument, the receiver's ExecuteCmd fills a result list, and those
 * results go back to the script. The fixture's Run reports each line in the log as a failure, even
 * one logged earlier, and then empties the log, so tests that expect lines clear them before the
 * next Run.
 */
#include "LuaTestFixture.h"

#include "common/LuaCommandReceiver.h"

#include <fstream>

namespace
{
struct st_ArrivalCase
{
    // Lua source text, which Arrival pastes into an argument list: 12 is a Lua number there, while
    // '12' with its quotes is a Lua string.
    const char* luaValue;
    // The kind comes from the argument's type code and the rest from its ToString, so "string:"
    // alone means an empty string.
    const char* arrives;
};

class SendcmdArguments : public LuaTest, public ::testing::WithParamInterface<st_ArrivalCase>
{
};

TEST_P(SendcmdArguments, ArriveAsTheirArgumentKind)
{
    const st_ArrivalCase& testCase = GetParam();
    // Arrival sends the value to the Describe command, which answers with one string per argument.
    // Anything but exactly one result turns into "(no single result)" and fails here.
    EXPECT_EQ(Arrival(testCase.luaValue), testCase.arrives);
    // The text after << is built only when the check fails. The log then holds at least one line,
    // so index 0 exists.
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.Lines()[0];
    EXPECT_EQ(lua_gettop(State()), 0);
}

// A number, or a string that Lua reads as one, arrives as an int if it is whole and fits 32 bits,
// else as a double: '12' gives int:12, '2.5' gives double:2.5. A table with just the keys 1 to n
// is a list, and so is an empty one; a key such as x, or keys that start at 2, make it a table.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendcmdArguments,
    ::testing::Values(st_ArrivalCase{"12", "int:12"}, st_ArrivalCase{"-3", "int:-3"},
                      st_ArrivalCase{"0", "int:0"}, st_ArrivalCase{"-0", "int:0"},
                      st_ArrivalCase{"'0'", "int:0"}, st_ArrivalCase{"' 7 '", "int:7"},
                      st_ArrivalCase{"'12'", "int:12"}, st_ArrivalCase{"'12a'", "string:12a"},
                      st_ArrivalCase{"''", "string:"}, st_ArrivalCase{"1.5", "double:1.5"},
                      // Strings are read as Lua reads them: hexadecimal, exponents, spaces around.
                      st_ArrivalCase{"'0x10'", "int:16"}, st_ArrivalCase{"'1e3'", "int:1000"},
                      st_ArrivalCase{"' 0.0 '", "int:0"}, st_ArrivalCase{"'2.5'", "double:2.5"},
                      st_ArrivalCase{"'0x'", "string:0x"}, st_ArrivalCase{"'0 x'", "string:0 x"},
                      st_ArrivalCase{"'x0'", "string:x0"},
                      st_ArrivalCase{"true", "bool:true"}, st_ArrivalCase{"false", "bool:false"},
                      // A whole number beyond 32 bits keeps its value as a double.
                      st_ArrivalCase{"3000000000", "double:3e+09"},
                      st_ArrivalCase{"2147483647", "int:2147483647"},
                      st_ArrivalCase{"-2147483648", "int:-2147483648"},
                      st_ArrivalCase{"2147483648", "double:2.14748e+09"},
                      st_ArrivalCase{"-2147483649", "double:-2.14748e+09"},
                      st_ArrivalCase{"-0.5", "double:-0.5"}, st_ArrivalCase{"1/0", "double:inf"},
                      st_ArrivalCase{"-1/0", "double:-inf"},
                      st_ArrivalCase{"{1, 2, 3}", "list:{1, 2, 3}"},
                      st_ArrivalCase{"{}", "list:{}"}, st_ArrivalCase{"{1.5}", "list:{1.5}"},
                      st_ArrivalCase{"{10, 20, x = 1}", "table:{1=10, 2=20, x=1}"},
                      st_ArrivalCase{"{[2] = 5}", "table:{2=5}"},
                      st_ArrivalCase{"{a = {b = true}}", "table:{a={b=true}}"},
                      st_ArrivalCase{"{{1}, {'x'}}", "list:{{1}, {x}}"},
                      // Parts without a script form stay nil inside the list or table.
                      st_ArrivalCase{"{1, print}", "list:{1, nil}"},
                      st_ArrivalCase{"{f = print}", "table:{f=nil}"}));

TEST_F(LuaTest, SendcmdReturnsTheResultsOfACppReceiverWithTheirTypes)
{
    Run("assert(sendcmd('test', 'Add', 2, 3) == 5)");
    // The string sent is '0x' because it cannot be read as a number. A text such as '12' would
    // come back as the int 12 and fail a comparison with the string.
    Run("local i, d, s, b, l, t = sendcmd('test', 'Echo', 7, 2.5, '0x', false, {4, {5}}, {k = 'v'})\n"
        "assert(i == 7 and d == 2.5 and s == '0x' and b == false)\n"
        "assert(type(l) == 'table' and l[1] == 4 and l[2][1] == 5 and #l == 2)\n"
        "assert(t.k == 'v')");
    // ExecuteString lists results last first; Values walks that list backwards, so the expected
    // order here is the order in the script.
    EXPECT_EQ(Values("sendcmd('test', 'Echo', 'a', 1, true)"),
              (std::vector<std::string>{"string:a", "int:1", "bool:true"}));
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, SendcmdToAnUnknownReceiverOrAFailingCommandGivesNothing)
{
    // select('#', ...) counts the values returned, which tells no result at all from a single nil.
    EXPECT_EQ(Values("select('#', sendcmd('nobody', 'Add', 1, 2))"), std::vector<std::string>{"int:0"});
    EXPECT_EQ(m_log.Count("A Command-Receiver with the name 'nobody' does not exist!"), 1);
    // Receiver names are case-sensitive: 'Test' does not reach the receiver registered as "test".
    EXPECT_EQ(Values("select('#', sendcmd('Test', 'Add', 1, 2))"), std::vector<std::string>{"int:0"});
    EXPECT_EQ(Values("select('#', sendcmd('test', 'Fail'))"), std::vector<std::string>{"int:0"});
    // The test receiver notes a command before acting on it, so a single "Fail" shows that neither
    // earlier send reached it.
    EXPECT_EQ(m_receiver.m_received, std::vector<std::string>{"Fail"});
}

TEST_F(LuaTest, NumbersAsNamesAreTakenAsText)
{
    cl_TestReceiver numbered(m_lua);
    m_lua.RegisterCmdReceiver("5", &numbered);
    // The numbers 5 and 7 serve as the names "5" and "7". The receiver has no command "7" and
    // returns false, which gives the script no values but is not a script error, since Values also
    // expects the run to succeed.
    EXPECT_EQ(Values("sendcmd(5, 7, 1)"), std::vector<std::string>{});
    EXPECT_EQ(numbered.m_received, std::vector<std::string>{"7"});
}

// A receiver that notes the number of each command it gets, for telling receivers apart.
class cl_NumberedReceiver : public ICommandReceiver
{
public:
    bool ExecuteCmd(cl_Command& command) override
    {
        // The first argument must exist, as it is read without a null check. Every script that
        // sends to this receiver passes a number first.
        m_numbers.push_back(command.GetArguments().Get(0)->GetInt());
        // Get(-1) appends a new argument to the list and returns it, so the script gets its own
        // number back as the result.
        command.GetResults().Get(-1)->SetInt(m_numbers.back());
        return true;
    }
    std::vector<int> m_numbers;
};

TEST_F(LuaTest, AReceiverRegisteredAgainUnderItsNameGetsTheNextCommand)
{
    cl_NumberedReceiver first;
    cl_NumberedReceiver second;
    m_lua.RegisterCmdReceiver("counter", &first);
    Run("assert(sendcmd('counter', 'N', 1) == 1)");
    m_lua.UnRegisterCmdReceiver("counter");
    // With the name removed, the send must fail at the lookup and not reach the first receiver
    // through anything remembered from the earlier send.
    EXPECT_EQ(Values("select('#', sendcmd('counter', 'N', 2))"), std::vector<std::string>{"int:0"});
    EXPECT_EQ(m_log.Count("A Command-Receiver with the name 'counter' does not exist!"), 1);
    m_lua.RegisterCmdReceiver("counter", &second);
    // The failed send left a line in the log, which the next Run would report as a failure.
    m_log.Clear();
    Run("assert(sendcmd('counter', 'N', 3) == 3)");
    // The braces make a vector holding the one value 1. The number 2, sent while the name was
    // free, must appear in neither receiver.
    EXPECT_EQ(first.m_numbers, std::vector<int>{1});
    EXPECT_EQ(second.m_numbers, std::vector<int>{3});
}

TEST_F(LuaTest, NamesBuiltAtRunTimeReachTheirOwnReceiversWhileTheCollectorFreesOldNames)
{
    // Many names, built anew in every round and freed between rounds, so new
    // texts land where old ones were.
    constexpr int kReceivers = 40;
    // Sized once and never grown, because the script system is given the addresses of the
    // elements.
    std::vector<cl_NumberedReceiver> receivers(kReceivers);
    for (int k = 0; k < kReceivers; ++k)
        m_lua.RegisterCmdReceiver("receiver" + std::to_string(k + 1), &receivers[k]);
    // The name and the number sent come from the same formula: for k = 3 and round = 30, 90 % 40 +
    // 1 is 11, so 'receiver11' gets 11. Higher rounds repeat some names and leave out others,
    // which varies the texts that are built.
    Run("for round = 1, 30 do\n"
        "  for k = 1, 40 do\n"
        "    local name = 'receiver' .. ((k * round) % 40 + 1)\n"
        "    assert(sendcmd(name, 'N', (k * round) % 40 + 1) == (k * round) % 40 + 1)\n"
        "  end\n"
        "  collectgarbage('collect')\n"
        "end");
    for (int k = 0; k < kReceivers; ++k)
    {
        // Round 1 alone reaches each receiver once: k = 1 to 39 give 2 to 40, and k = 40 gives 1.
        ASSERT_FALSE(receivers[k].m_numbers.empty()) << k;
        // Receiver names count from 1 and the vector from 0, so element k may only have seen k +
        // 1. Any other number means that a name led to the wrong receiver.
        for (int number : receivers[k].m_numbers)
            EXPECT_EQ(number, k + 1);
    }
}

// Keeps a copy of every command, as a receiver that acts on a command later would.
class cl_KeepingReceiver : public ICommandReceiver
{
public:
    bool ExecuteCmd(cl_Command& command) override
    {
        // Copy construction here and copy assignment on the next line are separate operations, and
        // both have to keep the name usable after the script's text is gone.
        m_kept.push_back(command);
        m_assigned = command;
        return true;
    }
    std::vector<cl_Command> m_kept;
    // Overwritten by each command, so in the end it holds the last one sent.
    cl_Command m_assigned{""};
};

TEST_F(LuaTest, ACommandKeptByItsReceiverKeepsItsNameAfterTheScriptsTextIsFreed)
{
    cl_KeepingReceiver keeper;
    m_lua.RegisterCmdReceiver("keeper", &keeper);
    // The names are built at run time, freed by the collector and their memory
    // filled with other texts before the kept commands are read.
    Run("for i = 1, 50 do sendcmd('keeper', 'Name' .. i, i) end\n"
        "collectgarbage('collect')\n"
        "local filler = {} for i = 1, 2000 do filler[i] = 'Filler' .. i end\n"
        "collectgarbage('collect')");
    // An ASSERT, since the loop below indexes 50 elements and must not run on a shorter vector.
    ASSERT_EQ(keeper.m_kept.size(), 50u);
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(keeper.m_kept[i].GetName(), "Name" + std::to_string(i + 1));
        // Wrapping the result in std::string makes this a comparison of characters, whatever text
        // type GetNameText returns.
        EXPECT_EQ(std::string(keeper.m_kept[i].GetNameText()), "Name" + std::to_string(i + 1));
        EXPECT_EQ(keeper.m_kept[i].GetArguments().Get(0)->GetInt(), i + 1);
    }
    EXPECT_EQ(keeper.m_assigned.GetName(), "Name50");
}

// Uses plain TEST because the LuaTest fixture would keep a script system of its own alive
// throughout.
TEST(LuaScriptSystems, EachNewScriptSystemSendsToItsOwnReceivers)
{
    // Script systems made one after the other (often at the same address) share no receivers.
    std::vector<cl_NumberedReceiver> receivers(5);
    for (int round = 0; round < 5; ++round)
    {
        // Destroyed at the end of each round, while the receivers outlive every round. A
        // registration that survived its script system would send a later round's number to an
        // earlier receiver.
        cl_LuaScriptSystem lua;
        lua.RegisterCmdReceiver("counter", &receivers[round]);
        EXPECT_TRUE(lua.ExecuteString("sendcmd('counter', 'N', " + std::to_string(round) + ")"));
    }
    // Round 3, for example, must leave exactly one number, 3, in receiver 3.
    for (int round = 0; round < 5; ++round)
        EXPECT_EQ(receivers[round].m_numbers, std::vector<int>{round}) << round;
}

struct st_BadCallCase
{
    // A Lua expression, placed inside select('#', ...) so that the values it returns can be
    // counted.
    const char* call;
    // The start of the expected log line, up to the " -> " before the source position.
    const char* message;
    // The C++ function that the log line names between angle brackets.
    const char* function;
};

class BadScriptCalls : public LuaTest, public ::testing::WithParamInterface<st_BadCallCase>
{
};

TEST_P(BadScriptCalls, LogTheFailureReturnNothingAndSendNothing)
{
    const st_BadCallCase& testCase = GetParam();
    // Values expects the surrounding script to succeed, so a bad call must only be logged and must
    // not raise a Lua error.
    EXPECT_EQ(Values(std::string("select('#', ") + testCase.call + ")"),
              std::vector<std::string>{"int:0"});
    ASSERT_EQ(m_log.Lines().size(), 1u) << testCase.call;
    // rfind with position 0 can match only at the very start, so a result of 0 means the line
    // begins with this text. The source line number after the parenthesis is left out of the
    // comparison.
    EXPECT_EQ(m_log.Lines()[0].rfind(std::string(testCase.message) +
                                         " -> source/common/LuaScriptSystem.cpp(",
                                     0),
              0u)
        << m_log.Lines()[0];
    EXPECT_NE(m_log.Lines()[0].find(std::string("<") + testCase.function + ">"), std::string::npos)
        << m_log.Lines()[0];
    EXPECT_EQ(m_log.Bits()[0], LOG_ERROR);
    // NilResult is the exception: its arguments are fine and the command runs, and only its second
    // result cannot be returned. The other bad calls must be refused before the receiver sees
    // them.
    EXPECT_TRUE(m_receiver.m_received.empty() ||
                m_receiver.m_received == std::vector<std::string>{"NilResult"});
    EXPECT_EQ(lua_gettop(State()), 0);
}

const char* const kSendcmd = "cl_LuaScriptSystem::lua_sendcmd";
const char* const kExecute = "cl_LuaScriptSystem::lua_execute";
// Argument numbers count from 1 and include the receiver and command names, so the first real
// argument is 3: print in sendcmd('test', 'Echo', print) is argument 3. A single argument of the
// wrong type, as in execute({}), gets the same message as a wrong count.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptCalls,
    ::testing::Values(
        st_BadCallCase{"sendcmd('game')", "'sendcmd' failed. Not enough arguments!", kSendcmd},
        st_BadCallCase{"sendcmd()", "'sendcmd' failed. Not enough arguments!", kSendcmd},
        st_BadCallCase{"sendcmd('test', 'Echo', print)",
                       "'sendcmd' failed. Couldn't handle argument 3!", kSendcmd},
        st_BadCallCase{"sendcmd('test', 'Echo', 1, nil)",
                       "'sendcmd' failed. Couldn't handle argument 4!", kSendcmd},
        st_BadCallCase{"sendcmd({}, 'Echo')", "'sendcmd' failed. Couldn't handle argument 1!",
                       kSendcmd},
        st_BadCallCase{"sendcmd('test', nil, 1)", "'sendcmd' failed. Couldn't handle argument 2!",
                       kSendcmd},
        st_BadCallCase{"sendcmd('test', 'NilResult')",
                       "'sendcmd' failed. Couldn't return value 2!", kSendcmd},
        st_BadCallCase{"execute()", "'execute' failed. Wrong number of arguments!", kExecute},
        st_BadCallCase{"execute('x = 1', 'y = 2')", "'execute' failed. Wrong number of arguments!",
                       kExecute},
        st_BadCallCase{"execute({})", "'execute' failed. Wrong number of arguments!", kExecute}));

TEST_F(LuaTest, ExecuteRunsItsCodeAndReportsNothingToTheScript)
{
    // The code shares the caller's globals, so the variable it sets can be read right after the
    // call.
    Run("assert(select('#', execute('executed = 1 + 1')) == 0) assert(executed == 2)");
    // The inner error ends only the executed code. The outer script goes on and counts zero
    // results.
    EXPECT_EQ(Values("select('#', execute('error(\"inner\")'))"), std::vector<std::string>{"int:0"});
    EXPECT_EQ(m_log.Count("inner"), 1);
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::ExecuteString>"), 1);
}

TEST_F(LuaTest, TestfuncLogsAnInformationLine)
{
    // Calls ExecuteString directly because Run would report the expected log line as a failure.
    EXPECT_TRUE(m_lua.ExecuteString("testfunc(1, 2)"));
    ASSERT_EQ(m_log.Lines().size(), 1u);
    EXPECT_EQ(m_log.Lines()[0].rfind("testfunc called from lua! -> source/common/LuaScriptSystem.cpp(", 0), 0u);
    EXPECT_NE(m_log.Lines()[0].find("<cl_LuaScriptSystem::lua_testfunc>"), std::string::npos);
    EXPECT_EQ(m_log.Bits()[0], LOG_INFO);
}

TEST_F(LuaTest, SendsNestThroughReceiversThatRunScriptCode)
{
    // Each level runs a script from inside a command that sends the next one.
    Run("local before = 'kept'\n"
        "local inner = \"return sendcmd('test', 'Add', 1, 2)\"\n"
        "local middle = 'return sendcmd(\"test\", \"Run\", ' .. string.format('%q', inner) .. ')'\n"
        "local a, b = sendcmd('test', 'Run', middle), sendcmd('test', 'Add', 10, 20)\n"
        "assert(a == 3, tostring(a)) assert(b == 30) assert(before == 'kept')");
    // A command is noted before it runs, so the order is from the outside in: the two nested Run
    // commands, the Add giving 3, then the separate Add giving 30.
    EXPECT_EQ(m_receiver.m_received, (std::vector<std::string>{"Run", "Run", "Add", "Add"}));
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, ATableThatContainsItselfIsConvertedWithoutFollowingTheCycle)
{
    // The second element is the table now being converted, so it becomes nil, yet the list keeps
    // its length of 2.
    EXPECT_EQ(Arrival("(function() local t = {1, 0} t[2] = t return t end)()"), "list:{1, nil}");
    // Here the cycle passes through an inner list: t holds x, x holds t again, and only that
    // second meeting becomes nil.
    EXPECT_EQ(Arrival("(function() local t = {x = 0} t.x = {t} return t end)()"), "table:{x={nil}}");
    // A table met twice, but not inside itself, is converted both times.
    EXPECT_EQ(Arrival("(function() local s = {} return {s, s} end)()"), "list:{{}, {}}");
}

TEST_F(LuaTest, ExecuteStringGivesTheReturnValuesLastFirst)
{
    cl_ArgList results;
    EXPECT_TRUE(m_lua.ExecuteString("return 1, 2", &results));
    ASSERT_EQ(results.GetCount(), 2);
    EXPECT_EQ(results.Get(0)->GetInt(), 2);
    EXPECT_EQ(results.Get(1)->GetInt(), 1);

    cl_ArgList none;
    // A script that returns nothing still counts as a success; the empty list is no sign of
    // failure.
    EXPECT_TRUE(m_lua.ExecuteString("local x = 1", &none));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, ExecuteStringStopsAtAResultWithoutArgumentForm)
{
    cl_ArgList results;
    // Results are read from the last one: 3 is stored, print leaves a nil entry and ends the
    // reading, and 1 is never reached. The list therefore holds 2 entries although the call fails.
    EXPECT_FALSE(m_lua.ExecuteString("return 1, print, 3", &results));
    ASSERT_EQ(results.GetCount(), 2);
    EXPECT_EQ(results.Get(0)->GetInt(), 3);
    EXPECT_TRUE(results.Get(1)->IsNil());
    EXPECT_EQ(m_log.Count("Execute String failed. Couldn't handle result 2!"), 1);
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::ExecuteString>"), 1);
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, LuaErrorsAreLoggedWithTheCodeAsChunkName)
{
    cl_ArgList results;
    // The three failures differ in kind: code that does not compile, a run-time error with a text,
    // and an error whose value is a table and not a text. Each must log exactly one line.
    EXPECT_FALSE(m_lua.ExecuteString("this is not lua"));
    EXPECT_FALSE(m_lua.ExecuteString("error('boom')", &results));
    EXPECT_FALSE(m_lua.ExecuteString("error({})"));
    // A failed run adds nothing to the list it was given.
    EXPECT_EQ(results.GetCount(), 0);
    ASSERT_EQ(m_log.Lines().size(), 3u);
    EXPECT_EQ(m_log.Lines()[0].rfind("[string \"this is not lua\"]:1:", 0), 0u) << m_log.Lines()[0];
    EXPECT_EQ(m_log.Lines()[1].rfind("[string \"error('boom')\"]:1: boom -> ", 0), 0u) << m_log.Lines()[1];
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::ExecuteString>"), 3);
    for (int bits : m_log.Bits())
        EXPECT_EQ(bits, LOG_ERROR);
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, SetGlobalAndGetGlobalConvertBothWays)
{
    cl_Argument list;
    list.SetEmptyList();
    list.GetList()->Get(-1)->SetInt(1);
    list.GetList()->Get(-1)->SetString("two");
    // Get(-1) appends the third element and returns a pointer into the list. It is filled in
    // place, with no further append while the pointer is in use.
    cl_Argument* nested = list.GetList()->Get(-1);
    nested->SetEmptyTable();
    nested->GetTable()->GetByName("k")->SetBool(true);
    EXPECT_TRUE(m_lua.SetGlobal("g", &list));
    Run("assert(g[1] == 1 and g[2] == 'two' and g[3].k == true and #g == 3)");

    cl_Argument back;
    EXPECT_TRUE(m_lua.GetGlobal("g", &back));
    // The nested table has to survive the trip to Lua and back with the same kinds and order.
    EXPECT_EQ(cl_TestReceiver::Describe(back), "list:{1, two, {k=true}}");
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, GlobalsWithoutArgumentFormAreRefused)
{
    Run("g = 'old' a = {b = 1}");
    cl_Argument nil;
    EXPECT_FALSE(m_lua.SetGlobal("g", &nil));
    cl_Argument withNil;
    withNil.SetEmptyList();
    withNil.GetList()->Get(-1)->SetInt(1);
    // Appends an entry and leaves it unset, so the list contains a nil. One such part is enough to
    // refuse the whole list.
    withNil.GetList()->Get(-1);
    EXPECT_FALSE(m_lua.SetGlobal("g", &withNil));
    EXPECT_FALSE(m_lua.SetGlobal("g", nullptr));
    // A refused SetGlobal leaves the old value in place. As Run fails on lines already in the log,
    // this also shows that the three refusals logged nothing.
    Run("assert(g == 'old')");

    cl_Argument out;
    out.SetInt(7);
    EXPECT_FALSE(m_lua.GetGlobal("nothing", &out));
    // a.b exists as a field, but the whole text is taken as the name of one global, and no such
    // global is set.
    EXPECT_FALSE(m_lua.GetGlobal("a.b", &out)); // no dotted paths
    // A failed read must leave the caller's argument as it was.
    EXPECT_EQ(out.GetInt(), 7);
    EXPECT_EQ(m_log.Count("GetGlobal failed. Couldn't read the global 'nothing'!"), 1);
    EXPECT_EQ(m_log.Count("GetGlobal failed. Couldn't read the global 'a.b'!"), 1);
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::GetGlobal>"), 2);
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, GlobalAccessSurvivesAStrictGlobalsTable)
{
    // A script that makes undeclared globals an error must not take the program down.
    Run("setmetatable(_G, {__index = function(t, k) error('undeclared ' .. k) end,"
        " __newindex = function(t, k) error('undeclared ' .. k) end})");
    cl_Argument out;
    // Both hooks raise an error for names not yet in the table. The read has to come back as
    // false, and the write below has to succeed despite __newindex.
    EXPECT_FALSE(m_lua.GetGlobal("nothing", &out));
    cl_Argument value;
    value.SetInt(3);
    EXPECT_TRUE(m_lua.SetGlobal("declared", &value));
    EXPECT_TRUE(m_lua.GetGlobal("declared", &out));
    EXPECT_EQ(out.GetInt(), 3);
}

TEST_F(LuaTest, DifficultyIsReadFromGlobalsAndZeroWithoutIt)
{
    EXPECT_EQ(m_lua.GetDifficulty(), 0); // no _globals at all: a run error
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::ExecuteString>"), 1);
    m_log.Clear();

    Run("_globals = {}");
    // The table exists but has no difficulty, so the value read is nil. That logs twice, once for
    // the result without an argument form and once for reading it as an int, and the answer is
    // still 0.
    EXPECT_EQ(m_lua.GetDifficulty(), 0);
    EXPECT_EQ(m_log.Count("Execute String failed. Couldn't handle result 1!"), 1);
    EXPECT_EQ(m_log.Count("<cl_Argument::GetInt>"), 1);
    m_log.Clear();

    Run("_globals.difficulty = 2");
    EXPECT_EQ(m_lua.GetDifficulty(), 2);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(LuaTest, LoadLuaFileRunsTheFileAndLogsItsErrors)
{
    const std::string path = std::string(VREL_BINARY_DIR) + "/LuaScriptSystemTest_functions.lua";
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(path) << "function Twice(x) return 2 * x end\nreturn 'ignored'\n";
    m_lua.LoadLuaFile(path);
    EXPECT_TRUE(m_log.Lines().empty());
    // The function defined by the file stays available as a global to later scripts.
    EXPECT_EQ(Values("Twice(4)"), std::vector<std::string>{"int:8"});

    const std::string broken = std::string(VREL_BINARY_DIR) + "/LuaScriptSystemTest_broken.lua";
    std::ofstream(broken) << "error('broken file')\n";
    m_lua.LoadLuaFile(broken);
    m_lua.LoadLuaFile(std::string(VREL_BINARY_DIR) + "/no_such_file.lua");
    // One line per failed load, in the order of the calls: the error raised while running, then
    // the file that cannot be opened.
    ASSERT_EQ(m_log.Lines().size(), 2u);
    EXPECT_NE(m_log.Lines()[0].find("broken file"), std::string::npos);
    EXPECT_NE(m_log.Lines()[1].find("no_such_file.lua"), std::string::npos);
    EXPECT_EQ(m_log.Count("<cl_LuaScriptSystem::LoadLuaFile>"), 2);
    EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(LuaTest, RootReceiverLogsWhatItReceivesAndLeavesWithItsName)
{
    {
        // Given only a name, yet scripts in m_lua reach it: the object registers itself when
        // constructed. The inner scope ends its life before the last check.
        cl_LuaCommandReceiver root("root");
        EXPECT_EQ(Values("select('#', sendcmd('root', 'Anything', 1))"), std::vector<std::string>{"int:0"});
        ASSERT_EQ(m_log.Lines().size(), 1u);
        EXPECT_EQ(m_log.Lines()[0].rfind("Receiver 'root' received the command 'Anything'. -> "
                                         "source/common/LuaCommandReceiver.cpp(",
                                         0),
                  0u);
        EXPECT_NE(m_log.Lines()[0].find("<cl_LuaCommandReceiver::ExecuteCmd>"), std::string::npos);
        EXPECT_EQ(m_log.Bits()[0], LOG_INFO);

        // A second receiver under a taken name must not remove the first when it goes.
        { cl_LuaCommandReceiver late("root"); }
        EXPECT_EQ(m_log.Count("A CmdReceiver with the name root is allready registered!"), 1);
        // The late receiver is already destroyed at this point, so its destructor must have left
        // the name with the first one.
        EXPECT_NE(m_lua.FindReceiver("root"), nullptr);
    }
    EXPECT_EQ(m_lua.FindReceiver("root"), nullptr);
}
} // namespace

// A script that allocates without end meets the state's ceiling: Lua's own
// "not enough memory" error ends it, and the state goes on once the memory is free.
TEST_F(LuaTest, AScriptPastTheMemoryCeilingFailsWithLuasOwnErrorAndTheStateGoesOn)
{
    // 512 shifted left by 20 bits is 512 MiB, or 536870912 bytes.
    EXPECT_EQ(cl_LuaScriptSystem::MEMORY_CEILING, size_t(512) << 20);
    // Counted from the memory already in use, so the script has 16 MiB to spend and fails quickly
    // instead of filling the default ceiling.
    const size_t ceiling = m_lua.GetMemoryUsed() + (size_t(16) << 20);
    m_lua.SetMemoryCeiling(ceiling);
    // Appending i makes each string different. Equal strings could share storage in Lua, and the
    // table would then grow far more slowly.
    EXPECT_FALSE(m_lua.ExecuteString("local hoard = {} for i = 1, 1e9 do hoard[i] = string.rep('x', 1000) .. i end"));
    EXPECT_EQ(m_log.Count("not enough memory"), 1) << (m_log.Lines().empty() ? "" : m_log.Lines().back());
    EXPECT_LE(m_lua.GetMemoryUsed(), ceiling);
    m_log.Clear();
    Run("after = 1 for i = 1, 1000 do after = after .. 'y' end");
    // The number 1 becomes the text "1" at the first concatenation, and 1000 letters follow it,
    // hence 1001.
    EXPECT_EQ(Values("#after"), std::vector<std::string>{"int:1001"});
}

// A script that never returns ends after the budget with a script error; these take ten seconds each.
TEST_F(LuaTest, ALoopThatNeverEndsStopsWithAScriptErrorAndTheStateGoesOn)
{
    EXPECT_FALSE(m_lua.ExecuteString("while true do end"));
    EXPECT_EQ(m_log.Count("script ran longer than 10 s"), 1) << m_log.Lines().size();
    m_log.Clear();
    // Needs a budget of its own: if the time used up by the endless loop still counted, this
    // script would be stopped as well.
    Run("after = 1 for i = 1, 100000 do after = after + 1 end");
    EXPECT_EQ(Values("after"), std::vector<std::string>{"int:100001"});
}

TEST_F(LuaTest, AScriptsOwnProtectedCallCannotCatchTheBudgetAndLoopOn)
{
    // If the inner pcall could swallow the error for good, the outer loop would start it again and
    // this call would never return.
    EXPECT_FALSE(m_lua.ExecuteString("while true do pcall(function() while true do end end) end"));
    EXPECT_GE(m_log.Count("script ran longer than 10 s"), 1);
}

TEST_F(LuaTest, ACallChainThroughACommandEndsAsAWhole)
{
    // The inner call fails first; the outer loop then runs out of the same budget.
    EXPECT_FALSE(m_lua.ExecuteString("while true do sendcmd('test', 'Run', 'while true do end') end"));
    // At least two lines: one from the inner script run by the receiver and one from the outer
    // script. The failed inner run only makes sendcmd return nothing, so the outer loop has to be
    // stopped separately.
    EXPECT_GE(m_log.Count("script ran longer than 10 s"), 2);
}
