/*
 * Forwards the requests of sequence actions to the game's singletons and keeps no state of its
 * own. The managers are fetched anew in each call, so none has to exist when the stage is created
 * and no pointer to one can go stale here. When a manager is missing, the methods that fetch it
 * answer with null or false or do nothing, and callers must expect that.
 */
#include "graphics/SequenceStage.h"

#include "assets/GameState.h"
#include "common/SceneLookup.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/Inventory.h"
#include "graphics/Camera.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/Curtain.h"
#include "graphics/ItemManager.h"
#include "graphics/items/PatchItem.h"
#include "graphics/items/SceneItem.h"
#include "graphics/Patch.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>

namespace
{
cl_Scene* CurrentScene()
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes ? scenes->GetCurrentScene() : nullptr;
}
} // namespace

IStageCharacter* cl_SequenceStage::GetCurrentCharacter()
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetCurrentCharacter() : nullptr;
}

IStageCharacter* cl_SequenceStage::GetCharacter(const Ogre::String& id)
{
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    return characters ? characters->FindCharacter(id) : nullptr;
}

IStageObject* cl_SequenceStage::FindSceneObject(const Ogre::String& id)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::FindSceneObject(id);
}

IStageObject* cl_SequenceStage::GetItemObject(const Ogre::String& itemId)
{
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    return items ? items->GetItemObject(itemId) : nullptr;
}

cl_SceneAsset* cl_SequenceStage::GetCurrentSceneAsset()
{
    cl_Scene* scene = CurrentScene();
    return scene ? scene->GetAsset() : nullptr;
}

Ogre::SceneNode* cl_SequenceStage::GetInteractionNode(const Ogre::String& characterName)
{
    cl_Scene* scene = CurrentScene();
    return scene ? scene->GetInteractionNode(characterName) : nullptr;
}

Ogre::SceneNode* cl_SequenceStage::GetSceneNode(const Ogre::String& name)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    // Without a scene manager the lookup still runs, with null in its place.
    return FindSceneNode(scenes ? scenes->GetOgreSceneManager() : nullptr, name);
}

bool cl_SequenceStage::PlaceItem(const Ogre::String& itemId, const Ogre::String& positionHelper)
{
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (!items)
        return false;
    IStageCharacter* avatar = GetCurrentCharacter();
    // Without a controlled character the item manager is still asked to place the item, with null
    // for the puppet node.
    return items->PlaceItem(itemId, positionHelper, avatar ? avatar->GetPuppetNode() : nullptr);
}

bool cl_SequenceStage::IsInCurrentInventory(const Ogre::String& itemId)
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    if (!game || !game->GetInventory() || !state)
        return false;
    // The inventory is asked about the character named by the game state, not the object
    // GetCurrentCharacter returns here.
    return game->GetInventory()->HasItem(state->GetCurrentCharacter(), itemId);
}

// Changes no scene itself; it only leaves two settings with the scene manager for a scene request.
void cl_SequenceStage::UseExit(const Ogre::String& exitItemId)
{
    // The exit in use names the spawn point of the next scene; the change waits for the walk out.
    if (cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr())
    {
        scenes->SetSpawnHint(exitItemId);
        scenes->SetRequestAfterWalk(true);
    }
}

IStageCamera* cl_SequenceStage::GetCamera()
{
    return cl_Camera::GetSingletonPtr();
}

// Gives the world position, including the nodes the camera hangs on. On false the output keeps its
// old value, so the caller must check the result.
bool cl_SequenceStage::GetCameraPosition(Ogre::Vector3& position)
{
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    if (!camera || !camera->GetOgreCamera())
        return false;
    position = camera->GetOgreCamera()->getDerivedPosition();
    return true;
}

IStageCurtain* cl_SequenceStage::GetCurtain()
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes ? scenes->GetCurtain() : nullptr;
}

bool cl_SequenceStage::SetPatchAlpha(const Ogre::String& patchName, float alpha)
{
    cl_Patch* patch = cl_SceneManager::FindCurrentPatch(patchName);
    if (!patch)
        return false;
    patch->SetAlpha(alpha);
    // Runs after SetAlpha so that the material is updated with the new value.
    patch->UpdateMaterial();
    return true;
}

// Unlike FindSceneObject, this may load the object when the scene does not have it yet.
IStageObject* cl_SequenceStage::LoadItemObject(const Ogre::String& itemId)
{
    return FindOrLoadSceneObject(itemId);
}

// False covers both a missing item manager and a refusal by it, so the caller cannot tell the two
// apart.
bool cl_SequenceStage::PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                                          IActionInitiator* initiator)
{
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    return items && items->PlayPatchAnimation(itemId, animation, initiator);
}

void cl_SequenceStage::StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator)
{
    if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
        items->StopPatchAnimation(itemId, initiator);
}

// True only says that the patch item was found; the state name is passed on unchecked.
bool cl_SequenceStage::SetPatchItemVisualState(const Ogre::String& itemId, const Ogre::String& state)
{
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    cl_PatchItem* item = items ? items->GetPatchItem(itemId) : nullptr;
    if (!item)
        return false;
    item->SetVisualState(state);
    return true;
}
