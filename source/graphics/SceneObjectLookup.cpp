/*
 * Finds scene objects by id or by entity name across the character and item managers.
 * FindSceneObject only looks among what exists, while FindOrLoadSceneObject falls back on loading
 * an item. CollectSceneObjects gathers both kinds for FindAssetRefOfEntity, which searches their
 * puppets. A manager that does not exist is treated as having nothing to offer.
 */
#include "gamecomponents/GameComponents.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/ItemManager.h"
#include "graphics/items/SceneItem.h"
#include "graphics/SceneObject.h"
#include "graphics/items/SceneObjectTagPlacer.h"
#include "graphics/puppet/Puppet.h"

#include <OgreEntity.h>

cl_SceneObject* FindSceneObject(const Ogre::String& id)
{
    if (id.empty() || id == "avatar")
    {
        cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
        return game ? game->GetCurrentCharacter() : nullptr;
    }
    // Characters are asked first, so a character hides an item with the same id.
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
    {
        if (cl_Character* character = characters->FindCharacter(id))
            return character;
    }
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    return items ? items->GetItemObject(id) : nullptr;
}

cl_SceneObject* FindOrLoadSceneObject(const Ogre::String& id)
{
    if (cl_SceneObject* found = FindSceneObject(id))
        return found;
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    st_ItemRecord* record = items ? items->GetOrLoadRecord(id) : nullptr;
    if (!record)
        return nullptr;
    // Only a record fetched here is placed; an object that FindSceneObject already knew is
    // returned where it stands.
    items->ApplyItemPlacement(record);
    return record->sceneItem;
}

void CollectSceneObjects(std::set<cl_SceneObject*>& objects)
{
    if (cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr())
    {
        std::list<cl_Character*> active;
        characters->GetActiveCharacters(active);
        // Adds to the caller's set without clearing it.
        objects.insert(active.begin(), active.end());
    }
    if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
    {
        std::list<cl_SceneItem*> present;
        items->CollectPresentItems(present);
        objects.insert(present.begin(), present.end());
    }
}

namespace
{
// The word "parent" stands for the object itself: on an object "desk", "parent" gives "desk",
// while "lamp" gives "lamp".
Ogre::String OwnerOf(const cl_SceneObject* object, const Ogre::String& parentRef)
{
    return parentRef == "parent" ? object->GetAssetRef() : parentRef;
}
} // namespace

Ogre::String FindAssetRefOfEntity(const Ogre::String& entityName)
{
    std::set<cl_SceneObject*> objects;
    CollectSceneObjects(objects);
    for (cl_SceneObject* object : objects)
    {
        cl_Puppet* puppet = object->GetPuppet();
        // Objects with a borrowed puppet are passed over, so they are never the answer for an
        // entity.
        if (object->IsPuppetBorrowed() || !puppet)
            continue;
        // The entity name serves as the submesh name here, whereas slaves are compared by the name
        // of their entity.
        const st_SubMesh subMesh = puppet->GetSubMesh(entityName);
        if (subMesh.entity)
            return OwnerOf(object, subMesh.parentRef);
        for (const auto& slave : puppet->GetSlaveMap())
        {
            if (slave.second.entity && slave.second.entity->getName() == entityName)
                return OwnerOf(object, slave.second.parentRef);
        }
    }
    return "";
}

bool cl_SceneObjectTagPlacer::PlaceAtTagPoint(const Ogre::String& sceneObjectId, const Ogre::String& slaveName,
                                              const Ogre::String& boneName, Ogre::SceneNode* node)
{
    cl_SceneObject* object = FindSceneObject(sceneObjectId);
    cl_Puppet* puppet = object ? object->GetPuppet() : nullptr;
    if (!puppet)
        return false;
    if (slaveName.empty())
        puppet->ApplyTagPointToSceneNode(node, boneName);
    else
        puppet->ApplyTagPointToSceneNode(slaveName, node, boneName);
    // True says that the object has a puppet; whether the bone or slave was found is not reported.
    return true;
}
