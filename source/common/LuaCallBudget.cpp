#include "common/LuaCallBudget.h"

#include <chrono>

namespace
{
typedef std::chrono::steady_clock t_Clock;

// Instructions between two looks at the clock: a look costs about as much as
// a few dozen instructions, and a few thousand run in microseconds.
const int c_HookInterval = 4096;

// The calls into Lua run on the main thread only. The deadline is set by
// the hook's first look at the clock within a call, so that a call that ends
// sooner (nearly every one) never reads the clock at all.
int g_depth = 0;
bool g_started = false;
t_Clock::time_point g_deadline;
bool g_expired = false;
}

void cl_LuaCallBudget::Install(lua_State* state)
{
    lua_sethook(state, &cl_LuaCallBudget::Hook, LUA_MASKCOUNT, c_HookInterval);
}

int cl_LuaCallBudget::Call(lua_State* state, int arguments, int results)
{
    if (g_depth++ == 0)
        g_started = false;
    const int status = lua_pcall(state, arguments, results, 0);
    if (--g_depth == 0 && g_expired)
    {
        g_expired = false;
        Install(state);
    }
    return status;
}

void cl_LuaCallBudget::Hook(lua_State* state, lua_Debug*)
{
    if (g_depth == 0)
        return;
    if (!g_started)
    {
        g_started = true;
        g_deadline = t_Clock::now() + std::chrono::seconds(c_Seconds);
        return;
    }
    if (!g_expired && t_Clock::now() < g_deadline)
        return;
    if (!g_expired)
    {
        // From now on every instruction fails, so that a script's own pcall
        // cannot catch the error and go on looping.
        g_expired = true;
        lua_sethook(state, &cl_LuaCallBudget::Hook, LUA_MASKCOUNT, 1);
    }
    luaL_error(state, "script ran longer than %d s", c_Seconds);
}
