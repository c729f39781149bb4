/*
 * Keeps the minigames in an owning map with a second index of views on its keys, and routes ticks,
 * chapter data and pointer input to them. Parse creates or re-reads entries, StartMinigame makes
 * one of them current, and Update and the input methods reach only that one. Minigame calls can
 * come back into the manager through the owner's events, so the methods that start, stop and tick
 * set their state before such calls or compare m_current after them.
 */
#include "minigames/MinigameManager.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gui/GUISystem.h"
#include "minigames/Minigame.h"


namespace
{
const char* const TIME_CHANNEL = "minigame";
const char* const SECTION = "minigame";

const char* ParsingFile()
{
    const cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr();
    return loader ? loader->GetParsingFile().c_str() : "";
}
}

cl_MinigameManager::cl_MinigameManager()
{
    for (size_t i = 0; i < ms_builtInCount; ++i)
    {
        // An entry without a create function is passed over and its name stays free.
        if (ms_builtIns[i].create)
            RegisterMinigame(ms_builtIns[i].name, ms_builtIns[i].create());
    }
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
    {
        clock->AddListener(this, TIME_CHANNEL, 0);
        st_TimeGroup& group = clock->GetTimeGroup(TIME_CHANNEL);
        group.timeflow = 1.0f;
        group.maxcap = 0.1f;
    }
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser(SECTION, this);
    if (cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr())
        gui->SetMinigameInput(this);
}

cl_MinigameManager::~cl_MinigameManager()
{
    // Stopped first, while the minigames still exist, because Stop runs the minigame's own code.
    StopMinigame();
    if (cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr())
    {
        // Cleared only if the GUI system still points here, so that another receiver set since
        // then stays.
        if (gui->GetMinigameInput() == this)
            gui->SetMinigameInput(nullptr);
    }
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    for (auto& entry : m_minigames)
        delete entry.second;
    // The views point into the map's keys, so they go before the keys do.
    m_byName.clear();
    m_minigames.clear();
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser(SECTION, this);
}

void cl_MinigameManager::RegisterMinigame(const Ogre::String& name, cl_Minigame* minigame)
{
    if (!minigame)
        return;
    if (m_minigames.count(name))
    {
        LOG_E("A Minigame with the name '%s' is already registered.", name.c_str());
        delete minigame;
        return;
    }
    const auto added = m_minigames.emplace(name, minigame).first;
    // The view is taken from the stored key, not from the parameter, whose text may end with the
    // call; a std::map never moves its keys.
    m_byName.emplace(std::string_view(added->first), minigame);
}

cl_Minigame* cl_MinigameManager::CreateMinigame(const Ogre::String& type, const Ogre::String& name)
{
    for (size_t i = 0; i < ms_typeCount; ++i)
    {
        if (type != ms_types[i].name)
            continue;
        // A taken name is refused before anything is created, so there is no object to delete on
        // this path.
        if (!ms_types[i].create || m_minigames.count(name))
            return nullptr;
        cl_Minigame* minigame = ms_types[i].create();
        const auto added = m_minigames.emplace(name, minigame).first;
        m_byName.emplace(std::string_view(added->first), minigame);
        return minigame;
    }
    return nullptr;
}

bool cl_MinigameManager::HasMinigame(const Ogre::String& name) const
{
    return m_minigames.count(name) != 0;
}

cl_Minigame* cl_MinigameManager::FindMinigame(const Ogre::String& name) const
{
    const auto found = m_minigames.find(name);
    return found != m_minigames.end() ? found->second : nullptr;
}

void cl_MinigameManager::StartMinigame(const Ogre::String& name, cl_AssetLogic* owner)
{
    // A Stop may start another minigame through its owner; a few rounds end any such chain.
    for (int round = 0; m_current && round < 4; ++round)
        StopMinigame();
    // If minigames started from Stop still follow after four rounds, the requested start is
    // dropped and the running one stays.
    if (m_current)
        return;
    cl_Minigame* chosen = FindMinigame(name);
    if (!chosen)
        chosen = FindMinigame("default");
    if (!chosen)
        return;
    m_owner = owner;
    // Set before Start, so that an event sent inside it already finds this minigame running and
    // can stop or replace it.
    m_current = chosen;
    chosen->SetOwner(owner);
    chosen->Start(name);
    // After Start, so that a count set inside it does not survive.
    chosen->ResetCheatCounter();
}

void cl_MinigameManager::StopMinigame()
{
    cl_Minigame* stopping = m_current;
    if (!stopping)
        return;
    // Cleared first: the minigame's Stop may send an event whose owner starts the next one.
    m_current = nullptr;
    m_owner = nullptr;
    stopping->Stop();
    // If the stop led to the same minigame being started again, it already holds its new owner,
    // which must not be cleared.
    if (stopping != m_current)
        stopping->SetOwner(nullptr);
}

void cl_MinigameManager::Update(float seconds)
{
    cl_Minigame* ticked = m_current;
    if (!ticked)
        return;
    // Every minigame's cheat window runs here, also where an Update of its own does not feed it.
    ticked->CheatInput(false, seconds);
    // CheatInput is virtual and may lead to a stop or another start; the old minigame then gets no
    // Update in this tick.
    if (ticked != m_current)
        return;
    // The Update may stop this minigame or start another one through its owner: only the one that
    // said it is done is stopped, and only while it still runs.
    if (!ticked->Update(seconds) && m_current == ticked)
        StopMinigame();
}

void cl_MinigameManager::Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload)
{
    if (unload || !element)
        return;
    const char* name = XmlAttribute(element, "name", nullptr);
    if (!name)
    {
        LOG_W("A minigame element in '%s' (row %i) has no name and is skipped.", ParsingFile(), XmlRow(element));
        return;
    }
    const auto found = m_byName.find(std::string_view(name));
    if (found != m_byName.end())
    {
        cl_Minigame* known = found->second;
        // Reset comes first so that values from the last reading do not mix with the new ones. The
        // minigame may be the running one; it is not stopped for this.
        known->Reset();
        known->FromXml(element);
        return;
    }
    const char* type = XmlAttribute(element, "type", nullptr);
    if (!type)
    {
        LOG_W("The new minigame '%s' in '%s' (row %i) has no type and is skipped.", name, ParsingFile(),
              XmlRow(element));
        return;
    }
    // Null here means an unknown type or one without a create function; a taken name was already
    // handled above.
    cl_Minigame* created = CreateMinigame(type, name);
    if (!created)
    {
        LOG_W("The minigame '%s' in '%s' (row %i) has the type '%s', which makes no minigame; it is skipped.",
              name, ParsingFile(), XmlRow(element), type);
        return;
    }
    created->FromXml(element);
}

void cl_MinigameManager::MinigameMouseMoved(float x, float y)
{
    if (m_current)
        m_current->OnMouseMoved(x, y);
}

void cl_MinigameManager::MinigameMousePressed(float x, float y, int button)
{
    if (m_current)
        m_current->OnMousePressed(x, y, button);
}

void cl_MinigameManager::AdjustMinigameHotspots(std::vector<st_HotSpot>& hotSpots)
{
    // While no minigame runs, the markers stay as they were passed in.
    if (m_current)
        m_current->AdjustHotspots(hotSpots);
}
