#pragma once
/**
 * The wall-clock budget of every call from the program into Lua, so that a
 * script that never returns cannot hang the game: a count hook reads the
 * clock every few thousand instructions and ends a call that has run longer
 * than c_Seconds with the Lua error "script ran longer than 10 s", which the
 * caller handles as any script error. The script system installs the hook on
 * its state; the script system and the state-chart binding call through Call.
 */
#include <lua.hpp>

class cl_LuaCallBudget
{
public:
    static constexpr int c_Seconds = 10;

    /** Sets the count hook on the state (threads made from it inherit it). */
    static void Install(lua_State* state);

    /**
     * lua_pcall with the budget. A call made while another one runs (a
     * script's sendcmd that runs a chart's script) shares the outer call's
     * budget, so the whole call chain ends.
     */
    static int Call(lua_State* state, int arguments, int results);

private:
    static void Hook(lua_State* state, lua_Debug* debug);
};
