#pragma once
/**
 * The script system: the program's command distributor and its one entry to
 * script code. The Lua implementation is cl_LuaScriptSystem; callers reach it
 * through this interface as the singleton.
 */
#include "common/CommandDistributor.h"
#include "common/ISingleton.h"

class cl_Argument;
class cl_ArgList;
namespace pugi
{
class xml_node;
}

class cl_ScriptSystem : public cl_CommandDistributor, public ISingleton<cl_ScriptSystem>
{
public:
    ~cl_ScriptSystem() override = default;

    /** Runs the code; true on success, a load or run error is logged. */
    virtual bool ExecuteString(const Ogre::String& code) = 0;
    /** Runs the code and appends its return values to results, last value first. */
    virtual bool ExecuteString(const Ogre::String& code, cl_ArgList* results) = 0;
    /** _globals.difficulty, 0 when there is none. */
    virtual int GetDifficulty() = 0;
    virtual bool GetGlobal(const Ogre::String& name, cl_Argument* out) = 0;
    virtual bool SetGlobal(const Ogre::String& name, cl_Argument* value) = 0;
    /** Writes the table _globals as a child element "_globals" of parent. */
    virtual void GlobalsToXml(pugi::xml_node parent) = 0;
    /** Rebuilds _globals from the first child element "_globals" of node. */
    virtual void GlobalsFromXml(pugi::xml_node node) = 0;
};
