/*
 * Keeps the scenes by name and moves the game from one to another behind a curtain. RequestScene
 * notes a target and fades to black, OnCurtainClosed then calls SwitchScene, which unloads the old
 * scene, loads the new one and fades back in, and OnCurtainOpened frees the HUD. Avatar switches
 * share this path when the new avatar is in another scene; within one scene they run as walks
 * reported through OnDone, or are cut short behind the curtain. The flags m_switchPending and
 * m_avatarSwitchPending tell the callbacks which of these is under way. The class also parses
 * scene data, saves and restores the camera shot and binds the cookie textures of spot lights.
 */
#include "graphics/SceneManager.h"

#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "assets/PoolManager.h"
#include "assets/SceneAsset.h"
#include "common/Argument.h"
#include "common/Command.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/VreldataLoader.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SequencePlayer.h"
#include "graphics/Camera.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "graphics/Curtain.h"
#include "graphics/EffectManager.h"
#include "graphics/ISceneHud.h"
#include "graphics/Scene.h"

#include <OgreAny.h>
#include <OgreLight.h>
#include <OgrePass.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

namespace
{
const char* const RECEIVER_NAME = "scenemanager";
const char* const SECTION_NAME = "scene";
const char* const COOKIE_UNIT = "cookie_tex";
const char* const NO_COOKIE = "no_cookie.png";
// A scene switch fades out and in over this many seconds.
constexpr float SWITCH_FADE = 1.0f;
// An avatar looks at its new partner with this body-turn tolerance, in degrees.
constexpr float AVATAR_FOCUS_TOLERANCE = 40.0f;

/** A copy of a chapter-data section as a document of its own. */
void CopySection(const pugi::xml_node& element, pugi::xml_document& out)
{
    // The reset leaves the copied section as the sole content, so document_element() of the result
    // is the section itself.
    out.reset();
    out.append_copy(element);
}

cl_ItemAsset* FindCurrentCharacterAsset()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!state || !state->GetDocument() || !pools)
        return nullptr;
    return pools->FindItem(state->GetCurrentCharacter());
}

Ogre::String CurrentCharacterId()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    return state && state->GetDocument() ? state->GetCurrentCharacter() : "";
}

cl_Character* CurrentCharacter()
{
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetCurrentCharacter() : nullptr;
}

cl_Character* FindCharacter(const Ogre::String& id)
{
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    return characters ? characters->FindCharacter(id) : nullptr;
}

void SetCurrentCharacter(const Ogre::String& id)
{
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->SetCurrentCharacter(id);
}

void SendSceneEvent(cl_Scene* scene, const char* event, const Ogre::String& otherScene)
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    cl_SceneAsset* asset = scene ? scene->GetAsset() : nullptr;
    // A scene without an asset has no one to notify, so the event is dropped. The data names the
    // other side of the switch: the new scene for "scene.Leave", the old one for "scene.Enter".
    if (!pools || !asset)
        return;
    cl_Argument data;
    data.SetString(otherScene);
    pools->SendToAsset(asset, event, &data, 0.0f);
}

/** Ends the character's action without telling its initiator. */
void AbortSilently(cl_Character* character)
{
    if (!character)
        return;
    // The initiator has to go first. It may be the scene manager itself, and a report to OnDone at
    // this point would start the avatars walking while the switch is being finished by other
    // means.
    character->ClearInitiator();
    character->ActionDone(IActionInitiator::DONE_ABORTED);
}
} // namespace

cl_SceneManager::cl_SceneManager()
{
    // Each registration happens only if its singleton already exists, so the script system, the
    // data loader and the game state have to be created before this object.
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(RECEIVER_NAME, this);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->RegisterParser(SECTION_NAME, this);
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->AddListener(this);
}

cl_SceneManager::~cl_SceneManager()
{
    // The registrations are dropped before the scene is unloaded. The exit script that the unload
    // runs can therefore no longer send commands to this receiver.
    if (cl_GameState* state = cl_GameState::GetSingletonPtr())
        state->RemoveListener(this);
    if (cl_VreldataLoader* loader = cl_VreldataLoader::GetSingletonPtr())
        loader->UnregisterParser(SECTION_NAME, this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
    // Must come before m_scenes is cleared, since m_currentScene is a plain pointer to an object
    // that the table owns.
    if (m_currentScene && m_currentScene->IsLoaded())
        m_loader.UnloadScene(m_currentScene, false);
    m_currentScene = nullptr;
    m_currentSceneName.clear();
    if (m_sceneManager)
        m_sceneManager->removeRenderObjectListener(this);
    m_scenes.clear();
}

void cl_SceneManager::Init(Ogre::SceneManager* sceneManager, Ogre::Camera* camera)
{
    m_sceneManager = sceneManager;
    m_camera = camera;
    // The curtain is made once and kept. Joining its listeners is what brings OnCurtainClosed and
    // OnCurtainOpened back to this object.
    if (!m_curtain)
    {
        m_curtain = std::make_unique<cl_Curtain>();
        m_curtain->CreateOverlay();
        m_curtain->m_listeners.push_back(this);
    }
    if (m_sceneManager)
        m_sceneManager->addRenderObjectListener(this);
}

cl_Scene* cl_SceneManager::FindScene(const Ogre::String& name) const
{
    const auto found = m_scenes.find(name);
    return found == m_scenes.end() ? nullptr : found->second.get();
}

cl_Patch* cl_SceneManager::FindCurrentPatch(const Ogre::String& name)
{
    // Goes through the singleton so that callers need no manager at hand; the result is null when
    // there is no manager, no current scene or no such patch.
    const cl_SceneManager* scenes = GetSingletonPtr();
    const cl_Scene* scene = scenes ? scenes->GetCurrentScene() : nullptr;
    return scene ? scene->FindPatch(name) : nullptr;
}

void cl_SceneManager::BlockHudInput(bool blocked)
{
    if (!m_hud)
        return;
    m_hud->SetInputBlocked(blocked);
    m_hud->UpdatePointer();
}

// -------------------------------------------------------------------------------------------------
// Chapter data

void cl_SceneManager::Parse(pugi::xml_node element, const Ogre::String& resourceGroup, bool unload)
{
    const char* assetRef = XmlAttribute(element, "assetref", nullptr);
    if (!assetRef || !*assetRef)
        return;
    const Ogre::String name = assetRef;
    // A scene that is already known keeps its object and gets new contents, so m_currentScene
    // stays valid when its data is parsed again. An entry without an assetref has returned before
    // a slot could be added here.
    std::unique_ptr<cl_Scene>& scene = m_scenes[name];
    if (!scene)
        scene = std::make_unique<cl_Scene>();
    // The copy lives until Parse returns, and the reload below runs entirely within that time.
    pugi::xml_document copy;
    CopySection(element, copy);
    // The live scene has to be rebuilt to show its new element. A scene that is not loaded just
    // receives it, and LoadScene reads it on the next entry.
    if (name == m_currentSceneName && scene.get() == m_currentScene && scene->IsLoaded())
        ReloadCurrentScene(copy.document_element());
    else
        scene->SetElement(copy.document_element());
}

void cl_SceneManager::UnloadGroup(const Ogre::String& resourceGroup)
{
    // The scene objects themselves stay in the table, so pointers to them, m_currentScene
    // included, remain valid.
    for (auto& entry : m_scenes)
        entry.second->ClearPreloaded();
}

void cl_SceneManager::ReloadCurrentScene(pugi::xml_node element)
{
    // Needs a loaded current scene, which both callers check first. The character is reset before
    // the scene's nodes go, and its visual state is applied anew once the scene is back.
    cl_Character* character = CurrentCharacter();
    if (character)
        character->Reset();
    // The manager's level: a live re-parse must not drop the scene to the lowest quality.
    m_loader.ReloadScene(element, m_currentScene, m_qualityLevel);
    if (character)
        character->SetVisualState(character->GetVisualStateName());
    // Loading sets up the shadows again, so the chosen mode has to be applied afterwards, as
    // SwitchScene does after its own load.
    m_currentScene->SetShadowsEnabled(m_shadowMode);
}

// -------------------------------------------------------------------------------------------------
// Scene switches

void cl_SceneManager::RequestScene(const Ogre::String& name)
{
    m_requestAfterWalk = false;
    m_targetScene = name;
    const cl_Scene* scene = FindScene(name);
    // Returns without raising m_switchPending or starting a fade. SwitchAvatar relies on that flag
    // to learn whether the request was taken up.
    if (!scene || scene->IsOverlay())
        return;
    m_switchPending = true;
    BlockHudInput(true);
    if (!m_curtain)
        return;
    // With an open curtain the effects fade over the same second as the picture. With a closed one
    // there is nothing left to hide, so the fade has no length and the switch need not wait.
    if (m_curtain->m_open)
    {
        if (cl_EffectManager* effects = cl_EffectManager::GetSingletonPtr())
            effects->LeaveScene(SWITCH_FADE);
        m_curtain->FadeToBlack(SWITCH_FADE);
    }
    else
        m_curtain->FadeToBlack(0.0f);
}

void cl_SceneManager::FadeToBlack(float seconds)
{
    // Clearing the target also calls off a switch that is still waiting: OnCurtainClosed then
    // finds the flag set but no scene to go to, and the screen stays black.
    m_targetScene.clear();
    if (m_curtain)
        m_curtain->FadeToBlack(seconds);
}

void cl_SceneManager::OnCurtainClosed()
{
    if (m_switchPending)
    {
        m_closedBySwitch = true;
        if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
            game->SetHeldItem(nullptr);
        if (!m_targetScene.empty())
        {
            // The avatar is placed by default. A pending avatar switch or m_switchWithoutSpawn
            // turns that off, and the flag that did so is used up here, so it affects one switch.
            bool placeAvatar = true;
            if (m_avatarSwitchPending)
            {
                m_avatarSwitchPending = false;
                placeAvatar = false;
            }
            else if (m_switchWithoutSpawn)
            {
                m_switchWithoutSpawn = false;
                placeAvatar = false;
            }
            // SwitchScene takes its name by reference and runs scripts on the way. A scene request
            // made from one of them rewrites m_targetScene, which must not change the name halfway
            // through.
            const Ogre::String target = m_targetScene;
            SwitchScene(target, "default", true, placeAvatar);
        }
        else
        {
            // A fade to black cleared the target: no switch follows, so none may stay pending
            // (the game components refuse every click while one is).
            m_switchPending = false;
        }
        m_targetScene.clear();
    }
    else if (m_avatarSwitchPending)
    {
        // Reached when FinishAvatarSwitch closed the curtain within one scene: the avatars change
        // places unseen and the picture returns at once.
        CompleteAvatarSwitch();
        if (m_curtain)
            m_curtain->FadeFromBlack(SWITCH_FADE);
    }
}

void cl_SceneManager::OnCurtainOpened()
{
    m_closedBySwitch = false;
    // Lifts the block set by RequestScene or FinishAvatarSwitch. It waits for the fully open
    // curtain, so no click lands during the fade-in.
    BlockHudInput(false);
}

void cl_SceneManager::SwitchScene(const Ogre::String& name, const Ogre::String& backdrop, bool sendEvents,
                                  bool placeAvatar)
{
    cl_Scene* scene = FindScene(name);
    // A request for the scene that is already current skips the unload and load, yet still reaches
    // the fade-in and the clearing of the flag below.
    if (scene && name != m_currentSceneName)
    {
        if (m_hud)
            m_hud->HideAllSubtitles();
        if (m_currentScene)
        {
            // Sent before the unload, while the scene being left is still complete.
            if (sendEvents)
                SendSceneEvent(m_currentScene, "scene.Leave", name);
            if (m_currentScene->IsLoaded())
                m_loader.UnloadScene(m_currentScene, false);
        }
        // Kept for the avatar's placement and for the enter event, both of which come after the
        // member has been overwritten.
        const Ogre::String oldName = m_currentSceneName;
        m_currentSceneName = name;
        m_currentScene = scene;
        // LoadScene returns at once for a scene without a scene manager, so the loan has to be
        // made first.
        scene->Lend(m_sceneManager, m_camera);
        m_loader.LoadScene(scene, false, m_qualityLevel, backdrop);
        scene->SetShadowsEnabled(m_shadowMode);

        if (cl_GameState* state = cl_GameState::GetSingletonPtr(); state && state->GetDocument())
            state->SetCurrentScene(name);
        if (cl_ItemAsset* character = FindCurrentCharacterAsset())
            character->SetCurrentScene(name);
        // The old scene's name and the spawn hint go to the character together, to be used for its
        // place in the new scene. The hint is valid for one switch and is put back right after.
        if (cl_Character* character = CurrentCharacter())
            character->PlaceInScene(oldName, m_spawnHint, placeAvatar);
        m_spawnHint = "undefined";
        if (sendEvents)
            SendSceneEvent(scene, "scene.Enter", oldName);
    }
    else if (!scene && m_hud)
        m_hud->SetMouseOverText("Diese Szene gibt es noch nicht!");

    // Forgets Ogre's frame time history, so that the seconds spent loading do not show up as one
    // huge step in the next frame.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->clearEventTimes();
    if (m_curtain)
        m_curtain->FadeFromBlack(SWITCH_FADE);
    // Cleared in each outcome, including an unknown or already current scene; otherwise the game
    // would stay locked as if a switch were still coming.
    m_switchPending = false;
}

Ogre::String cl_SceneManager::GetCurrentSceneName() const
{
    // While a switch is pending the name of the scene about to be left is held back from callers.
    return m_switchPending ? "" : m_currentSceneName;
}

void cl_SceneManager::UnloadCurrentScene()
{
    if (m_currentScene && m_currentScene->IsLoaded())
        m_loader.UnloadScene(m_currentScene, false);
    m_currentScene = nullptr;
    m_currentSceneName.clear();
}

void cl_SceneManager::SetQualityLevel(int level)
{
    if (level == m_qualityLevel)
        return;
    // Stored even when no scene is loaded, since the next LoadScene receives it. A loaded scene is
    // rebuilt with an empty node, which tells the loader to keep the present element.
    m_qualityLevel = level;
    if (m_currentScene && m_currentScene->IsLoaded())
        ReloadCurrentScene(pugi::xml_node());
}

// -------------------------------------------------------------------------------------------------
// Avatar switches

void cl_SceneManager::OnDone(int code)
{
    // A walk that was to end in a scene change has arrived. RequestScene lowers m_requestAfterWalk
    // again, so a later report does not repeat the request.
    if (m_switchPending && m_requestAfterWalk)
    {
        const Ogre::String target = m_targetScene;
        RequestScene(target);
    }
    else if (!m_switchPending && m_avatarSwitchPending)
    {
        // Lowered before the walks start. Those are given no initiator, so they do not report back
        // here.
        m_avatarSwitchPending = false;
        WalkAvatarsIntoPlace();
    }
    else
        LOG_W("OnDone received and don't know what to do!");
}

void cl_SceneManager::WalkAvatarsIntoPlace()
{
    cl_Character* previous = CurrentCharacter();
    cl_Character* next = FindCharacter(m_newAvatar);
    // The outgoing id has to be read before SetCurrentCharacter further down replaces it.
    const Ogre::String previousId = CurrentCharacterId();
    if (m_currentScene)
    {
        // The outgoing avatar goes to its interaction node while the new one takes its own target
        // node. A character without a node in this scene stays where it is.
        Ogre::SceneNode* offDuty = m_currentScene->GetInteractionNode(previousId);
        if (previous && offDuty)
            previous->MoveTo(offDuty, 0.0f, 0.0f, nullptr);
        Ogre::SceneNode* onDuty = m_currentScene->GetInteractionTargetNode(m_newAvatar);
        if (next && onDuty)
            next->MoveTo(onDuty, 0.0f, 360.0f, nullptr);
    }
    if (previous)
        previous->FocusOn(next, false, AVATAR_FOCUS_TOLERANCE, 0.0f, nullptr);
    if (next)
        next->ReleaseFocus();
    SetCurrentCharacter(m_newAvatar);
    m_newAvatar.clear();
    // Follows the change of the current character, as it does in CompleteAvatarSwitch and in the
    // immediate case of SwitchAvatar.
    if (m_currentScene)
        m_currentScene->ApplyActiveNavmesh();
}

void cl_SceneManager::SwitchAvatar(const Ogre::String& characterId)
{
    cl_Character* next = FindCharacter(characterId);
    cl_Character* previous = CurrentCharacter();
    const Ogre::String previousId = CurrentCharacterId();
    if (next == previous)
        return;
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->GetSequencePlayer()->AdvanceChannel(cl_SequencePlayer::FOREGROUND);
    // With nobody to walk aside the change is immediate: no pending flag is raised and no curtain
    // is used.
    if (!previous)
    {
        SetCurrentCharacter(characterId);
        if (m_currentScene)
            m_currentScene->ApplyActiveNavmesh();
        return;
    }
    m_avatarSwitchPending = true;
    m_newAvatar = characterId;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    const cl_ItemAsset* asset = pools ? pools->FindItem(characterId) : nullptr;
    Ogre::String nextScene = asset ? asset->GetCurrentScene() : "";
    // An avatar with no recorded scene, or with "none", is taken to be in the current one, which
    // leads to the walking case below.
    if (nextScene.empty() || nextScene == "none")
        nextScene = m_currentSceneName;

    // A scene switch is already on its way, so the new avatar simply joins it. Lowering the flag
    // lets OnCurtainClosed place that avatar in the new scene like any other arrival.
    if (m_switchPending)
    {
        SetCurrentCharacter(characterId);
        m_avatarSwitchPending = false;
    }
    else if (nextScene != m_currentSceneName)
    {
        // Example: the current scene is A and the avatar's is B. The character changes now, B is
        // requested, and the flag that stays raised makes OnCurtainClosed switch without placing
        // the avatar.
        SetCurrentCharacter(characterId);
        RequestScene(nextScene);
        // A scene that cannot be requested starts no switch: none may stay pending (the game
        // components refuse every click while one is).
        if (!m_switchPending)
            m_avatarSwitchPending = false;
    }
    else
    {
        Ogre::SceneNode* offDuty = m_currentScene ? m_currentScene->GetInteractionTargetNode(previousId) : nullptr;
        // Here the current character does not change yet. The walk reports to this object, OnDone
        // then calls WalkAvatarsIntoPlace, and that method makes the new avatar current.
        previous->MoveTo(offDuty, 0.0f, 360.0f, this);
        previous->FocusOn(next, false, AVATAR_FOCUS_TOLERANCE, 0.0f, nullptr);
    }
}

void cl_SceneManager::FinishAvatarSwitch()
{
    if (!m_avatarSwitchPending)
        return;
    BlockHudInput(true);
    // Stops both walks without a report. A report would reach OnDone, lower m_avatarSwitchPending
    // and leave nothing for the closing curtain to complete.
    AbortSilently(CurrentCharacter());
    AbortSilently(FindCharacter(m_newAvatar));
    m_targetScene.clear();
    if (m_curtain)
        m_curtain->FadeToBlack(SWITCH_FADE);
}

void cl_SceneManager::CompleteAvatarSwitch()
{
    // While a scene switch is pending, OnCurtainClosed deals with the avatar itself, so nothing
    // may be moved here.
    if (m_switchPending || !m_avatarSwitchPending)
        return;
    m_avatarSwitchPending = false;
    // Id and character are both taken before the change, after which the old avatar could no
    // longer be reached as the current one.
    const Ogre::String previousId = CurrentCharacterId();
    cl_Character* previous = CurrentCharacter();
    SetCurrentCharacter(m_newAvatar);
    cl_Character* next = CurrentCharacter();
    if (previous)
    {
        // The walk is ended before the character is set down, so that it does not carry on from
        // the new place. The nodes are the ones WalkAvatarsIntoPlace would have walked to.
        AbortSilently(previous);
        if (Ogre::SceneNode* node = m_currentScene ? m_currentScene->GetInteractionNode(previousId) : nullptr)
            previous->SetLocation(node);
    }
    if (next)
    {
        AbortSilently(next);
        if (Ogre::SceneNode* node = m_currentScene ? m_currentScene->GetInteractionTargetNode(m_newAvatar) : nullptr)
            next->SetLocation(node);
        next->ReleaseFocus();
    }
    // Done after both have been set down, so the old avatar turns toward the partner's final
    // position.
    if (previous)
        previous->FocusOnAtOnce(next, AVATAR_FOCUS_TOLERANCE);
    m_newAvatar.clear();
    if (m_currentScene)
        m_currentScene->ApplyActiveNavmesh();
}

// -------------------------------------------------------------------------------------------------
// Game state

void cl_SceneManager::DropCurrentScene()
{
    UnloadCurrentScene();
    if (m_hud)
        m_hud->ResetHud();
}

void cl_SceneManager::OnPathChanged()
{
    // The scene is unloaded while it still has its asset; after that each scene in the table
    // forgets its own, whether it was loaded or not.
    DropCurrentScene();
    for (auto& entry : m_scenes)
        entry.second->ForgetAsset();
}

void cl_SceneManager::OnBeforeLoad()
{
    DropCurrentScene();
    if (!m_curtain)
        return;
    // Without telling anyone: the load enters its scene with SwitchScene.
    m_curtain->CloseAtOnce();
}

void cl_SceneManager::OnLoad(cl_GameState& gameState)
{
    const pugi::xml_node camera =
        XmlFirstElement(XmlFirstElement(gameState.GetDocument(), "scenemanager"), "camera");
    // The active shot activator as the save writes it, then as older saves wrote it, then the shot.
    const char* shot = XmlAttribute(camera, "ShotActivator", nullptr);
    if (!shot || !*shot)
        shot = XmlAttribute(camera, "ShotGenerator", nullptr);
    if (!shot || !*shot)
        shot = XmlAttribute(camera, "shot", nullptr);
    // The camera may have no scene yet, so the id is left as pending, the same way UnloadScene
    // keeps the view across a reload. A save without an id changes nothing.
    if (shot && *shot)
    {
        if (cl_Camera* locationCamera = cl_Camera::GetSingletonPtr())
            locationCamera->SetPendingShotId(shot);
    }
}

void cl_SceneManager::NotifyGameStateSaving(cl_GameState& gameState)
{
    pugi::xml_node root = gameState.GetDocument();
    if (!root)
        return;
    // Removes each earlier section, not just the first, so repeated saves into the same document
    // leave exactly one.
    while (pugi::xml_node old = XmlFirstElement(root, "scenemanager"))
        root.remove_child(old);
    pugi::xml_node camera = XmlAppendElement(XmlAppendElement(root, "scenemanager"), "camera");
    const cl_Camera* locationCamera = cl_Camera::GetSingletonPtr();
    // Without a camera the section is saved with an empty camera element, in which OnLoad finds no
    // id.
    if (!locationCamera)
        return;
    // Writes one of the two attributes, never both, so OnLoad cannot meet a conflict. The choice
    // matches the one UnloadScene makes before a reload.
    if (locationCamera->IsDynamic() && !locationCamera->GetCurrentGeneratorId().empty())
        XmlSetAttribute(camera, "ShotActivator", locationCamera->GetCurrentGeneratorId());
    else
        XmlSetAttribute(camera, "shot", locationCamera->GetCurrentShotId());
}

// -------------------------------------------------------------------------------------------------
// Light cookies

void cl_SceneManager::notifyRenderSingleObject(Ogre::Renderable* renderable, const Ogre::Pass* pass,
                                               const Ogre::AutoParamDataSource* source,
                                               const Ogre::LightList* lights, bool suppressRenderStateChanges)
{
    // Called by Ogre for each object it draws, so passes that are not run once per spot light are
    // turned away first.
    if (!pass || !lights || !pass->getIteratePerLight() || !pass->getRunOnlyForOneLightType() ||
        pass->getOnlyLightType() != Ogre::Light::LT_SPOTLIGHT)
        return;
    // The pass names a light past the list when fewer spot lights reach the object.
    const size_t index = pass->getStartLight();
    if (index >= lights->size())
        return;
    // The object's list holds its other lights too: the pass draws the first spot light from there.
    const Ogre::Light* light = nullptr;
    // With the list point, spot A, spot B, a start of 0 skips the point light and finds A, and a
    // start of 2 finds B.
    for (size_t candidate = index; candidate < lights->size() && !light; ++candidate)
    {
        if ((*lights)[candidate]->getType() == Ogre::Light::LT_SPOTLIGHT)
            light = (*lights)[candidate];
    }
    if (!light)
        return;
    const Ogre::Any& cookie = light->getUserObjectBindings().getUserAny();
    const Ogre::String* cookieName = cookie.has_value() ? Ogre::any_cast<Ogre::String>(&cookie) : nullptr;
    const Ogre::String textureName = cookieName && !cookieName->empty() ? *cookieName : NO_COOKIE;

    Ogre::RenderSystem* renderSystem = Ogre::Root::getSingleton().getRenderSystem();
    if (!renderSystem)
        return;
    for (unsigned short unit = 0; unit < pass->getNumTextureUnitStates(); ++unit)
    {
        if (pass->getTextureUnitState(unit)->getName() != COOKIE_UNIT)
            continue;
        // A missing or broken image makes Ogre throw. Caught here, it costs a warning and the
        // binding, while the object is still drawn and the frame goes on.
        try
        {
            Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().load(
                textureName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
            // Binds straight to the render system and leaves the material alone, because the same
            // pass can draw the next object under another light with another cookie.
            renderSystem->_setTexture(unit, true, texture);
        }
        catch (const Ogre::Exception& exception)
        {
            LOG_W("Light cookie '%s' cannot be bound: %s", textureName.c_str(),
                  exception.getDescription().c_str());
        }
    }
}
