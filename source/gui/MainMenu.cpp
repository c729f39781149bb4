#include "gui/MainMenu.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

namespace
{
Ogre::Overlay* FindTitleOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays ? overlays->getByName("Vrel/MainMenu") : nullptr;
}
}

void cl_MainMenu::Init(Ogre::SceneManager* menuSceneManager)
{
    m_sceneManager = menuSceneManager;
}

void cl_MainMenu::Show(const Ogre::String& page)
{
    m_page = page;
    m_shown = true;
    if (Ogre::Overlay* title = FindTitleOverlay())
        title->show();
}

void cl_MainMenu::Hide()
{
    m_shown = false;
    if (Ogre::Overlay* title = FindTitleOverlay())
        title->hide();
}

bool cl_MainMenu::CoversWindow() const
{
    const Ogre::Overlay* title = m_shown ? FindTitleOverlay() : nullptr;
    return title && title->isVisible();
}
