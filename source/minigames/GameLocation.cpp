/*
 * Passes a minigame's questions and orders on to the game's singletons and keeps nothing between
 * calls, so the calls need no set-up and no order. Apart from the scene's name, scene queries go
 * through Scene(), which lets the current scene through only once it is loaded. Globals are read
 * and written as Lua source text put together here. Out parameters follow two rules: ReadGlobal,
 * WorldToScreen and GetPointerMotion write them even when a service is absent, while
 * RunScriptForInt and RunScriptForBool leave them alone on failure.
 */
#include "minigames/GameLocation.h"

#include "assets/Asset.h"
#include "assets/AssetLogic.h"
#include "assets/PoolManager.h"
#include "common/ArgList.h"
#include "common/Argument.h"
#include "common/ScriptSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SequencePlayer.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/Camera.h"
#include "graphics/ItemManager.h"
#include "graphics/Patch.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/PartyGui.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

namespace
{
// PlaySound starts every sound on this mixer channel.
constexpr int WORLD_CHANNEL = 2;

// Checks the index before asking Ogre, as getSubEntity does not answer null for one out of range.
// An entity with two sub-entities accepts 0 and 1; -1 and 2 give null, as does a null scene.
Ogre::SubEntity* FindSubEntity(cl_Scene* scene, const Ogre::String& entity, int index)
{
    Ogre::Entity* found = scene ? scene->FindSceneEntity(entity) : nullptr;
    if (!found || index < 0 || index >= int(found->getNumSubEntities()))
        return nullptr;
    return found->getSubEntity(index);
}
} // namespace

// The instance is built on the first call and lives until the program ends, so callers may keep
// the reference. It has no fields, so sharing it between minigames carries no state from one to
// the other.
cl_GameLocation& cl_GameLocation::Get()
{
    static cl_GameLocation location;
    return location;
}

// The gate for the scene queries below: a current scene that is not loaded counts as none, so they
// answer null or false during a scene change instead of touching half-built content.
cl_Scene* cl_GameLocation::Scene()
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    return scene && scene->IsLoaded() ? scene : nullptr;
}

// Asks the scene manager directly instead of going through Scene(), so the name does not depend on
// the scene being loaded.
Ogre::String cl_GameLocation::GetSceneName()
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes ? scenes->GetCurrentSceneName() : Ogre::String();
}

Ogre::String cl_GameLocation::Pick(float x, float y, uint32_t queryMask)
{
    cl_Scene* scene = Scene();
    if (!scene)
        return "";
    const st_ScreenRayResult hit = scene->PickScreenRay(x, y, queryMask);
    // A ray can miss, or report a hit without an entity; both give the empty name.
    return hit.hit && hit.entity ? hit.entity->getName() : Ogre::String();
}

Ogre::SceneManager* cl_GameLocation::GetOgreSceneManager()
{
    cl_Scene* scene = Scene();
    return scene ? scene->GetOgreSceneManager() : nullptr;
}

Ogre::Camera* cl_GameLocation::GetCamera()
{
    cl_Scene* scene = Scene();
    return scene ? scene->GetCamera() : nullptr;
}

Ogre::Entity* cl_GameLocation::FindSceneEntity(const Ogre::String& name)
{
    cl_Scene* scene = Scene();
    return scene ? scene->FindSceneEntity(name) : nullptr;
}

Ogre::SceneNode* cl_GameLocation::FindNode(const Ogre::String& name)
{
    cl_Scene* scene = Scene();
    return scene ? scene->GetSceneNode(name) : nullptr;
}

// Null has two meanings here: the scene has no such entity, or the entity exists but hangs on no
// node.
Ogre::SceneNode* cl_GameLocation::FindEntityNode(const Ogre::String& entity)
{
    cl_Scene* scene = Scene();
    Ogre::Entity* found = scene ? scene->FindSceneEntity(entity) : nullptr;
    return found ? found->getParentSceneNode() : nullptr;
}

bool cl_GameLocation::SetEntityMaterial(const Ogre::String& entity, int subEntity, const Ogre::String& material)
{
    Ogre::SubEntity* sub = FindSubEntity(Scene(), entity, subEntity);
    if (!sub)
        return false;
    // Ogre looks a material up by name whenever one is set, so a caller that repeats the same
    // material pays only for a string comparison. The answer is true either way.
    if (sub->getMaterialName() != material)
        sub->setMaterialName(material);
    return true;
}

bool cl_GameLocation::SetEntityVisible(const Ogre::String& entity, bool visible)
{
    cl_Scene* scene = Scene();
    Ogre::Entity* found = scene ? scene->FindSceneEntity(entity) : nullptr;
    if (!found)
        return false;
    found->setVisible(visible);
    return true;
}

// Walks from the sub-entity to its material, first technique, first pass and first texture unit,
// checking the count before each index, since index 0 is invalid in an empty list. The unit
// belongs to the material, so a change to it shows on everything that shares that material.
Ogre::TextureUnitState* cl_GameLocation::FindEntityTextureUnit(const Ogre::String& entity, int subEntity)
{
    Ogre::SubEntity* sub = FindSubEntity(Scene(), entity, subEntity);
    // The conditional yields a temporary pointer, which the const reference keeps alive to the end
    // of the function.
    const Ogre::MaterialPtr& material = sub ? sub->getMaterial() : Ogre::MaterialPtr();
    Ogre::Technique* technique = material && material->getNumTechniques() ? material->getTechnique(0) : nullptr;
    Ogre::Pass* pass = technique && technique->getNumPasses() ? technique->getPass(0) : nullptr;
    return pass && pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : nullptr;
}

cl_Patch* cl_GameLocation::FindPatch(const Ogre::String& name)
{
    cl_Scene* scene = Scene();
    return scene ? scene->FindPatch(name) : nullptr;
}

cl_AnimatedPatch* cl_GameLocation::FindAnimatedPatch(const Ogre::String& name)
{
    // The cast gives null both for a missing patch and for one that is not animated.
    return dynamic_cast<cl_AnimatedPatch*>(FindPatch(name));
}

// The return value says whether the entity exists, attached whether it hangs on a node. Position
// is written only when attached is true; otherwise it keeps what the caller had in it.
bool cl_GameLocation::FindClickEntity(const Ogre::String& name, bool& attached, Ogre::Vector3& position)
{
    cl_Scene* scene = Scene();
    Ogre::Entity* entity = scene ? scene->FindClickEntity(name) : nullptr;
    attached = entity && entity->getParentSceneNode();
    if (attached)
        position = entity->getParentSceneNode()->_getDerivedPosition();
    return entity != nullptr;
}

bool cl_GameLocation::AttachClickEntity(const Ogre::String& entity, const Ogre::String& node)
{
    cl_Scene* scene = Scene();
    Ogre::Entity* found = scene ? scene->FindClickEntity(entity) : nullptr;
    Ogre::SceneNode* target = scene ? scene->GetSceneNode(node) : nullptr;
    if (!found || !target)
        return false;
    // Ogre throws when an object that already has a parent is attached again. An entity that hangs
    // on some node therefore stays there, and the call still answers true; to move it, take it off
    // first, for example with DetachAll.
    if (!found->getParentSceneNode())
        target->attachObject(found);
    return true;
}

bool cl_GameLocation::DetachAll(const Ogre::String& node)
{
    Ogre::SceneNode* found = FindNode(node);
    if (!found)
        return false;
    // Detaching destroys nothing: the objects stay with the scene manager without a parent, so
    // AttachClickEntity can hang a click entity up again.
    found->detachAllObjects();
    return true;
}

void cl_GameLocation::WorldToScreen(const Ogre::Vector3& position, float& x, float& y)
{
    // Without a scene the result is (0, 0), which is also the top left corner, so the caller
    // cannot tell the two apart.
    x = y = 0.0f;
    if (cl_Scene* scene = Scene())
        scene->WorldToScreen(position, true, x, y);
}

cl_Backdrop* cl_GameLocation::GetBackdrop()
{
    cl_Scene* scene = Scene();
    return scene ? scene->GetBackdrop() : nullptr;
}

Ogre::SceneNode* cl_GameLocation::GetSceneRoot()
{
    cl_Scene* scene = Scene();
    return scene ? scene->GetSceneRoot() : nullptr;
}

// Pastes the entry into a small Lua chunk, so a path works as well as a plain name: "a.b" reads
// _globals.a.b. The chunk returns at most one value, and only a number, boolean or string. A
// string counts as set, so the answer is true, with asInt 0 and asBool false.
bool cl_GameLocation::ReadGlobal(const Ogre::String& entry, int& asInt, bool& asBool)
{
    asInt = 0;
    asBool = false;
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    cl_ArgList results;
    // An unset entry gives no result (a nil one cannot be handed out and is logged as an error); so
    // does a path through a table that is missing ("a.b[_globals.a.c]"), which is read protected.
    const Ogre::String chunk = "local ok, v = pcall(function() return _globals." + entry +
                               " end) local t = type(v) if ok and (t == 'number' or t == 'boolean' or t == "
                               "'string') then return v end";
    // Results are counted because a chunk that runs well but finds the entry unset returns
    // nothing.
    if (!scripts || !scripts->ExecuteString(chunk, &results) || results.GetCount() == 0)
        return false;
    const cl_Argument* value = results.Get(0);
    // Read by type: an unset entry is nil, and a text holds no number; neither warns.
    switch (value->GetType())
    {
    case cl_Argument::TYPE_BOOL:
        asBool = value->GetBool();
        asInt = asBool ? 1 : 0;
        break;
    case cl_Argument::TYPE_INT:
    case cl_Argument::TYPE_DOUBLE:
        asInt = value->GetInt();
        // Taken from the double and not from asInt, so 0.5 counts as true whatever the int
        // conversion leaves of it. The number 0 is false here, although Lua itself treats 0 as
        // true.
        asBool = value->GetDouble() != 0.0;
        break;
    default:
        break;
    }
    return true;
}

// Both parts become Lua source: entry "x" with value "3" runs "_globals.x = 3". A text value must
// therefore bring its own quotes, or Lua reads it as a variable name. A failed assignment is not
// reported to the caller.
void cl_GameLocation::WriteGlobal(const Ogre::String& entry, const Ogre::String& value)
{
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->ExecuteString("_globals." + entry + " = " + value);
}

bool cl_GameLocation::IsAssetInState(const Ogre::String& asset, const Ogre::String& state)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_Asset* found = pools ? pools->FindAsset(asset) : nullptr;
    // The order of the tests matters: an asset may have no logic, and then it is in no state.
    return found && found->GetLogic() && found->GetLogic()->IsInState(state);
}

bool cl_GameLocation::HasAsset(const Ogre::String& asset)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    return pools && pools->FindAsset(asset);
}

int cl_GameLocation::GetDifficulty()
{
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    return scripts ? scripts->GetDifficulty() : 0;
}

int cl_GameLocation::PlaySound(const Ogre::String& soundId, IMixerCallback* callback)
{
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    cl_SoundMixer* mixer = sound ? sound->GetMixer() : nullptr;
    // An empty id never reaches the mixer and gives 0, the same id as for a missing mixer, so
    // callers can pass an optional sound without a check.
    return mixer && !soundId.empty() ? mixer->PlaySound(soundId, callback, WORLD_CHANNEL, 1.0f) : 0;
}

// For a callback object that goes away before its sound ends: the sound is left playing, but the
// mixer no longer holds a pointer to the object. Id 0, PlaySound's answer for nothing played, is
// skipped. The callback is cleared only when the mixer finds this callback under this id.
void cl_GameLocation::ForgetSound(int playbackId, IMixerCallback* callback)
{
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    cl_SoundMixer* mixer = sound ? sound->GetMixer() : nullptr;
    if (mixer && playbackId != 0 && mixer->FindPlaybackCallback(playbackId, callback))
        mixer->SetPlaybackCallback(playbackId, nullptr);
}

bool cl_GameLocation::IsForegroundBusy()
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_SequencePlayer* player = game ? game->GetSequencePlayer() : nullptr;
    return player && player->IsForegroundBusy();
}

void cl_GameLocation::SkipForeground()
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    if (cl_SequencePlayer* player = game ? game->GetSequencePlayer() : nullptr)
        player->SkipCurrent();
}

void cl_GameLocation::SetInventoryMayOpen(bool may)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->SetInventoryMayOpen(may);
}

void cl_GameLocation::HidePartyPanel()
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    if (cl_PartyGui* party = hud ? hud->GetPartyGui() : nullptr)
        party->HideContainer();
}

void cl_GameLocation::RestorePartyPanel()
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    if (cl_PartyGui* party = hud ? hud->GetPartyGui() : nullptr)
        party->ShowContainerByMembers();
}

// Sets one flag and leaves the others as they are, so a minigame has to switch off each flag it
// switched on.
void cl_GameLocation::SetPointer(en_Pointer flag, bool on)
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    if (!hud)
        return;
    switch (flag)
    {
    case POINTER_USE:
        hud->SetUsePointer(on);
        break;
    case POINTER_TAKE:
        hud->SetTakePointer(on);
        break;
    case POINTER_LEAVE:
        hud->SetEdgeExit(on);
        break;
    case POINTER_SELECTED:
        hud->SetSelectedPointer(on);
        break;
    case POINTER_WAIT:
        hud->SetWaitPointer(on);
        break;
    // The count is no flag: nothing is set, though the pointer is still updated below.
    case POINTER_COUNT:
        break;
    }
    // Must follow the switch, so that the HUD chooses the pointer with the new flag in place.
    hud->UpdatePointer();
}

void cl_GameLocation::ShowHud()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->ShowHud();
}

Ogre::String cl_GameLocation::GetActiveBackdrop()
{
    cl_Scene* scene = Scene();
    return scene ? scene->GetCurrentBackdropName() : Ogre::String();
}

bool cl_GameLocation::ActivateBackdrop(const Ogre::String& name)
{
    cl_Scene* scene = Scene();
    // Looked up first, so an unknown name leaves the present backdrop active and the caller learns
    // of it.
    if (!scene || !scene->FindBackdrop(name))
        return false;
    scene->ActivateBackdrop(name);
    return true;
}

// Without a camera the result is a default-constructed shot, which the caller cannot tell from a
// real one by the return alone.
st_Shot cl_GameLocation::GetShot(const Ogre::String& id)
{
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    return camera ? camera->GetShot(id) : st_Shot();
}

bool cl_GameLocation::ActivateShot(const Ogre::String& id)
{
    cl_Camera* camera = cl_Camera::GetSingletonPtr();
    // An id may name a stored shot or a generator, and either is enough; only an id that is
    // neither is refused, before the camera is touched.
    if (!camera || (!camera->HasShot(id) && !camera->HasShotGenerator(id)))
        return false;
    camera->ActivateShot(id);
    return true;
}

void cl_GameLocation::ApplyShot(const st_Shot& shot)
{
    if (cl_Camera* camera = cl_Camera::GetSingletonPtr())
        camera->ApplyShot(shot);
}

void cl_GameLocation::RunScript(const Ogre::String& chunk)
{
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->ExecuteString(chunk);
}

namespace
{
/** The chunk's results, first result last (as the script system hands them out); false when it failed. */
bool RunWithResults(const Ogre::String& chunk, cl_ArgList& results)
{
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    return scripts && scripts->ExecuteString(chunk, &results);
}
} // namespace

// Reads the last entry of the list, because the results arrive in reverse: "return 3, 7" puts 7 at
// index 0 and 3 at index 1, so value becomes 3. Only the first result counts: if it is a text, the
// answer is false even when a number follows.
bool cl_GameLocation::RunScriptForInt(const Ogre::String& chunk, int& value)
{
    cl_ArgList results;
    if (!RunWithResults(chunk, results) || results.GetCount() == 0)
        return false;
    const cl_Argument* first = results.Get(results.GetCount() - 1);
    // Checked by type, so a bool or a text is refused instead of being converted to a number.
    if (first->GetType() != cl_Argument::TYPE_INT && first->GetType() != cl_Argument::TYPE_DOUBLE)
        return false;
    value = first->GetInt();
    return true;
}

// Unlike RunScriptForInt, this passes over results of other types until it meets a bool.
bool cl_GameLocation::RunScriptForBool(const Ogre::String& chunk, bool& value)
{
    cl_ArgList results;
    if (!RunWithResults(chunk, results))
        return false;
    // Counts down to follow the order of the chunk's return: "return 1, true, false" is stored as
    // false, true, 1, so the loop skips the 1 and takes true.
    for (int i = results.GetCount() - 1; i >= 0; --i)
        if (results.Get(i)->GetType() == cl_Argument::TYPE_BOOL)
        {
            value = results.Get(i)->GetBool();
            return true;
        }
    return false;
}

// False covers a missing item manager as well as a refusal by it; a caller that waits for the
// initiator to be told of the end must check the answer first.
bool cl_GameLocation::PlayPatchAnimation(const Ogre::String& itemId, const Ogre::String& animation,
                                         IActionInitiator* initiator)
{
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    return items && items->PlayPatchAnimation(itemId, animation, initiator);
}

void cl_GameLocation::StopPatchAnimation(const Ogre::String& itemId, IActionInitiator* initiator)
{
    if (cl_ItemManager* items = cl_ItemManager::GetSingletonPtr())
        items->StopPatchAnimation(itemId, initiator);
}

void cl_GameLocation::HidePointer()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->HidePointer();
}

void cl_GameLocation::ShowPointer()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->ShowPointer();
}

void cl_GameLocation::GetPointerMotion(float& dx, float& dy)
{
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    // Both values are written on every call, so the caller need not set them beforehand; without a
    // GUI they read as no motion.
    dx = gui ? gui->GetPointerDeltaX() : 0.0f;
    dy = gui ? gui->GetPointerDeltaY() : 0.0f;
}
