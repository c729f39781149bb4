/*
 * Plays a list of pictures one after another on a single overlay panel, with m_time as the clock
 * of the current picture. Start resets the run, builds the overlay and shows the first picture
 * that loads; Update turns the clock into an alpha and, once the fade-out is over, takes the next
 * picture or sends "done". Input acts only by moving that clock forward. Texture and alpha are set
 * on a material found by name, so the sequence runs the same way when there is no overlay.
 */
#include "minigames/SplashScreen.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "minigames/MinigameDataWhere.h"

#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>

namespace
{
const char* const kPanelName = "_screensaver_panel";
const char* const kMaterialName = "Screensaver/CurrentImage";

// Found through the material's name rather than the panel, so Start can set alpha and texture
// before the panel is shown. Null when the material, a pass or a texture unit is missing; callers
// then skip the change.
Ogre::TextureUnitState* PictureUnit(bool bestTechnique)
{
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (!materials)
        return nullptr;
    Ogre::MaterialPtr material = materials->getByName(kMaterialName);
    if (!material)
        return nullptr;
    // The best technique is known only once loading has compiled the material.
    material->load();
    Ogre::Technique* technique = bestTechnique ? material->getBestTechnique() : material->getTechnique(0);
    if (!technique || technique->getNumPasses() == 0)
        return nullptr;
    Ogre::Pass* pass = technique->getPass(0);
    return pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : nullptr;
}

/** The texture can be shown: always without a render engine (nothing is drawn then). */
bool CanLoadTexture(const st_SplashImage& image)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    if (!textures || !root || !root->getRenderSystem())
        return true;
    try
    {
        // Loaded ahead of display because a missing or broken file throws here, where the picture
        // can still be passed over.
        textures->load(image.texture, Ogre::RGN_AUTODETECT);
        return true;
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The splash picture '%s' in %s cannot be loaded and is skipped: %s", image.texture.c_str(),
              image.where.c_str(), error.getDescription().c_str());
        return false;
    }
}

float ReadSeconds(const pugi::xml_node& element, const char* name, float fallback)
{
    return float(XmlAttributeDouble(element, name, fallback));
}
} // namespace

st_SplashRect cl_SplashScreen::FitPicture(float aspect, float viewportWidth, float viewportHeight)
{
    st_SplashRect rect;
    // A viewport without height counts as 4:3. For a 4:3 picture, 1920 x 1080 gives a width of
    // 0.75 from left 0.125; 1280 x 1024 gives a height of about 1.067 from top -0.033, so the
    // edges are cut. A 16:10 picture in a 4:3 window gets a width of 1.2 and loses its sides
    // instead.
    const float s = viewportHeight > 0.0f ? viewportWidth / viewportHeight : REFERENCE_ASPECT;
    if (s >= REFERENCE_ASPECT)
    {
        rect.width = aspect / s;
        rect.height = 1.0f;
    }
    else
    {
        rect.width = aspect / REFERENCE_ASPECT;
        rect.height = REFERENCE_ASPECT / s;
    }
    rect.left = (1.0f - rect.width) / 2.0f;
    rect.top = (1.0f - rect.height) / 2.0f;
    return rect;
}

void cl_SplashScreen::FromXml(pugi::xml_node element)
{
    // Unlike the screensaver's, these fallbacks are fixed, so a second reading does not keep
    // timings of the first.
    m_minDuration = ReadSeconds(element, "minduration", 0.0f);
    m_maxDuration = ReadSeconds(element, "maxduration", 5.0f);
    m_fadeIn = ReadSeconds(element, "fadein", 1.0f);
    m_fadeOut = ReadSeconds(element, "fadeout", 1.0f);
    m_skipOnInput = std::string(XmlAttribute(element, "skiponinput")) == "true";

    // A chapter read again must not show its pictures twice; repeats inside one element stay.
    m_images.clear();
    for (pugi::xml_node child = XmlFirstElement(element, "image"); child; child = XmlNextElement(child, "image"))
    {
        st_SplashImage image;
        image.where = MinigameDataWhere(child);
        image.texture = XmlText(child);
        if (image.texture.empty())
        {
            LOG_W("The splash picture in %s names no texture and is skipped.", image.where.c_str());
            continue;
        }
        float texSize = float(XmlAttributeDouble(child, "texsize", 2048.0));
        if (texSize <= 0.0f)
            texSize = 1024.0f;
        const float width = float(XmlAttributeDouble(child, "width", 2048.0));
        const float height = float(XmlAttributeDouble(child, "height", 2048.0));
        image.u = width / texSize;
        image.v = height / texSize;
        // A height of 0 would divide by 0; such a picture counts as square. 1024 x 768 in a
        // texture of 1024 gives u = 1, v = 0.75 and an aspect of 1.333.
        image.aspect = height != 0.0f ? width / height : 1.0f;
        m_images.push_back(image);
    }
}

void cl_SplashScreen::Start(const Ogre::String& name)
{
    // Counted before anything else, so Update can tell that a Start happened inside its event.
    ++m_runs;
    m_nextImage = 0;
    m_time = 0.0f;
    m_alpha = 0.0f;
    m_shown = -1;
    EnterFullscreen(name);

    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays)
    {
        m_viewportWidth = float(overlays->getViewportWidth());
        m_viewportHeight = float(overlays->getViewportHeight());
        // The picture takes the whole window: no pillar boxes over it.
        cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu();
        // The same aspect as lower and upper limit fits the window exactly; without a size there
        // is no aspect to compute.
        if (hud && m_viewportWidth > 0.0f && m_viewportHeight > 0.0f)
            hud->SetPillarBoxAspectRange(m_viewportWidth / m_viewportHeight, m_viewportWidth / m_viewportHeight);
        // Overlay and element names are unique in the manager, and the panel's name is also that
        // of the screensaver's frame. Leftovers have to go before the names can be created again.
        if (Ogre::Overlay* stale = overlays->getByName(name))
            overlays->destroy(stale);
        if (overlays->hasOverlayElement(kPanelName))
            overlays->destroyOverlayElement(kPanelName);
        m_overlay = overlays->create(name);
        m_panel = overlays->createOverlayElement("Panel", kPanelName);
        m_panel->setMetricsMode(Ogre::GMM_RELATIVE);
        if (Ogre::MaterialManager::getSingleton().getByName(kMaterialName))
            m_panel->setMaterialName(kMaterialName);
        else
            LOG_W("The material '%s' for the splash screen '%s' is missing.", kMaterialName, name.c_str());
    }
    // The material may still hold the alpha of an earlier run; at 0 the first picture does not
    // flash up before its fade-in.
    SetAlpha(0.0f);
    // When no picture loads, m_shown stays -1 but the clock still runs one full round, 7 seconds
    // with the default timings, before "done".
    ShowNextImage();
    if (m_overlay)
    {
        m_panel->show();
        m_overlay->add2D(static_cast<Ogre::OverlayContainer*>(m_panel));
        m_overlay->show();
    }
}

void cl_SplashScreen::Stop()
{
    // Gives the HUD back the range from 4:3 to 16:10 that Start had replaced by the window's own
    // aspect.
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->SetPillarBoxAspectRange(1.3333334f, 1.6f);
    DestroyOverlay();
    LeaveFullscreen();
}

void cl_SplashScreen::DestroyOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && m_overlay)
    {
        // The overlay releases the panel before the panel is destroyed.
        m_overlay->clear();
        overlays->destroyOverlayElement(m_panel);
        overlays->destroy(m_overlay);
    }
    m_overlay = nullptr;
    m_panel = nullptr;
    m_shown = -1;
}

bool cl_SplashScreen::ShowNextImage()
{
    while (m_nextImage < m_images.size())
    {
        // Moved on before the texture is tried, so a picture that fails is used up and the loop
        // comes to an end.
        const size_t index = m_nextImage++;
        if (!CanLoadTexture(m_images[index]))
            continue;
        m_shown = int(index);
        ShowImage(m_images[index]);
        return true;
    }
    return false;
}

void cl_SplashScreen::ShowImage(const st_SplashImage& image)
{
    // Every picture has its own clock from 0; what the last one overran is dropped.
    m_time = 0.0f;
    if (Ogre::TextureUnitState* unit = PictureUnit(false))
        unit->setTextureName(image.texture, Ogre::TEX_TYPE_2D);
    m_rect = FitPicture(image.aspect, m_viewportWidth, m_viewportHeight);
    if (!m_panel)
        return;
    char uv[64];
    std::snprintf(uv, sizeof(uv), "0 0 %f %f", image.u, image.v);
    m_panel->setParameter("uv_coords", uv);
    m_panel->setDimensions(m_rect.width, m_rect.height);
    m_panel->setPosition(m_rect.left, m_rect.top);
}

void cl_SplashScreen::SetAlpha(float alpha)
{
    m_alpha = std::min(1.0f, std::max(0.0f, alpha));
    if (Ogre::TextureUnitState* unit = PictureUnit(true))
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, m_alpha);
}

// With a fade-in of 1, a hold of 5 and a fade-out of 1, the alpha is 0.25 at 0.25 seconds, 1 at 3,
// 0.75 at 6.25, and at 7 the next picture is due. A fade of 0 seconds makes its range empty, so
// its division is never reached.
bool cl_SplashScreen::Update(float seconds)
{
    m_time += seconds;
    float alpha = 1.0f;
    if (m_time < m_fadeIn)
        alpha = m_time / m_fadeIn;
    else if (m_time < m_fadeIn + m_maxDuration)
        alpha = 1.0f;
    else if (m_time < m_fadeIn + m_maxDuration + m_fadeOut)
        alpha = 1.0f - (m_time - m_fadeIn - m_maxDuration) / m_fadeOut;
    else
    {
        if (ShowNextImage())
            return true;
        // The owner may stop or restart the splash inside the event: a restarted run goes on, so
        // the manager must not stop it (the object itself outlives any of this).
        const unsigned run = m_runs;
        SendEvent("done");
        // A Stop inside the event leaves the count alone and gives false; a Start raises it and
        // gives true.
        return m_runs != run;
    }
    SetAlpha(alpha);
    return true;
}

void cl_SplashScreen::Skip()
{
    // Input during the fade-in or the minimum time is ignored, not remembered. With the timings 1,
    // 5 and 1 and no minimum, a key at 2 seconds sets the clock to 6, where the fade-out begins at
    // full opacity; at 6.5 the larger value stays, so a running fade-out does not jump back.
    if (m_skipOnInput && m_time > m_fadeIn + m_minDuration)
        m_time = std::max(m_time, m_fadeIn + m_maxDuration);
}

// Position and button play no part: any press counts.
void cl_SplashScreen::OnMousePressed(float x, float y, int button)
{
    Skip();
}

void cl_SplashScreen::OnKeyPressed(int key)
{
    Skip();
}
