#pragma once
/**
 * The script system on Lua 5.1: owns the one Lua state, offers scripts the
 * functions "sendcmd", "execute" and "testfunc", converts values between Lua
 * and cl_Argument, and writes the script-side game state (the table
 * _globals) to and from the game-state document. The application creates it;
 * the state charts bind their data model to its state.
 */
#include "common/ScriptSystem.h"

#include <lua.hpp>

#include <memory>
#include <vector>

class cl_LuaScriptSystem : public cl_ScriptSystem
{
public:
    /** A fresh state with the standard libraries and the program's functions. */
    cl_LuaScriptSystem();
    ~cl_LuaScriptSystem() override;

    /** Runs a script file; errors are logged and the file's results dropped. */
    void LoadLuaFile(const Ogre::String& path);

    bool ExecuteString(const Ogre::String& code) override;
    bool ExecuteString(const Ogre::String& code, cl_ArgList* results) override;
    int GetDifficulty() override;
    bool GetGlobal(const Ogre::String& name, cl_Argument* out) override;
    bool SetGlobal(const Ogre::String& name, cl_Argument* value) override;
    void GlobalsToXml(pugi::xml_node parent) override;
    void GlobalsFromXml(pugi::xml_node node) override;

    /** The state every script runs in; null when it could not be created. */
    lua_State* GetLuaState() const { return m_state; }

    /**
     * Table nesting deeper than this has no script form, neither as arguments nor in a save:
     * it bounds the C recursion and the Lua stack that a conversion needs.
     */
    static constexpr int MAX_TABLE_DEPTH = 64;
    /** Bytes the state may hold: far above any game's need, so that a runaway script cannot take the machine. */
    static constexpr size_t MEMORY_CEILING = size_t(512) << 20;
    /**
     * Past the ceiling the state's allocator refuses, which Lua reports as
     * its own "not enough memory" error; the state goes on. MEMORY_CEILING
     * from the start; tests set a small one.
     */
    void SetMemoryCeiling(size_t bytes);
    /** Bytes the state holds now. */
    size_t GetMemoryUsed() const;

    /** Converts the value at index into out; false (out unchanged) for nil, functions, userdata, threads. */
    static bool LuaToArgument(cl_Argument* out, lua_State* state, int index);
    /** Pushes the value; false and nothing pushed when it, or a part of it, has no script form. */
    static bool ArgumentToLua(const cl_Argument* value, lua_State* state);

private:
    void RegisterLuaFunctions();
    /** Writes the table on top of the stack as the element name below parent. */
    void LuaTableToXml(const Ogre::String& name, bool numberKey, pugi::xml_node parent,
                       std::vector<const void*>& path);
    /** Fills the table on top of the stack from the children of element. */
    void XmlToLuaTable(const pugi::xml_node& element, int depth);

    struct st_Memory
    {
        size_t used = 0;
        size_t ceiling = MEMORY_CEILING;
        bool refused = false; // since the last collection after a refusal
    };
    /** After a script that met the ceiling: a full collection, so that the next one finds room. */
    void CollectAfterRefusal();
    /** The state's allocator, counting what it holds against the ceiling. */
    static void* Allocate(void* userData, void* block, size_t oldSize, size_t newSize);
    /** An error outside any protected call: logged; Lua then ends the program, as it must. */
    static int Panic(lua_State* state);

    static int lua_sendcmd(lua_State* state);
    // The rare ends of a sendcmd, out of its way: each logs and gives the values returned.
    [[gnu::noinline, gnu::cold]] static int RefuseCall(lua_State* state, int argument);
    [[gnu::noinline, gnu::cold]] static int RefuseArgument(lua_State* state, int argument);
    [[gnu::noinline]] static int PushResults(lua_State* state, const cl_ArgList& results);
    static int lua_execute(lua_State* state);
    static int lua_testfunc(lua_State* state);

    std::unique_ptr<st_Memory> m_memory; // outlives the state, which frees through it
    lua_State* m_state = nullptr;
};
