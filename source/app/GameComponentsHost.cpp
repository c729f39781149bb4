/*
 * Answers the game components' questions and carries out their requests by way of the scene
 * manager, the HUD, the minigame manager and the application. Every target is looked up at the
 * time of the call and may be absent: requests then do nothing, and queries give false, null, an
 * empty string or -1. Components can therefore run without a scene or HUD, but get no sign that a
 * request was dropped.
 */
#include "app/GameComponentsHost.h"

#include "app/VrelApp.h"
#include "graphics/Curtain.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "graphics/navmesh/Navmesh.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/MinigameManager.h"

namespace
{
// Fetched at each use and not stored, so that no pointer outlives the scene manager.
cl_SceneManager* Scenes()
{
    return cl_SceneManager::GetSingletonPtr();
}
} // namespace

bool cl_GameComponentsHost::IsSceneChangePending()
{
    return Scenes() && Scenes()->IsSceneChangePending();
}

bool cl_GameComponentsHost::WaitsForExitWalk()
{
    return Scenes() && Scenes()->IsRequestAfterWalk();
}

bool cl_GameComponentsHost::IsAvatarSwitchPending()
{
    return Scenes() && Scenes()->IsAvatarSwitchPending();
}

bool cl_GameComponentsHost::IsInteractionBlocked()
{
    // A change behind the curtain blocks interaction too, even when the manager's own block is not
    // set.
    return Scenes() && (Scenes()->IsInteractionBlocked() || Scenes()->IsChangeBehindCurtain());
}

void cl_GameComponentsHost::RequestTargetScene()
{
    // The explicit string gives RequestScene its own copy of the name, which stays intact if the
    // manager changes its target meanwhile.
    if (cl_SceneManager* scenes = Scenes())
        scenes->RequestScene(Ogre::String(scenes->GetTargetScene()));
}

void cl_GameComponentsHost::FinishAvatarSwitch()
{
    if (Scenes())
        Scenes()->FinishAvatarSwitch();
}

void cl_GameComponentsHost::SwitchAvatar(const Ogre::String& characterId)
{
    if (Scenes())
        Scenes()->SwitchAvatar(characterId);
}

bool cl_GameComponentsHost::HasCurrentScene()
{
    return Scenes() && Scenes()->GetCurrentScene();
}

Ogre::String cl_GameComponentsHost::GetCurrentSceneName()
{
    return Scenes() ? Scenes()->GetCurrentSceneName() : Ogre::String();
}

cl_SceneAsset* cl_GameComponentsHost::GetCurrentSceneAsset()
{
    // Two links may be missing, the manager and its current scene; either one leads to null.
    cl_Scene* scene = Scenes() ? Scenes()->GetCurrentScene() : nullptr;
    return scene ? scene->GetAsset() : nullptr;
}

void cl_GameComponentsHost::SetActiveNavmesh(const Ogre::String& name)
{
    if (cl_Scene* scene = Scenes() ? Scenes()->GetCurrentScene() : nullptr)
        scene->SetActiveNavmesh(name);
}

void cl_GameComponentsHost::SetSurfaceInBox(int surface, const Ogre::Vector3& centre, const Ogre::Vector3& halfSize)
{
    cl_Scene* scene = Scenes() ? Scenes()->GetCurrentScene() : nullptr;
    // Only the navmesh active at this moment is changed, so SetActiveNavmesh has to come first
    // when another one is meant.
    if (cl_Navmesh* navmesh = scene ? scene->GetActiveNavmesh() : nullptr)
        navmesh->SetSurfaceInBox(surface, centre, halfSize);
}

void cl_GameComponentsHost::ClearCurtain()
{
    cl_Curtain* curtain = Scenes() ? Scenes()->GetCurtain() : nullptr;
    if (curtain)
        curtain->FadeFromBlack(0.0f);
}

void cl_GameComponentsHost::SetMouseOverText(const Ogre::String& text)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->SetMouseOverText(text);
}

int cl_GameComponentsHost::GetHighlightedDialogLine()
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    return hud ? hud->GetDialogHighlightedLine() : -1;
}

bool cl_GameComponentsHost::IsPointerOverDialogPanel()
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    return hud && hud->IsPointerOverDialogPanel();
}

void cl_GameComponentsHost::StartMinigame(const Ogre::String& name, cl_AssetLogic* owner)
{
    if (cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr())
        minigames->StartMinigame(name, owner);
}

void cl_GameComponentsHost::StopMinigame()
{
    // The game's resets (a new game started behind the start splash) leave the application's
    // splash running: it belongs to the application's state, not to the game.
    if (m_app && m_app->ShowsSplash())
        return;
    // Also reached without an application, since the splash test above needs one to hold the stop
    // back.
    if (cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr())
        minigames->StopMinigame();
}

bool cl_GameComponentsHost::IsMinigameActive()
{
    const cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    // Any current minigame counts, whoever started it, so true does not mean that StopMinigame
    // will end it: during the splash that call returns early.
    return minigames && minigames->GetCurrentMinigame();
}

void cl_GameComponentsHost::RequestQuit()
{
    if (m_app)
        m_app->RequestQuit();
}

void cl_GameComponentsHost::EnterMainMenu()
{
    // Sets the state directly, without stopping a minigame or unloading the scene here.
    if (m_app)
        m_app->SetAppState(VrelApp::STATE_MAINMENU);
}
