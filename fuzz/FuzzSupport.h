#pragma once
/**
 * What the fuzz targets share: a logger that keeps nothing, a Lua step limit
 * so that no script from an input runs forever, and a scratch folder.
 */
#include "common/Logger.h"

#include <pugixml.hpp>

#include <string>

struct lua_State;

class cl_QuietLogger : public cl_Logger
{
public:
    cl_QuietLogger() { SetMask(-1); }
    bool Log(const Ogre::String&, int) override { return true; }
    void ClearHistory() override {}
    void WriteHistoryToXml(pugi::xml_node, int) override {}
};

/**
 * Whether a target may keep a slow-to-make world (a sound device) from one
 * input to the next: true in the libFuzzer programs, which run one target;
 * false in the replay of the stored inputs, which runs every target in one
 * process, where Ogre allows one root at a time.
 */
bool FuzzKeepsWorlds();
void KeepFuzzWorlds();

/** Ends any Lua code that runs more than a million instructions with an error. */
void LimitLuaSteps(lua_State* state);

/** A folder of this process below the temporary folder, with a trailing slash; made once. */
const std::string& FuzzScratchFolder();

/** Writes the bytes to the file (creating its folder). */
void WriteFuzzFile(const std::string& path, const void* data, size_t size);
