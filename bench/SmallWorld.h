#pragma once
/**
 * A small chapter's gameplay model for the benchmarks: the log, the scripts,
 * the clock and the game state in the application's order, over a temporary
 * chapter folder that the benchmark writes; Log is the log that comes first.
 * The game-component and sequence benchmarks put their managers and stage
 * behind it.
 */
#include "BenchWorld.h" // cl_QuietLog
#include "common/TempFolder.h"

#include "assets/GameState.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/XmlHelpers.h"

#include <string>

namespace bench
{
template <typename Log = cl_QuietLog>
class cl_SmallWorld
{
public:
    void Write(const std::string& name, const std::string& text) { m_chapter.Write(name, text); }
    /** The chapter folder, with a trailing slash. */
    std::string ChapterPath() const { return m_chapter.Path(); }

    /** Points the game state at the chapter, which loads its pools, and installs the document. */
    void InstallState(const std::string& document)
    {
        m_state.SetBasePath(ChapterPath(), ChapterPath() + "common/", nullptr);
        pugi::xml_document parsed;
        ParseXml(parsed, document);
        m_state.InstallDocument(parsed.document_element());
    }

    cl_TempFolder m_chapter;
    Log m_log;
    cl_LuaScriptSystem m_scripts;
    cl_OgreGameTime m_clock;
    cl_GameState m_state;
};
} // namespace bench
