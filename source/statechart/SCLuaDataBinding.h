#pragma once
/**
 * Runs state-chart conditions (Lua expressions) and content (Lua scripts) in
 * the script system's state, with "this" (a copy of the asset's global) and
 * "eventdata" set for the call and restored after it. Charts, asset triggers
 * and script sequence actions share the one instance of cl_StateChartSystem.
 */
#include "common/LuaChunkCache.h"
#include "statechart/IDataBinding.h"

#include <string>

namespace pugi
{
class xml_node;
}
struct lua_State;

class cl_SCLuaDataBinding : public IDataBinding
{
public:
    /** Sets "this" and "eventdata" to the empty string. */
    cl_SCLuaDataBinding();

    /** False while suppressed, and when the chunk fails; otherwise the last boolean it returns. */
    bool EvaluateCondition(const Ogre::String& condition, cl_Argument* eventData,
                           const Ogre::String& instanceId) override;
    /** Runs a cl_ScriptAction's script; other kinds of content are ignored. */
    void ExecuteAction(IAction* action, cl_Argument* eventData,
                       const Ogre::String& instanceId) override;
    void OnStateLeft(const Ogre::String& stateId, const Ogre::String& instanceId) override {}
    ~cl_SCLuaDataBinding() override;

    /** Runs the script with "this" set from the global of that name; "eventdata" stays. */
    void ExecuteScriptAs(const Ogre::String& script, const Ogre::String& name);
    /** Replaces the element's content with the Lua table "_globals". */
    void SaveDataBindingGlobals(pugi::xml_node databinding);

    /** While set, conditions are false and no script runs (the game state is being rebuilt). */
    bool m_suppressed = false;

private:
    class cl_GlobalsScope;

    lua_State* PrepareState();
    /** Pushes the compiled chunk; false with the message logged when it does not compile. */
    bool PushChunk(lua_State* state, cl_LuaChunkCache& cache, const Ogre::String& key,
                   const Ogre::String& code);
    void RunScript(lua_State* state, const Ogre::String& script);

    // Each condition and script is compiled once and kept by its text.
    cl_LuaChunkCache m_conditions;
    cl_LuaChunkCache m_scripts;
};
