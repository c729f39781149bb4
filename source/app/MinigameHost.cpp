#include "app/MinigameHost.h"

#include "app/VrelApp.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>

void cl_MinigameHost::SetCamera(Ogre::Camera* camera)
{
    if (!m_app)
        return;
    // A full-screen minigame's own scene manager draws the overlays (its pictures and texts) only
    // with the overlay system among its listeners; removing first keeps it from drawing them twice.
    Ogre::OverlaySystem* overlays = m_app->GetOverlaySystem();
    Ogre::SceneManager* scene = camera ? camera->getSceneManager() : nullptr;
    if (overlays && scene && scene->getName().compare(0, 9, "minigame_") == 0)
    {
        scene->removeRenderQueueListener(overlays);
        scene->addRenderQueueListener(overlays);
    }
    m_app->SetCamera(camera);
}

Ogre::Camera* cl_MinigameHost::GetCamera()
{
    Ogre::Viewport* viewport = m_app ? m_app->GetViewport() : nullptr;
    return viewport ? viewport->getCamera() : nullptr;
}

Ogre::Camera* cl_MinigameHost::GetPreviousCamera()
{
    return m_app ? m_app->GetPreviousCamera() : nullptr;
}

void cl_MinigameHost::ClearPreviousCamera()
{
    if (m_app)
        m_app->SetPreviousCamera(nullptr);
}
