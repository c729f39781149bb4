#include "app/MinigameHost.h"

#include "app/VrelApp.h"

#include <OgreViewport.h>

void cl_MinigameHost::SetCamera(Ogre::Camera* camera)
{
    if (m_app)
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
