/*
 * Fetches the Lua state from the chunk cache, notes the stack height, calls the chunk and restores
 * that height once the results are read. Run converts the results into an argument list, while
 * Test reduces them to an outcome.
 */
#include "assets/sequences/SeqLua.h"

#include "common/ArgList.h"
#include "common/Logger.h"
#include "common/LuaCallBudget.h"
#include "common/LuaChunkCache.h"
#include "common/LuaScriptSystem.h"
#include "common/StringHelpers.h"

#include <lua.hpp>

namespace
{
// Beyond this many distinct texts (scripts sent by SetAsset, say) the cache
// starts again rather than grow without end.
constexpr size_t kMaxChunks = 4096;

// lua_tostring gives null for an error object such as a table, which must not reach a string
// constructor.
const char* ErrorText(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

// Shared by Run and Test, so a text compiled for one serves the other.
cl_LuaChunkCache& Cache()
{
    static cl_LuaChunkCache cache(kMaxChunks);
    return cache;
}

void Report(const Ogre::String& message, Ogre::String* error)
{
    if (error)
        *error = message;
    else
        VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::ExecuteString", "%s", message.c_str());
}

/** Pushes and calls the chunk; on success its results lie above top. */
bool Call(lua_State* state, const Ogre::String& code, int top, Ogre::String* error)
{
    Ogre::String message;
    if (!Cache().Push(state, code, code, message))
    {
        Report(message, error);
        return false;
    }
    if (cl_LuaCallBudget::Call(state, 0, LUA_MULTRET) != 0)
    {
        Report(ErrorText(state), error);
        // Dropped after the report, because the error text belongs to the value on the stack.
        lua_settop(state, top);
        return false;
    }
    return true;
}
} // namespace

namespace seqlua
{
bool Run(const Ogre::String& code, cl_ArgList* results, Ogre::String* error)
{
    lua_State* state = Cache().Prepare();
    if (!state)
        return false;
    const int top = lua_gettop(state);
    if (!Call(state, code, top, error))
        return false;
    int taken = 0;
    bool converted = true;
    while (lua_gettop(state) > top)
    {
        ++taken;
        // After a failed conversion the loop goes on popping without converting, so the stack
        // still returns to its old height. For "return 1, 2" the value 2 is taken first, as result
        // 1.
        if (results && converted &&
            !cl_LuaScriptSystem::LuaToArgument(results->Get(-1), state, -1))
        {
            Report(FormatString("Execute String failed. Couldn't handle result %i!", taken), error);
            converted = false;
        }
        lua_pop(state, 1);
    }
    return converted;
}

Outcome Test(const Ogre::String& chunk, Ogre::String* error)
{
    lua_State* state = Cache().Prepare();
    if (!state)
        return Outcome::FAILS;
    // "return false, true" therefore holds, and "return 1" does not, since a number is no bool.
    const int top = lua_gettop(state);
    if (!Call(state, chunk, top, error))
        return Outcome::RAISED;
    // The first result is the last value returned: the one on top.
    const bool holds = lua_gettop(state) > top && lua_type(state, -1) == LUA_TBOOLEAN &&
                       lua_toboolean(state, -1) != 0;
    lua_settop(state, top);
    return holds ? Outcome::HOLDS : Outcome::FAILS;
}

Ogre::String AsReturnChunk(const Ogre::String& expression)
{
    // A text shorter than six characters simply compares unequal: "x" becomes "return x".
    if (expression.compare(0, 6, "return") == 0)
        return expression;
    return "return " + expression;
}
} // namespace seqlua
