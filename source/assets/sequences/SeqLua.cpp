#include "assets/sequences/SeqLua.h"

#include "common/ArgList.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/LuaScriptSystem.h"

#include <lua.hpp>

#include <unordered_map>

namespace
{
// Beyond this many distinct texts (scripts sent by SetAsset, say) the cache
// starts again rather than grow without end.
constexpr size_t kMaxChunks = 4096;

const char* ErrorText(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

// The compiled chunks of one Lua state, in its registry. A new state may
// reuse the address of a closed one: the cache belongs to the state that
// carries its mark.
class cl_ChunkCache
{
public:
    lua_State* Prepare()
    {
        cl_LuaScriptSystem* system =
            dynamic_cast<cl_LuaScriptSystem*>(cl_ScriptSystem::GetSingletonPtr());
        lua_State* state = system ? system->GetLuaState() : nullptr;
        if (!state)
            return nullptr;
        lua_pushlightuserdata(state, this);
        lua_rawget(state, LUA_REGISTRYINDEX);
        const bool marked = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        if (!marked || state != m_state || m_chunks.size() >= kMaxChunks)
        {
            if (marked && state == m_state)
            {
                for (const auto& entry : m_chunks)
                    luaL_unref(state, LUA_REGISTRYINDEX, entry.second.ref);
            }
            m_chunks.clear();
            lua_pushlightuserdata(state, this);
            lua_pushboolean(state, 1);
            lua_rawset(state, LUA_REGISTRYINDEX);
            m_state = state;
        }
        return state;
    }

    /** Pushes the compiled chunk; false with the message when it does not compile. */
    bool Push(lua_State* state, const Ogre::String& code, Ogre::String& error)
    {
        auto found = m_chunks.find(code);
        if (found == m_chunks.end())
        {
            st_Chunk chunk{LUA_NOREF, Ogre::String()};
            // Named by its own text, so that messages quote the start of the code.
            if (luaL_loadbuffer(state, code.data(), code.size(), code.c_str()) == 0)
                chunk.ref = luaL_ref(state, LUA_REGISTRYINDEX);
            else
            {
                chunk.error = ErrorText(state);
                lua_pop(state, 1);
            }
            found = m_chunks.emplace(code, std::move(chunk)).first;
        }
        if (found->second.ref == LUA_NOREF)
        {
            error = found->second.error;
            return false;
        }
        lua_rawgeti(state, LUA_REGISTRYINDEX, found->second.ref);
        return true;
    }

private:
    struct st_Chunk
    {
        int ref;
        Ogre::String error;
    };
    lua_State* m_state = nullptr;
    std::unordered_map<Ogre::String, st_Chunk> m_chunks;
};

cl_ChunkCache& Cache()
{
    static cl_ChunkCache cache;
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
    if (!Cache().Push(state, code, message))
    {
        Report(message, error);
        return false;
    }
    if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0)
    {
        Report(ErrorText(state), error);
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
    if (expression.compare(0, 6, "return") == 0)
        return expression;
    return "return " + expression;
}
} // namespace seqlua
