#pragma once
/**
 * The wall-clock budget of every call from the program into Lua, so that a
 * script that never returns cannot hang the game: a call that has run longer
 * than c_Seconds ends with the Lua error "script ran longer than 10 s", which
 * the caller handles as any script error. A watchdog thread watches the
 * outermost call and only then sets a hook on the running state, so scripts
 * run without one. The script system installs the budget on its state; it,
 * the state-chart binding and the sequences call through Call.
 */
#include <lua.hpp>

#include <chrono>

class cl_LuaCallBudget
{
public:
    static constexpr int c_Seconds = 10;

    /**
     * Puts the state's coroutines under the budget: coroutine.create and
     * coroutine.wrap give each new thread a count hook that ends it once the
     * running call is over its budget (the watchdog reaches the state that
     * made the call, not the coroutine it waits for). Needs the coroutine
     * library opened. Each Install is matched by a Remove.
     */
    static void Install(lua_State* state);
    /** A state that Install set up is about to close; the watchdog stops with the last one. */
    static void Remove();

    /**
     * lua_pcall with the budget, on the main thread. A call made while
     * another one runs (a script's sendcmd that runs a chart's script) shares
     * the outer call's budget, so the whole call chain ends. The watchdog
     * starts with the first call.
     */
    static int Call(lua_State* state, int arguments, int results);

    /** For tests: the budget in place of c_Seconds; zero restores c_Seconds. */
    static void SetBudgetForTests(std::chrono::milliseconds budget);
    /** For tests: how many times the watchdog has looked at the running call. */
    static unsigned GetWatchdogLooksForTests();
    /** For benchmarks: off, Call is a bare lua_pcall, for measuring the budget's own cost. */
    static void SetEnabledForBenchmarks(bool enabled);
};
