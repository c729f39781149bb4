/*
 * Keeps two layers for a chapter's items: registered XML descriptions by name, and records built
 * from them on demand. Parsing fills the first layer, and LoadItem turns a description into a
 * record that its id and aliases share. Placing or removing an item sets the present flag of one
 * name, and ApplyItemPlacement later derives from those flags which name the shared scene item
 * stands for. The game state element is read when a record is created or a game state arrives, and
 * written when one is saved. Records are raw pointers held by several map entries, so they must be
 * released through ForgetName.
 */
#include "graphics/ItemManager.h"

#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "common/CommandDistributor.h"
#include "common/ControllerManager.h"
#include "common/FileHelpers.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/ScriptSystem.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/Inventory.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/PatchItemLoader.h"
#include "graphics/items/SceneItem.h"
#include "graphics/items/SceneItemLoader.h"
#include "graphics/items/SceneObjectTagPlacer.h"
#include "graphics/puppet/Puppet.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

namespace
{
// The constructor and destructor both walk this list, so registration and removal stay paired.
// CreateRecord compares element names with the same two words; a further kind needs a branch there
// too.
const char* kParserNames[] = {"item", "patchitem"};

cl_SceneObjectTagPlacer g_tagPlacer;

/** The name is present; the scene item, when there is one, goes to the place (a location, node or placement). */
template <typename Place>
void PlaceRecord(const Ogre::String& name, st_ItemRecord* record, const Place& place)
{
    // The flag is set even without a scene item, so a patch item can also count as present.
    record->names[name] = true;
    if (record->sceneItem)
    {
        record->sceneItem->SetLocation(place);
        record->sceneItem->SetActive(true);
    }
}
} // namespace

// Singletons that do not exist yet are skipped and not tried again later, so those this manager is
// to serve must be created before it.
cl_ItemManager::cl_ItemManager()
{
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->AddListener(this, "gamecomponents", 100);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver("itemmanager", this);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
    {
        for (const char* name : kParserNames)
            loader->RegisterParser(name, this);
    }
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
    if (cl_ControllerManager* controllers = cl_ControllerManager::GetSingletonPtr())
        controllers->SetTagPointPlacer(&g_tagPlacer);
}

cl_ItemManager::~cl_ItemManager()
{
    if (cl_ControllerManager* controllers = cl_ControllerManager::GetSingletonPtr())
    {
        // Another placer may have been installed in the meantime; only the one set by the
        // constructor is withdrawn.
        if (controllers->GetTagPointPlacer() == &g_tagPlacer)
            controllers->SetTagPointPlacer(nullptr);
    }
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
        time->RemoveListener(this);
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver("itemmanager");
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
    {
        for (const char* name : kParserNames)
            loader->UnregisterParser(name, this);
    }
    // Items still loaded (a chapter that was never unloaded) go with the manager.
    UnloadItems();
    m_elements.clear();
    m_groups.clear();
}

// -------------------------------------------------------------------------------------------------
// Chapter data

void cl_ItemManager::Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload)
{
    // The unload pass is ignored here because descriptions leave by resource group, through
    // UnloadGroup.
    if (!unload)
        ParseItem(element, resourceGroup, false);
}

// Accepts child elements of any name below "alias" and takes their first child only when it is
// text or CDATA. An empty entry, or one that starts with a nested element, adds no name.
void cl_ItemManager::ReadAliases(pugi::xml_node element, std::list<Ogre::String>& aliases)
{
    const pugi::xml_node alias = element.child("alias");
    for (pugi::xml_node entry = XmlFirstElement(alias); entry; entry = XmlNextElement(entry))
    {
        const pugi::xml_node text = entry.first_child();
        if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
            aliases.push_back(text.value());
    }
}

// An element without "assetref" is ignored. With the id "lamp" and the alias "lamp_lit", two
// entries arise with the same content, and either name can later load the item. A name registered
// before gets the new description and the new group.
void cl_ItemManager::ParseItem(pugi::xml_node element, const Ogre::String& resourceGroup, bool reload)
{
    if (!element || !element.attribute("assetref"))
        return;
    const Ogre::String id = XmlAttribute(element, "assetref");
    std::list<Ogre::String> names{id};
    ReadAliases(element, names);
    for (const Ogre::String& name : names)
    {
        // A deep copy per name makes the description independent of the document being parsed, and
        // lets UnloadGroup erase one name without touching the others.
        auto copy = std::make_unique<pugi::xml_document>();
        copy->append_copy(element);
        m_elements[name] = std::move(copy);
        m_groups[name] = resourceGroup;
    }
    // Reloading by the id is enough, since the aliases share its record; ReloadItem does nothing
    // when the item is not loaded.
    if (reload)
        ReloadItem(id);
}

void cl_ItemManager::UnloadGroup(const Ogre::String& resourceGroup)
{
    // The names are gathered first because the second loop erases from m_groups, which would
    // invalidate an iterator standing on the erased entry.
    std::list<Ogre::String> names;
    for (const auto& entry : m_groups)
    {
        if (entry.second == resourceGroup)
            names.push_back(entry.first);
    }
    for (const Ogre::String& name : names)
    {
        UnloadItem(name);
        m_elements.erase(name);
        m_groups.erase(name);
    }
}

void cl_ItemManager::UnloadItems()
{
    // UnloadItem erases from m_loaded, so the loop runs over a copy of the names.
    std::list<Ogre::String> names;
    for (const auto& entry : m_loaded)
        names.push_back(entry.first);
    for (const Ogre::String& name : names)
        UnloadItem(name);
}

// The included file serves only to find out the id. The item is built from the description
// registered under that id, so an include whose item was not registered before loads nothing.
// Files that cannot be read are passed over.
void cl_ItemManager::LoadSceneIncludes(pugi::xml_node items)
{
    for (pugi::xml_node include = XmlFirstElement(items, "include"); include; include = XmlNextElement(include, "include"))
    {
        if (!include.attribute("itemfile"))
            continue;
        pugi::xml_document document;
        if (!LoadXmlFromGameData(XmlAttribute(include, "itemfile"), document))
            continue;
        const pugi::xml_node item = document.child("vreldata").child("item");
        if (item.attribute("assetref"))
            LoadItem(XmlAttribute(item, "assetref"));
    }
}

// -------------------------------------------------------------------------------------------------
// Loading

void cl_ItemManager::DeleteObjects(st_ItemRecord* record)
{
    // The pointers are nulled after deletion because the record can outlive its objects while
    // other names still refer to it. A second call then finds nothing to do.
    if (record->sceneItem)
    {
        record->sceneItem->Reset();
        delete record->sceneItem;
        record->sceneItem = nullptr;
    }
    if (record->patchItem)
    {
        record->patchItem->StopAnimation();
        delete record->patchItem;
        record->patchItem = nullptr;
    }
}

// The name is erased before the search, so the record's own entry for it no longer counts as a
// holder. The pointer comparison matters because another of its names may already belong to a
// newer record. After this call the caller must treat its record pointer as possibly freed.
void cl_ItemManager::ForgetName(const Ogre::String& name)
{
    const auto found = m_loaded.find(name);
    if (found == m_loaded.end())
        return;
    st_ItemRecord* record = found->second;
    m_loaded.erase(found);
    for (const auto& other : record->names)
    {
        const auto held = m_loaded.find(other.first);
        if (held != m_loaded.end() && held->second == record)
            return;
    }
    DeleteObjects(record);
    delete record;
}

// Builds the record under the id and the aliases at once, whichever name was asked for, with the
// present flags false: loading alone does not place an item. The saved look is read for the
// requested name only.
st_ItemRecord* cl_ItemManager::CreateRecord(const Ogre::String& name, pugi::xml_node element)
{
    const Ogre::String id = XmlAttribute(element, "assetref");
    VREL_LOG_AT(LOG_INFO, "cl_ItemManager::LoadItem", "Loading Item '%s'", id.c_str());
    st_ItemRecord* record = new st_ItemRecord();
    record->names[id] = false;
    const Ogre::String kind = element.name();
    if (kind == "item")
        record->sceneItem = cl_SceneItemLoader::Load(m_sceneManager, element);
    else if (kind == "patchitem")
        record->patchItem = cl_PatchItemLoader::Load(element, m_sceneManager);
    std::list<Ogre::String> aliases;
    ReadAliases(element, aliases);
    for (const Ogre::String& alias : aliases)
    {
        record->names[alias] = false;
        record->hasAliases = true;
    }
    // An emptied record under any of these names gives way to the new one.
    for (const auto& entry : record->names)
    {
        // Forgetting comes before the assignment; overwriting the entry directly would lose the
        // last pointer to an old record and leak it.
        ForgetName(entry.first);
        m_loaded[entry.first] = record;
    }
    // Without a game state this step is skipped, and OnLoad brings the saved look to the loaded
    // items later.
    if (m_state && record->sceneItem)
    {
        ApplyItemPlacement(record);
        // Names that cannot be XML element names are never written by NotifyGameStateSaving, so a
        // null node is passed for them instead of searching.
        record->sceneItem->LoadState(IsXmlName(name) ? m_state.child(name.c_str()) : pugi::xml_node());
        record->sceneItem->SetAssetRef(name);
    }
    return record;
}

// Takes the visual state from the item's asset. A name unknown to the pools gets an empty asset in
// the item pool, bound to the game state if there is one, so the next call finds it. Without a
// pool manager the visual state stays as it is.
void cl_ItemManager::ApplyAssetState(const Ogre::String& name, st_ItemRecord* record)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!pools)
        return;
    cl_ItemAsset* asset = pools->FindItem(name);
    if (!asset)
    {
        // The cast yields null if the pool returns another asset type; the visual state then
        // becomes the empty string.
        asset = dynamic_cast<cl_ItemAsset*>(pools->GetItemPool().CreateEmptyAsset(name));
        if (asset)
        {
            if (cl_GameState* state = cl_GameState::GetSingletonPtr())
                asset->BindGameState(*state);
        }
        VREL_LOG_AT(LOG_INFO, "cl_ItemManager::LoadItem", "Creating temp asset for item '%s'.", name.c_str());
    }
    const Ogre::String visualisation = asset ? asset->GetVisualisation() : Ogre::String();
    if (record->patchItem)
        record->patchItem->SetVisualState(visualisation);
    if (record->sceneItem)
        record->sceneItem->SetVisualState(visualisation);
}

// An emptied record counts as not loaded and is rebuilt from the description. The asset's visual
// state is applied on each successful call, even for a record that was already there;
// GetOrLoadRecord avoids that for loaded items.
st_ItemRecord* cl_ItemManager::LoadItem(const Ogre::String& name)
{
    st_ItemRecord* record = GetRecord(name);
    if (!record)
    {
        const auto element = m_elements.find(name);
        if (element == m_elements.end())
            return nullptr;
        record = CreateRecord(name, element->second->document_element());
    }
    ApplyAssetState(name, record);
    return record;
}

// More than a lookup: the shared scene item is switched to the name asked for. An emptied record
// gives null here although IsLoaded still answers true for its names.
st_ItemRecord* cl_ItemManager::GetRecord(const Ogre::String& name)
{
    const auto found = m_loaded.find(name);
    if (found == m_loaded.end() || found->second->emptied)
        return nullptr;
    if (found->second->sceneItem)
        found->second->sceneItem->SetAssetRef(name);
    return found->second;
}

// Unlike LoadItem, this leaves the visual state of a loaded record alone, so a look set by other
// means survives.
st_ItemRecord* cl_ItemManager::GetOrLoadRecord(const Ogre::String& name)
{
    st_ItemRecord* record = GetRecord(name);
    return record ? record : LoadItem(name);
}

cl_SceneItem* cl_ItemManager::GetItemObject(const Ogre::String& name)
{
    st_ItemRecord* record = GetRecord(name);
    if (!record)
        return nullptr;
    // GetRecord has just set the asset reference to the requested name; for an item with aliases
    // this puts back the name that is present, or hides the item when none is.
    ApplyItemPlacement(record);
    return record->sceneItem;
}

cl_PatchItem* cl_ItemManager::GetPatchItem(const Ogre::String& name)
{
    st_ItemRecord* record = GetRecord(name);
    return record ? record->patchItem : nullptr;
}

// Refills the existing objects from the registered description instead of replacing them, so
// pointers held elsewhere stay valid. The new description must be in m_elements before the call,
// as ParseItem arranges.
void cl_ItemManager::ReloadItem(const Ogre::String& name)
{
    st_ItemRecord* record = GetRecord(name);
    const auto element = m_elements.find(name);
    if (!record || element == m_elements.end())
        return;
    const pugi::xml_node description = element->second->document_element();
    if (record->sceneItem)
    {
        record->sceneItem->Reset();
        cl_SceneItemLoader::LoadFromXml(description, record->sceneItem, true);
    }
    if (record->patchItem)
    {
        record->patchItem->StopAnimation();
        cl_PatchItemLoader::LoadFromXml(record->patchItem, description, true);
        // The name is unchanged, but the state has to be applied again to the freshly read data.
        record->patchItem->SetVisualState(record->patchItem->GetVisualStateName());
    }
}

// Unloading one name takes the objects from all names of the record. With the id "a" and the alias
// "b", UnloadItem("a") leaves "b" pointing to an emptied record; LoadItem("b") then builds a new
// one under both names, and ForgetName("b") frees the old one.
bool cl_ItemManager::UnloadItem(const Ogre::String& name)
{
    const auto found = m_loaded.find(name);
    if (found == m_loaded.end())
        return false;
    st_ItemRecord* record = found->second;
    DeleteObjects(record);
    // This must precede ForgetName, which may delete the record.
    record->emptied = true;
    ForgetName(name);
    return true;
}

// -------------------------------------------------------------------------------------------------
// Placement

void cl_ItemManager::PlaceItemAt(const Ogre::String& name, st_ItemRecord* record, const Ogre::String& location)
{
    PlaceRecord(name, record, location);
}

void cl_ItemManager::PlaceItemAt(const Ogre::String& name, st_ItemRecord* record, Ogre::SceneNode* node)
{
    PlaceRecord(name, record, node);
}

void cl_ItemManager::PlaceItemAt(const Ogre::String& name, st_ItemRecord* record, const st_NodePlacement& placement)
{
    PlaceRecord(name, record, placement);
}

void cl_ItemManager::RemoveItemFromScene(st_ItemRecord* record, const Ogre::String& name)
{
    const auto found = record->names.find(name);
    if (found != record->names.end())
        found->second = false;
    // With aliases the item may still be present under another name, so only the flag is cleared
    // here and ApplyItemPlacement decides whether it goes.
    if (record->sceneItem && !record->hasAliases)
    {
        record->sceneItem->SetLocation(st_NodePlacement());
        record->sceneItem->SetActive(false);
    }
    if (record->patchItem)
        record->patchItem->StopAnimation();
}

// Works on loaded items only; a name that is merely registered is not loaded by a move.
void cl_ItemManager::MoveItemToLocation(const Ogre::String& name, const Ogre::String& location)
{
    if (st_ItemRecord* record = GetRecord(name))
        PlaceItemAt(name, record, location);
}

void cl_ItemManager::RemoveItem(const Ogre::String& name)
{
    if (st_ItemRecord* record = GetRecord(name))
        RemoveItemFromScene(record, name);
}

void cl_ItemManager::RemoveAllItemsFromScene()
{
    for (auto& entry : m_loaded)
    {
        // Emptied records have no objects left to remove. A record with several names is visited
        // once per name, which clears each of its flags.
        if (!entry.second->emptied)
            RemoveItemFromScene(entry.second, entry.first);
    }
}

void cl_ItemManager::StopPatchAnimations()
{
    for (auto& entry : m_loaded)
    {
        if (entry.second->patchItem)
            entry.second->patchItem->StopAnimation();
    }
}

bool cl_ItemManager::PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                                        IActionInitiator* initiator)
{
    st_ItemRecord* record = GetOrLoadRecord(itemId);
    if (!record || !record->patchItem)
        return false;
    record->patchItem->PlayAnimation(animation, initiator);
    return true;
}

void cl_ItemManager::StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator)
{
    cl_PatchItem* item = GetPatchItem(itemId);
    if (item && initiator && item->GetWaitingInitiator() == initiator)
        item->StopAnimation();
}

bool cl_ItemManager::AddItem(const Ogre::String& name)
{
    st_ItemRecord* record = LoadItem(name);
    if (!record)
    {
        VREL_LOG_AT(LOG_WARNING, "cl_ItemManager::AddItem", "Failed to add item '%s'!", name.c_str());
        return false;
    }
    // A patch item has no place of its own in the scene: loading it is success, and its present
    // flag stays false.
    if (!record->sceneItem)
        return true;
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    if (scene)
        PlaceItemAt(name, record, scene->GetSceneNode("SceneRoot"));
    else
        PlaceItemAt(name, record, st_NodePlacement());
    return true;
}

bool cl_ItemManager::AddItem(const Ogre::String& name, const Ogre::String& location)
{
    st_ItemRecord* record = LoadItem(name);
    if (!record)
    {
        VREL_LOG_AT(LOG_WARNING, "cl_ItemManager::AddItem", "Failed to add item '%s'!", name.c_str());
        return false;
    }
    PlaceItemAt(name, record, location);
    return true;
}

bool cl_ItemManager::PlaceItem(const Ogre::String& name, const Ogre::String& positionHelper,
                               Ogre::SceneNode* avatarNode)
{
    st_ItemRecord* record = GetRecord(name);
    if (!record || !record->sceneItem)
        return false;
    // The item must already be loaded. "avatar" is special only when a node is given; with a null
    // node it is passed on as an ordinary location name.
    if (positionHelper.empty() || positionHelper == "void")
        RemoveItemFromScene(record, name);
    else if (positionHelper == "avatar" && avatarNode)
        PlaceItemAt(name, record, avatarNode);
    else
        PlaceItemAt(name, record, positionHelper);
    return true;
}

// The first present name in map order wins. With door false, door_open true and gate true, the
// item becomes door_open; once that is removed, the next call makes it gate. With no name present
// the item is detached and deactivated. Records without aliases return early, as
// RemoveItemFromScene has already settled them.
void cl_ItemManager::ApplyItemPlacement(st_ItemRecord* record)
{
    if (!record || !record->hasAliases || !record->sceneItem)
        return;
    for (const auto& entry : record->names)
    {
        if (entry.second)
        {
            // This runs on every tick, so the reference is set only when it changes.
            if (record->sceneItem->GetAssetRef() != entry.first)
                record->sceneItem->SetAssetRef(entry.first);
            return;
        }
    }
    record->sceneItem->SetLocation(st_NodePlacement());
    record->sceneItem->SetActive(false);
}

bool cl_ItemManager::IsNamePresent(const st_ItemRecord* record, const Ogre::String& name) const
{
    const auto found = record->names.find(name);
    return found != record->names.end() && found->second;
}

// The walk goes by name, not by record: an item present under two names is put into the list
// twice.
void cl_ItemManager::CollectPresentItems(std::list<cl_SceneItem*>& items)
{
    for (auto& entry : m_loaded)
    {
        st_ItemRecord* record = entry.second;
        if (!record->sceneItem || !IsNamePresent(record, entry.first))
            continue;
        ApplyItemPlacement(record);
        items.push_back(record->sceneItem);
    }
}

// The result is keyed by the present name, so the same scene item can appear under several keys.
// Old content of the map is dropped first.
void cl_ItemManager::CollectAtmoItems(std::map<Ogre::String, cl_SceneItem*>& items)
{
    items.clear();
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    for (auto& entry : m_loaded)
    {
        st_ItemRecord* record = entry.second;
        ApplyItemPlacement(record);
        if (!record->sceneItem || !IsNamePresent(record, entry.first) || !record->sceneItem->IsPersistent())
            continue;
        cl_ItemAsset* asset = pools ? pools->FindItem(entry.first) : nullptr;
        // Not the source file: assets of a pool's own file have none either.
        if (asset && asset->IsCreatedAtRunTime())
            items[entry.first] = record->sceneItem;
    }
}

void cl_ItemManager::Update(float dt)
{
    // Flags may change several times between ticks; settling them here lets one alias be removed
    // and another added without the item vanishing in between.
    for (auto& entry : m_loaded)
        ApplyItemPlacement(entry.second);
}

// -------------------------------------------------------------------------------------------------
// Picking and icons

void cl_ItemManager::SetItemPickable(const Ogre::String& name, bool pickable)
{
    // Ogre tests these flags against a query's mask by bitwise and; 0 matches no mask, which takes
    // the object out of masked scene queries.
    const Ogre::uint32 flags = pickable ? 1 : 0;
    if (Ogre::Entity* entity = FindEntity(m_sceneManager, name))
        entity->setQueryFlags(flags);
    // A separate click object stands in for the item when picking, so the item's own flags are
    // left alone once one is found.
    if (Ogre::Entity* clickObject = FindEntity(m_sceneManager, "co_" + name))
    {
        clickObject->setQueryFlags(flags);
        return;
    }
    if (cl_SceneItem* item = GetItemObject(name))
        item->SetQueryFlags(flags);
}

// With the prefix "inv", the id "key" and the tag "_old", the material is "inv_key_old" and the
// texture "icon_key_old.dds". The prefix is not part of the texture name, so materials with
// different prefixes share one image.
Ogre::String cl_ItemManager::GetItemIconTexture(const Ogre::String& itemId, const Ogre::String& prefix)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    const Ogre::String tag = game && game->GetInventory() ? game->GetInventory()->GetItemIconTag(itemId) : Ogre::String();
    const Ogre::String material = prefix + "_" + itemId + tag;
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Any group: the default lookup sees only "General", so an icon made before would be made again (Ogre throws).
    if (materials.resourceExists(material, Ogre::RGN_AUTODETECT))
        return material;
    Ogre::MaterialPtr created = materials.create(material, "CHAPTERDATA");
    // A material created by Ogre's manager starts with a default technique and pass, so index 0
    // exists in both calls.
    Ogre::Pass* pass = created->getTechnique(0)->getPass(0);
    // Icons are flat pictures: without lighting they keep the texture's colours, and the alpha
    // blending set below lets their transparent parts show the background.
    pass->setLightingEnabled(false);
    created->setLightingEnabled(false);
    created->setReceiveShadows(false);
    created->setDepthCheckEnabled(false);
    created->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->createTextureUnitState()->setTextureName("icon_" + itemId + tag + ".dds", Ogre::TEX_TYPE_2D);
    return material;
}

// -------------------------------------------------------------------------------------------------
// Game state

pugi::xml_node cl_ItemManager::GetStateElement() const
{
    return m_state;
}

void cl_ItemManager::OnReset()
{
    // The node is only a handle into the game state's document and does not keep it alive, so it
    // is dropped at a reset.
    m_state = pugi::xml_node();
}

// The element is appended when the document has none, so saving later has a place to write. Only
// items already loaded get their look here; the others read theirs in CreateRecord.
void cl_ItemManager::OnLoad(cl_GameState& gameState)
{
    pugi::xml_node root = gameState.GetDocument();
    m_state = XmlFirstElement(root, "itemmanager");
    if (!m_state)
        m_state = XmlAppendElement(root, "itemmanager");
    for (pugi::xml_node child = XmlFirstElement(m_state); child; child = XmlNextElement(child))
    {
        const auto found = m_loaded.find(child.name());
        if (found == m_loaded.end() || found->second->emptied || !found->second->sceneItem)
            continue;
        found->second->sceneItem->SetAssetRef(found->first);
        ApplyItemPlacement(found->second);
        found->second->sceneItem->LoadState(child);
    }
}

// Items without an active puppet are passed over, and elements already in the game state for them
// or for unloaded items stay as they were.
void cl_ItemManager::NotifyGameStateSaving(cl_GameState& gameState)
{
    if (!m_state)
    {
        VREL_LOG_AT(LOG_ERROR, "cl_ItemManager::NotifyGameStateSaving",
                    "ItemManager could not save because it has no gamestate to save to.");
        return;
    }
    pugi::xml_node element = m_state;
    for (auto& entry : m_loaded)
    {
        st_ItemRecord* record = entry.second;
        // Settling the names first makes the activity check below see the current placement, even
        // if flags changed since the last tick.
        ApplyItemPlacement(record);
        cl_SceneItem* item = record->sceneItem;
        if (!item || !item->GetPuppet() || !item->GetPuppet()->IsActive())
            continue;
        if (!IsXmlName(entry.first))
        {
            LOG_E("The item '%s' has a name no save can hold; its look is not saved.", entry.first.c_str());
            continue;
        }
        pugi::xml_node child = element.child(entry.first.c_str());
        // An existing element is reused, so repeated saves keep one element per name.
        item->SaveState(child ? child : element.append_child(entry.first.c_str()));
    }
}
