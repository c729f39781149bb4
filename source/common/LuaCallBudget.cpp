#include "common/LuaCallBudget.h"

#include "common/Logger.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
typedef std::chrono::steady_clock t_Clock;

// Instructions between two looks of a coroutine at the budget: a look costs
// about as much as a few instructions, and a few thousand run in microseconds.
const int c_CoroutineHookInterval = 4096;
// How often the watchdog looks at the running call, at most.
const std::chrono::milliseconds c_LongestLookInterval(250);

// The calls run on the main thread; these are its own.
int g_depth = 0;
uint64_t g_lastCall = 0;
bool g_watching = false;
bool g_enabled = true;
int g_installed = 0;

// Shared with the watchdog. The running outermost call has a number of its
// own (0: none) and its state. The watchdog marks the call it finds over its
// budget before it arms that call's state, and arms it only when the call is
// still running; the call's end clears the running number before it looks at
// the mark. Both sides being sequentially consistent, either the watchdog
// sees the call ended and arms nothing, or the end sees the mark and takes
// the hook off, after the watchdog's arming (the mutex), so no hook outlives
// its call, and a later call, with a number of its own, is never armed for
// an earlier one.
std::atomic<uint64_t> g_runningCall{0};
std::atomic<lua_State*> g_runningState{nullptr};
std::atomic<uint64_t> g_overBudgetCall{0};
std::atomic<int64_t> g_budgetMilliseconds{cl_LuaCallBudget::c_Seconds * 1000};
std::atomic<unsigned> g_looks{0};

/** The state of the running or last outermost call; read on the main thread, which sets it. */
lua_State* OuterState()
{
    return g_runningState.load(std::memory_order_relaxed);
}

bool IsOverBudget()
{
    const uint64_t call = g_runningCall.load();
    return call != 0 && g_overBudgetCall.load() == call;
}

void ArmOuterState();

/**
 * The hook of an armed state (every instruction) and of coroutines (every
 * few thousand): past the budget every instruction fails, so that a script's
 * own pcall cannot catch the error and go on looping.
 */
void BudgetHook(lua_State* state, lua_Debug*)
{
    if (IsOverBudget())
    {
        if (lua_gethookcount(state) != 1)
        {
            lua_sethook(state, &BudgetHook, LUA_MASKCOUNT, 1);
            // The call's own state may not be armed yet: the error must not end in it.
            if (state != OuterState())
                ArmOuterState();
        }
        luaL_error(state, "script ran longer than %f s",
                   static_cast<lua_Number>(g_budgetMilliseconds.load()) / 1000);
    }
    // A coroutine that inherited an armed hook, from a call that has ended.
    if (lua_gethookcount(state) == 1)
        lua_sethook(state, &BudgetHook, LUA_MASKCOUNT, c_CoroutineHookInterval);
}

class cl_Watchdog
{
public:
    ~cl_Watchdog() { Stop(); }

    bool Start()
    {
        m_stop = false;
        try
        {
            m_thread = std::thread(&cl_Watchdog::Run, this);
        }
        catch (const std::system_error&)
        {
            return false;
        }
        return true;
    }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    /** Held by the watchdog while it looks and arms; the end of an armed call waits for it. */
    std::mutex m_mutex;

private:
    // Never logs, and touches nothing but the shared values above and the state's hook.
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        uint64_t seen = 0;
        t_Clock::time_point seenSince;
        while (!m_stop)
        {
            const std::chrono::milliseconds budget(g_budgetMilliseconds.load());
            m_wake.wait_for(lock, std::max(std::chrono::milliseconds(1),
                                           std::min(c_LongestLookInterval, budget / 5)));
            if (m_stop)
                break;
            const uint64_t call = g_runningCall.load();
            const t_Clock::time_point now = t_Clock::now();
            if (call != seen)
            {
                seen = call;
                seenSince = now;
            }
            else if (call != 0 && now - seenSince >= budget && g_overBudgetCall.load() != call)
            {
                g_overBudgetCall.store(call);
                // The state is that call's while it runs: its end waits for this lock
                // before a next call can set another.
                if (g_runningCall.load() == call)
                    lua_sethook(g_runningState.load(std::memory_order_relaxed), &BudgetHook,
                                LUA_MASKCOUNT, 1);
            }
            g_looks.fetch_add(1, std::memory_order_relaxed);
        }
    }

    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

cl_Watchdog& Watchdog()
{
    static cl_Watchdog watchdog;
    return watchdog;
}

/** From the main thread, within the running call that is over its budget. */
void ArmOuterState()
{
    std::lock_guard<std::mutex> lock(Watchdog().m_mutex);
    lua_sethook(OuterState(), &BudgetHook, LUA_MASKCOUNT, 1);
}

void StartWatching()
{
    g_watching = true;
    if (!Watchdog().Start())
        LOG_E("The script watchdog could not start: scripts run without a time limit.");
}

/** Pushes a new thread that runs the function at index 1, under the budget. */
void PushThread(lua_State* state)
{
    luaL_argcheck(state, lua_isfunction(state, 1) && !lua_iscfunction(state, 1), 1,
                  "Lua function expected");
    lua_State* const thread = lua_newthread(state);
    lua_pushvalue(state, 1);
    lua_xmove(state, thread, 1);
    lua_sethook(thread, &BudgetHook, LUA_MASKCOUNT, c_CoroutineHookInterval);
}

int CreateCoroutine(lua_State* state)
{
    PushThread(state);
    return 1;
}

/** A function made by coroutine.wrap; upvalues: the library's coroutine.resume and the thread. */
int ResumeWrapped(lua_State* state)
{
    const int arguments = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_pushvalue(state, lua_upvalueindex(2));
    lua_insert(state, 2);
    lua_call(state, arguments + 1, LUA_MULTRET);
    if (lua_toboolean(state, 1))
    {
        lua_remove(state, 1);
        return lua_gettop(state);
    }
    // The coroutine's error goes on in the caller, with the caller's position.
    lua_settop(state, 2);
    if (lua_isstring(state, 2))
    {
        luaL_where(state, 1);
        lua_insert(state, 2);
        lua_concat(state, 2);
    }
    return lua_error(state);
}

/** coroutine.wrap; upvalue: the library's coroutine.resume. */
int WrapCoroutine(lua_State* state)
{
    PushThread(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, -2);
    lua_pushcclosure(state, &ResumeWrapped, 2);
    return 1;
}

/** A call into another state than the outer call's, which the watchdog does not arm. */
int CallAnotherState(lua_State* state, int arguments, int results)
{
    const lua_Hook hook = lua_gethook(state);
    const int mask = lua_gethookmask(state);
    const int count = lua_gethookcount(state);
    lua_sethook(state, &BudgetHook, LUA_MASKCOUNT, c_CoroutineHookInterval);
    const int status = lua_pcall(state, arguments, results, 0);
    lua_sethook(state, hook, mask, count);
    return status;
}
} // namespace

void cl_LuaCallBudget::Install(lua_State* state)
{
    Watchdog(); // made before the state's owner is done, so it is destroyed after it
    ++g_installed;
    lua_getglobal(state, "coroutine");
    if (lua_istable(state, -1))
    {
        lua_pushcfunction(state, &CreateCoroutine);
        lua_setfield(state, -2, "create");
        lua_getfield(state, -1, "resume");
        lua_pushcclosure(state, &WrapCoroutine, 1);
        lua_setfield(state, -2, "wrap");
    }
    lua_pop(state, 1);
}

void cl_LuaCallBudget::Remove()
{
    if (g_installed > 0 && --g_installed == 0 && g_watching)
    {
        Watchdog().Stop();
        g_watching = false;
    }
}

int cl_LuaCallBudget::Call(lua_State* state, int arguments, int results)
{
    if (g_depth > 0)
    {
        ++g_depth;
        const int status = state == OuterState() ? lua_pcall(state, arguments, results, 0)
                                                 : CallAnotherState(state, arguments, results);
        --g_depth;
        return status;
    }
    if (!g_enabled)
        return lua_pcall(state, arguments, results, 0);
    if (!g_watching)
        StartWatching();

    const uint64_t call = ++g_lastCall;
    g_runningState.store(state, std::memory_order_relaxed);
    g_runningCall.store(call, std::memory_order_release);
    g_depth = 1;
    const int status = lua_pcall(state, arguments, results, 0);
    g_depth = 0;
    g_runningCall.store(0);
    if (g_overBudgetCall.load() == call)
    {
        // Armed, or being armed right now: wait for the watchdog, then take the hook off.
        std::lock_guard<std::mutex> lock(Watchdog().m_mutex);
        lua_sethook(state, nullptr, 0, 0);
    }
    return status;
}

void cl_LuaCallBudget::SetBudgetForTests(std::chrono::milliseconds budget)
{
    g_budgetMilliseconds.store(budget.count() > 0 ? budget.count() : c_Seconds * 1000);
}

unsigned cl_LuaCallBudget::GetWatchdogLooksForTests()
{
    return g_looks.load(std::memory_order_relaxed);
}

void cl_LuaCallBudget::SetEnabledForBenchmarks(bool enabled)
{
    g_enabled = enabled;
}
