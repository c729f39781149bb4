#include "common/LuaChunkCache.h"

#include "common/LuaScriptSystem.h"

namespace
{
lua_State* CurrentState()
{
    const cl_LuaScriptSystem* system =
        dynamic_cast<cl_LuaScriptSystem*>(cl_ScriptSystem::GetSingletonPtr());
    return system ? system->GetLuaState() : nullptr;
}

bool IsMarked(lua_State* state, const void* owner)
{
    lua_pushlightuserdata(state, const_cast<void*>(owner));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool marked = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return marked;
}

void SetMark(lua_State* state, const void* owner, bool marked)
{
    lua_pushlightuserdata(state, const_cast<void*>(owner));
    if (marked)
        lua_pushboolean(state, 1);
    else
        lua_pushnil(state);
    lua_rawset(state, LUA_REGISTRYINDEX);
}
} // namespace

void cl_LuaChunkCache::Release()
{
    // The references live in the state they were made in; a state that is gone took them along.
    if (m_state && CurrentState() == m_state && IsMarked(m_state, this))
    {
        for (const auto& entry : m_chunks)
            luaL_unref(m_state, LUA_REGISTRYINDEX, entry.second.ref);
        SetMark(m_state, this, false);
    }
    m_chunks.clear();
    m_state = nullptr;
}

lua_State* cl_LuaChunkCache::Prepare()
{
    lua_State* state = CurrentState();
    if (!state)
        return nullptr;
    // A new state may reuse the address of a closed one: the chunks belong to
    // the state that carries this cache's mark in its registry.
    const bool marked = IsMarked(state, this);
    if (!marked || state != m_state || (m_maxChunks && m_chunks.size() >= m_maxChunks))
    {
        if (!marked)
            m_state = nullptr; // the old state is gone, and its references with it
        Release();
        SetMark(state, this, true);
        m_state = state;
    }
    return state;
}

bool cl_LuaChunkCache::Push(lua_State* state, const Ogre::String& key, const Ogre::String& code,
                            Ogre::String& error)
{
    auto found = m_chunks.find(key);
    if (found == m_chunks.end())
    {
        st_Chunk chunk{LUA_NOREF, Ogre::String()};
        // Named by its own text, so that messages quote the start of the code.
        if (luaL_loadbuffer(state, code.data(), code.size(), code.c_str()) == 0)
            chunk.ref = luaL_ref(state, LUA_REGISTRYINDEX);
        else
        {
            const char* text = lua_tostring(state, -1);
            chunk.error = text ? text : "(error object is not a string)";
            lua_pop(state, 1);
        }
        found = m_chunks.emplace(key, std::move(chunk)).first;
    }
    if (found->second.ref == LUA_NOREF)
    {
        error = found->second.error;
        return false;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, found->second.ref);
    return true;
}
