// State-chart speed: one event through a 50-state chart, and loading a
// 200-state SCXML file.
#include "common/ArgList.h"
#include "common/LuaCallBudget.h"
#include "common/LuaScriptSystem.h"
#include "statechart/BasicState.h"
#include "statechart/IDataBinding.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartInterpreter.h"
#include "statechart/StateChartLoader.h"
#include "statechart/StateChartSystem.h"
#include "statechart/StateChartTemplate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
// A chart of stateCount states: groups of ten nested three deep under one
// top-level state; the leaves "a" and "b" of the last group toggle on "toggle"
// with a condition and a one-line script.
std::string MakeChartText(int stateCount, const std::string& cond, const std::string& script)
{
    std::string text = "<scxml initialstate=\"top\">\n<state id=\"top\">\n"
                       "<initial id=\"top.init\"><transition target=\"a\"/></initial>\n";
    int made = 2; // top and its initial
    int group = 0;
    while (made + 12 + 3 <= stateCount)
    {
        const std::string g = "g" + std::to_string(group++);
        text += "<state id=\"" + g + "\"><state id=\"" + g + ".inner\">\n";
        for (int i = 0; i < 10; ++i)
            text += "<state id=\"" + g + "." + std::to_string(i) +
                    "\"><transition event=\"other\" target=\"" + g + ".0\"/></state>\n";
        text += "</state></state>\n";
        made += 12;
    }
    text += "<state id=\"leaves\">\n";
    const char* const names[2] = {"a", "b"};
    for (int i = 0; i < 2; ++i)
    {
        text += std::string("<state id=\"") + names[i] + "\"><transition event=\"toggle\" cond=\"" +
                cond + "\" target=\"" + names[1 - i] + "\"><script>" + script +
                "</script></transition></state>\n";
    }
    made += 3;
    for (; made < stateCount; ++made)
        text += "<state id=\"pad" + std::to_string(made) + "\"/>\n";
    text += "</state>\n</state>\n</scxml>\n";
    return text;
}

std::string WriteTempChart(const std::string& text)
{
    const std::string path = "/tmp/vrel_bench_chart_" + std::to_string(getpid()) + ".scxml";
    std::ofstream(path) << text;
    return path;
}

// Counts the root and the initial pseudo-state too.
int CountStates(const BasicState* state)
{
    int count = 1;
    for (const BasicState* child : state->GetChildren())
        count += CountStates(child);
    return count;
}

// The interpreter's own share: conditions hold, content does nothing.
class cl_NullBinding : public IDataBinding
{
public:
    bool EvaluateCondition(const Ogre::String&, cl_Argument*, const Ogre::String&) override
    {
        return true;
    }
    void ExecuteAction(IAction*, cl_Argument*, const Ogre::String&) override {}
    void OnStateLeft(const Ogre::String&, const Ogre::String&) override {}
};
} // namespace

static void BM_StateChartEventNullBinding(benchmark::State& state)
{
    const std::string path = WriteTempChart(MakeChartText(50, "ok", "x"));
    StateChartTemplate* chart = LoadStateChartTemplate(path);
    std::remove(path.c_str());
    if (CountStates(chart->GetRoot()) - 2 != 50)
        state.SkipWithError("chart does not have 50 states");
    cl_NullBinding binding;
    StateChartInterpreter interpreter(&binding, chart);
    interpreter.Start("bench");
    for (auto _ : state)
        interpreter.SendEvent("toggle", nullptr, "bench");
}
BENCHMARK(BM_StateChartEventNullBinding);

// The full path: a Lua condition and a one-line Lua script on the fired transition.
static void RunLuaChart(benchmark::State& state, bool budget)
{
    cl_LuaScriptSystem lua;
    cl_StateChartSystem system;
    lua.ExecuteString("bench = 'bench' count = 0");
    const std::string path =
        WriteTempChart(MakeChartText(50, "this == 'bench'", "count = count + 1"));
    StateChartTemplate* chart = LoadStateChartTemplate(path);
    std::remove(path.c_str());
    StateChartInterpreter interpreter(system.GetDataBinding(), chart);
    interpreter.Start("bench");
    cl_LuaCallBudget::SetEnabledForBenchmarks(budget);
    for (auto _ : state)
        interpreter.SendEvent("toggle", nullptr, "bench");
    cl_LuaCallBudget::SetEnabledForBenchmarks(true);

    cl_ArgList results;
    lua.ExecuteString("return count", &results);
    if (results.GetCount() != 1 || results.Get(0)->GetInt() != static_cast<int>(state.iterations()))
        state.SkipWithError("the script did not run once per event");
}

static void BM_StateChartEventLua(benchmark::State& state)
{
    RunLuaChart(state, true);
}
BENCHMARK(BM_StateChartEventLua);

// The same with the script calls as bare lua_pcalls, without the wall-clock budget.
static void BM_StateChartEventLuaWithoutBudget(benchmark::State& state)
{
    RunLuaChart(state, false);
}
BENCHMARK(BM_StateChartEventLuaWithoutBudget);

static void BM_StateChartLoad200States(benchmark::State& state)
{
    const std::string path = WriteTempChart(MakeChartText(200, "x == 1", "y = 2"));
    for (auto _ : state)
    {
        StateChartTemplate* chart = LoadStateChartTemplate(path);
        benchmark::DoNotOptimize(chart);
        if (CountStates(chart->GetRoot()) - 2 != 200)
            state.SkipWithError("chart does not have 200 states");
        delete chart;
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_StateChartLoad200States)->Unit(benchmark::kMicrosecond);
