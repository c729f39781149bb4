#include "graphics/Curtain.h"

#include "common/GameTime.h"
#include "assets/sequences/ICurtainListener.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <vector>

namespace
{
// A long frame (a load, a breakpoint) advances a fade by this much only.
constexpr float MAX_STEP = 0.1f;
// The first step of every fade, whatever the frame time: the frame that
// starts a fade is often the long one that follows a load.
constexpr float FIRST_STEP = 0.001f;
} // namespace

cl_Curtain::cl_Curtain()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
}

cl_Curtain::~cl_Curtain()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
}

void cl_Curtain::CreateOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (m_overlay || !overlays || overlays->getByName("Overlay/Fade"))
        return;
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
        "Material/Fade", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!material)
        return;
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    m_textureUnit = pass->createTextureUnitState();
    m_textureUnit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT,
                                        Ogre::ColourValue::Black, Ogre::ColourValue::White, 0.0f);

    m_overlay = overlays->create("Overlay/Fade");
    if (!m_overlay)
        return;
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", "FadePanel"));
    panel->setMaterialName("Material/Fade");
    m_overlay->add2D(panel);
    m_panel = panel;
    // Above every other overlay: the curtain hides the HUD too.
    m_overlay->setZOrder(649);
    m_overlay->show();
    m_open = true;
    SetAlpha(0.0f);
}

void cl_Curtain::FadeToBlack(float seconds)
{
    m_remaining = -1.0f;
    if (seconds <= 0.0f)
    {
        m_open = false;
        SetAlpha(1.0f);
        Notify();
        return;
    }
    m_open = true;
    SetAlpha(0.0f);
    m_duration = m_remaining = seconds;
}

void cl_Curtain::FadeFromBlack(float seconds)
{
    m_remaining = -1.0f;
    if (seconds <= 0.0f)
    {
        m_open = true;
        SetAlpha(0.0f);
        Notify();
        return;
    }
    m_open = false;
    SetAlpha(1.0f);
    m_duration = m_remaining = seconds;
}

void cl_Curtain::AddListener(ICurtainListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void cl_Curtain::RemoveListener(ICurtainListener* listener)
{
    m_listeners.remove(listener);
}

void cl_Curtain::EndFadeAt(bool closed)
{
    m_remaining = -1.0f;
    m_open = !closed;
    SetAlpha(closed ? 1.0f : 0.0f);
}

void cl_Curtain::CloseAtOnce()
{
    m_remaining = -1.0f;
    m_open = false;
    SetAlpha(1.0f);
}

void cl_Curtain::Update(float dt)
{
    const float step = std::min(dt, MAX_STEP);
    if (m_remaining > 0.0f)
    {
        m_remaining -= m_remaining == m_duration ? FIRST_STEP : step;
        m_remaining = std::max(m_remaining, 0.0f);
        const float covered = m_remaining / m_duration;
        SetAlpha(m_open ? 1.0f - covered : covered);
    }
    else if (m_remaining == 0.0f)
    {
        // Told one update after the alpha reached its end, so that frame is drawn first.
        m_remaining = -1.0f;
        m_open = !m_open;
        Notify();
    }

    if (!m_overlay)
        return;
    if (m_shown && !m_overlay->isVisible())
    {
        m_overlay->show();
        SetAlpha(m_open ? 0.0f : 1.0f);
    }
    else if (!m_shown && m_overlay->isVisible())
        m_overlay->hide();
}

void cl_Curtain::SetAlpha(float alpha)
{
    m_alpha = alpha;
    if (m_textureUnit)
        m_textureUnit->setAlphaOperation(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, alpha, 1.0f, 0.0f);
    // A clear curtain would still blend a full-screen panel every frame: it is not drawn.
    if (m_panel && alpha > 0.0f)
        m_panel->show();
    else if (m_panel)
        m_panel->hide();
}

void cl_Curtain::Notify()
{
    // Listeners may come and go during their call; the copy keeps this round as it was.
    const std::vector<ICurtainListener*> listeners(m_listeners.begin(), m_listeners.end());
    for (ICurtainListener* listener : listeners)
    {
        if (m_open)
            listener->OnCurtainOpened();
        else
            listener->OnCurtainClosed();
    }
}
