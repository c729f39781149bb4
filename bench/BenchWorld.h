#pragma once
/**
 * The world model at the size of a chapter for the benchmarks: 5,000 assets
 * in the ten pools, 1,000 of them with a 20-state chart, generated into a
 * temporary chapter folder, with the programs' singletons in the
 * application's order. The pools and the save-game benchmarks use it.
 */
#include "common/TempFolder.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/AssetPool.h"
#include "assets/GameState.h"
#include "assets/PoolManager.h"
#include "common/Logger.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "statechart/StateChartSystem.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
struct st_PoolSize
{
    const char* pool;
    const char* prefix;
    int assets;
    int charted;
};

// 5,000 assets, 1,000 of them with a chart.
const st_PoolSize kPools[] = {
    {"items", "items.thing", 2000, 600},    {"characters", "characters.person", 200, 200},
    {"topics", "topics.subject", 500, 200}, {"texts", "texts.line", 1000, 0},
    {"scenes", "scenes.place", 100, 0},     {"cutscenes", "cutscenes.film", 100, 0},
    {"minigames", "minigames.game", 100, 0}, {"sequences", "sequences.act", 500, 0},
    {"spokentexts", "spokentexts.line", 400, 0}, {"tasks", "tasks.job", 100, 0},
};

/** Four compound states of four atomic states each: 20 states, with scripts and conditions. */
inline std::string TwentyStateChart()
{
    std::string chart = "<?xml version=\"1.0\"?>\n<scxml initialstate=\"s0\">\n";
    for (int top = 0; top < 4; ++top)
    {
        chart += FormatString("<state id=\"s%i\"><initial id=\"s%i.init\"><transition target=\"s%i.0\"/></initial>"
                              "<history id=\"s%i.h\" type=\"deep\"/>\n",
                              top, top, top, top);
        for (int child = 0; child < 4; ++child)
        {
            chart += FormatString("<state id=\"s%i.%i\"><onentry><script>_globals.steps = (_globals.steps or 0) + 1"
                                  "</script></onentry><transition event=\"next\" target=\"s%i.%i\"/>"
                                  "<transition event=\"jump\" cond=\"eventdata == %i\" target=\"s%i\"/></state>\n",
                                  top, child, top, (child + 1) % 4, child, (top + 1) % 4);
        }
        chart += FormatString("<transition event=\"game.Started\"><script>_globals.started = true</script></transition>"
                              "<transition event=\"leave\" target=\"s%i\"/></state>\n",
                              (top + 1) % 4);
    }
    return chart + "</scxml>\n";
}

inline std::string AssetElement(const st_PoolSize& pool, int index)
{
    const std::string id = FormatString("%s%04i", pool.prefix, index);
    std::string body = FormatString("<tags>%s %s%i</tags>", pool.pool, index % 2 ? "odd" : "even", index % 10);
    if (index < pool.charted)
        body += "<logic statechart=\"charts/twenty.scxml\"><parameter key=\"next\" assetid=\"items.thing0001\"/>"
                "<trigger name=\"t\" condition=\"_globals.never == true\">x = 1</trigger></logic>";
    else if (index % 3 == 0)
        body += "<logic><parameter key=\"next\" assetid=\"items.thing0002\"/></logic>";
    return "<asset id=\"" + id + "\" name=\"" + id + "\">" + body + "<content>Some words</content></asset>";
}

/** The programs' singletons in the application's order, over a generated chapter. */
class cl_BenchWorld
{
public:
    /** scale multiplies every pool (and the game state) of the 5,000-asset chapter. */
    explicit cl_BenchWorld(int scale = 1)
    {
        Write("charts/twenty.scxml", TwentyStateChart());
        std::string scenes;
        for (const st_PoolSize& pool : kPools)
        {
            // Half of each pool in folder files of 50 assets, half in the pool file.
            std::string poolFile = "<assetpool>";
            const st_PoolSize scaled{pool.pool, pool.prefix, pool.assets * scale,
                                     pool.charted * scale};
            for (int i = 0; i < scaled.assets; ++i)
            {
                if (i % 2)
                    poolFile += AssetElement(scaled, i);
                else
                    m_folderFiles[std::string(pool.pool) + FormatString("/part%03i.xml", i / 100)] +=
                        AssetElement(scaled, i);
            }
            Write(std::string(pool.pool) + ".xml", poolFile + "</assetpool>");
        }
        for (const auto& file : m_folderFiles)
            Write(file.first, file.second);
        // The chapter's initial game state holds every item, character, scene and topic state.
        std::string items, topics;
        for (int i = 0; i < 2000 * scale; ++i)
            items += FormatString("<item idref=\"items.thing%04i\" interactionmode=\"use\" visualisation=\"default\"/>", i);
        for (int i = 0; i < 200 * scale; ++i)
            items += FormatString("<item idref=\"characters.person%04i\" interactionmode=\"talk\" visualisation=\"default\"/>", i);
        for (int i = 0; i < 100 * scale; ++i)
            scenes += FormatString("<scene idref=\"scenes.place%04i\"/>", i);
        for (int i = 0; i < 500 * scale; ++i)
            topics += FormatString("<topic idref=\"topics.subject%04i\" active=\"false\"/>", i);
        m_initialDocument = "<gamestate><items>" + items + "</items><scenes>" + scenes + "</scenes><topics>" +
                            topics + "</topics></gamestate>";
        m_scripts.ExecuteString("_globals = {difficulty = 1, names = {}} "
                                "for i = 1, 100 do _globals.names['n' .. i] = i end");
        // Chart files are found below the chapter's path; setting it loads the pools.
        m_gameState.SetBasePath(ChapterPath(), ChapterPath() + "no-common/", nullptr);
    }
    std::string ChapterPath() const { return m_chapter.Path(); }
    void Reload() { m_pools.ReloadAll(nullptr, ChapterPath() + "no-common/", ChapterPath()); }

    void Start()
    {
        Install(m_initialDocument);
        // Move every chart somewhere, so that states and histories are saved.
        m_scripts.ExecuteString("for i = 0, 599 do sendcmd('poolmanager', 'SendToAsset', "
                                "string.format('items.thing%04i', i), 'leave', 0) end");
        for (int i = 0; i < 200; ++i)
            m_scripts.ExecuteString(FormatString("sendcmd('poolmanager', 'SendToAssetDelayed', "
                                                 "'items.thing%04i', 'next', %i, %i.5)",
                                                 i, i, i + 1));
    }

    void Install(const std::string& document)
    {
        pugi::xml_document parsed;
        ParseXml(parsed, document);
        m_gameState.InstallDocument(XmlFirstElement(parsed));
    }

    std::string SavedDocument()
    {
        m_gameState.NotifySaving();
        return XmlToString(m_gameState.GetDocument());
    }

    std::vector<std::string> AllIds() const
    {
        std::vector<std::string> ids;
        for (const st_PoolSize& pool : kPools)
            for (int i = 0; i < pool.assets; ++i)
                ids.push_back(FormatString("%s%04i", pool.prefix, i));
        return ids;
    }

    cl_LuaScriptSystem m_scripts;
    cl_OgreGameTime m_clock;
    cl_GameState m_gameState;
    cl_StateChartSystem m_charts;
    cl_PoolManager m_pools;

private:
    void Write(const std::string& relative, const std::string& content) { m_chapter.Write(relative, content); }

    cl_TempFolder m_chapter;
    std::map<std::string, std::string> m_folderFiles;
    std::string m_initialDocument;
};

/** The log of the pool loads would otherwise go to the console. */
class cl_QuietLog : public cl_Logger
{
public:
    cl_QuietLog() { SetMask(LOG_ERROR); }
    bool Log(const Ogre::String& line, int) override
    {
        fprintf(stderr, "%s\n", line.c_str());
        return true;
    }
    void ClearHistory() override {}
    void WriteHistoryToXml(pugi::xml_node, int) override {}
};

} // namespace bench
