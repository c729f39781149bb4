/*
 * Shows a list of pictures on two stacked overlay panels: the image panel on top has the current
 * picture, the frame panel beneath has the next, and lowering the alpha of the top one makes the
 * cross-fade. Start builds the overlay and calls Advance for the first picture; Update counts
 * m_remaining down, fades over the last m_fadeTime seconds and calls Advance again when the time
 * is used up. Textures and alpha are written into materials found by name, not into the panels, so
 * they outlast the overlay and each picture has to set them anew.
 */
#include "minigames/Screensaver.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gui/GUISystem.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "minigames/MinigameDataWhere.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreStringConverter.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Element names are unique in the overlay manager: a second element of one of these names cannot
// be made until DestroyOverlay has removed the first.
const char* const kFrameName = "_screensaver_panel";
const char* const kImageName = "_screensaver_currentimage";
const char* const kCaptionName = "_screensaver_caption";
const char* const kFrameMaterial = "Screensaver/MainPanel";
const char* const kImageMaterial = "Screensaver/CurrentImage";
const float kCharHeight = 0.0375f;

// The first texture unit of the panel's first pass, or null when the panel, its material or the
// unit is missing. Callers skip their step on null, so the slide show keeps its timing even when
// nothing can be drawn.
Ogre::TextureUnitState* PanelUnit(Ogre::OverlayElement* panel, bool bestTechnique)
{
    if (!panel)
        return nullptr;
    const Ogre::MaterialPtr& material = panel->getMaterial();
    if (!material)
        return nullptr;
    // Loading compiles the material; before that getBestTechnique has no supported technique to
    // choose from.
    material->load();
    Ogre::Technique* technique = bestTechnique ? material->getBestTechnique() : material->getTechnique(0);
    if (!technique || technique->getNumPasses() == 0 || technique->getPass(0)->getNumTextureUnitStates() == 0)
        return nullptr;
    return technique->getPass(0)->getTextureUnitState(0);
}

void SetUv(Ogre::OverlayElement* panel, float u, float v)
{
    // The four numbers are left, top, right and bottom: a picture filling half the width and a
    // quarter of the height of its texture gives "0 0 0.500000 0.250000".
    char uv[64];
    std::snprintf(uv, sizeof(uv), "0 0 %f %f", u, v);
    panel->setParameter("uv_coords", uv);
}

Ogre::OverlayElement* MakePanel(Ogre::OverlayManager& overlays, const char* name, const char* material)
{
    Ogre::OverlayElement* panel = overlays.createOverlayElement("Panel", name);
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    // Without the material the panel still exists but PanelUnit finds nothing on it, so later
    // texture and alpha changes pass it by.
    if (Ogre::MaterialManager::getSingleton().getByName(material))
        panel->setMaterialName(material);
    else
        LOG_W("The material '%s' of the screensaver is missing.", material);
    panel->setParameter("uv_coords", "0 0 1 1");
    panel->show();
    return panel;
}
} // namespace

float cl_Screensaver::FrameWidth(float viewportWidth, float viewportHeight)
{
    if (viewportWidth <= 0.0f)
        return 1.0f;
    // The width of a 16:10 area as a share of the window: 1920 x 1080 gives 1728 / 1920 = 0.9,
    // 1280 x 800 gives 1, and 1024 x 768 gives 1.2, wider than the window.
    return viewportHeight / 10.0f * 16.0f / viewportWidth;
}

void cl_Screensaver::FromXml(pugi::xml_node element)
{
    // Read before the pictures, because it stands in for every duration they leave out.
    m_defaultDuration = float(XmlAttributeDouble(element, "defaultduration", m_defaultDuration));
    m_fadeTime = float(XmlAttributeDouble(element, "fadetime", m_fadeTime));
    m_loop = std::string(XmlAttribute(element, "loop")) == "true";

    // A chapter read again must not show its pictures twice; repeats inside one element stay.
    m_images.clear();
    for (pugi::xml_node child = XmlFirstElement(element, "image"); child; child = XmlNextElement(child, "image"))
    {
        st_ScreensaverImage image;
        image.texture = XmlText(child);
        if (image.texture.empty())
        {
            LOG_W("The screensaver picture in %s names no texture and is skipped.", MinigameDataWhere(child).c_str());
            continue;
        }
        image.caption = XmlAttribute(child, "caption");
        image.duration = float(XmlAttributeDouble(child, "duration", m_defaultDuration));
        float texSize = float(XmlAttributeDouble(child, "texsize", 2048.0));
        if (texSize <= 0.0f)
            texSize = 1024.0f;
        // A picture of 1280 x 800 in a texture of 2048 fills u = 0.625 and v = 0.390625; the check
        // above keeps the divisor positive.
        image.u = float(XmlAttributeDouble(child, "width", 2048.0)) / texSize;
        image.v = float(XmlAttributeDouble(child, "height", 2048.0)) / texSize;
        m_images.push_back(image);
    }
}

void cl_Screensaver::Start(const Ogre::String& name)
{
    EnterFullscreen(name);
    // The frame is a 16:10 area of full height between the HUD's own pillar boxes. On a window
    // narrower than 4:3 the HUD's bands cover the frame's top and bottom; the caption stays above them.
    m_captionBottom = 1.0f;
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
    {
        hud->SetPillarBoxAspectRange(1.3333334f, 1.6f);
        m_captionBottom -= hud->GetTopBar();
    }
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
    {
        m_frameWidth = FrameWidth(float(overlays->getViewportWidth()), float(overlays->getViewportHeight()));
        m_overlay = overlays->create(name);
        m_overlay->show();
        m_framePanel = MakePanel(*overlays, kFrameName, kFrameMaterial);
        m_framePanel->setDimensions(m_frameWidth, 1.0f);
        // Centred: a width of 0.9 starts at 0.05, and one of 1.2 starts at -0.1, so both sides run
        // off the window equally.
        m_framePanel->setPosition((1.0f - m_frameWidth) / 2.0f, 0.0f);
        m_overlay->add2D(static_cast<Ogre::OverlayContainer*>(m_framePanel));
        m_imagePanel = MakePanel(*overlays, kImageName, kImageMaterial);
        // Relative sizes are measured against the window but positions against the parent, hence
        // the frame's width again with a position of 0.
        m_imagePanel->setDimensions(m_frameWidth, 1.0f);
        m_imagePanel->setPosition(0.0f, 0.0f);
        static_cast<Ogre::OverlayContainer*>(m_framePanel)->addChild(m_imagePanel);
        m_caption = overlays->createOverlayElement("VrelTextArea", kCaptionName);
        m_caption->setMetricsMode(Ogre::GMM_RELATIVE);
        m_caption->setDimensions(1.0f, 0.0f);
        m_caption->setPosition(0.0f, 0.0f);
        m_caption->setParameter("font_name", "FormalOutline");
        m_caption->setParameter("char_height", Ogre::StringConverter::toString(kCharHeight));
        m_caption->setParameter("spacing_offset", Ogre::StringConverter::toString(-0.002f));
        m_caption->setParameter("line_spacing", Ogre::StringConverter::toString(1.0f));
        m_caption->setColour(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
        m_caption->show();
        if (auto* text = dynamic_cast<cl_VrelTextAreaOverlayElement*>(m_caption))
            text->SetAdaptWrapWidth(false);
        // A container draws its children in the order of their names, which would put the caption
        // under the picture; as the picture's child it is drawn over it. The picture fills the
        // frame from its corner, so the caption's place in the frame stays the same.
        static_cast<Ogre::OverlayContainer*>(m_imagePanel)->addChild(m_caption);
    }
    // One before the first picture, so that Advance arrives at 0. Its result is not needed here:
    // with no pictures m_current stays -1 and the first Update returns false.
    m_current = -1;
    m_next = -1;
    Advance();
}

void cl_Screensaver::Stop()
{
    if (cl_IngameMenu* hud = cl_GUISystem::FindIngameMenu())
        hud->SetPillarBoxAspectRange(1.3333334f, 1.6f);
    DestroyOverlay();
    m_current = -1;
    m_next = -1;
    LeaveFullscreen();
}

void cl_Screensaver::DestroyOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && m_overlay)
    {
        // The overlay lets go of the frame first, then the elements go from the innermost child
        // outwards, so none is destroyed while another still hangs in it.
        m_overlay->clear();
        overlays->destroyOverlayElement(m_caption);
        overlays->destroyOverlayElement(m_imagePanel);
        overlays->destroyOverlayElement(m_framePanel);
        overlays->destroy(m_overlay);
    }
    // Null is what the other methods test before they touch an element, and it makes a second call
    // do nothing.
    m_overlay = nullptr;
    m_framePanel = nullptr;
    m_imagePanel = nullptr;
    m_caption = nullptr;
}

// Steps to the following picture and restarts the countdown. With three pictures and no loop
// m_current / m_next run 0 / 1, 1 / 2, 2 / -1 and then the show ends; with loop the third step is
// 2 / 0 and the fourth is 0 / 1 again.
bool cl_Screensaver::Advance()
{
    const int count = int(m_images.size());
    int current = m_current + 1;
    if (m_loop && count > 0)
        current %= count;
    // An empty list ends here even with loop, so the modulo below never divides by 0.
    if (current >= count)
    {
        m_current = -1;
        m_next = -1;
        return false;
    }
    m_current = current;
    m_next = m_current + 1;
    // A single looping picture is its own successor and fades into itself.
    if (m_loop)
        m_next %= count;
    if (m_next >= count)
        m_next = -1;
    const st_ScreensaverImage& image = m_images[size_t(m_current)];
    // The fade comes on top of the duration: 10 seconds with a fade of 1 are 10 opaque seconds and
    // 1 fading one. Time by which the last picture overran is dropped, not carried over.
    m_remaining = m_fadeTime + image.duration;
    ShowCurrent(image);
    ShowNext();
    SetCaption(image.caption);
    return true;
}

void cl_Screensaver::ShowCurrent(const st_ScreensaverImage& image)
{
    // After a fade the frame beneath was already showing this picture, so putting it on top at
    // full opacity is not seen as a jump.
    if (Ogre::TextureUnitState* unit = PanelUnit(m_imagePanel, false))
        unit->setTextureName(image.texture, Ogre::TEX_TYPE_2D);
    SetAlpha(1.0f);
    if (m_imagePanel)
        SetUv(m_imagePanel, image.u, image.v);
}

void cl_Screensaver::ShowNext()
{
    Ogre::TextureUnitState* unit = PanelUnit(m_framePanel, false);
    if (!unit)
        return;
    // After the last picture the frame is black, so that picture fades out to black.
    if (m_next < 0)
    {
        unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_MANUAL, Ogre::LBS_CURRENT, Ogre::ColourValue::Black);
        return;
    }
    const st_ScreensaverImage& next = m_images[size_t(m_next)];
    unit->setTextureName(next.texture, Ogre::TEX_TYPE_2D);
    // Takes the colour from the texture again, since the end of an earlier run may have left the
    // material at the fixed black.
    unit->setColourOperationEx(Ogre::LBX_SOURCE1, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    SetUv(m_framePanel, next.u, next.v);
}

void cl_Screensaver::SetCaption(const Ogre::String& text)
{
    // Kept even without an overlay, so GetCaption follows the pictures either way.
    m_captionText = text;
    if (!m_caption)
        return;
    m_caption->setCaption(text);
    auto* measured = dynamic_cast<cl_VrelTextAreaOverlayElement*>(m_caption);
    float width = measured ? measured->GetTextWidth() : 0.0f;
    // Before overlays were ever drawn the viewport has no size and the measure none either.
    if (!std::isfinite(width) || width < 0.0f)
        width = 0.0f;
    // The frame panel used below needs no check of its own: Start makes it before the caption, and
    // DestroyOverlay clears both. The caption's lower edge sits at m_captionBottom, so with 1.0
    // its top is at 0.9625.
    m_caption->setDimensions(width, kCharHeight);
    m_caption->setPosition((1.0f - m_framePanel->getLeft() - width) * 0.5f, m_captionBottom - kCharHeight);
    // A picture without a caption costs no draw of an empty text.
    if (text.empty())
        m_caption->hide();
    else
        m_caption->show();
}

void cl_Screensaver::SetAlpha(float alpha)
{
    // Update passes values below 0 when a frame overruns the end of the fade; they count as fully
    // transparent.
    m_alpha = std::min(1.0f, std::max(0.0f, alpha));
    if (Ogre::TextureUnitState* unit = PanelUnit(m_imagePanel, true))
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, m_alpha);
    // The picture covers the whole frame until it fades: the frame's own picture is drawn only then.
    if (auto* frame = dynamic_cast<Ogre::PanelOverlayElement*>(m_framePanel))
        frame->setTransparent(m_alpha >= 1.0f);
}

bool cl_Screensaver::Update(float seconds)
{
    // Before Start and after the last picture there is nothing to time; false reports the end.
    if (m_current < 0)
        return false;
    m_remaining -= seconds;
    // With a fade of 1, half a second left gives an alpha of 0.5. A fade time of 0 would divide by
    // 0, so it goes straight to 0.
    if (m_fadeTime > m_remaining)
        SetAlpha(m_fadeTime > 0.0f ? m_remaining / m_fadeTime : 0.0f);
    if (m_remaining <= 0.0f)
        return Advance();
    return true;
}
