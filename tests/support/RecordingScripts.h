#pragma once
/**
 * A script system that records the code it is asked to run instead of
 * running Lua, for tests of what hands scripts over (controllers, event
 * triggers). Being the script system, it is also the command distributor.
 */
#include "common/ScriptSystem.h"

#include <functional>
#include <vector>

class cl_RecordingScripts : public cl_ScriptSystem
{
public:
    bool ExecuteString(const Ogre::String& code) override
    {
        ran.push_back(code);
        if (onRun)
            onRun(code);
        return true;
    }
    bool ExecuteString(const Ogre::String& code, cl_ArgList*) override { return ExecuteString(code); }
    int GetDifficulty() override { return 0; }
    bool GetGlobal(const Ogre::String&, cl_Argument*) override { return false; }
    bool SetGlobal(const Ogre::String&, cl_Argument*) override { return false; }
    void GlobalsToXml(pugi::xml_node) override {}
    void GlobalsFromXml(pugi::xml_node) override {}

    std::vector<Ogre::String> ran;
    /** Called with each code after it was recorded, as the script's own doing. */
    std::function<void(const Ogre::String&)> onRun;
};
