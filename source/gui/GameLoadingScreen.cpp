/*
 * Shows a bar on an overlay of its own while loading runs. OnStart builds both, UpdateProgress
 * widens the bar, and OnEnd takes them down so that OnStart can build them again. Null pointers
 * carry the state between the calls: without an overlay or a bar, the later steps skip what is not
 * there.
 */
#include "gui/GameLoadingScreen.h"

#include "common/Logger.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

namespace
{
const char* const kOverlayName = "GameLoadScreen";
const char* const kBarName = "GameLoadScreen/Screen/Bar/Progress";
} // namespace

void cl_GameLoadingScreen::OnStart()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (m_overlay)
        return;
    // A missing overlay manager is thrown as an Ogre exception too, so it ends in the same catch
    // as a taken name.
    try
    {
        if (!overlays)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "no overlay manager", "cl_GameLoadingScreen::OnStart");
        m_overlay = overlays->create(kOverlayName);
    }
    catch (const Ogre::Exception&)
    {
        LOG_E("Cannot create loading overlay");
        m_overlay = nullptr;
        return;
    }
    m_overlay->setZOrder(510);
    m_overlay->show();
    try
    {
        m_bar = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", kBarName));
    }
    catch (const Ogre::Exception& error)
    {
        LOG_E("Cannot create the loading bar: %s", error.getDescription().c_str());
        // The overlay stays up without a bar, and OnEnd still destroys it.
        return;
    }
    m_overlay->add2D(m_bar);
    m_bar->setMetricsMode(Ogre::GMM_RELATIVE);
    m_bar->setHeight(0.05f);
    m_bar->setTop(0.9f);
    m_bar->setLeft(0.1f);
    m_bar->setMaterialName("BaseWhiteNoLighting");
    m_barWidth = 0.8f;
    m_bar->setWidth(0.0f);
}

void cl_GameLoadingScreen::UpdateProgress()
{
    if (m_bar)
        m_bar->setWidth(m_barWidth * GetShownProgress());
}

void cl_GameLoadingScreen::OnEnd()
{
    RedrawLeftOutStep();
    if (!m_overlay)
        return;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    m_overlay->hide();
    if (m_bar)
    {
        // The overlay must let go of the bar before it is destroyed, or it would keep a dangling
        // pointer.
        m_overlay->remove2D(m_bar);
        overlays.destroyOverlayElement(m_bar);
    }
    m_bar = nullptr;
    overlays.destroy(m_overlay);
    m_overlay = nullptr;
}
