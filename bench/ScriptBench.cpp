// The cost of one "sendcmd" from Lua to a C++ receiver: two number arguments
// in, one result out, as most game commands are. The Lua loop runs the calls
// so that the figure is the round trip itself; "per_call" is the time of one.
#include "common/ArgList.h"
#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "common/LuaCallBudget.h"
#include "common/LuaScriptSystem.h"
#include "common/LuaStackView.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kCallsPerIteration = 1000;

class cl_AddReceiver : public ICommandReceiver
{
public:
    bool ExecuteCmd(cl_Command& command) override
    {
        if (command.GetName() != "Add")
            return false;
        const cl_ArgList& arguments = command.GetArguments();
        const cl_Argument* a = arguments.Get(0);
        const cl_Argument* b = arguments.Get(1);
        if (!a || !b || a->GetType() != cl_Argument::TYPE_INT || b->GetType() != cl_Argument::TYPE_INT)
            return false;
        command.GetResults().Get(-1)->SetInt(a->GetInt() + b->GetInt());
        return true;
    }
};

int EmptyFunction(lua_State*)
{
    return 0;
}

// What sendcmd is measured against: a bare C function with two arguments and one result.
int AddFunction(lua_State* state)
{
    lua_pushinteger(state, lua_tointeger(state, 1) + lua_tointeger(state, 2));
    return 1;
}

// sendcmd's own reads of the Lua stack and nothing else: the two names, the
// count, the two numbers, the result. What sendcmd costs beyond it is the command.
int LuaCallsOfSendcmd(lua_State* state)
{
    const cl_LuaStackView stack(state);
    if (stack.Count() < 4)
        return 0;
    size_t receiverLength = 0;
    size_t nameLength = 0;
    const char* receiver = stack.ToText(1, &receiverLength);
    const char* name = stack.ToText(2, &nameLength);
    if (!receiver || !name)
        return 0;
    stack.PushNumber(stack.ToNumber(3) + stack.ToNumber(4));
    return 1;
}

/** Runs the loop as the program calls into Lua; without the budget, the call is a bare lua_pcall. */
void RunLoop(benchmark::State& state, const char* loopFunction, bool budget = true)
{
    cl_LuaScriptSystem lua;
    cl_AddReceiver receiver;
    lua.RegisterCmdReceiver("charactermanager", &receiver); // longer than a short-string buffer
    lua_register(lua.GetLuaState(), "empty", &EmptyFunction);
    lua_register(lua.GetLuaState(), "add", &AddFunction);
    lua_register(lua.GetLuaState(), "luacalls", &LuaCallsOfSendcmd);
    lua.ExecuteString("function SendLoop(n) local sum = 0 for i = 1, n do"
                      "  sum = sum + sendcmd('charactermanager', 'Add', i, 2) end return sum end\n"
                      "function EmptyLoop(n) local sum = 0 for i = 1, n do"
                      "  empty('charactermanager', 'Add', i, 2) sum = sum + i end return sum end\n"
                      "function LuaCallsLoop(n) local sum = 0 for i = 1, n do"
                      "  sum = sum + luacalls('charactermanager', 'Add', i, 2) end return sum end\n"
                      "function AddLoop(n) local sum = 0 for i = 1, n do"
                      "  sum = sum + add(i, 2) end return sum end");
    lua_State* L = lua.GetLuaState();
    cl_LuaCallBudget::SetEnabledForBenchmarks(budget);
    for (auto _ : state)
    {
        lua_getglobal(L, loopFunction);
        lua_pushinteger(L, kCallsPerIteration);
        if (cl_LuaCallBudget::Call(L, 1, 1) != 0)
        {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    cl_LuaCallBudget::SetEnabledForBenchmarks(true);
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCallsPerIteration,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SendcmdRoundTrip(benchmark::State& state)
{
    RunLoop(state, "SendLoop");
}
BENCHMARK(BM_SendcmdRoundTrip);

// The same without the wall-clock budget: the budget's own cost is the difference.
void BM_SendcmdRoundTripWithoutBudget(benchmark::State& state)
{
    RunLoop(state, "SendLoop", false);
}
BENCHMARK(BM_SendcmdRoundTripWithoutBudget);

// The measure for sendcmd: the Lua loop calling a C function of two arguments and one result.
void BM_BareCFunctionTwoArgumentsOneResult(benchmark::State& state)
{
    RunLoop(state, "AddLoop");
}
BENCHMARK(BM_BareCFunctionTwoArgumentsOneResult);

// The Lua side of sendcmd alone: the same call, the same reads of its values, no command.
void BM_SendcmdLuaSideAlone(benchmark::State& state)
{
    RunLoop(state, "LuaCallsLoop");
}
BENCHMARK(BM_SendcmdLuaSideAlone);

// The floor: the same Lua loop calling a C function that does nothing.
void BM_EmptyCFunctionCall(benchmark::State& state)
{
    RunLoop(state, "EmptyLoop");
}
BENCHMARK(BM_EmptyCFunctionCall);
} // namespace
