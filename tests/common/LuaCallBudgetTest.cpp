// The wall-clock budget of calls into Lua with a short budget: coroutines,
// calls into another state, the hook's removal when an armed call ends (also
// when it ends just as it is armed), and the watchdog thread's lifetime.
#include "common/LuaCallBudget.h"
#include "common/LuaScriptSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <functional>
#include <thread>

namespace
{
typedef std::chrono::steady_clock t_Clock;

/** Waits for the condition, for at most half a minute; true when it came. */
bool WaitFor(const std::function<bool()>& condition)
{
    const t_Clock::time_point deadline = t_Clock::now() + std::chrono::seconds(30);
    while (!condition())
    {
        if (t_Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/** Waits until the watchdog has looked at the running call the given number of times more. */
bool WaitForLooks(unsigned looks)
{
    const unsigned start = cl_LuaCallBudget::GetWatchdogLooksForTests();
    return WaitFor([&] { return cl_LuaCallBudget::GetWatchdogLooksForTests() - start >= looks; });
}

bool IsHooked(lua_State* state)
{
    return lua_gethookmask(state) != 0 || lua_gethook(state) != nullptr;
}

int ThreadCount()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(folder))
            count += entry->d_name[0] != '.';
        closedir(folder);
    }
    return count;
}

/** A log capture that notes which thread wrote each line. */
class cl_ThreadLog : public cl_LogCapture
{
public:
    bool Log(const Ogre::String& line, int levelBits) override
    {
        m_threads.push_back(std::this_thread::get_id());
        return cl_LogCapture::Log(line, levelBits);
    }
    std::vector<std::thread::id> m_threads;
};

/** now(): the wall clock in seconds; looks(): the watchdog's looks so far. */
int NowFunction(lua_State* state)
{
    lua_pushnumber(state, std::chrono::duration<double>(t_Clock::now().time_since_epoch()).count());
    return 1;
}

int LooksFunction(lua_State* state)
{
    lua_pushnumber(state, cl_LuaCallBudget::GetWatchdogLooksForTests());
    return 1;
}

class LuaCallBudgetTest : public ::testing::Test
{
protected:
    explicit LuaCallBudgetTest(int budgetMilliseconds = 200)
    {
        cl_LuaCallBudget::SetBudgetForTests(std::chrono::milliseconds(budgetMilliseconds));
        lua_register(State(), "now", &NowFunction);
        lua_register(State(), "looks", &LooksFunction);
    }
    ~LuaCallBudgetTest() override
    {
        cl_LuaCallBudget::SetBudgetForTests(std::chrono::milliseconds(0));
        // The watchdog writes nothing: every line came from the calls.
        for (const std::thread::id& thread : m_log.m_threads)
            EXPECT_EQ(thread, std::this_thread::get_id());
    }

    lua_State* State() { return m_lua.GetLuaState(); }

    /** After an armed call: the message was logged, the hook is gone and the state goes on. */
    void ExpectEndedAndClean(const char* message)
    {
        EXPECT_GE(m_log.Count(message), 1) << m_log.Complaints();
        EXPECT_FALSE(IsHooked(State()));
        m_log.Clear();
        EXPECT_TRUE(m_lua.ExecuteString("after = 0 for i = 1, 100000 do after = after + 1 end"));
        EXPECT_TRUE(m_log.Lines().empty()) << m_log.Complaints();
    }

    cl_ThreadLog m_log;
    cl_LuaScriptSystem m_lua;
};

struct st_CoroutineCase
{
    const char* name;
    const char* before; // run first, in a call of its own
    const char* loop;
};

class CoroutineLoops : public LuaCallBudgetTest, public ::testing::WithParamInterface<st_CoroutineCase>
{
};

// The watchdog arms the state that made the call; the coroutine it waits for ends on its own hook.
TEST_P(CoroutineLoops, EndAfterTheBudget)
{
    const st_CoroutineCase& testCase = GetParam();
    ASSERT_TRUE(m_lua.ExecuteString(testCase.before)) << m_log.Complaints();
    EXPECT_FALSE(m_lua.ExecuteString(testCase.loop));
    ExpectEndedAndClean("script ran longer than 0.2 s");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoroutineLoops,
    ::testing::Values(
        st_CoroutineCase{"Created", "", "coroutine.resume(coroutine.create(function() while true do end end))"},
        st_CoroutineCase{"Wrapped", "", "coroutine.wrap(function() while true do end end)()"},
        st_CoroutineCase{"CatchingItsOwnErrors", "",
                         "coroutine.wrap(function() while true do pcall(function() while true do end end) end end)()"},
        st_CoroutineCase{"MadeInsideACoroutine", "",
                         "coroutine.wrap(function() coroutine.resume(coroutine.create(function() while true do end end)) end)()"},
        st_CoroutineCase{"MadeInAnEarlierCall",
                         "spinner = coroutine.create(function() coroutine.yield() while true do end end)"
                         " coroutine.resume(spinner)",
                         "coroutine.resume(spinner)"}),
    [](const ::testing::TestParamInfo<st_CoroutineCase>& info) { return info.param.name; });

TEST_F(LuaCallBudgetTest, CoroutinesStillWorkAsTheLibrarysOwn)
{
    EXPECT_TRUE(m_lua.ExecuteString(
        "local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b) return c * 2 end)\n"
        "local ok, sum = coroutine.resume(co, 2, 3) assert(ok and sum == 5)\n"
        "local ok2, twice = coroutine.resume(co, 7) assert(ok2 and twice == 14)\n"
        "assert(coroutine.status(co) == 'dead')\n"
        "local dead, message = coroutine.resume(co) assert(not dead and message == 'cannot resume dead coroutine')\n"
        "local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end)\n"
        "assert(gen() == 1 and gen() == 2 and gen() == 3)\n"
        "local ok3, err = pcall(coroutine.wrap(function() error('inside') end))\n"
        "assert(not ok3 and err:find('inside'), err)\n"
        "assert(not pcall(coroutine.create, print) and not pcall(coroutine.wrap, 1))"))
        << m_log.Complaints();
}

// A script whose command calls into a second state: that state's loop ends, and so does the call chain.
TEST_F(LuaCallBudgetTest, ACallIntoAnotherStateEndsWithTheOuterCall)
{
    lua_State* other = luaL_newstate();
    luaL_openlibs(other);
    lua_pushlightuserdata(State(), other);
    lua_pushcclosure(
        State(),
        [](lua_State* state) {
            lua_State* inner = static_cast<lua_State*>(lua_touserdata(state, lua_upvalueindex(1)));
            luaL_loadstring(inner, "while true do end");
            const int status = cl_LuaCallBudget::Call(inner, 0, 0);
            lua_pushstring(state, status != 0 ? lua_tostring(inner, -1) : "ran");
            lua_settop(inner, 0);
            return 1;
        },
        1);
    lua_setglobal(State(), "other");
    EXPECT_FALSE(m_lua.ExecuteString("inner = other()"));
    EXPECT_FALSE(IsHooked(other)) << "the other state keeps the hook it had";
    lua_close(other);
    ExpectEndedAndClean("script ran longer than 0.2 s");
}

class LuaCallBudgetOfASecond : public LuaCallBudgetTest
{
protected:
    LuaCallBudgetOfASecond() : LuaCallBudgetTest(1000) {}
};

// The watchdog looks five times in a budget: three looks are well within one.
TEST_F(LuaCallBudgetOfASecond, AfterAnArmedCallTheNextRunsItsWholeBudget)
{
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_FALSE(m_lua.ExecuteString("while true do end"));
        EXPECT_EQ(m_log.Count("script ran longer than 1 s"), 1) << round;
        EXPECT_FALSE(IsHooked(State()));
        m_log.Clear();
        EXPECT_TRUE(m_lua.ExecuteString("local start = looks() while looks() - start < 3 do end"))
            << round << m_log.Complaints();
    }
}

class LuaCallBudgetShort : public LuaCallBudgetTest
{
protected:
    LuaCallBudgetShort() : LuaCallBudgetTest(40) {}

    /** Calls the C function directly, so that no Lua instruction runs after it: the hook never fires. */
    int CallC(lua_CFunction function, double seconds)
    {
        lua_pushcfunction(State(), function);
        lua_pushnumber(State(), seconds);
        const int status = cl_LuaCallBudget::Call(State(), 1, 1);
        const int armed = lua_toboolean(State(), -1);
        lua_settop(State(), 0);
        EXPECT_EQ(status, 0);
        return armed;
    }
};

// Waits until the watchdog arms the running state, then returns whether it did.
int WaitUntilArmed(lua_State* state)
{
    lua_pushboolean(state, WaitFor([state] { return lua_gethookmask(state) != 0; }));
    return 1;
}

// Spins for the given seconds of wall clock; returns whether the state got armed.
int Spin(lua_State* state)
{
    const t_Clock::time_point end =
        t_Clock::now() + std::chrono::duration_cast<t_Clock::duration>(
                             std::chrono::duration<double>(lua_tonumber(state, 1)));
    while (t_Clock::now() < end)
    {
    }
    lua_pushboolean(state, lua_gethookmask(state) != 0);
    return 1;
}

TEST_F(LuaCallBudgetShort, ACallThatEndsAsItIsArmedLeavesNoHook)
{
    // Armed while it ran, ended without the hook firing once.
    EXPECT_TRUE(CallC(&WaitUntilArmed, 0));
    EXPECT_FALSE(IsHooked(State()));
    ASSERT_TRUE(WaitForLooks(2));
    EXPECT_FALSE(IsHooked(State()));
    EXPECT_TRUE(m_lua.ExecuteString("x = 1"));

    // Calls ending around the moment the watchdog arms them: the watchdog
    // never arms a call that has ended, nor leaves a hook behind.
    int armed = 0;
    for (int i = 0; i < 30; ++i)
    {
        armed += CallC(&Spin, 0.04 * (0.8 + 0.03 * i));
        ASSERT_FALSE(IsHooked(State())) << i;
        ASSERT_TRUE(WaitForLooks(2));
        ASSERT_FALSE(IsHooked(State())) << i;
    }
    EXPECT_TRUE(m_log.Lines().empty()) << m_log.Complaints();
    RecordProperty("armed", armed);
}
} // namespace

// The process starts the watchdog with its first call into Lua and stops it with its last script system.
TEST(LuaCallBudgetWatchdog, RunsFromTheFirstCallUntilTheLastScriptSystemCloses)
{
    const int before = ThreadCount();
    {
        cl_LuaScriptSystem first;
        EXPECT_EQ(ThreadCount(), before) << "made, but never called";
        {
            cl_LuaScriptSystem second;
            EXPECT_TRUE(second.ExecuteString("x = 1"));
            EXPECT_EQ(ThreadCount(), before + 1);
        }
        EXPECT_EQ(ThreadCount(), before + 1) << "one script system is left";
        EXPECT_TRUE(first.ExecuteString("x = 1"));
    }
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; }));
    {
        cl_LuaScriptSystem again;
        EXPECT_TRUE(again.ExecuteString("x = 1"));
        EXPECT_EQ(ThreadCount(), before + 1);
    }
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == before; }));
}
