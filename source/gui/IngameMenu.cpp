#include "gui/IngameMenu.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

void cl_IngameMenu::ShowOverlay(const Ogre::String& name, bool show)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    Ogre::Overlay* overlay = overlays ? overlays->getByName(name) : nullptr;
    if (!overlay)
        return;
    if (show)
        overlay->show();
    else
        overlay->hide();
}

void cl_IngameMenu::ResetHud()
{
    m_mouseOverText.clear();
    ShowPointer();
    m_waitPointer = false;
    m_leavePointer = false;
    m_inputBlocked = false;
    m_edgeExit = false;
}

void cl_IngameMenu::UpdatePointer()
{
    if (m_inputBlocked || m_waitPointer)
        m_pointerName = "mp_wait";
    else if (m_edgeExit || m_leavePointer)
        m_pointerName = "mp_leave";
    else
        m_pointerName = "mp_none";
}

void cl_IngameMenu::ShowHud()
{
    ShowOverlay("_ingamemenu", true);
    ShowOverlay("_ingamemenu_bg", true);
    m_hudShown = true;
}

void cl_IngameMenu::HideHud()
{
    ShowOverlay("_ingamemenu", false);
    ShowOverlay("_ingamemenu_bg", false);
    m_hudShown = false;
}

void cl_IngameMenu::HidePointer()
{
    m_pointerShown = false;
    ShowOverlay("_ol_mouse", false);
    ShowOverlay("_ol_mousetag", false);
}

void cl_IngameMenu::ShowPointer()
{
    m_pointerShown = true;
    ShowOverlay("_ol_mouse", true);
    ShowOverlay("_ol_mousetag", true);
}
