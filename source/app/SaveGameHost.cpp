/*
 * Lets a load read and set the application state, enter a scene and reset the HUD. The managers
 * are looked up on each call, and an absent one makes the call do nothing or answer false.
 */
#include "app/SaveGameHost.h"

#include "app/VrelApp.h"
#include "graphics/Curtain.h"
#include "graphics/SceneManager.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/MinigameManager.h"

int cl_SaveGameHost::GetAppState()
{
    return m_app ? m_app->GetAppState() : VrelApp::STATE_NONE;
}

void cl_SaveGameHost::SetAppState(int state)
{
    if (m_app)
        m_app->SetAppState(state);
}

bool cl_SaveGameHost::HasCurrentScene()
{
    const cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    return scenes && scenes->GetCurrentScene();
}

void cl_SaveGameHost::EnterScene(const Ogre::String& scene, const Ogre::String& backdrop, bool sendEvents)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (!scenes)
        return;
    // Requests left over from before the load are dropped first, so that they cannot act on the
    // scene being entered.
    scenes->SetAvatarSwitchPending(false);
    scenes->SetSceneChangePending(false);
    scenes->SetRequestAfterWalk(false);
    // Black at once; with nothing pending the scene manager does nothing when told.
    if (cl_Curtain* curtain = scenes->GetCurtain())
        curtain->FadeToBlack(0.0f);
    // Target and pending flag are set only after the fade to black, which must find nothing
    // pending; SwitchScene is then called directly.
    scenes->SetTargetScene(scene);
    scenes->SetSceneChangePending(true);
    scenes->SwitchScene(scene, backdrop, sendEvents, false);
}

void cl_SaveGameHost::ResetHud()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->ResetHud();
}

bool cl_SaveGameHost::IsMinigameRunning()
{
    const cl_MinigameManager* minigames = cl_MinigameManager::GetSingletonPtr();
    return minigames && minigames->GetCurrentMinigame();
}
