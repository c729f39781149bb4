/*
 * Runs the conditions and scripts of state charts in the shared Lua state. Each call prepares the
 * chunk caches, saves the globals it is about to change in a cl_GlobalsScope, sets "this" and
 * "eventdata", then pushes the cached chunk and calls it under the call budget. The scope's
 * destructor restores the globals and the stack on every way out. This lets a script cause another
 * evaluation in the middle of its own run.
 */
#include "statechart/SCLuaDataBinding.h"

#include "common/Argument.h"
#include "common/Logger.h"
#include "common/LuaCallBudget.h"
#include "common/LuaScriptSystem.h"
#include "common/XmlHelpers.h"
#include "statechart/ScriptAction.h"

namespace
{
const char* const kThis = "this";
const char* const kEventData = "eventdata";

cl_LuaScriptSystem* LuaSystem()
{
    return dynamic_cast<cl_LuaScriptSystem*>(cl_ScriptSystem::GetSingletonPtr());
}

// Reads the error on top of the stack without popping it. The text belongs to Lua, so it must be
// used before the scope resets the stack.
const char* ErrorText(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

// Lua errors are reported as the script system reports those of its own chunks.
void LogLuaError(const char* message)
{
    VREL_LOG_AT(LOG_ERROR, "cl_LuaScriptSystem::ExecuteString", "%s", message);
}

// Raw access, so a metatable on the globals table cannot interfere with saving and restoring.
void PushGlobal(lua_State* state, const char* name)
{
    lua_pushstring(state, name);
    lua_rawget(state, LUA_GLOBALSINDEX);
}

// The index must be absolute: after the name is pushed, -1 would mean the name and not the value.
void SetGlobalFromStack(lua_State* state, const char* name, int index)
{
    lua_pushstring(state, name);
    lua_pushvalue(state, index);
    lua_rawset(state, LUA_GLOBALSINDEX);
}
} // namespace

// Keeps "this" and "eventdata" on the Lua stack and puts them back exactly on
// leaving, so nested evaluations see their own values again afterwards.
class cl_SCLuaDataBinding::cl_GlobalsScope
{
public:
    cl_GlobalsScope(lua_State* state, bool withEventData)
        : m_state(state), m_top(lua_gettop(state)), m_withEventData(withEventData)
    {
        // Room for the two kept values plus the name and value that SetGlobalFromStack pushes
        // while restoring.
        lua_checkstack(state, 4);
        PushGlobal(state, kThis);
        if (withEventData)
            PushGlobal(state, kEventData);
    }
    ~cl_GlobalsScope()
    {
        // The kept values sit directly above the old top. A global that did not exist was kept as
        // nil, and writing nil back removes it again.
        SetGlobalFromStack(m_state, kThis, m_top + 1);
        if (m_withEventData)
            SetGlobalFromStack(m_state, kEventData, m_top + 2);
        lua_settop(m_state, m_top);
    }
    cl_GlobalsScope(const cl_GlobalsScope&) = delete;
    cl_GlobalsScope& operator=(const cl_GlobalsScope&) = delete;

    /** The stack height below the kept values: what the call may use lies above it. */
    int Base() const { return m_top + (m_withEventData ? 2 : 1); }

private:
    lua_State* const m_state;
    const int m_top;
    const bool m_withEventData;
};

namespace
{
// "this" becomes a copy of the asset's global; when there is none it keeps its value.
void SetThis(cl_LuaScriptSystem& system, const Ogre::String& name)
{
    cl_Argument value;
    if (system.GetGlobal(name, &value))
        system.SetGlobal(kThis, &value);
}

void SetEventData(cl_LuaScriptSystem& system, cl_Argument* eventData)
{
    // Without data the global keeps its value, so an evaluation nested in an event still sees the
    // outer event's data.
    if (eventData)
        system.SetGlobal(kEventData, eventData);
}
} // namespace

cl_SCLuaDataBinding::cl_SCLuaDataBinding()
{
    if (cl_LuaScriptSystem* system = LuaSystem())
    {
        cl_Argument empty;
        empty.SetString("");
        system->SetGlobal(kThis, &empty);
        system->SetGlobal(kEventData, &empty);
    }
}

cl_SCLuaDataBinding::~cl_SCLuaDataBinding() = default;

lua_State* cl_SCLuaDataBinding::PrepareState()
{
    // Both caches must be ready, whichever one the caller uses; null from either means that
    // nothing runs.
    lua_State* state = m_conditions.Prepare();
    return state ? m_scripts.Prepare() : nullptr;
}

bool cl_SCLuaDataBinding::PushChunk(lua_State* state, cl_LuaChunkCache& cache,
                                    const Ogre::String& key, const Ogre::String& code)
{
    Ogre::String error;
    if (cache.Push(state, key, code, error))
        return true;
    LogLuaError(error.c_str());
    return false;
}

bool cl_SCLuaDataBinding::EvaluateCondition(const Ogre::String& condition, cl_Argument* eventData,
                                            const Ogre::String& instanceId)
{
    if (m_suppressed)
        return false;
    lua_State* const state = PrepareState();
    if (!state)
        return false;
    cl_LuaScriptSystem& system = *LuaSystem();

    bool ran = false;
    bool answer = false;
    bool sawBoolean = false;
    {
        // The scope has to exist before SetThis and SetEventData, or it would keep the new values
        // instead of the old ones.
        cl_GlobalsScope scope(state, true);
        SetThis(system, instanceId);
        SetEventData(system, eventData);
        // The key is the bare condition while the compiled text has "return " in front. That is
        // why conditions and scripts have separate caches: the same text gives a different chunk
        // in each.
        if (PushChunk(state, m_conditions, condition, "return " + condition))
        {
            if (cl_LuaCallBudget::Call(state, 0, LUA_MULTRET) == 0)
            {
                ran = true;
                // With several booleans the last one the chunk returns decides.
                const int base = scope.Base();
                // Searches from the top of the stack, where the last result lies, down to the kept
                // globals. A condition returning true, false, 5 skips the 5 and answers false.
                for (int i = lua_gettop(state); i > base && !sawBoolean; --i)
                {
                    if (lua_isboolean(state, i))
                    {
                        sawBoolean = true;
                        answer = lua_toboolean(state, i) != 0;
                    }
                }
                // With no boolean among the results, Lua's truth rule decides on the last one: 5
                // or a string counts as true, nil as false. The message below is still logged in
                // this case.
                if (!sawBoolean && lua_gettop(state) > base)
                    answer = lua_toboolean(state, -1) != 0;
            }
            else
            {
                LogLuaError(ErrorText(state));
            }
        }
    }
    if (!sawBoolean)
        LOG_E("A condition could not be evaluated: %s", condition.c_str());
    return ran && answer;
}

void cl_SCLuaDataBinding::ExecuteAction(IAction* action, cl_Argument* eventData,
                                        const Ogre::String& instanceId)
{
    if (m_suppressed)
        return;
    // The cast also gives null for a null action, so a state without content needs no check by the
    // caller.
    const auto* const script = dynamic_cast<const cl_ScriptAction*>(action);
    if (!script)
        return;
    lua_State* const state = PrepareState();
    if (!state)
        return;
    cl_LuaScriptSystem& system = *LuaSystem();

    cl_GlobalsScope scope(state, true);
    SetThis(system, instanceId);
    SetEventData(system, eventData);
    RunScript(state, script->GetScript());
}

void cl_SCLuaDataBinding::ExecuteScriptAs(const Ogre::String& script, const Ogre::String& name)
{
    if (m_suppressed)
        return;
    lua_State* const state = PrepareState();
    if (!state)
        return;
    cl_LuaScriptSystem& system = *LuaSystem();

    // "eventdata" is neither saved nor set here, so a value the script assigns to it remains
    // afterwards.
    cl_GlobalsScope scope(state, false);
    SetThis(system, name);
    RunScript(state, script);
}

void cl_SCLuaDataBinding::RunScript(lua_State* state, const Ogre::String& script)
{
    // The call happens only if the chunk was pushed. An error message stays on the stack until the
    // caller's scope removes it, so this must run inside a scope.
    if (PushChunk(state, m_scripts, script, script) && cl_LuaCallBudget::Call(state, 0, 0) != 0)
        LogLuaError(ErrorText(state));
}

void cl_SCLuaDataBinding::SaveDataBindingGlobals(pugi::xml_node databinding)
{
    cl_ScriptSystem* const system = cl_ScriptSystem::GetSingletonPtr();
    // Checked before the old content is removed, so without a script system the element keeps what
    // it had.
    if (!databinding || !system)
        return;
    databinding.remove_children();
    system->GlobalsToXml(databinding);
}
