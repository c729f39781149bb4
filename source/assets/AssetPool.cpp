#include "assets/AssetPool.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "common/FileHelpers.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/StringHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <vector>

namespace
{
// After this many asset elements the loading tick keeps the sound streaming.
constexpr int kElementsPerLoadingTick = 100;

uint32_t TimerMilliseconds()
{
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    return clock ? clock->GetTimerMilliseconds() : 0u;
}

/** Parses a file; a broken one is reported once and contributes nothing. */
bool ParseFile(TiXmlDocument& document, const Ogre::String& path, bool reportMissing)
{
    if (!IsRegularFile(path))
        return false; // a missing file (or a folder) adds nothing
    if (document.LoadFile(path.c_str()))
        return true;
    if (document.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE && !reportMissing)
        return false;
    LOG_W("Pool file '%s' could not be read: %s (row %i, column %i).", path.c_str(),
          document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    return false;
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
    for (const auto& entry : m_assets)
    {
        if (entry.second->HasTags(tags))
            out.push_back(entry.first);
    }
}

cl_Asset* cl_AssetPool::CreateEmptyAsset(const Ogre::String& id)
{
    if (Find(id))
        return nullptr;
    cl_Asset* asset = CreateAsset(nullptr);
    if (!asset)
        return nullptr;
    asset->SetId(id);
    asset->SetSourceFile("");
    asset->SetPool(this);
    AddAsset(asset);
    return asset;
}

void cl_AssetPool::TickWhileLoading(int& counter)
{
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
    LoadFolderFiles(basePath + m_name + "/");
    LoadPoolFile(basePath + m_name + ".xml");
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

    int counter = 0;
    for (const Ogre::String& file : files)
    {
        TiXmlDocument document;
        if (!ParseFile(document, file, true))
            continue;
        for (const TiXmlElement* element = document.FirstChildElement("asset"); element;
             element = element->NextSiblingElement("asset"))
        {
            if (!HasFreeId(*element, file))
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
    TiXmlDocument document;
    if (!ParseFile(document, file, false))
        return;
    const TiXmlElement* pool = document.FirstChildElement("assetpool");
    if (!pool)
        return;
    int counter = 0;
    for (const TiXmlElement* element = pool->FirstChildElement("asset"); element;
         element = element->NextSiblingElement("asset"))
    {
        if (!HasFreeId(*element, file))
            continue;
        if (cl_Asset* asset = CreateAssetFromNode(element))
        {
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

bool cl_AssetPool::HasFreeId(const TiXmlElement& element, const Ogre::String& file) const
{
    const char* id = element.Attribute("id");
    if (!id)
        LOG_W("An asset in '%s' (row %i, column %i) has no id and is skipped.", file.c_str(), element.Row(),
              element.Column());
    else if (Find(id))
        LOG_W("The asset '%s' in '%s' (row %i, column %i) has an id that is already taken and is skipped.", id,
              file.c_str(), element.Row(), element.Column());
    return id && !Find(id);
}

cl_Asset* cl_AssetPool::CreateAssetFromNode(const TiXmlElement* element)
{
    const char* id = element ? element->Attribute("id") : nullptr;
    if (!id || Find(id))
        return nullptr;
    cl_Asset* asset = CreateAsset(element);
    if (!asset)
        return nullptr;
    asset->SetId(id);
    if (const char* name = element->Attribute("name"))
        asset->SetName(name);

    const TiXmlElement* tagsElement = element->FirstChildElement("tags");
    const char* tagText = tagsElement ? tagsElement->GetText() : nullptr;
    if (tagText && *tagText)
    {
        for (const Ogre::String& tag : SplitTags(tagText))
            asset->AddTag(tag);
    }

    if (const TiXmlElement* logicElement = element->FirstChildElement("logic"))
    {
        StateChartTemplate* chart = nullptr;
        if (const char* chartFile = logicElement->Attribute("statechart"))
        {
            cl_GameState* gameState = cl_GameState::GetSingletonPtr();
            const Ogre::String base = gameState ? gameState->GetBasePath() : Ogre::String();
            chart = cl_AssetLogic::LoadChart(base + chartFile);
        }
        cl_AssetLogic* logic = new cl_AssetLogic(chart, id);
        logic->FromXml(logicElement);
        asset->SetLogic(logic);
    }
    return asset;
}

Ogre::String cl_AssetPool::GetAssetXml(cl_Asset* asset)
{
    if (!asset)
        return "";
    TiXmlDocument document;
    if (!asset->GetSourceFile().empty())
        LoadXmlFile(document, asset->GetSourceFile());
    for (TiXmlElement* element = document.FirstChildElement("asset"); element;
         element = element->NextSiblingElement("asset"))
    {
        const char* id = element->Attribute("id");
        if (id && asset->GetId() == id)
        {
            cl_AssetPool* owner = asset->GetPool() ? asset->GetPool() : this;
            owner->WriteAsset(element, asset);
            element->RemoveAttribute("hash");
            break;
        }
    }
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    document.Accept(&printer);
    return printer.CStr();
}

void cl_AssetPool::BindGameState(cl_GameState& gameState)
{
    for (auto& entry : m_assets)
        entry.second->BindGameState(gameState);
}

void cl_AssetPool::StartLogics()
{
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

void cl_AssetPool::ExportThings(TiXmlElement* parent)
{
    for (auto& entry : m_assets)
    {
        if (entry.second->IsThing())
            ExportThing(parent, entry.first, entry.second);
    }
}

void cl_AssetPool::ExportThing(TiXmlElement* parent, const Ogre::String& id, cl_Asset* asset)
{
    TiXmlElement thing("thing");
    thing.SetAttribute("name", id.c_str());
    thing.SetAttribute("type", asset->GetThingType().c_str());
    const Ogre::String content = asset->GetThingContent();
    if (!content.empty())
    {
        TiXmlText text(EscapeXml(content).c_str());
        thing.InsertEndChild(text);
    }
    parent->InsertEndChild(thing);
}
