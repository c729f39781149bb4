#include "gui/LoadingScreen.h"

#include "common/Logger.h"

#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreTechnique.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>

namespace
{
const char* const OVERLAY_NAME = "Vrel/LoadingScreen";
const char* const FRAME_NAME = "Vrel/LoadingScreen/Frame";
const char* const BAR_NAME = "Vrel/LoadingScreen/Bar";
const float BAR_LEFT = 0.2f;
const float BAR_TOP = 0.8f;
const float BAR_WIDTH = 0.6f;
const float BAR_HEIGHT = 0.025f;

/** A flat colour that needs no texture, so it exists before any resource group is loaded. */
Ogre::String FlatMaterial(const Ogre::String& name, const Ogre::ColourValue& colour)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, Ogre::RGN_INTERNAL))
        return name;
    Ogre::MaterialPtr material = materials.create(name, Ogre::RGN_INTERNAL);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(false);
    pass->createTextureUnitState()->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL,
                                                         Ogre::LBS_CURRENT, colour);
    return name;
}
}

cl_LoadingScreen::cl_LoadingScreen() = default;

cl_LoadingScreen::~cl_LoadingScreen()
{
    OnEnd();
}

void cl_LoadingScreen::OnStart()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || m_overlay)
        return;
    m_overlay = overlays->create(OVERLAY_NAME);
    auto* frame = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", FRAME_NAME));
    frame->setMetricsMode(Ogre::GMM_RELATIVE);
    frame->setPosition(BAR_LEFT - 0.004f, BAR_TOP - 0.005f);
    frame->setDimensions(BAR_WIDTH + 0.008f, BAR_HEIGHT + 0.01f);
    frame->setMaterialName(FlatMaterial("Vrel/LoadingScreen/FrameColour", Ogre::ColourValue(0.35f, 0.3f, 0.2f)),
                           Ogre::RGN_INTERNAL);
    m_bar = overlays->createOverlayElement("Panel", BAR_NAME);
    m_bar->setMetricsMode(Ogre::GMM_RELATIVE);
    m_bar->setPosition(0.004f, 0.005f);
    m_bar->setDimensions(0.0f, BAR_HEIGHT);
    m_bar->setMaterialName(FlatMaterial("Vrel/LoadingScreen/BarColour", Ogre::ColourValue(0.9f, 0.75f, 0.35f)),
                           Ogre::RGN_INTERNAL);
    frame->addChild(m_bar);
    m_overlay->add2D(frame);
    m_overlay->show();
}

void cl_LoadingScreen::OnEnd()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlays || !m_overlay)
        return;
    overlays->destroyOverlayElement(BAR_NAME);
    overlays->destroyOverlayElement(FRAME_NAME);
    overlays->destroy(m_overlay);
    m_overlay = nullptr;
    m_bar = nullptr;
}

void cl_LoadingScreen::resourceGroupScriptingStarted(const Ogre::String& groupName, size_t scriptCount)
{
    // Each group gets an equal slice of the script share, cut into one step per script.
    const float resourceShare = 1.0f - m_dataShare;
    const float groupShare = m_scriptGroups > 0 ? resourceShare * m_scriptShare / m_scriptGroups : 0.0f;
    m_scriptStep = scriptCount > 0 ? groupShare / scriptCount : 0.0f;
    if (scriptCount == 0)
        m_progress += groupShare;
    Redraw();
}

void cl_LoadingScreen::scriptParseEnded(const Ogre::String& scriptName, bool skipped)
{
    m_progress += m_scriptStep;
    Redraw();
}

void cl_LoadingScreen::resourceGroupLoadStarted(const Ogre::String& groupName, size_t resourceCount)
{
    const float loadShare = (1.0f - m_dataShare) * (1.0f - m_scriptShare);
    const float groupShare = m_loadGroups > 0 ? loadShare / m_loadGroups : 0.0f;
    m_loadStep = resourceCount > 0 ? groupShare / resourceCount : 0.0f;
    if (resourceCount == 0)
        m_progress += groupShare;
    Redraw();
}

void cl_LoadingScreen::resourceLoadEnded()
{
    m_progress += m_loadStep;
    Redraw();
}

void cl_LoadingScreen::OnDataLoadStarted(int count)
{
    if (m_dataSteps <= 0)
    {
        LOG_E("Not prepared to load additional data!");
        m_dataStep = 0.0f;
        return;
    }
    m_dataStep = count > 0 ? m_dataShare / m_dataSteps / count : 0.0f;
}

void cl_LoadingScreen::OnDataLoadStep()
{
    m_progress += m_dataStep;
    Redraw();
}

void cl_LoadingScreen::Redraw()
{
    if (m_bar)
        m_bar->setWidth(BAR_WIDTH * std::min(1.0f, m_fractionDone + m_progress * (1.0f - m_fractionDone)));
    if (m_window)
        m_window->update();
}
