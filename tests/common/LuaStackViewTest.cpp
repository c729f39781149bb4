#include "LuaTestFixture.h"

#include "common/LuaStackView.h"

#include <cmath>
#include <cstring>

namespace
{
std::vector<std::string> g_disagreements;

bool SameNumber(lua_Number a, lua_Number b)
{
    return a == b ? std::signbit(a) == std::signbit(b) : std::isnan(a) && std::isnan(b);
}

/**
 * Called from Lua: notes every read where the view and the interface differ,
 * then pushes the count through the view. With a first argument "grow" it
 * moves the stack to new memory after the view is made and before it reads.
 */
int CompareReads(lua_State* state)
{
    const cl_LuaStackView view(state);
    if (lua_type(state, 1) == LUA_TSTRING && std::strcmp(lua_tostring(state, 1), "grow") == 0)
        lua_checkstack(state, 4000);
    const int count = lua_gettop(state);
    if (view.Count() != count)
        g_disagreements.push_back("count " + std::to_string(view.Count()));
    for (int i = 1; i <= count; ++i)
    {
        const std::string where = "value " + std::to_string(i) + " (" + luaL_typename(state, i) + ")";
        if (!SameNumber(view.ToNumber(i), lua_tonumber(state, i)))
            g_disagreements.push_back(where + ": number");
        const int type = lua_type(state, i);
        if (type != LUA_TSTRING && type != LUA_TNUMBER)
        {
            size_t length = 1;
            if (view.ToText(i, &length) != nullptr)
                g_disagreements.push_back(where + ": a text");
            continue;
        }
        // A number becomes its text on the first read, by either road; the second finds that text.
        size_t viewLength = 0;
        const char* viewText = view.ToText(i, &viewLength);
        size_t length = 0;
        const char* text = lua_tolstring(state, i, &length);
        if (viewText != text || viewLength != length)
            g_disagreements.push_back(where + ": text");
    }
    view.PushNumber(count);
    return 1;
}

class LuaStackViewTest : public LuaTest
{
protected:
    LuaStackViewTest()
    {
        g_disagreements.clear();
        lua_register(State(), "compare", &CompareReads);
    }

    /** Every call gives back its own argument count, and no read differed. */
    void ExpectAgreement()
    {
        const std::string argumentLists[] = {
            "",
            "1, -2.5, 1/0, -1/0, 0/0, -0, 2^53, 3000000000",
            "'a', 'with\\0nul', '', '12', ' 0x10 ', '1e3', '12a', string.rep('long', 40)",
            "true, false, nil, {}, print, coroutine.create(function() end), newproxy()",
            "'grow', 1, 'two', 3, {}, nil, 7.5",
            "1, 'x', true, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20",
        };
        for (const std::string& arguments : argumentLists)
        {
            const std::string count = "select('#'" + (arguments.empty() ? "" : ", " + arguments) + ")";
            Run("assert(compare(" + arguments + ") == " + count + ", 'the count pushed differs')");
            // A coroutine has a state and a stack of its own.
            Run("assert(coroutine.wrap(function() return compare(" + arguments + ") end)() == " + count +
                ", 'the count pushed in a coroutine differs')");
            EXPECT_TRUE(g_disagreements.empty()) << arguments << ": " << g_disagreements[0];
            g_disagreements.clear();
        }
        EXPECT_EQ(lua_gettop(State()), 0);
    }
};

TEST_F(LuaStackViewTest, ReadsInPlaceOnThisLuaAndAgreesWithTheInterfaceOnEveryKindOfValue)
{
    EXPECT_TRUE(cl_LuaStackView::IsInPlace());
    ExpectAgreement();
}

TEST_F(LuaStackViewTest, WithoutAPassedCheckEveryReadGoesThroughTheInterface)
{
    EXPECT_FALSE(cl_LuaStackView::Check(nullptr));
    EXPECT_FALSE(cl_LuaStackView::IsInPlace());
    ExpectAgreement();
    Run("assert(sendcmd('test', 'Add', 2, 3) == 5)");
    EXPECT_EQ(Values("sendcmd('test', 'Echo', 'a', 1.5, 7, true)"),
              (std::vector<std::string>{"string:a", "double:1.5", "int:7", "bool:true"}));

    // The check leaves the stack as it found it, whatever lies on it.
    lua_pushinteger(State(), 4);
    lua_pushliteral(State(), "kept");
    EXPECT_TRUE(cl_LuaStackView::Check(State()));
    ASSERT_EQ(lua_gettop(State()), 2);
    EXPECT_EQ(lua_tointeger(State(), 1), 4);
    EXPECT_STREQ(lua_tostring(State(), 2), "kept");
    lua_settop(State(), 0);
    EXPECT_TRUE(cl_LuaStackView::IsInPlace());
}
} // namespace
