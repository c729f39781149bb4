/*
 * Holds the process-wide state the targets share: the keep-worlds flag, off until a program
 * switches it on, and a scratch folder made on first use.
 */
#include "FuzzSupport.h"

#include <boost/filesystem.hpp>
#include <lua.hpp>

#include <fstream>

namespace
{
bool g_keepWorlds = false;

void StopRunaway(lua_State* state, lua_Debug*)
{
    // Does not return: luaL_error unwinds to the nearest protected call around the script.
    luaL_error(state, "the script ran too long");
}
} // namespace

void LimitLuaSteps(lua_State* state)
{
    // The count hook fires after each 1,000,000 instructions; a null state is ignored.
    if (state)
        lua_sethook(state, StopRunaway, LUA_MASKCOUNT, 1000000);
}

const std::string& FuzzScratchFolder()
{
    static const std::string folder = [] {
        const boost::filesystem::path path = boost::filesystem::temp_directory_path() /
                                             boost::filesystem::unique_path("vrel-fuzz-%%%%-%%%%");
        boost::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    return folder;
}

void WriteFuzzFile(const std::string& path, const void* data, size_t size)
{
    boost::filesystem::create_directories(boost::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // With a size of 0 the file is still created, or emptied if it existed.
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool FuzzKeepsWorlds()
{
    return g_keepWorlds;
}

void KeepFuzzWorlds()
{
    g_keepWorlds = true;
}
