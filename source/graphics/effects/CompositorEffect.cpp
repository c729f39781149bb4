#include "graphics/effects/CompositorEffect.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "graphics/effects/EffectHelpers.h"

#include <OgreCamera.h>
#include <OgreCompositorInstance.h>
#include <OgreCompositorManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderTarget.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

namespace
{
/**
 * The viewport that shows the location camera, else one that shows any
 * camera of the scene manager, else the window's viewport while it shows
 * another scene (the main menu or a movie holds the window while the
 * location loads); none without a viewport. Only viewports that exist
 * count: a camera keeps the pointer to the last viewport it was shown in
 * after that viewport has gone.
 */
Ogre::Viewport* LocationViewport(Ogre::SceneManager* sceneManager)
{
    Ogre::RenderSystem* renderer = Ogre::Root::getSingletonPtr() ? Ogre::Root::getSingleton().getRenderSystem() : nullptr;
    if (!sceneManager || !renderer)
        return nullptr;
    Ogre::Viewport* found = nullptr;
    Ogre::Viewport* window = nullptr;
    Ogre::RenderSystem::RenderTargetIterator targets = renderer->getRenderTargetIterator();
    while (targets.hasMoreElements())
    {
        Ogre::RenderTarget* target = targets.getNext();
        if (!window && target->isPrimary() && target->getNumViewports() > 0)
            window = target->getViewport(0);
        for (unsigned short i = 0; i < target->getNumViewports(); ++i)
        {
            Ogre::Viewport* viewport = target->getViewport(i);
            Ogre::Camera* camera = viewport->getCamera();
            if (!camera || camera->getSceneManager() != sceneManager)
                continue;
            if (camera->getName() == kLocationCameraName)
                return viewport;
            if (!found)
                found = viewport;
        }
    }
    return found ? found : window;
}
} // namespace

cl_CompositorEffect::cl_CompositorEffect(Ogre::String kind, Ogre::String id)
    : cl_BaseEffect(std::move(kind), std::move(id))
{
    // Inactive until the manager switches it, so that an enabled one is enabled by that switch.
    SetActive(false);
}

cl_CompositorEffect::~cl_CompositorEffect()
{
    Unload();
}

void cl_CompositorEffect::LoadFromXml(pugi::xml_node element, Ogre::SceneManager* sceneManager)
{
    const pugi::xml_node compositor = element.child("template");
    if (!compositor)
        return;
    m_name = XmlText(compositor);
    m_sceneManager = sceneManager;
    m_viewport = LocationViewport(sceneManager);
    if (!m_viewport)
    {
        LOG_W("Compositor '%s' of effect '%s' has no viewport to go on.", m_name.c_str(), GetId().c_str());
        return;
    }
    m_viewport->addListener(this);
    try
    {
        m_instance = Ogre::CompositorManager::getSingleton().addCompositor(m_viewport, m_name, -1);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("Compositor '%s' could not be added: %s", m_name.c_str(), e.getDescription().c_str());
        m_instance = nullptr;
    }
    if (!m_instance)
        LOG_W("Compositor '%s' of effect '%s' was not found.", m_name.c_str(), GetId().c_str());
    ApplyEnabled();
}

void cl_CompositorEffect::OnActiveChanged(bool)
{
    ApplyEnabled();
}

void cl_CompositorEffect::ApplyEnabled()
{
    if (!m_instance || !m_viewport)
        return;
    // The viewport may show the main menu or a movie for a while: the location's effect waits.
    const Ogre::Camera* camera = m_viewport->getCamera();
    m_instance->setEnabled(IsActive() && camera && camera->getSceneManager() == m_sceneManager);
}

void cl_CompositorEffect::viewportCameraChanged(Ogre::Viewport* viewport)
{
    if (viewport == m_viewport)
        ApplyEnabled();
}

void cl_CompositorEffect::Unload()
{
    if (m_viewport)
    {
        if (m_instance)
            Ogre::CompositorManager::getSingleton().removeCompositor(m_viewport, m_name);
        m_viewport->removeListener(this);
    }
    m_instance = nullptr;
    m_viewport = nullptr;
}

void cl_CompositorEffect::viewportDestroyed(Ogre::Viewport* viewport)
{
    // Its compositor chain went with it.
    if (viewport != m_viewport)
        return;
    m_instance = nullptr;
    m_viewport = nullptr;
}
