/*
 * Switches the camera, the curtain and the HUD for movies. A video camera that is shown is undone
 * by RestoreCamera, which relies on the application's memory of the camera before.
 */
#include "app/VideoScreenHost.h"

#include "app/VrelApp.h"
#include "graphics/Curtain.h"
#include "graphics/SceneManager.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"

void cl_VideoScreenHost::SetVideoCamera(Ogre::Camera* camera)
{
    if (m_app)
        m_app->SetCamera(camera);
}

// The remembered camera is read for the switch before it is cleared; with none remembered, the
// window keeps its present camera.
void cl_VideoScreenHost::RestoreCamera()
{
    if (!m_app || !m_app->GetPreviousCamera())
        return;
    m_app->SetCamera(m_app->GetPreviousCamera());
    m_app->SetPreviousCamera(nullptr);
}

void cl_VideoScreenHost::SetCurtainShown(bool shown)
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (cl_Curtain* curtain = scenes ? scenes->GetCurtain() : nullptr)
    {
        curtain->m_shown = shown;
        // An update with no time passed applies the new flag now instead of at the next frame.
        curtain->Update(0.0f);
    }
}

bool cl_VideoScreenHost::IsHudShown() const
{
    cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
    return hud && hud->IsHudShown();
}

void cl_VideoScreenHost::SetHudShown(bool shown)
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
    {
        if (shown)
            hud->ShowHud();
        else
            hud->HideHud();
    }
}

void cl_VideoScreenHost::ClearWaitPointer()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
    {
        hud->SetWaitPointer(false);
        hud->UpdatePointer();
    }
}
