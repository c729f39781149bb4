// One tick of 200 scene triggers, 50 of each kind, and a Lua round trip of
// a scene command, without a window.
#include "common/ArgList.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/StaticFloat.h"
#include "common/ValueSourceManager.h"
#include "graphics/SceneManager.h"
#include "graphics/TriggerManager.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>

namespace
{
// The section is built and parsed once before the loop, so the timed part is Update alone, with a
// fixed step of a sixtieth of a second.
void BM_TriggerTickTwoHundred(benchmark::State& state)
{
    // Locals are destroyed in reverse order, so the triggers go first and the script system last;
    // keep this order when adding more.
    cl_LuaScriptSystem scripts;
    cl_OgreGameTime clock;
    cl_ValueSourceManager values;
    cl_TriggerManager triggers;
    values.AddFloatSource("level", new cl_StaticFloat(0.5f));
    std::string section = "<triggers>";
    // Each pass adds one trigger of each kind, so 50 passes give 200; the prefixes p, a, e and v
    // keep names distinct, as in p0, a0, e0 and v0.
    for (int i = 0; i < 50; ++i)
    {
        const std::string n = std::to_string(i);
        // The source "level" is a constant 0.5, inside the range 0 to 1 given here, so the value
        // never crosses a bound during the run.
        section += "<trigger type=\"proximity\" name=\"p" + n + "\"><range activate=\"10\" deactivate=\"20\"/></trigger>"
                   "<trigger type=\"animationevent\" name=\"a" + n + "\"><sceneobject>nobody</sceneobject><event>e</event></trigger>"
                   "<trigger type=\"patchevent\" name=\"e" + n + "\"><patch>none</patch><time>1</time></trigger>"
                   "<trigger type=\"valuesrc\" name=\"v" + n + "\"><valuesrc>level</valuesrc>"
                   "<activerange min=\"0\" max=\"1\"/><script event=\"activate\">x = 1</script></trigger>";
    }
    pugi::xml_document document;
    document.load_string((section + "</triggers>").c_str());
    triggers.LoadFromXml(document.first_child());
    for (auto _ : state)
        triggers.Update(1.0f / 60.0f);
    // Reports the count the manager holds, which shows whether all 200 were loaded.
    state.counters["triggers"] = static_cast<double>(triggers.GetCount());
}
BENCHMARK(BM_TriggerTickTwoHundred)->Unit(benchmark::kMicrosecond);

void BM_LuaGetSceneNodePosition(benchmark::State& state)
{
    cl_LuaScriptSystem scripts;
    cl_OgreGameTime clock;
    cl_SceneManager scenes;
    // Defined once outside the loop, so an iteration only runs the short call; this benchmark
    // creates no node named "nope".
    scripts.ExecuteString("function where() return sendcmd('scenemanager', 'GetSceneNodePosition', 'nope') end");
    cl_ArgList results;
    for (auto _ : state)
    {
        results.Clear();
        scripts.ExecuteString("where()", &results);
    }
}
BENCHMARK(BM_LuaGetSceneNodePosition)->Unit(benchmark::kMicrosecond);
} // namespace
