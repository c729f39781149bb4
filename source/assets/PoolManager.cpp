/*
 * Ties the ten pools to the rest of the game: id lookup, event delivery, data loading, saving and
 * restoring. Events reach an asset's logic through SendToAsset, either at once or from
 * m_delayedEvents, which Update counts down. Because a delivery runs scripts that can call back
 * into this class, that list can hold sentinel entries which its other users must skip or keep.
 * Script binding is suppressed while pools are cleared or logics stopped.
 */
#include "assets/PoolManager.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterAsset.h"
#include "assets/CharacterPool.h"
#include "assets/CutscenePool.h"
#include "assets/GameState.h"
#include "assets/ItemPool.h"
#include "assets/MinigamePool.h"
#include "assets/ScenePool.h"
#include "assets/sequences/SequencePool.h"
#include "assets/SpokentextPool.h"
#include "assets/TaskPool.h"
#include "assets/TextPool.h"
#include "assets/TopicAsset.h"
#include "assets/TopicPool.h"
#include "common/ArgList.h"
#include "common/ArgTable.h"
#include "common/ArgumentXml.h"
#include "common/Command.h"
#include "common/GameTime.h"
#include "common/IDataLoadListener.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "statechart/SCLuaDataBinding.h"
#include "statechart/StateChartSystem.h"

#include <algorithm>
#include <cstdio>
#include <set>



// The two arrays copy raw pointers out of the unique_ptrs, and members are initialised in
// declaration order, so the arrays must stay declared after the pools in the class.
cl_PoolManager::cl_PoolManager()
    : m_items(std::make_unique<cl_ItemPool>()), m_texts(std::make_unique<cl_TextPool>()),
      m_scenes(std::make_unique<cl_ScenePool>()), m_characters(std::make_unique<cl_CharacterPool>()),
      m_cutscenes(std::make_unique<cl_CutscenePool>()), m_minigames(std::make_unique<cl_MinigamePool>()),
      m_sequences(std::make_unique<cl_SequencePool>()), m_spokentexts(std::make_unique<cl_SpokentextPool>()),
      m_tasks(std::make_unique<cl_TaskPool>()), m_topics(std::make_unique<cl_TopicPool>()),
      m_pools{m_items.get(), m_texts.get(), m_scenes.get(), m_topics.get(), m_characters.get(),
              m_cutscenes.get(), m_minigames.get(), m_sequences.get(), m_spokentexts.get(), m_tasks.get()},
      m_searchOrder{m_characters.get(), m_cutscenes.get(), m_minigames.get(), m_sequences.get(),
                    m_spokentexts.get(), m_tasks.get(), m_topics.get(), m_texts.get(), m_items.get(),
                    m_scenes.get()}
{
    if (cl_GameState* gameState = cl_GameState::GetSingletonPtr())
        gameState->AddListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver("poolmanager", this);
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
}

cl_PoolManager::~cl_PoolManager()
{
    // Unregistering comes first, so that no tick, command or load arrives while the pools go.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver("poolmanager");
    if (cl_GameState* gameState = cl_GameState::GetSingletonPtr())
        gameState->RemoveListener(this);

    // The pools go in lookup order while no script binding runs, each view
    // entry emptied as its pool goes.
    SetBindingSuppressed(true);
    // The index must be the pool's place in m_searchOrder as set in the constructor. Once entry 0
    // is empty, FindAsset returns null before it reaches a deleted pool or a stale lookup pointer.
    auto release = [this](std::size_t index, auto& owner) {
        owner.reset();
        m_searchOrder[index] = nullptr;
    };
    release(0, m_characters);
    release(1, m_cutscenes);
    release(2, m_minigames);
    release(3, m_sequences);
    release(4, m_spokentexts);
    release(5, m_tasks);
    release(6, m_topics);
    release(7, m_texts);
    release(8, m_items);
    release(9, m_scenes);
    m_pools.fill(nullptr);
    SetBindingSuppressed(false);
    m_heldData.clear();
    m_delayedEvents.clear();
}

// Sets a flag and does not count, so pairs of calls must not nest: the inner false would end the
// outer suppression.
void cl_PoolManager::SetBindingSuppressed(bool suppressed)
{
    if (cl_StateChartSystem* system = cl_StateChartSystem::GetSingletonPtr())
        system->GetDataBinding()->m_suppressed = suppressed;
}

// An id used by both a character and an item gives the character, as m_characters comes first in
// m_searchOrder and emplace leaves an existing key alone.
cl_Asset* cl_PoolManager::FindAsset(const Ogre::String& id) const
{
    // Each change adds one to a pool's generation, so the sum moves with every change.
    unsigned generation = 0;
    for (const cl_AssetPool* pool : m_searchOrder)
    {
        if (!pool)
            return nullptr; // the pools are being deleted
        generation += pool->GetGeneration();
    }
    if (generation != m_lookupGeneration)
    {
        m_lookup.clear();
        std::list<cl_Asset*> assets;
        for (const cl_AssetPool* pool : m_searchOrder)
        {
            pool->GetAssets(assets);
            for (cl_Asset* asset : assets)
                m_lookup.emplace(asset->GetId(), asset); // the first pool in search order wins
        }
        m_lookupGeneration = generation;
    }
    const auto it = m_lookup.find(id);
    return it == m_lookup.end() ? nullptr : it->second;
}

// Characters are asked before items. The casts are unchecked, so both pools may hold only objects
// derived from cl_ItemAsset.
cl_ItemAsset* cl_PoolManager::FindItem(const Ogre::String& id) const
{
    if (cl_Asset* character = m_characters->Find(id))
        return static_cast<cl_ItemAsset*>(character);
    return static_cast<cl_ItemAsset*>(m_items->Find(id));
}

// False means the asset is null or has no logic; true for a delayed event means queued, not
// delivered. The queue keeps the id rather than the pointer, so the asset is looked up again when
// the event is due.
bool cl_PoolManager::SendToAsset(cl_Asset* asset, const Ogre::String& event,
                                 const cl_Argument* data, float delay)
{
    if (!asset || !asset->GetLogic())
        return false;
    if (delay > 0.0f)
    {
        SendToAssetDelayed(asset->GetId(), event, data, delay);
        return true;
    }
    // Sends nest through Lua; every copy lives until the outermost send returns.
    m_heldData.emplace_back();
    // A list keeps its elements in place as it grows, so this pointer stays valid when nested
    // sends add their own copies.
    cl_Argument* held = &m_heldData.back();
    if (data)
        *held = *data;
    ++m_sendDepth;
    asset->GetLogic()->SendEvent(event, data ? held : nullptr);
    if (--m_sendDepth == 0)
        m_heldData.clear();
    return true;
}

void cl_PoolManager::SendToAssetDelayed(const Ogre::String& receiver, const Ogre::String& event,
                                        const cl_Argument* data, float delay)
{
    if (delay > 0.0f)
    {
        st_DelayedEvent pending;
        pending.receiver = receiver;
        pending.eventstring = event;
        if (data)
            pending.eventdata = *data;
        pending.delay = delay;
        m_delayedEvents.push_back(std::move(pending));
        return;
    }
    // The zero delay takes SendToAsset past its queueing branch, so the two methods cannot call
    // each other endlessly. An unknown receiver gives null and the event is dropped.
    SendToAsset(FindAsset(receiver), event, data, 0.0f);
}

// Drops every pending event that matches both strings exactly. Sentinels stay because a running
// Update holds iterators to them.
void cl_PoolManager::RemoveDelayedEvents(const Ogre::String& receiver, const Ogre::String& event)
{
    m_delayedEvents.remove_if([&](const st_DelayedEvent& pending) {
        return !pending.sentinel && pending.receiver == receiver && pending.eventstring == event;
    });
}

// With a dt of 0.5, an event with 0.3 left falls to -0.2 and is delivered now; one with 0.8 left
// keeps 0.3. If the handler queues an event with a delay of 0.1, it lands behind the end marker
// and is first counted down on the next tick.
void cl_PoolManager::Update(float dt)
{
    // A delivery runs scripts that may append events or remove any pending
    // event (then never visited). A sentinel entry behind the delivered one
    // marks the place; a second one marks the end of this tick's events, so
    // that events queued by a delivery wait for the next tick: a handler that
    // sends itself again with a delay within the step would otherwise be
    // delivered again and again in this one pass.
    st_DelayedEvent endMarker;
    endMarker.sentinel = true;
    const auto end = m_delayedEvents.insert(m_delayedEvents.end(), std::move(endMarker));
    auto it = m_delayedEvents.begin();
    while (it != end)
    {
        // A marker met here belongs to an outer Update still running, so it is stepped over and
        // left for that call to erase.
        if (it->sentinel)
        {
            ++it;
            continue;
        }
        it->delay -= dt;
        if (it->delay > 0.0f)
        {
            ++it;
            continue;
        }
        // The event is moved out and its entry erased before delivery, so a handler that removes
        // pending events cannot pull it away.
        st_DelayedEvent due = std::move(*it);
        st_DelayedEvent marker;
        marker.sentinel = true;
        const auto sentinel = m_delayedEvents.insert(m_delayedEvents.erase(it), std::move(marker));
        // The data pointer is never null here: an event queued without data arrives with a
        // default-constructed argument.
        SendToAssetDelayed(due.receiver, due.eventstring, &due.eventdata, 0.0f);
        it = m_delayedEvents.erase(sentinel);
    }
    m_delayedEvents.erase(end);
}

void cl_PoolManager::GetTaggedAssets(const Ogre::String& tags, std::list<Ogre::String>& out) const
{
    if (tags.empty())
        return;
    const std::list<Ogre::String> tagList = cl_AssetPool::SplitTags(tags);
    for (const cl_AssetPool* pool : m_pools)
        pool->GetTaggedIds(out, tagList);
}

// The listener is told the number of pools first and then gets one step per pool, 10 in all, even
// when both paths are empty.
void cl_PoolManager::ReloadAll(IDataLoadListener* listener, const Ogre::String& commonPath,
                               const Ogre::String& chapterPath)
{
    SetBindingSuppressed(true);
    for (cl_AssetPool* pool : m_pools)
        pool->Clear();
    SetBindingSuppressed(false);

    if (listener)
        listener->OnDataLoadStarted(static_cast<int>(m_pools.size()));
    for (cl_AssetPool* pool : m_pools)
    {
        // An empty path names no folder (and not the working folder).
        if (!chapterPath.empty())
            pool->LoadAssets(chapterPath);
        if (!commonPath.empty())
            pool->LoadAssets(commonPath);
        if (listener)
            listener->OnDataLoadStep();
    }
    if (listener)
        listener->OnDataLoadFinished();
}

// Replaces the pending events with those in the document and removes the elements read, so the
// list is their only holder until the next save.
void cl_PoolManager::ReadDelayedEvents(cl_GameState& gameState)
{
    // A walk in progress keeps its sentinel.
    m_delayedEvents.remove_if([](const st_DelayedEvent& pending) { return !pending.sentinel; });
    pugi::xml_node root = gameState.GetDocument();
    if (!root)
        return;
    pugi::xml_node element = XmlFirstElement(root, "delayedevent");
    while (element)
    {
        // Taken before element is removed below, since a removed node has no sibling to go on
        // from.
        pugi::xml_node next = XmlNextElement(element, "delayedevent");
        const char* receiver = XmlAttribute(element, "receiver", nullptr);
        const char* eventstring = XmlAttribute(element, "eventstring", nullptr);
        const char* eventdata = XmlAttribute(element, "eventdata", nullptr);
        const double delay = XmlAttributeDouble(element, "delay", 0.0);

        st_DelayedEvent pending;
        pending.receiver = receiver ? receiver : "";
        pending.eventstring = eventstring ? eventstring : "";
        pending.delay = static_cast<float>(delay);
        // Saves of this program carry the data's type; older ones only a string.
        pugi::xml_node typed = XmlFirstElement(element, "eventdata");
        // The data is tried in three steps: the typed child, the text read as the named type, then
        // the text as a plain string, so an event is kept even when its type is not understood.
        const char* typeName = XmlAttribute(element, "eventdatatype", nullptr);
        if (typed && ArgumentFromXml(pending.eventdata, typed))
        {
        }
        else if (!typeName ||
                 !ArgumentFromText(pending.eventdata, typeName, eventdata ? eventdata : ""))
        {
            pending.eventdata.SetString(eventdata ? eventdata : "");
        }
        m_delayedEvents.push_back(std::move(pending));
        root.remove_child(element);
        element = next;
    }
}

void cl_PoolManager::WriteDelayedEvents(cl_GameState& gameState) const
{
    pugi::xml_node root = gameState.GetDocument();
    if (!root)
        return;
    while (pugi::xml_node old = XmlFirstElement(root, "delayedevent"))
        root.remove_child(old);
    for (const st_DelayedEvent& pending : m_delayedEvents)
    {
        // A save made from inside a delivery finds the walk's markers in the list. The event being
        // delivered is already off it and is not saved.
        if (pending.sentinel)
            continue;
        pugi::xml_node element = XmlAppendElement(root, "delayedevent");
        XmlSetAttribute(element, "receiver", pending.receiver);
        XmlSetAttribute(element, "eventstring", pending.eventstring);
        XmlSetAttribute(element, "eventdata", ArgumentToText(pending.eventdata));
        XmlSetAttribute(element, "delay", FormatString("%g", pending.delay));
        // The data's type, so that an int comes back as an int.
        const int type = pending.eventdata.GetType();
        if (type != cl_Argument::TYPE_STRING)
            XmlSetAttribute(element, "eventdatatype", ArgumentTypeName(pending.eventdata));
        // Lists and tables also get a child element, which ReadDelayedEvents tries before the
        // attribute text.
        if (type == cl_Argument::TYPE_LIST || type == cl_Argument::TYPE_TABLE)
        {
            pugi::xml_node data = XmlAppendElement(element, "eventdata");
            ArgumentToXml(data, pending.eventdata);
        }
    }
}

// The order matters: old logics stop before the globals change, the loaded globals are in place
// before new logics start, and each stage finishes for all pools before the next begins. A
// starting chart that reaches into another pool therefore finds its assets already bound.
void cl_PoolManager::OnLoad(cl_GameState& gameState)
{
    SetBindingSuppressed(true);
    ReadDelayedEvents(gameState);
    for (cl_AssetPool* pool : m_pools)
        pool->StopLogics();
    SetBindingSuppressed(false);

    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->GlobalsFromXml(gameState.GetDatabindingNode());
    for (cl_AssetPool* pool : m_pools)
        pool->BindGameState(gameState);
    for (cl_AssetPool* pool : m_pools)
        pool->StartLogics();
    for (cl_AssetPool* pool : m_pools)
        pool->SendGameStarted();
}

void cl_PoolManager::NotifyGameStateSaving(cl_GameState& gameState)
{
    WriteDelayedEvents(gameState);
    for (cl_AssetPool* pool : m_pools)
        pool->SaveLogicStates(gameState);
    if (cl_StateChartSystem* system = cl_StateChartSystem::GetSingletonPtr())
        system->GetDataBinding()->SaveDataBindingGlobals(gameState.GetDatabindingNode());
}

// The owner is a borrowed pointer, so whoever sets it must reset it to null before going away.
void cl_PoolManager::RefreshHoverText()
{
    if (m_hoverTextOwner)
        m_hoverTextOwner->UpdateHoverText();
}
