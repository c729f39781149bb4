// The receiver "scenemanager": what scripts ask of scenes, their items,
// patches, nodes, lights, fog, materials and the curtain, as one table in
// the order the names are matched.
#include "graphics/SceneManager.h"

#include "assets/AssetLogic.h"
#include "assets/CharacterPool.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/ItemPool.h"
#include "assets/PoolManager.h"
#include "assets/SceneAsset.h"
#include "assets/ScenePool.h"
#include "common/Command.h"
#include "common/Logger.h"
#include "common/SceneLookup.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/AnimatedPatch.h"
#include "graphics/Backdrop.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/Curtain.h"
#include "graphics/ItemManager.h"
#include "graphics/Patch.h"
#include "graphics/Scene.h"
#include "graphics/SceneObject.h"
#include "graphics/items/PatchItem.h"
#include "graphics/navmesh/Navmesh.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

namespace
{
using Handler = void (*)(cl_SceneManager&, cl_Command&);

// One row of the command table. ExecuteCmd tests the limits in a fixed order, exact count,
// minimum, loaded scene, and calls the handler only when they all hold, so handlers read their
// arguments and the scene without repeating those tests.
struct st_SceneCommand
{
    const char* name;
    Handler handler;
    int exact;   // the command runs only with this many arguments (no message otherwise); -1 any
    int minimum; // fewer arguments: a warning naming the command
    // Must be true for a handler that uses Current() without a null test, such as the patch
    // commands and GetScrollOffset. It guarantees a current scene that is also loaded.
    bool needsScene;
};

// The index is not checked here. A handler may read argument i only if its row's minimum is above
// i or it has looked at the count itself: MoveSceneNode reads up to index 5 and so has a minimum
// of 6.
const cl_Argument& Arg(cl_Command& command, int i)
{
    return *command.GetArguments().Get(i);
}
Ogre::String Text(cl_Command& command, int i)
{
    return Arg(command, i).GetString();
}
float Number(cl_Command& command, int i)
{
    return static_cast<float>(Arg(command, i).GetDouble());
}
bool Flag(cl_Command& command, int i)
{
    return Arg(command, i).GetBool();
}
// Writes through index -1 instead of a fixed position, so a handler with several values must call
// this in the order the script expects them, as GetSceneNodePosition does with x, y and z.
void AppendNumber(cl_Command& command, double value)
{
    command.GetResults().Get(-1)->SetDouble(value);
}

// Null when there is no pool manager, which the callers test before touching a pool.
cl_PoolManager* Pools()
{
    return cl_PoolManager::GetSingletonPtr();
}
// Gives an empty text when the asset is null or has no logic, so callers can chain a failed lookup
// into it without a test of their own.
Ogre::String Param(const cl_Asset* asset, const Ogre::String& key)
{
    return asset && asset->GetLogic() ? asset->GetLogic()->GetParam(key) : "";
}
// Null covers three cases alike: no pool manager, no asset of that name, and an asset of another
// type.
cl_SceneAsset* SceneAsset(const Ogre::String& name)
{
    cl_PoolManager* pools = Pools();
    return pools ? dynamic_cast<cl_SceneAsset*>(pools->GetScenePool().Find(name)) : nullptr;
}
cl_Scene* Current(cl_SceneManager& scenes)
{
    return scenes.GetCurrentScene();
}
// Finds a node only in a loaded current scene. Null therefore means no scene, a scene still
// unloaded or no such node, and the node commands then do nothing and log nothing themselves.
Ogre::SceneNode* Node(cl_SceneManager& scenes, const Ogre::String& name)
{
    cl_Scene* scene = Current(scenes);
    return scene && scene->IsLoaded() ? scene->GetSceneNode(name) : nullptr;
}
// Searches the Ogre scene manager and not the current scene, which is why the light commands do
// not need a scene in the table.
Ogre::Light* Light(cl_SceneManager& scenes, const Ogre::String& name)
{
    return FindLight(scenes.GetOgreSceneManager(), name);
}
// Takes the patch name from argument 0 and uses the current scene unchecked, so it may serve only
// commands whose row demands a scene.
cl_Patch* Patch(cl_SceneManager& scenes, cl_Command& command)
{
    return Current(scenes)->FindPatch(Text(command, 0));
}
// Null for a missing patch and also for a patch that is not animated, so the animation commands
// skip both without a message.
cl_AnimatedPatch* AnimatedPatch(cl_SceneManager& scenes, cl_Command& command)
{
    return dynamic_cast<cl_AnimatedPatch*>(Patch(scenes, command));
}

void ActivateBackdrop(cl_SceneManager& scenes, cl_Command& command)
{
    Current(scenes)->ActivateBackdrop(Text(command, 0));
}

// Records the scene on the controlled character's asset, then either asks for the switch at once
// or first sends the character to the exit. Which way is taken depends on the flag for a request
// after the walk, set beforehand on the scene manager.
void GoToScene(cl_SceneManager& scenes, cl_Command& command)
{
    const Ogre::String name = Text(command, 0);
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    cl_PoolManager* pools = Pools();
    if (state && pools)
        if (cl_ItemAsset* avatar = pools->FindItem(state->GetCurrentCharacter()))
            avatar->SetCurrentScene(name);
    if (!scenes.IsRequestAfterWalk())
    {
        scenes.RequestScene(name);
        return;
    }
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    cl_Character* character = game ? game->GetCurrentCharacter() : nullptr;
    if (!character)
    {
        // Nobody walks to the exit, so nothing would ever end the walk: the
        // scene is asked for at once, or every click would stay refused.
        scenes.RequestScene(name);
        return;
    }
    // The target and the pending flag are set before the walk starts, so that whatever the walk
    // reports back to the scene manager finds both in place. From here on GetCurrentSceneName
    // gives an empty text.
    scenes.SetTargetScene(name);
    scenes.SetSceneChangePending(true);
    cl_Scene* scene = Current(scenes);
    // The exit node is chosen by the spawn hint together with the name of the scene being entered,
    // not the one being left.
    Ogre::SceneNode* exit = scene ? scene->GetSpawnPointNode(scenes.GetSpawnHint(), name) : nullptr;
    character->MoveTo(exit, 0.0f, 360.0f, &scenes);
}

void SwitchToScene(cl_SceneManager& scenes, cl_Command& command)
{
    const Ogre::String name = Text(command, 0);
    const cl_Scene* target = scenes.FindScene(name);
    if (!target || target->IsOverlay())
    {
        // Refused: a later, unrelated switch must still place the avatar.
        scenes.RequestScene(name);
        return;
    }
    // Set before the request, so the flag already holds when the switch begins.
    scenes.SetSwitchWithoutSpawn(true);
    scenes.RequestScene(name);
}

// Serves items and characters; the template argument picks the pool. Arguments 1 and 2 are not a
// scene and a location but the keys of parameters in the asset's logic that hold them. With the
// arguments "lamp", "home", "spot", the scene name is read from lamp's parameter "home" and the
// location from its parameter "spot".
template <bool Character>
void SetLocation(cl_SceneManager&, cl_Command& command)
{
    cl_PoolManager* pools = Pools();
    if (!pools)
        return;
    const Ogre::String id = Text(command, 0);
    cl_Asset* found = Character ? pools->GetCharacterPool().Find(id) : pools->GetItemPool().Find(id);
    // The cast is unchecked and relies on both pools holding nothing but item assets, characters
    // included. A null result stays null and is caught below.
    auto* asset = static_cast<cl_ItemAsset*>(found);
    if (!asset)
        return;
    const Ogre::String sceneName = Param(asset, Text(command, 1));
    // The asset's own scene is stored before the scene asset is looked up, so it changes even when
    // no scene has that name; only the location is then left out.
    asset->SetCurrentScene(sceneName);
    const Ogre::String location = Param(asset, Text(command, 2));
    cl_SceneAsset* scene = SceneAsset(sceneName);
    if (!scene)
        return;
    if (Character)
        scene->SetCharacterLocation(id, location, true);
    else
        scene->SetItemLocation(id, location);
}

void SetToSceneNode(cl_SceneManager&, cl_Command& command)
{
    // Any character or item, loaded for the move when it is not yet; the object reports a location
    // it cannot resolve.
    if (cl_SceneObject* object = FindOrLoadSceneObject(Text(command, 0)))
        object->SetLocation(Text(command, 1));
}

// The number is taken as 32 separate bits, so -1 becomes 0xFFFFFFFF and sets every bit of the
// mask.
void SetLightMask(cl_SceneManager& scenes, cl_Command& command)
{
    if (Ogre::Light* light = Light(scenes, Text(command, 0)))
        light->setLightMask(static_cast<uint32_t>(Arg(command, 1).GetInt()));
}

// Brings up to three holders of the state into line: the asset, the scene object and the patch
// item. Each is optional, so an id with no object at the moment still has its state kept in the
// asset.
void SetVisualState(cl_SceneManager&, cl_Command& command)
{
    const Ogre::String id = Text(command, 0);
    const Ogre::String state = Text(command, 1);
    cl_PoolManager* pools = Pools();
    if (cl_ItemAsset* asset = pools ? pools->FindItem(id) : nullptr)
        asset->SetVisualisation(state);
    // The scene object of that id (a character or a scene item), and its patch item.
    if (cl_SceneObject* object = FindSceneObject(id))
        object->SetVisualState(state);
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    if (cl_PatchItem* patchItem = items ? items->GetPatchItem(id) : nullptr)
        patchItem->SetVisualState(state);
}

// With one argument the scene is the current one. With two, the second is the key of a logic
// parameter naming the scene, as in SetLocation. An unknown character then ends the command, while
// an unknown item id is still taken out of the current scene.
template <bool Character>
void RemoveFromScene(cl_SceneManager& scenes, cl_Command& command)
{
    cl_PoolManager* pools = Pools();
    const Ogre::String id = Text(command, 0);
    Ogre::String sceneName = scenes.GetCurrentSceneName();
    if (command.GetArguments().GetCount() >= 2 && pools)
    {
        cl_Asset* asset = Character ? pools->GetCharacterPool().Find(id) : pools->GetItemPool().Find(id);
        if (asset)
            sceneName = Param(asset, Text(command, 1));
        else if (Character)
            return;
    }
    if (cl_SceneAsset* scene = SceneAsset(sceneName))
    {
        if (Character)
            scene->RemoveCharacter(id, true);
        else
            scene->RemoveItem(id);
    }
}

// Works on the scene assets in the pool, so scenes that are not on screen are covered too.
void RemoveCharacterFromAllScenes(cl_SceneManager&, cl_Command& command)
{
    cl_PoolManager* pools = Pools();
    if (!pools)
        return;
    std::list<cl_Asset*> assets;
    pools->GetScenePool().GetAssets(assets);
    const Ogre::String id = Text(command, 0);
    for (cl_Asset* asset : assets)
        if (auto* scene = dynamic_cast<cl_SceneAsset*>(asset))
            scene->RemoveCharacter(id, true);
}

void SetPatchVisible(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_Patch* patch = Patch(scenes, command))
    {
        if (Flag(command, 1))
            patch->Show();
        else
            patch->Hide();
    }
}

// A patch that is not found adds no result at all, unlike GetSceneNodePosition, which answers with
// zeros.
void GetPatchVisible(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_Patch* patch = Patch(scenes, command))
        command.GetResults().Get(-1)->SetBool(patch->IsVisible());
}

void SetPatchPosition(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_Patch* patch = Patch(scenes, command))
        patch->SetPosition(Number(command, 1), Number(command, 2));
}

void StartPatchAnimation(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_AnimatedPatch* patch = AnimatedPatch(scenes, command))
        patch->SetPlaying(true);
}

void SetPatchAnimationTimePosition(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_AnimatedPatch* patch = AnimatedPatch(scenes, command))
        patch->SetTimePosition(Number(command, 1));
}

void StopPatchAnimation(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_AnimatedPatch* patch = AnimatedPatch(scenes, command))
        patch->SetPlaying(false);
}

// The table does not ask for a scene here, so the handler tests for one itself and stays silent
// without it.
void ToggleDebugView(cl_SceneManager& scenes, cl_Command&)
{
    if (cl_Scene* scene = Current(scenes))
        scene->ToggleDebugView();
}

void VisualizeSceneNode(cl_SceneManager& scenes, cl_Command& command)
{
    if (cl_Scene* scene = Current(scenes))
        scene->VisualizeSceneNode(Text(command, 0));
}

// Answers with three numbers in every case: without an argument, or when the node is not found,
// they are 0, 0, 0. The position is the one in the world, with all parent nodes applied.
void GetSceneNodePosition(cl_SceneManager& scenes, cl_Command& command)
{
    Ogre::SceneNode* node = command.GetArguments().GetCount() > 0 ? Node(scenes, Text(command, 0)) : nullptr;
    const Ogre::Vector3 position = node ? node->_getDerivedPosition() : Ogre::Vector3::ZERO;
    AppendNumber(command, position.x);
    AppendNumber(command, position.y);
    AppendNumber(command, position.z);
}

// Sets the position relative to the parent node, whereas GetSceneNodePosition reads the world
// position. Under an unturned, unscaled parent at x = 10, setting x = 1 is read back as 11.
void SetSceneNodePosition(cl_SceneManager& scenes, cl_Command& command)
{
    if (Ogre::SceneNode* node = Node(scenes, Text(command, 0)))
        node->setPosition(Number(command, 1), Number(command, 2), Number(command, 3));
}

// Arguments 1 to 3 are an offset added to the present position. Argument 4 chooses the node's own
// axes over the world's, and argument 5 asks for the node to be set onto the navmesh afterwards.
void MoveSceneNode(cl_SceneManager& scenes, cl_Command& command)
{
    Ogre::SceneNode* node = Node(scenes, Text(command, 0));
    if (!node)
        return;
    const Ogre::Vector3 offset(Number(command, 1), Number(command, 2), Number(command, 3));
    node->translate(offset, Flag(command, 4) ? Ogre::Node::TS_LOCAL : Ogre::Node::TS_WORLD);
    if (!Flag(command, 5))
        return;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    // The scene needs no null test, since Node() has returned a node and does so only with a
    // loaded current scene.
    cl_Navmesh* navmesh = Current(scenes)->GetActiveNavmesh();
    if (!game || !game->GetCurrentCharacter() || !navmesh)
        return;
    const st_NavLocation location = navmesh->FindTriangle(node->getPosition(), Ogre::Vector3::NEGATIVE_UNIT_Y);
    // A negative triangle means that nothing was hit; the node then stays where the offset put it.
    if (location.triangle >= 0)
        node->setPosition(location.point);
}

// Arguments 1 to 3 are degrees about x, y and z, added to the present orientation in that order.
// The order matters: in local space each turn uses axes already moved by the one before, so after
// 90 degrees about x an initially unturned node's y axis points along world z, and the second turn
// goes about that.
void RotateSceneNode(cl_SceneManager& scenes, cl_Command& command)
{
    Ogre::SceneNode* node = Node(scenes, Text(command, 0));
    if (!node)
        return;
    const Ogre::Node::TransformSpace space = Flag(command, 4) ? Ogre::Node::TS_LOCAL : Ogre::Node::TS_WORLD;
    node->rotate(Ogre::Vector3::UNIT_X, Ogre::Degree(Number(command, 1)), space);
    node->rotate(Ogre::Vector3::UNIT_Y, Ogre::Degree(Number(command, 2)), space);
    node->rotate(Ogre::Vector3::UNIT_Z, Ogre::Degree(Number(command, 3)), space);
}

// The second argument of setVisible passes the change on to all child nodes.
void SetSceneNodeVisible(cl_SceneManager& scenes, cl_Command& command)
{
    if (Ogre::SceneNode* node = Node(scenes, Text(command, 0)))
        node->setVisible(Flag(command, 1), true);
}

// Goes through the scene manager and not straight to the curtain, because the target scene has to
// be cleared along with the fade.
void FadeToBlack(cl_SceneManager& scenes, cl_Command& command)
{
    scenes.FadeToBlack(Number(command, 0));
}

void FadeFromBlack(cl_SceneManager& scenes, cl_Command& command)
{
    // There is no curtain until Init has created it.
    if (cl_Curtain* curtain = scenes.GetCurtain())
        curtain->FadeFromBlack(Number(command, 0));
}

// The state is a template argument so that each of the two commands has a plain function of its
// own to put into the table.
template <bool On>
void SwitchLight(cl_SceneManager& scenes, cl_Command& command)
{
    if (Ogre::Light* light = Light(scenes, Text(command, 0)))
        light->setVisible(On);
}

// Only stores the texture's name on the light; nothing is loaded here. The value is held as an
// Ogre::String, so code reading it back must ask for exactly that type. It replaces whatever the
// light's unnamed user value held before.
void SetCookieTexture(cl_SceneManager& scenes, cl_Command& command)
{
    Ogre::Light* light = Light(scenes, Text(command, 0));
    if (light && light->getType() == Ogre::Light::LT_SPOTLIGHT)
        light->getUserObjectBindings().setUserAny(Ogre::Any(Text(command, 1)));
}

// Covers every entity of the Ogre scene manager, whichever scene it belongs to, and changes only
// the parts whose material name matches exactly. Swapping back is not a full undo: after A to B, a
// swap of B to A also changes parts that had B from the start.
void SwapMaterial(cl_SceneManager& scenes, cl_Command& command)
{
    Ogre::SceneManager* ogre = scenes.GetOgreSceneManager();
    if (!ogre)
        return;
    const Ogre::String from = Text(command, 0);
    const Ogre::String to = Text(command, 1);
    for (const auto& entry : ogre->getMovableObjects("Entity"))
    {
        // The cast holds because Ogre keeps its movable objects by type name, and this collection
        // is the one for entities.
        auto* entity = static_cast<Ogre::Entity*>(entry.second);
        for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
        {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            if (sub->getMaterialName() == from)
                sub->setMaterialName(to);
        }
    }
}

// Looks among the characters only, so the id of an item has no effect. The scale replaces the old
// one and is equal on all axes: sending 2 twice leaves the character at 2, not 4.
void ScaleSceneObject(cl_SceneManager&, cl_Command& command)
{
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    cl_Character* character = characters ? characters->FindCharacter(Text(command, 0)) : nullptr;
    if (Ogre::SceneNode* node = character ? character->GetSceneNode() : nullptr)
        node->setScale(Ogre::Vector3(Number(command, 1)));
}

void GetScrollOffset(cl_SceneManager& scenes, cl_Command& command)
{
    cl_Backdrop* backdrop = Current(scenes)->GetBackdrop();
    // Without a backdrop the script gets a warning and no results; otherwise it gets two, x before
    // y.
    if (!backdrop)
    {
        LOG_W("Command '%s' needs a backdrop.", command.GetNameText());
        return;
    }
    AppendNumber(command, backdrop->GetLensShiftX());
    AppendNumber(command, backdrop->GetLensShiftY());
}

// The first three arguments go to Ogre as density, start and end. The mode is linear, so the
// density has no effect: 0, 10, 50 gives fog that begins at distance 10 and is full at 50.
void SetFogParams(cl_SceneManager& scenes, cl_Command& command)
{
    Ogre::SceneManager* ogre = scenes.GetOgreSceneManager();
    if (!ogre)
        return;
    Ogre::ColourValue colour = ogre->getFogColour();
    // The colour changes only with exactly six arguments. With three, four or five the present
    // colour stays, and its alpha is kept in either case.
    if (command.GetArguments().GetCount() == 6)
    {
        colour.r = Number(command, 3);
        colour.g = Number(command, 4);
        colour.b = Number(command, 5);
    }
    ogre->setFog(Ogre::FOG_LINEAR, colour, Number(command, 0), Number(command, 1), Number(command, 2));
}

void BlockInteraction(cl_SceneManager& scenes, cl_Command& command)
{
    scenes.SetInteractionBlocked(Flag(command, 0));
}

void Nothing(cl_SceneManager&, cl_Command&) {}

// Object commands that need the item manager's scene objects: their light masks come with them.
const st_SceneCommand COMMANDS[] = {
    {"ActivateBackdrop", &ActivateBackdrop, -1, 1, true},
    {"GoToScene", &GoToScene, -1, 1, false},
    {"SwitchToScene", &SwitchToScene, -1, 1, false},
    {"SetLocation", &SetLocation<false>, 3, 3, false},
    {"SetLocationOfCharacter", &SetLocation<true>, 3, 3, false},
    {"SetToSceneNode", &SetToSceneNode, 2, 2, false},
    {"SetLightMask", &SetLightMask, 2, 2, false},
    {"AddLightMask", &Nothing, 2, 2, false},
    {"RemoveLightMask", &Nothing, 2, 2, false},
    {"SetVisualState", &SetVisualState, 2, 2, false},
    {"RemoveCharacterFromScene", &RemoveFromScene<true>, -1, 1, false},
    {"RemoveCharacterFromAllScenes", &RemoveCharacterFromAllScenes, -1, 1, false},
    {"RemoveItemFromScene", &RemoveFromScene<false>, -1, 1, false},
    {"SetPatchVisible", &SetPatchVisible, -1, 2, true},
    {"GetPatchVisible", &GetPatchVisible, -1, 1, true},
    {"SetPatchPosition", &SetPatchPosition, -1, 3, true},
    {"StartPatchAnimation", &StartPatchAnimation, -1, 1, true},
    {"SetPatchAnimationTimePosition", &SetPatchAnimationTimePosition, -1, 2, true},
    {"StopPatchAnimation", &StopPatchAnimation, -1, 1, true},
    {"ToggleDebugView", &ToggleDebugView, -1, 0, false},
    {"VisualizeSceneNode", &VisualizeSceneNode, -1, 1, false},
    {"GetSceneNodePosition", &GetSceneNodePosition, -1, 0, false},
    {"SetSceneNodePosition", &SetSceneNodePosition, -1, 4, false},
    {"MoveSceneNode", &MoveSceneNode, -1, 6, false},
    {"RotateSceneNode", &RotateSceneNode, -1, 5, false},
    {"SetSceneNodeVisible", &SetSceneNodeVisible, -1, 2, false},
    {"FadeToBlack", &FadeToBlack, -1, 1, false},
    {"FadeFromBlack", &FadeFromBlack, -1, 1, false},
    {"EnableLight", &SwitchLight<true>, -1, 1, false},
    {"DisableLight", &SwitchLight<false>, -1, 1, false},
    {"SetCookieTexture", &SetCookieTexture, -1, 2, false},
    {"SwapMaterial", &SwapMaterial, -1, 2, false},
    {"ScaleSceneObject", &ScaleSceneObject, -1, 2, false},
    {"GetScrollOffset", &GetScrollOffset, -1, 0, true},
    {"SetFogParams", &SetFogParams, -1, 3, false},
    {"BlockInteraction", &BlockInteraction, -1, 1, false},
};
} // namespace

// Runs the first row whose name matches exactly. The return value says whether the name belongs to
// this receiver, not whether the command succeeded: a known command refused for its arguments or
// for lack of a scene still gives true.
bool cl_SceneManager::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    for (const st_SceneCommand& entry : COMMANDS)
    {
        if (name != entry.name)
            continue;
        const int count = command.GetArguments().GetCount();
        // This test comes before the minimum, so a row with an exact count is refused without a
        // message. SetLocation with two arguments ends here silently, while SetFogParams with two
        // passes on and gets the warning that it needs 3.
        if (entry.exact >= 0 && count != entry.exact)
            return true;
        if (count < entry.minimum)
            LOG_W("Command '%s' needs %i arguments but got %i.", entry.name, entry.minimum, count);
        else if (entry.needsScene && (!GetCurrentScene() || !GetCurrentScene()->IsLoaded()))
            LOG_W("Command '%s' needs a current scene.", entry.name);
        else
            entry.handler(*this, command);
        return true;
    }
    return false;
}
