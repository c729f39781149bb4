// The cost of one "sendcmd" from Lua to a C++ receiver: two number arguments
// in, one result out, as most game commands are. The Lua loop runs the calls
// so that the figure is the round trip itself; "per_call" is the time of one.
#include "common/ArgList.h"
#include "common/Command.h"
#include "common/ICommandReceiver.h"
#include "common/LuaScriptSystem.h"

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

void RunLoop(benchmark::State& state, const char* loopFunction)
{
    cl_LuaScriptSystem lua;
    cl_AddReceiver receiver;
    lua.RegisterCmdReceiver("charactermanager", &receiver); // longer than a short-string buffer
    lua_register(lua.GetLuaState(), "empty", &EmptyFunction);
    lua.ExecuteString("function SendLoop(n) local sum = 0 for i = 1, n do"
                      "  sum = sum + sendcmd('charactermanager', 'Add', i, 2) end return sum end\n"
                      "function EmptyLoop(n) local sum = 0 for i = 1, n do"
                      "  empty('charactermanager', 'Add', i, 2) sum = sum + i end return sum end");
    lua_State* L = lua.GetLuaState();
    for (auto _ : state)
    {
        lua_getglobal(L, loopFunction);
        lua_pushinteger(L, kCallsPerIteration);
        if (lua_pcall(L, 1, 1, 0) != 0)
        {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCallsPerIteration,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SendcmdRoundTrip(benchmark::State& state)
{
    RunLoop(state, "SendLoop");
}
BENCHMARK(BM_SendcmdRoundTrip);

// The floor: the same Lua loop calling a C function that does nothing.
void BM_EmptyCFunctionCall(benchmark::State& state)
{
    RunLoop(state, "EmptyLoop");
}
BENCHMARK(BM_EmptyCFunctionCall);
} // namespace
