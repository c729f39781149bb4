#pragma once
/**
 * Lua chunks compiled once per text and kept in the registry of the script
 * system's state, for code that runs again and again: state-chart
 * conditions and scripts, sequence conditions, waits and scripts. A failed
 * compilation is kept too, with its message.
 */
#include <OgrePrerequisites.h>

#include <unordered_map>

struct lua_State;

class cl_LuaChunkCache
{
public:
    /** maxChunks 0: no limit; otherwise the cache starts again once it holds that many. */
    explicit cl_LuaChunkCache(size_t maxChunks = 0) : m_maxChunks(maxChunks) {}
    ~cl_LuaChunkCache() { Release(); }
    cl_LuaChunkCache(const cl_LuaChunkCache&) = delete;
    cl_LuaChunkCache& operator=(const cl_LuaChunkCache&) = delete;

    /** The script system's state (null without one); the cache is emptied when that state is new. */
    lua_State* Prepare();
    /**
     * Pushes the chunk of the code, compiled when the key is new. False, and
     * nothing pushed, when it does not compile; error then holds the message.
     */
    bool Push(lua_State* state, const Ogre::String& key, const Ogre::String& code,
              Ogre::String& error);
    /** Gives every reference back to the state that still holds them and forgets them. */
    void Release();

private:
    struct st_Chunk
    {
        int ref;
        Ogre::String error;
    };

    lua_State* m_state = nullptr;
    std::unordered_map<Ogre::String, st_Chunk> m_chunks;
    size_t m_maxChunks;
};
