/*
 * Loads one kind of asset from XML, owns the assets by id and passes game-wide calls on to each of
 * them. LoadAssets reads the files of the pool's folder first and the single pool file second; the
 * first asset to claim an id keeps it, so the folder wins over the pool file. An element passes
 * HasFreeId, is built by CreateAssetFromNode and is stored by AddAsset. The map m_assets is the
 * owner and gives the order of walks, while m_index serves Find; both must change together, along
 * with m_generation.
 */
#include "assets/AssetPool.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "common/FileHelpers.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "statechart/StateChartFileCache.h"

#include <algorithm>
#include <vector>

namespace
{
// After this many asset elements the loading tick keeps the sound streaming.
constexpr int kElementsPerLoadingTick = 100;

// Without a clock this is 0 at both ends of a measurement, so the logged loading time is 0 too.
uint32_t TimerMilliseconds()
{
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    return clock ? clock->GetTimerMilliseconds() : 0u;
}

/** Parses a file; a broken one is reported once and contributes nothing. */
bool ParseFile(pugi::xml_document& document, const Ogre::String& path, bool reportMissing)
{
    const st_XmlResult result = ReadXmlFile(document, path);
    switch (result.status)
    {
    case e_XmlStatus::Ok:
        return true;
    case e_XmlStatus::Missing:
    case e_XmlStatus::NotRegular:
        return false; // a missing file (or a folder) adds nothing
    case e_XmlStatus::ParseError:
        LOG_W("Pool file '%s' could not be read: %s (row %i, column %i).", path.c_str(),
              result.description.c_str(), result.row, result.column);
        return false;
    case e_XmlStatus::ReadFailed:
        // Files from the folder listing are known to be there, so a failed read is reported; for
        // the pool file, which may be absent, the caller asks for silence.
        if (reportMissing)
            LogXmlFileFailure(path, result);
        return false;
    default:
        LogXmlFileFailure(path, result);
        return false;
    }
}
} // namespace

cl_AssetPool::~cl_AssetPool()
{
    Clear();
}

void cl_AssetPool::Clear()
{
    // Detach first: a logic stopping during deletion may look assets up.
    std::map<Ogre::String, cl_Asset*> assets;
    assets.swap(m_assets);
    m_index.clear();
    ++m_generation;
    for (auto& entry : assets)
        delete entry.second;
}

// The pool takes over a non-null asset in either case: when the id is taken, the asset is deleted
// here, and the caller must not touch its pointer after a false result.
bool cl_AssetPool::AddAsset(cl_Asset* asset)
{
    if (!asset)
        return false;
    if (!m_assets.emplace(asset->GetId(), asset).second)
    {
        LOG_E("Duplicate id '%s' in AssetPool %s found.", asset->GetId().c_str(), m_name.c_str());
        delete asset;
        return false;
    }
    m_index.emplace(asset->GetId(), asset);
    ++m_generation;
    return true;
}

cl_Asset* cl_AssetPool::Find(const Ogre::String& id) const
{
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : it->second;
}

void cl_AssetPool::GetAssets(std::list<cl_Asset*>& out) const
{
    out.clear();
    for (const auto& entry : m_assets)
        out.push_back(entry.second);
}

void cl_AssetPool::GetTaggedIds(std::list<Ogre::String>& out,
                                const std::list<Ogre::String>& tags) const
{
    // Ids are appended and the list is not cleared, unlike in GetAssets. An empty tag list adds
    // nothing, as HasTags is false for it.
    for (const auto& entry : m_assets)
    {
        if (entry.second->HasTags(tags))
            out.push_back(entry.first);
    }
}

cl_Asset* cl_AssetPool::CreateEmptyAsset(const Ogre::String& id)
{
    // Tested up front, because AddAsset would delete an asset with a taken id and the pointer
    // returned below would dangle.
    if (Find(id))
        return nullptr;
    // The null node stands for "no XML": the asset starts without any data from a file.
    cl_Asset* asset = CreateAsset(pugi::xml_node());
    if (!asset)
        return nullptr;
    asset->SetId(id);
    asset->SetSourceFile("");
    asset->MarkCreatedAtRunTime();
    asset->SetPool(this);
    AddAsset(asset);
    return asset;
}

void cl_AssetPool::TickWhileLoading(int& counter)
{
    // The counter reaches 100 without a tick; the 101st element ticks and sets it back to 0.
    if (++counter > kElementsPerLoadingTick)
    {
        counter = 0;
        if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
            clock->TickWhileLoading();
    }
}

void cl_AssetPool::LoadAssets(const Ogre::String& basePath)
{
    const uint32_t start = TimerMilliseconds();
    cl_StateChartFileCache chartFiles;
    // The cache is a local, shared by both loading steps, so m_chartFiles must be null again
    // before this method returns. Outside of loading, CreateAssetFromNode sees the null and loads
    // charts directly.
    m_chartFiles = &chartFiles;
    LoadFolderFiles(basePath + m_name + "/");
    LoadPoolFile(basePath + m_name + ".xml");
    m_chartFiles = nullptr;
    LOG_I("%i %s loaded in %i ms.", static_cast<int>(m_assets.size()), m_name.c_str(),
          static_cast<int>(TimerMilliseconds() - start));
}

void cl_AssetPool::LoadFolderFiles(const Ogre::String& folder)
{
    std::list<Ogre::String> listed;
    ListFiles(listed, folder, ".xml");
    // The folder listing has no order of its own here; byte order of the paths
    // makes "the first definition wins" the same on every machine.
    std::vector<Ogre::String> files(listed.begin(), listed.end());
    std::sort(files.begin(), files.end());

    // Counted across all files, so that many files with few assets each still lead to ticks.
    int counter = 0;
    for (const Ogre::String& file : files)
    {
        pugi::xml_document document;
        if (!ParseFile(document, file, true))
            continue;
        for (pugi::xml_node element = XmlFirstElement(document, "asset"); element;
             element = XmlNextElement(element, "asset"))
        {
            if (!HasFreeId(element, file))
                continue;
            if (cl_Asset* asset = CreateAssetFromNode(element))
            {
                asset->SetSourceFile(file);
                asset->SetPool(this);
                AddAsset(asset);
            }
            TickWhileLoading(counter);
        }
    }
}

void cl_AssetPool::LoadPoolFile(const Ogre::String& file)
{
    pugi::xml_document document;
    if (!ParseFile(document, file, false))
        return;
    pugi::xml_node pool = XmlFirstElement(document, "assetpool");
    if (!pool)
        return;
    int counter = 0;
    for (pugi::xml_node element = XmlFirstElement(pool, "asset"); element;
         element = XmlNextElement(element, "asset"))
    {
        if (!HasFreeId(element, file))
            continue;
        if (cl_Asset* asset = CreateAssetFromNode(element))
        {
            // An empty source file marks assets from the pool file, as it does those made at run
            // time; GetAssetXml then has no file to read and finds no element to update.
            asset->SetSourceFile("");
            asset->SetPool(this);
            AddAsset(asset);
        }
        TickWhileLoading(counter);
    }
}

std::list<Ogre::String> cl_AssetPool::SplitTags(const Ogre::String& text)
{
    // Each word before a blank is a tag. An empty word (two blanks in a row,
    // or a leading blank) ends the split: what follows that blank is one last
    // tag, blanks and all.
    std::list<Ogre::String> tags;
    // For "a b" the loop takes a, and the line after it adds b. With two blanks after the a, as
    // before "b c", the second pass finds an empty word and stops, which gives the tags a and "b
    // c".
    Ogre::String rest = text;
    while (rest.find(' ') != Ogre::String::npos)
    {
        Ogre::String before, after;
        SplitString(rest, " ", before, after);
        rest = after;
        if (before.empty())
            break;
        tags.push_back(before);
    }
    tags.push_back(rest);
    return tags;
}

// Called before anything is built, so that a bad element is logged with its file and row while
// both are still known. Within one file, too, a second element with the same id is refused, since
// the first is already stored.
bool cl_AssetPool::HasFreeId(pugi::xml_node element, const Ogre::String& file) const
{
    const char* id = XmlAttribute(element, "id", nullptr);
    if (!id)
        LOG_W("An asset in '%s' (row %i) has no id and is skipped.", file.c_str(), XmlRow(element));
    else if (Find(id))
        LOG_W("The asset '%s' in '%s' (row %i) has an id that is already taken and is skipped.", id, file.c_str(),
              XmlRow(element));
    return id && !Find(id);
}

cl_Asset* cl_AssetPool::CreateAssetFromNode(pugi::xml_node element)
{
    const char* id = XmlAttribute(element, "id", nullptr);
    // Tested here again so that no asset or chart is made for an id that AddAsset would refuse.
    if (!id || Find(id))
        return nullptr;
    cl_Asset* asset = CreateAsset(element);
    if (!asset)
        return nullptr;
    asset->SetId(id);
    if (const char* name = XmlAttribute(element, "name", nullptr))
        asset->SetName(name);

    pugi::xml_node tagsElement = XmlFirstElement(element, "tags");
    const char* tagText = XmlText(tagsElement);
    // SplitTags turns an empty text into one empty tag, so it may only be called when there is
    // text.
    if (*tagText)
    {
        for (const Ogre::String& tag : SplitTags(tagText))
            asset->AddTag(tag);
    }

    if (pugi::xml_node logicElement = XmlFirstElement(element, "logic"))
    {
        StateChartTemplate* chart = nullptr;
        if (const char* chartFile = XmlAttribute(logicElement, "statechart", nullptr))
        {
            cl_GameState* gameState = cl_GameState::GetSingletonPtr();
            // Chart names are relative to the game's base path; without a game state the name is
            // used as it stands.
            const Ogre::String base = gameState ? gameState->GetBasePath() : Ogre::String();
            chart = m_chartFiles ? m_chartFiles->Build(base + chartFile)
                                 : cl_AssetLogic::LoadChart(base + chartFile);
        }
        // The logic is made even when the chart is null, since its parameters, triggers and
        // interaction items work without one.
        cl_AssetLogic* logic = new cl_AssetLogic(chart, id);
        logic->FromXml(logicElement);
        asset->SetLogic(logic);
    }
    return asset;
}

// Reads the asset's source file again, has the matching element rewritten from the asset's present
// data and returns the whole document as text, other assets included. The file on disk is not
// changed.
Ogre::String cl_AssetPool::GetAssetXml(cl_Asset* asset)
{
    if (!asset)
        return "";
    pugi::xml_document document;
    if (!asset->GetSourceFile().empty())
        LoadXmlFile(document, asset->GetSourceFile());
    for (pugi::xml_node element = XmlFirstElement(document, "asset"); element;
         element = XmlNextElement(element, "asset"))
    {
        const char* id = XmlAttribute(element, "id", nullptr);
        if (id && asset->GetId() == id)
        {
            // The asset's own pool does the writing, because this method may be called on a
            // different one.
            cl_AssetPool* owner = asset->GetPool() ? asset->GetPool() : this;
            owner->WriteAsset(element, asset);
            element.remove_attribute("hash");
            break;
        }
    }
    return XmlToString(document);
}

// Has to run before StartLogics, as a logic looks for its saved states in the element bound here.
void cl_AssetPool::BindGameState(cl_GameState& gameState)
{
    for (auto& entry : m_assets)
        entry.second->BindGameState(gameState);
}

void cl_AssetPool::StartLogics()
{
    // Code reached from this loop may add assets, since insertion leaves map iterators valid, but
    // the pool must not be cleared meanwhile.
    for (auto& entry : m_assets)
        entry.second->StartLogic();
}

void cl_AssetPool::StopLogics()
{
    for (auto& entry : m_assets)
        entry.second->StopLogic();
}

void cl_AssetPool::SendGameStarted()
{
    for (auto& entry : m_assets)
    {
        cl_AssetLogic* logic = entry.second->GetLogic();
        if (logic && logic->HasChart())
            logic->SendEvent("game.Started", nullptr);
    }
}

void cl_AssetPool::SaveLogicStates(cl_GameState& gameState)
{
    for (auto& entry : m_assets)
        entry.second->SaveLogicState(gameState);
}

void cl_AssetPool::ExportThings(pugi::xml_node parent)
{
    // The map is sorted by id, so the things are written in the same order each time.
    for (auto& entry : m_assets)
    {
        if (entry.second->IsThing())
            ExportThing(parent, entry.first, entry.second);
    }
}

void cl_AssetPool::ExportThing(pugi::xml_node parent, const Ogre::String& id, cl_Asset* asset)
{
    pugi::xml_node thing = XmlAppendElement(parent, "thing");
    XmlSetAttribute(thing, "name", id);
    XmlSetAttribute(thing, "type", asset->GetThingType());
    const Ogre::String content = asset->GetThingContent();
    if (!content.empty())
        XmlAppendText(thing, EscapeXml(content));
}
