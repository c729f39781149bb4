/*
 * Feeds raw input bytes to the loaders for charts, globals, preferences, chapters, asset pools,
 * game state, minigames and icons, then drives whatever they produced. The targets here build
 * their objects on the stack, so those go away when the function returns. Two of them run a whole
 * Lua world, which has to pass through StartSandboxed after its files are written. The table at
 * the end ties these functions and those of the other target files to the names they are looked up
 * by.
 */
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "app/services/Preferences.h"
#include "assets/LuaWorld.h"
#include "common/ArgList.h"
#include "common/Argument.h"
#include "common/ArgumentXml.h"
#include "common/Localizer.h"
#include "common/LuaScriptSystem.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameManager.h"
#include "platform/WindowIcon.h"
#include "statechart/StateChartInterpreter.h"
#include "statechart/StateChartLoader.h"

#include <boost/filesystem.hpp>

#include <string>

namespace
{
std::string Text(const uint8_t* data, size_t size)
{
    // The explicit length keeps zero bytes inside the input, which a plain C string would cut off.
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Inputs may hold Lua (triggers, scripts); none of it reaches the files or the shell.
constexpr const char* kSandbox =
    "os = nil io = nil loadfile = nil dofile = nil require = nil package = nil debug = nil";

// A small valid chart for assets to name as their logic. From "idle", the event "go" enters
// "busy", whose script raises n from nil to 1; "stop" leads back.
constexpr const char* kChart = R"xml(<scxml initialstate="idle">
  <state id="idle"><transition event="go" target="busy"/></state>
  <state id="busy"><onentry><script>n = (n or 0) + 1</script></onentry>
    <transition event="stop" target="idle"/></state>
</scxml>)xml";

// Expects the caller to have written its pool files already. The step limit and the sandbox come
// before Start, so that scripts started by the document already run under both; the chart is
// written before it as well, so that assets naming "fuzz.scxml" can find it.
void StartSandboxed(cl_LuaWorld& world, const std::string& document)
{
    LimitLuaSteps(world.m_scripts.GetLuaState());
    world.Lua(kSandbox);
    world.m_chapter.Write("charts/fuzz.scxml", kChart);
    world.Start(document);
}
} // namespace

int FuzzStateChart(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kStateChartXmlOptions);
    StateChartTemplate* chart = BuildStateChartTemplate(XmlFirstElement(document, "scxml"), "fuzz");
    // Input without a usable scxml element ends here; the interpreter below needs a real template.
    if (!chart)
        return 0;
    // No data binding: the chart's scripts are not run, its structure is.
    // The start and one event: a restore of saved states is the game-state target's.
    StateChartInterpreter interpreter(nullptr, chart);
    interpreter.Start("one");
    // Does something only if the input's chart has a transition for "go"; the queries below then
    // see the states after it.
    interpreter.SendEvent("go", nullptr, "one");
    StateChartInterpreter::StateIdList states;
    StateChartInterpreter::HistoryIdMap history;
    interpreter.GetActiveStates(states, "one");
    interpreter.GetHistory(history, "one");
    interpreter.StopInstance("one");
    return 0;
}

// Reads the same root element twice, once as an argument and once as Lua globals, then sends the
// globals through a round trip: written as XML, turned to text, parsed again and loaded into the
// same script system.
int FuzzGlobals(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    cl_LuaScriptSystem scripts;
    LimitLuaSteps(scripts.GetLuaState());
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    const pugi::xml_node root = XmlFirstElement(document);
    cl_Argument argument;
    ArgumentFromXml(argument, root);
    pugi::xml_document written;
    ArgumentToXml(XmlAppendElement(written, "eventdata"), argument);
    scripts.GlobalsFromXml(root);
    // A sibling of "eventdata" in one document, which is why the second reading looks up
    // "databinding" by name.
    scripts.GlobalsToXml(XmlAppendElement(written, "databinding"));
    const std::string text = XmlToString(written, false);
    pugi::xml_document reread;
    ParseXml(reread, text);
    scripts.GlobalsFromXml(XmlFirstElement(reread, "databinding"));
    return 0;
}

int FuzzConfig(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    const std::string folder = FuzzScratchFolder() + "config/";
    // Each input starts without the copies of broken files the last one left.
    boost::filesystem::remove_all(folder);
    WriteFuzzFile(folder + "user/config.xml", data, size);
    // The 37 is the exact byte count of this literal without its terminating zero, so it has to
    // change along with the text.
    WriteFuzzFile(folder + "work/config.xml", "<config><fpscap>100</fpscap></config>", 37);
    cl_Preferences preferences(folder + "user/", folder + "work/", "");
    preferences.Load("config.xml");
    preferences.GetValue("fpscap");
    preferences.SetValue("music", "80");
    preferences.SetValue("fpscap", " 60 ");
    preferences.Save();
    // Reads the settings again after the save, into an object that already holds values.
    preferences.Load("config.xml");
    return 0;
}

int FuzzChapterData(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    cl_VreldataLoader loader;
    cl_Localizer localizer;
    loader.ParseVrd("CHAPTERDATA", Text(data, size), "fuzz.vrd");
    std::vector<Ogre::String> ids;
    loader.GetChapterIds(ids);
    // The ids come from the loader itself, so each lookup uses a name the input defined.
    for (const Ogre::String& id : ids)
        loader.GetChapter(id);
    localizer.ReplaceTokens("$title$ and $ and $$");
    localizer.GetText("title");
    return 0;
}

int FuzzPool(const uint8_t* data, size_t size)
{
    cl_LuaWorld world;
    // The same bytes serve as the item pool and as a character file, so one input reaches both
    // readers whichever kind of asset it describes.
    world.m_chapter.Write("items.xml", Text(data, size));
    world.m_chapter.Write("characters/more.xml", Text(data, size));
    StartSandboxed(world, cl_LuaWorld::kEmptyDocument);
    // Walks all the globals after the start, including what the pool added to them.
    world.Lua("for id in pairs(_G) do end");
    world.Tick(0.1f);
    world.Save();
    return 0;
}

int FuzzGameState(const uint8_t* data, size_t size)
{
    cl_LuaWorld world;
    // A fixed pool for the input's document to refer to. The key and Anna run the chart that
    // StartSandboxed writes; the door, the topic and the scene have no logic.
    world.WritePool("items", world::Asset("items.key", world::Logic("fuzz.scxml")) +
                                 world::Asset("items.door"));
    world.WritePool("characters", world::Asset("characters.anna", world::Logic("fuzz.scxml")));
    world.WritePool("topics", world::Asset("topics.hello"));
    world.WritePool("scenes", world::Asset("scenes.hall"));
    StartSandboxed(world, world::kDocument);
    pugi::xml_document document;
    ParseXml(document, reinterpret_cast<const char*>(data), size, kXmlReadOptions);
    // The world is already running on its own document, and the input's replaces it only if it has
    // a root element. Otherwise the tick, save and reset work on the starting state.
    if (const pugi::xml_node root = XmlFirstElement(document))
        world.m_gameState.InstallDocument(root);
    world.Tick(0.5f);
    world.Save();
    world.m_gameState.Reset();
    return 0;
}

int FuzzMinigame(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    cl_VreldataLoader loader;
    cl_MinigameManager minigames;
    const std::string text = Text(data, size);
    // The second reading updates what the first created.
    loader.ParseVrd("CHAPTERDATA", text, "fuzz.vrd");
    loader.ParseVrd("CHAPTERDATA", text, "fuzz.vrd");
    // The names are copied first, so that the loop does not walk the manager's own container while
    // games start and stop.
    std::vector<Ogre::String> names;
    for (const auto& entry : minigames.GetMinigames())
        names.push_back(entry.first);
    for (const Ogre::String& name : names)
    {
        minigames.StartMinigame(name, nullptr);
        cl_Minigame* running = minigames.GetCurrentMinigame();
        // A game may refuse to start or end at once; then there is nothing to send input to.
        if (!running)
            continue;
        minigames.MinigameMouseMoved(0.5f, 0.5f);
        minigames.MinigameMousePressed(0.5f, 0.5f, 0);
        // The pointer is fetched again after each event, because a handler may have ended the game
        // and left the old pointer stale.
        if ((running = minigames.GetCurrentMinigame()))
            running->OnMouseReleased(0.02f, 0.5f, 0);
        if ((running = minigames.GetCurrentMinigame()))
            running->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
        minigames.Update(0.1f);
        minigames.StopMinigame();
    }
    return 0;
}

int FuzzIcon(const uint8_t* data, size_t size)
{
    std::vector<Platform::st_IconImage> images;
    std::string error;
    // The result is ignored: a rejected file is as good an outcome as a parsed one.
    Platform::ParseIconFile(Text(data, size), images, error);
    return 0;
}

// The size is fixed here and in the header. One entry too many fails to compile, but one too few
// leaves a zeroed entry whose null name would reach strcmp in the lookup, so both sizes change
// with the list.
const st_FuzzTarget kFuzzTargets[18] = {
    {"statechart", FuzzStateChart}, {"globals", FuzzGlobals},     {"config", FuzzConfig},
    {"chapterdata", FuzzChapterData}, {"pool", FuzzPool},         {"gamestate", FuzzGameState},
    {"sounds", FuzzSounds},         {"soundfile", FuzzSoundFile}, {"scene", FuzzScene},
    {"sequence", FuzzSequence},     {"savegame", FuzzSaveGame},   {"theora", FuzzTheora},
    {"puppet", FuzzPuppet},         {"mainmenu", FuzzMainMenu},   {"controls", FuzzControls},
    {"minigame", FuzzMinigame},     {"character", FuzzCharacter}, {"icon", FuzzIcon},
};
