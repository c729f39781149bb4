#pragma once
/**
 * A whole gameplay model for tests: the Lua script system, the game clock,
 * the game state, the state-chart system and the pool manager, created in
 * the application's order, over a temporary chapter folder. Tests write pool
 * files and charts into it, load it, install a game-state document and then
 * drive everything from Lua as the game's scripts do. Chart scripts record
 * what they see with the Lua function note(tag, data) into the list "notes".
 */
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "common/ArgList.h"
#include "common/Argument.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/TempFolder.h"
#include "common/XmlHelpers.h"
#include "statechart/StateChartSystem.h"
#include "support/LogCapture.h"

#include <fstream>
#include <sstream>
#include <string>

namespace world
{
/** The game state the tests start from: one scene, an empty item and topic list, Anna in control. */
constexpr const char* kDocument =
    "<gamestate><items/><scenes><scene idref=\"scenes.hall\"/></scenes><topics/>"
    "<currentcharacter characterid=\"characters.anna\"/></gamestate>";

inline std::string Asset(const std::string& id, const std::string& body = "",
                         const std::string& attributes = "")
{
    return "<asset id=\"" + id + "\"" + attributes + ">" + body + "</asset>";
}

inline std::string Pool(const std::string& assets)
{
    return "<assetpool>" + assets + "</assetpool>";
}

/** A "logic" element with the chart (none when empty) and "key=assetid" parameters. */
inline std::string Logic(const std::string& chart, const std::string& parameters = "",
                         const std::string& more = "")
{
    std::string text = chart.empty() ? "<logic>" : "<logic statechart=\"charts/" + chart + "\">";
    std::istringstream pairs(parameters);
    std::string pair;
    while (pairs >> pair)
    {
        const size_t equals = pair.find('=');
        text += "<parameter key=\"" + pair.substr(0, equals) + "\" assetid=\"" +
                pair.substr(equals + 1) + "\"/>";
    }
    return text + more + "</logic>";
}

/** Prints an element on one line, as the comparisons of the tests want it. */
inline std::string Print(const pugi::xml_node& node)
{
    if (!node)
        return "<null>";
    return XmlToString(node);
}

// Records what chart scripts see. Values print with their Lua type so that
// the int 5 and the text "5" differ; table keys are sorted.
constexpr const char* kNoteScript = R"lua(
notes = {}
function show(v)
  if type(v) ~= "table" then return type(v) .. ":" .. tostring(v) end
  local keys = {}
  for k in pairs(v) do keys[#keys + 1] = k end
  table.sort(keys, function(a, b) return tostring(a) < tostring(b) end)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. "=" .. show(v[k]) end
  return "{" .. table.concat(parts, ",") .. "}"
end
function note(tag, data)
  if data == nil then notes[#notes + 1] = tag else notes[#notes + 1] = tag .. " " .. show(data) end
end
)lua";
} // namespace world

class cl_LuaWorld
{
public:
    cl_LuaWorld()
    {
        m_scripts.ExecuteString(world::kNoteScript);
        m_clock.GetTimeGroup("default").maxcap = 1.0f;
    }
    ~cl_LuaWorld() = default;
    cl_LuaWorld(const cl_LuaWorld&) = delete;
    cl_LuaWorld& operator=(const cl_LuaWorld&) = delete;

    /** Copies a chart of the test data into the chapter's "charts" folder. */
    void UseChart(const std::string& name)
    {
        std::ifstream in(std::string(VREL_TEST_DATA) + "/" + name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        m_chapter.Write("charts/" + name, content.str());
    }

    void WritePool(const std::string& poolName, const std::string& assets)
    {
        m_chapter.Write(poolName + ".xml", world::Pool(assets));
    }

    /** Loads the pools from the chapter folder and installs the document. */
    void Start(const std::string& document = kEmptyDocument)
    {
        m_gameState.SetBasePath(m_chapter.Path(), m_common.Path(), nullptr);
        Install(document);
    }

    void Install(const std::string& document)
    {
        pugi::xml_document parsed;
        ParseXml(parsed, document);
        pugi::xml_node root = XmlFirstElement(parsed);
        if (root)
            m_gameState.InstallDocument(root);
    }

    /** The document as it stands, ready to be installed again. */
    std::string Save()
    {
        m_gameState.NotifySaving();
        return world::Print(m_gameState.GetDocument());
    }

    bool Lua(const std::string& code) { return m_scripts.ExecuteString(code); }

    /** The first value the code returns, as text with its Lua type (see show). */
    std::string Value(const std::string& expression)
    {
        cl_ArgList results;
        if (!m_scripts.ExecuteString("return show(" + expression + ")", &results) ||
            results.GetCount() == 0)
            return "<failed>";
        return results.Get(0)->GetText();
    }

    /** Everything noted so far, joined by " | "; empties the list. */
    std::string TakeNotes()
    {
        cl_ArgList results;
        m_scripts.ExecuteString("local text = table.concat(notes, ' | ') notes = {} return text",
                                &results);
        return results.GetCount() ? results.Get(0)->GetText() : "<failed>";
    }

    /** One frame of the given length. */
    void Tick(float seconds) { m_clock.Update(seconds); }
    void SetGameFlow(float flow) { m_clock.GetTimeGroup("default").timeflow = flow; }

    pugi::xml_node ItemState(const std::string& id) { return m_gameState.GetItemState(id); }
    pugi::xml_node LogicState(const std::string& id) { return m_gameState.GetLogicNode(id); }

    static constexpr const char* kEmptyDocument =
        "<gamestate><items/><scenes/><topics/></gamestate>";

    // In the application's creation order; destroyed in reverse.
    cl_LogCapture m_log;
    cl_LuaScriptSystem m_scripts;
    cl_OgreGameTime m_clock;
    cl_GameState m_gameState;
    cl_StateChartSystem m_charts;
    cl_PoolManager m_pools;
    cl_TempFolder m_chapter;
    cl_TempFolder m_common;
};
