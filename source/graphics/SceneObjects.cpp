// The scene's objects: the items and characters its state places here, the atmosphere objects of
// its description, their click entities, and the state's news about them.
#include "graphics/Scene.h"

#include "assets/GameState.h"
#include "assets/SceneAsset.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "common/XmlHelpers.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/ItemManager.h"
#include "graphics/items/SceneItem.h"

#include <OgreAny.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

namespace
{
Ogre::String Attribute(const pugi::xml_node& element, const char* name)
{
    return XmlAttribute(element, name);
}

// Without a game clock the time is 0, so the durations logged below come out as 0 too.
uint32_t Milliseconds()
{
    cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
    return clock ? clock->GetTimerMilliseconds() : 0;
}
} // namespace

// -------------------------------------------------------------------------------------------------
// Scene objects

void cl_Scene::SpawnSceneObjects()
{
    // Places items first, then characters, then atmosphere objects. Without an asset there is no
    // description to read, and nothing is spawned.
    cl_SceneAsset* asset = GetAsset();
    if (!asset)
        return;
    std::list<pugi::xml_node> entries;
    asset->GetSceneObjectNodes(entries);
    for (const pugi::xml_node& entry : entries)
    {
        const uint32_t start = Milliseconds();
        const Ogre::String id = Attribute(entry, "itemref");
        AddItemToScene(id, Attribute(entry, "locationref"));
        // The unsigned difference stays right when the counter wraps once: a start of 4294967290
        // and an end of 10 give 16.
        LOG_I("Adding Sceneobject %s took %i ms", id.c_str(), static_cast<int>(Milliseconds() - start));
    }
    // The list is used for all three kinds of entry, so it is emptied before each new query.
    entries.clear();
    asset->GetPuppetNodes(entries);
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    for (const pugi::xml_node& entry : entries)
    {
        const uint32_t start = Milliseconds();
        const Ogre::String id = Attribute(entry, "characterref");
        if (characters)
            characters->SpawnCharacter(id, Attribute(entry, "locationref"));
        LOG_I("Adding Puppet %s took %i ms", id.c_str(), static_cast<int>(Milliseconds() - start));
    }
    entries.clear();
    asset->GetAtmoObjectNodes(entries);
    for (const pugi::xml_node& entry : entries)
        SpawnAtmoObject(entry);
}

void cl_Scene::SpawnAtmoObject(pugi::xml_node entry)
{
    const Ogre::String id = Attribute(entry, "itemref");
    const Ogre::String parentName = Attribute(entry, "parent");
    // Looked up before the item is touched, so an entry that is skipped adds no item.
    Ogre::SceneNode* parent = FindSceneNode(m_sceneManager, parentName);
    if (!parent)
    {
        // A damaged save can name a node this location does not have.
        LOG_W("Atmosphere item '%s' skipped: its parent node '%s' is not in this scene.", id.c_str(),
              parentName.c_str());
        return;
    }
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (!items)
        return;
    // Added without a location, unlike the items in AddItemToScene, because the entry gives a
    // parent node and an offset instead.
    items->AddItem(id);
    st_ItemRecord* record = items->GetRecord(id);
    if (!record)
        return;
    // Comes before SetLocation, so that the parent, offset and rotation of the entry have the last
    // word.
    items->ApplyItemPlacement(record);
    if (record->sceneItem)
    {
        st_NodePlacement placement;
        placement.parent = parent;
        // Missing or unreadable text falls back to no offset and no rotation. The values are
        // relative to the parent: "0 2 0" puts the item two units along the parent's y axis.
        placement.position = Ogre::StringConverter::parseVector3(Attribute(entry, "offset"), Ogre::Vector3::ZERO);
        placement.orientation =
            Ogre::StringConverter::parseQuaternion(Attribute(entry, "rotation"), Ogre::Quaternion::IDENTITY);
        record->sceneItem->SetLocation(placement);
    }
}

void cl_Scene::RemoveSceneObjects()
{
    cl_SceneAsset* asset = GetAsset();
    if (!asset)
        return;
    // Written before the items and characters below are taken out, while the scene still stands as
    // it was.
    SaveAtmoObjects();
    std::list<pugi::xml_node> entries;
    asset->GetSceneObjectNodes(entries);
    for (const pugi::xml_node& entry : entries)
        RemoveItemFromScene(Attribute(entry, "locationref"), Attribute(entry, "itemref"));
    entries.clear();
    asset->GetPuppetNodes(entries);
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
    {
        // Characters are deactivated by id alone; their location plays no part.
        for (const pugi::xml_node& entry : entries)
            characters->DeactivateCharacter(Attribute(entry, "characterref"));
    }
}

void cl_Scene::SaveAtmoObjects()
{
    cl_SceneAsset* asset = GetAsset();
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (!asset || !items)
        return;
    // The entries are rebuilt from scratch, so items that are gone leave none behind. The return
    // above comes first: without an item manager the old entries stay instead of being wiped.
    asset->ClearAtmoObjects();
    std::map<Ogre::String, cl_SceneItem*> atmoItems;
    items->CollectAtmoItems(atmoItems);
    for (const auto& entry : atmoItems)
    {
        const st_NodePlacement placement = entry.second->GetPlacement();
        // SpawnAtmoObject finds the parent by its name, so a detached item could not be placed
        // again and gets no entry.
        if (!placement.parent)
            continue;
        pugi::xml_node atmo = asset->AddAtmoObject(entry.first);
        // The parent's name and the local offset and rotation are the same three values that
        // SpawnAtmoObject reads back.
        XmlSetAttribute(atmo, "parent", placement.parent->getName());
        // Ogre writes a quaternion w first.
        XmlSetAttribute(atmo, "offset", Ogre::StringConverter::toString(placement.position));
        XmlSetAttribute(atmo, "rotation", Ogre::StringConverter::toString(placement.orientation));
    }
}

void cl_Scene::AttachClickEntity(const Ogre::String& itemId, const Ogre::String& location)
{
    Ogre::SceneNode* node = FindClickObjectNode(location);
    Ogre::Entity* entity = FindItemClickEntity(itemId, location);
    if (!node || !entity)
        return;
    // Ties the item's id to the entity, so that whoever gets hold of the entity can tell which
    // item it stands for. Done even when the entity already hangs in the right place.
    entity->getUserObjectBindings().setUserAny(Ogre::Any(itemId));
    if (entity->getParentSceneNode() != node)
    {
        // Ogre refuses to attach an object that is still attached elsewhere, so it is taken off
        // its old node first.
        if (entity->isAttached())
            entity->detachFromParent();
        node->attachObject(entity);
    }
}

void cl_Scene::DetachClickEntity(const Ogre::String& itemId, const Ogre::String& location)
{
    Ogre::SceneNode* node = FindClickObjectNode(location);
    Ogre::Entity* entity = FindItemClickEntity(itemId, location);
    // Detaches only from this location's node; an entity that by now hangs at another location
    // stays there.
    if (node && entity && entity->getParentSceneNode() == node)
        node->detachObject(entity);
}

void cl_Scene::AddItemToScene(const Ogre::String& itemId, const Ogre::String& location)
{
    // Independent of the item itself: a location without a click node or click entity still gets
    // the item.
    AttachClickEntity(itemId, location);
    // Patches come with the backdrops; an item named like a patch shows it then.
    if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
        items->AddItem(itemId, location);
}

// Takes the location first, the reverse of AddItemToScene. Both are strings, so swapped arguments
// would compile.
void cl_Scene::RemoveItemFromScene(const Ogre::String& location, const Ogre::String& itemId)
{
    // Handles an entity named exactly like the item that hangs on the location's own node; the
    // click entity with its "co_" node follows separately.
    Ogre::SceneNode* node = FindSceneNode(m_sceneManager, location);
    Ogre::Entity* entity = FindEntity(m_sceneManager, itemId);
    if (node && entity && entity->getParentSceneNode() == node)
        node->detachObject(entity);
    DetachClickEntity(itemId, location);
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    // An item that is not loaded is left alone.
    if (items && items->IsLoaded(itemId))
        items->RemoveItem(itemId);
}

Ogre::SceneNode* cl_Scene::FindClickObjectNode(const Ogre::String& location) const
{
    // The click node of a location carries its name with a prefix: "door" has "co_door".
    return FindSceneNode(m_sceneManager, "co_" + location);
}

Ogre::Entity* cl_Scene::FindItemClickEntity(const Ogre::String& itemId, const Ogre::String& location) const
{
    // An entry for this item at this location wins: item "key" at "door" is looked up as
    // "keydoor". Without one the entity is "co_key", shared by all locations that have no entry.
    const auto found = m_clickObjects.find(itemId + location);
    return FindEntity(m_sceneManager, found != m_clickObjects.end() ? found->second : "co_" + itemId);
}

// -------------------------------------------------------------------------------------------------
// ISceneStateListener

void cl_Scene::OnItemAdded(pugi::xml_node sceneObject)
{
    AddItemToScene(Attribute(sceneObject, "itemref"), Attribute(sceneObject, "locationref"));
}

void cl_Scene::OnItemRemoved(pugi::xml_node removedCopy)
{
    RemoveItemFromScene(Attribute(removedCopy, "locationref"), Attribute(removedCopy, "itemref"));
}

void cl_Scene::OnCharacterAdded(pugi::xml_node puppet)
{
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->SpawnCharacter(Attribute(puppet, "characterref"), Attribute(puppet, "locationref"));
}

void cl_Scene::OnCharacterRemoved(pugi::xml_node removedCopy)
{
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
        characters->DeactivateCharacter(Attribute(removedCopy, "characterref"));
}

// Binding, unbinding and saving frame the life of the objects: they are spawned here, written and
// removed in OnStateUnbinding, and only written in OnStateSaving.
void cl_Scene::OnStateBound()
{
    SpawnSceneObjects();
}

void cl_Scene::OnStateUnbinding()
{
    RemoveSceneObjects();
}

void cl_Scene::OnStateSaving()
{
    // Writes the atmosphere objects and leaves them standing, since the scene goes on after a
    // save.
    SaveAtmoObjects();
}

void cl_Scene::OnItemMoved(const Ogre::String& itemId, const Ogre::String& oldLocation,
                           const Ogre::String& newLocation)
{
    // The click entity can differ from one location to the next, so the old one is looked up with
    // the old location and taken off. Attaching the new one alone would leave it clickable there.
    DetachClickEntity(itemId, oldLocation);
    AttachClickEntity(itemId, newLocation);
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    // The click entity moves in any case, but the item only when it is loaded, so a move does not
    // load it.
    if (items && items->IsLoaded(itemId))
        items->AddItem(itemId, newLocation);
}

void cl_Scene::OnCharacterMoved(const Ogre::String& characterId, const Ogre::String& oldLocation,
                                const Ogre::String& newLocation)
{
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    // A character the manager does not know is ignored; nothing is spawned here, unlike in
    // OnCharacterAdded.
    if (cl_Character* character = characters ? characters->FindCharacter(characterId) : nullptr)
    {
        character->SetLocation(newLocation);
        // Runs whatever SetLocation returns, so the character is active after the move in either
        // case.
        character->SetActive(true);
    }
}
