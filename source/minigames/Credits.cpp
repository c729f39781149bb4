/*
 * Runs two clocks side by side: m_elapsed times the current picture and m_scroll moves the text,
 * and the scroll alone decides when the credits end. FromXml fills the data, Start copies the
 * pictures that load into m_run and builds the overlay, and Update then drives both clocks until
 * Stop takes the overlay down. The next picture lies under the current one, so a cross-fade is
 * just the upper panel losing its opacity. The timing and the events also work with no panels at
 * all.
 */
#include "minigames/Credits.h"

#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "minigames/MinigameDataWhere.h"
#include "minigames/MinigameValues.h"
#include "sound/Sound.h"
#include "sound/SoundMixer.h"

#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <pugixml.hpp>


namespace
{
const char* const kOverlayName = "credits_overlay";
const char* const kNextName = "credits_background_next";
const char* const kImageName = "credits_background";
const char* const kTextName = "credits_text";

/** The chapter's group when it exists (the program always has it), else Ogre's default. */
Ogre::String DataGroup()
{
    const Ogre::String gameData = "GAMEDATA";
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (groups && groups->resourceGroupExists(gameData))
        return gameData;
    return Ogre::RGN_DEFAULT;
}

// Gates both the texture loading and the overlay, so that without a renderer the credits still
// keep their timing and send their events.
bool CanDraw()
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    return root && root->getRenderSystem() && Ogre::TextureManager::getSingletonPtr();
}

/** Loads the texture from any group; false, with the warning, when it cannot be. */
bool EnsureTexture(const Ogre::String& texture, const char* what)
{
    // Counts as loaded, so the picture stays in m_run and ShowImage steps through it as usual.
    if (!CanDraw())
        return true;
    try
    {
        // A texture of the name in any group (one made in code, too) is the one; else its file.
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        for (const Ogre::String& group : Ogre::ResourceGroupManager::getSingleton().getResourceGroups())
        {
            if (Ogre::TexturePtr found = textures.getByName(texture, group))
            {
                found->load();
                return true;
            }
        }
        textures.load(texture, Ogre::RGN_AUTODETECT);
        return true;
    }
    catch (const Ogre::Exception& error)
    {
        LOG_W("The credits %s '%s' cannot be loaded and is left out: %s", what, texture.c_str(),
              error.getDescription().c_str());
        return false;
    }
}

// The first texture unit of the material's first pass, or null when the manager, the material or a
// level below it is missing; callers test the result.
Ogre::TextureUnitState* UnitOf(const char* material)
{
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (!materials)
        return nullptr;
    Ogre::MaterialPtr found = materials->getByName(material, Ogre::RGN_AUTODETECT);
    if (!found || found->getNumTechniques() == 0)
        return nullptr;
    Ogre::Technique* technique = found->getTechnique(0);
    if (technique->getNumPasses() == 0 || technique->getPass(0)->getNumTextureUnitStates() == 0)
        return nullptr;
    return technique->getPass(0)->getTextureUnitState(0);
}

// Takes null, since the panels stay null when no overlay could be made.
void Place(Ogre::OverlayElement* panel, const st_CreditsRect& rect)
{
    if (!panel)
        return;
    panel->setDimensions(rect.width, rect.height);
    panel->setPosition(rect.left, rect.top);
}
} // namespace

// Compares the shape of the viewport, s, with the picture's and fills the tighter direction. In
// 1920 x 1080 a 4:3 picture gets the full height and a width of 1440, with left at 240; in 800 x
// 600 a 2:1 picture gets the full width and a height of 400, with top at 100.
st_CreditsRect cl_Credits::FitPicture(float aspect, float viewportWidth, float viewportHeight)
{
    st_CreditsRect rect;
    const float s = viewportHeight > 0.0f ? viewportWidth / viewportHeight : 1.0f;
    // A picture without a usable shape takes the viewport's and fills it; an aspect of 0 would
    // give a panel of no width.
    if (aspect <= 0.0f)
        aspect = s;
    if (s >= aspect)
    {
        rect.width = viewportWidth * aspect / s;
        rect.height = viewportHeight;
    }
    else
    {
        rect.width = viewportWidth;
        rect.height = viewportHeight * s / aspect;
    }
    rect.left = (viewportWidth - rect.width) / 2.0f;
    rect.top = (viewportHeight - rect.height) / 2.0f;
    return rect;
}

void cl_Credits::FromXml(pugi::xml_node element)
{
    float duration = 0.0f;
    // Written as a negated comparison so that a NaN is turned away too.
    if (!ReadMinigameFloat(element, "duration", duration) || !(duration > 0.0f))
    {
        LOG_W("The credits in %s have no positive 'duration' and end at once.", MinigameDataWhere(element).c_str());
        duration = 0.0f;
    }
    // The speed is in texture heights per second: 50 seconds give 0.02. A speed of 0 fails the
    // scroll test in Update, which ends the credits at the first tick.
    m_scrollSpeed = duration > 0.0f ? 1.0f / duration : 0.0f;

    m_music.clear();
    if (const pugi::xml_node music = XmlFirstElement(element, "music"))
    {
        m_music = XmlText(music);
        if (m_music.empty())
            LOG_W("The credits' music in %s names no sound.", MinigameDataWhere(music).c_str());
    }

    m_textTexture.clear();
    if (const pugi::xml_node text = XmlFirstElement(element, "credits"))
    {
        m_textTexture = XmlText(text);
        // Reset because a left-out "offset" would otherwise keep the value of an earlier reading.
        m_textWidth = m_textHeight = m_textOffset = 0.0f;
        const bool sized = ReadMinigameFloat(text, "width", m_textWidth) && ReadMinigameFloat(text, "height", m_textHeight);
        ReadMinigameFloat(text, "offset", m_textOffset);
        if (m_textTexture.empty() || !sized || m_textWidth <= 0.0f || m_textHeight <= 0.0f)
        {
            LOG_W("The credits text in %s needs a texture, a 'width' and a 'height' and is left out.",
                  MinigameDataWhere(text).c_str());
            m_textTexture.clear();
        }
    }

    // A chapter read again must not show its pictures twice; repeats inside one element stay.
    m_images.clear();
    // Starts with the struct's defaults, which the first picture gets for the attributes it leaves
    // out.
    st_CreditsImage before;
    for (pugi::xml_node child = XmlFirstElement(element, "image"); child; child = XmlNextElement(child, "image"))
    {
        st_CreditsImage image = before;
        image.texture = XmlText(child);
        ReadMinigameFloat(child, "time", image.time);
        ReadMinigameFloat(child, "fadetime", image.fadeTime);
        ReadMinigameFloat(child, "width", image.width);
        ReadMinigameFloat(child, "height", image.height);
        image.aspect = image.height > 0.0f ? image.width / image.height : 1.0f;
        // Stored before the texture check, so even a skipped picture hands its attributes on to
        // the one after it.
        before = image;
        if (image.texture.empty())
        {
            LOG_W("The credits picture in %s names no texture and is skipped.", MinigameDataWhere(child).c_str());
            continue;
        }
        m_images.push_back(image);
    }
}

void cl_Credits::Start(const Ogre::String& name)
{
    ++m_runs;
    EnterFullscreen(name);
    // Rebuilt from m_images at each start, so a picture whose texture failed once is tried again
    // in the next run.
    m_run.clear();
    for (const st_CreditsImage& image : m_images)
    {
        if (EnsureTexture(image.texture, "picture"))
            m_run.push_back(image);
    }
    if (!m_textTexture.empty() && !EnsureTexture(m_textTexture, "text"))
        m_textTexture.clear();
    if (Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr())
    {
        // The height is a divisor in FitPicture and in the scale of the text, so a viewport
        // without one leaves the last size standing, at first 800 x 600.
        if (overlays->getViewportHeight() > 0)
        {
            m_viewportWidth = float(overlays->getViewportWidth());
            m_viewportHeight = float(overlays->getViewportHeight());
        }
    }
    m_elapsed = 0.0f;
    m_scroll = m_textOffset;
    m_index = -1;
    m_nextIndex = -1;
    m_musicFading = false;
    CreateOverlay(name);
    ShowImage(0);

    m_musicStarted = false;
    // A track that is still playing is not cut off; Update starts the credits' own once the mixer
    // has none playing.
    if (!MusicPlays())
        StartMusic();
}

void cl_Credits::Stop()
{
    // Fades just the credits' own track: one that never started, is fading already or has been
    // replaced by another is left alone.
    if (m_musicStarted && !m_musicFading && !m_music.empty() && CurrentMusic() == m_music)
        FadeMusic();
    DestroyOverlay();
    m_index = -1;
    m_nextIndex = -1;
    LeaveFullscreen();
}

bool cl_Credits::Update(float seconds)
{
    // The fading flag matters when Escape comes before the credits' track has begun: without it
    // the track would start after the cancel.
    if (!m_musicStarted && !m_musicFading && !MusicPlays())
        StartMusic();
    m_elapsed += seconds;
    if (m_index >= 0)
    {
        const st_CreditsImage& shown = m_run[size_t(m_index)];
        // With time 5 and fadeTime 1 the opacity is 0.5 at 5.5 seconds, and the next picture takes
        // over at 6. This test comes first, so a fadeTime of 0 never reaches the division below.
        if (m_elapsed >= shown.time + shown.fadeTime)
            ShowImage(m_index + 1);
        else if (m_elapsed >= shown.time)
            SetImageAlpha(1.0f - (m_elapsed - shown.time) / shown.fadeTime);
    }
    // Tested before the step, so the tick that carries the scroll past its end still returns true
    // and the ending follows in the next call.
    if (m_scrollSpeed > 0.0f && m_scroll < m_textOffset + 1.0f)
    {
        m_scroll += m_scrollSpeed * seconds;
        if (Ogre::TextureUnitState* unit = m_textPanel ? UnitOf(kTextName) : nullptr)
            unit->setTextureVScroll(m_scroll);
        return true;
    }
    // The text has run through (or there was no time for it); Escape may have faded the music already.
    if (!m_musicFading)
        FadeMusic();
    const unsigned run = m_runs;
    SendEvent("done");
    // An owner that started the credits again inside "done" keeps the new run.
    return run != m_runs;
}

void cl_Credits::OnKeyPressed(int key)
{
    if (key != KEY_ESCAPE)
        return;
    FadeMusic();
    SendEvent("cancel");
}

bool cl_Credits::MusicPlays() const
{
    const cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    return mixer && mixer->GetMusicPlayback();
}

Ogre::String cl_Credits::CurrentMusic() const
{
    const cl_SoundMixer* mixer = cl_Sound::SharedMixer();
    return mixer ? mixer->GetMusic() : Ogre::String();
}

void cl_Credits::PlayMusic(const Ogre::String& soundId, float fadeOut)
{
    if (cl_SoundMixer* mixer = cl_Sound::SharedMixer())
        mixer->PlayMusic(soundId, fadeOut, true, false);
}

// The flag is set even when there is no track to play, so Update stops asking the mixer at every
// tick.
void cl_Credits::StartMusic()
{
    m_musicStarted = true;
    if (!m_music.empty())
        PlayMusic(m_music, 0.0f);
}

// The flag holds until the next Start. It keeps Update and Stop from asking for a second fade,
// which would begin the three seconds anew, and bars a late StartMusic.
void cl_Credits::FadeMusic()
{
    m_musicFading = true;
    PlayMusic("", MUSIC_FADE);
}

// Makes the picture at index the current one and lays the one after it underneath. Start calls it
// with 0 and Update with the next index, so an index equal to the count means either an empty run
// or the end of the last picture.
void cl_Credits::ShowImage(int index)
{
    const int count = int(m_run.size());
    if (index < count)
    {
        const st_CreditsImage& image = m_run[size_t(index)];
        if (Ogre::TextureUnitState* unit = m_imagePanel ? UnitOf(kImageName) : nullptr)
            unit->setTextureName(image.texture, Ogre::TEX_TYPE_2D);
        // Comes after the texture name is set, because SetImageAlpha looks at the unit's texture
        // to choose the blending.
        SetImageAlpha(1.0f);
        m_imageRect = FitPicture(image.aspect, m_viewportWidth, m_viewportHeight);
        Place(m_imagePanel, m_imageRect);
        if (m_imagePanel)
            m_imagePanel->show();
        m_elapsed = 0.0f;
        m_index = index;
    }
    else if (index == 0)
    {
        // No picture at all: the background stays black.
        if (m_imagePanel)
            m_imagePanel->hide();
    }
    else
    {
        // Past the last picture: it has faded out and nothing follows; its panel is not drawn any more.
        SetImageAlpha(0.0f);
        // Stops the picture clock: Update skips the pictures while the index is negative, and the
        // text scrolls on over black.
        m_index = -1;
        if (m_imagePanel)
            m_imagePanel->hide();
    }
    if (index + 1 < count)
    {
        const st_CreditsImage& next = m_run[size_t(index + 1)];
        if (Ogre::TextureUnitState* unit = m_nextPanel ? UnitOf(kNextName) : nullptr)
            unit->setTextureName(next.texture, Ogre::TEX_TYPE_2D);
        m_nextRect = FitPicture(next.aspect, m_viewportWidth, m_viewportHeight);
        Place(m_nextPanel, m_nextRect);
        m_nextIndex = index + 1;
    }
    else
    {
        m_nextIndex = -1;
    }
    // SetImageAlpha has already made this choice above, but with the old rectangles and the old
    // next index; this call settles it with the new ones.
    UpdateNextPanel();
}

void cl_Credits::SetImageAlpha(float alpha)
{
    m_imageAlpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
    if (Ogre::TextureUnitState* unit = m_imagePanel ? UnitOf(kImageName) : nullptr)
    {
        // The manual value multiplies the texture's own alpha, so transparent parts of a picture
        // stay transparent while it fades.
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, m_imageAlpha);
        // A picture without an alpha channel at full alpha hides what is under it: drawn without
        // blending it looks the same and costs less.
        const Ogre::TexturePtr& texture = unit->_getTexturePtr();
        // A texture that is not loaded or has no known format cannot yet tell whether it has
        // alpha, so it is blended. The choice is made again at each call, which brings blending
        // back with the first step of a fade.
        const bool opaque = m_imageAlpha >= 1.0f && texture && texture->isLoaded() &&
                            texture->getFormat() != Ogre::PF_UNKNOWN && !texture->hasAlpha();
        unit->getParent()->setSceneBlending(opaque ? Ogre::SBT_REPLACE : Ogre::SBT_TRANSPARENT_ALPHA);
    }
    UpdateNextPanel();
}

// Depends on the opacity, both rectangles and both indices, so it runs again after a change to
// them. In 1920 x 1080 a 4:3 picture spans 240 to 1680; a 16:9 one beneath it spans 0 to 1920 and
// is drawn at once, because its sides stick out.
void cl_Credits::UpdateNextPanel()
{
    if (!m_nextPanel)
        return;
    // Under a current picture that is opaque and covers it the next one need not be drawn.
    const bool covered = m_index >= 0 && m_imageAlpha >= 1.0f && m_imageRect.left <= m_nextRect.left &&
                         m_imageRect.top <= m_nextRect.top &&
                         m_imageRect.left + m_imageRect.width >= m_nextRect.left + m_nextRect.width &&
                         m_imageRect.top + m_imageRect.height >= m_nextRect.top + m_nextRect.height;
    if (m_nextIndex >= 0 && !covered)
        m_nextPanel->show();
    else
        m_nextPanel->hide();
}

// Leaves all pointers null when nothing can be drawn, which the other methods check for. Ogre
// refuses a second overlay or element of the same name, so DestroyOverlay has to run before this
// is called again.
void cl_Credits::CreateOverlay(const Ogre::String& name)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (!overlays || !materials || !CanDraw())
        return;
    // Each panel's material: the credits' own unless the data defines one of the name.
    auto prepare = [&](const char* material, const Ogre::String& texture) {
        Ogre::MaterialPtr found = materials->getByName(material, Ogre::RGN_AUTODETECT);
        if (!found)
        {
            found = materials->create(material, DataGroup());
            // Noted just for materials made here, so DestroyOverlay leaves those defined by the
            // data in place.
            m_madeMaterials.push_back(material);
        }
        Ogre::Pass* pass = found->getTechnique(0)->getPass(0);
        Ogre::TextureUnitState* unit =
            pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : pass->createTextureUnitState();
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_MANUAL, Ogre::LBS_TEXTURE, 1.0f);
        if (!texture.empty())
            unit->setTextureName(texture, Ogre::TEX_TYPE_2D);
        found->load();
    };
    auto panel = [&](const char* material) {
        Ogre::OverlayElement* element = overlays->createOverlayElement("Panel", material);
        // In pixel mode the rectangles from FitPicture can be set on the panel as they are.
        element->setMetricsMode(Ogre::GMM_PIXELS);
        element->setMaterialName(material);
        element->show();
        return element;
    };
    const int count = int(m_run.size());
    prepare(kNextName, count > 1 ? m_run[1].texture : Ogre::String());
    prepare(kImageName, count > 0 ? m_run[0].texture : Ogre::String());
    m_overlay = overlays->create(kOverlayName);
    m_nextPanel = panel(kNextName);
    m_imagePanel = panel(kImageName);
    // The order of adding is the order of drawing: the next picture lowest, the current one over
    // it and the text on top.
    m_overlay->add2D(static_cast<Ogre::OverlayContainer*>(m_nextPanel));
    m_overlay->add2D(static_cast<Ogre::OverlayContainer*>(m_imagePanel));
    if (!m_textTexture.empty())
    {
        prepare(kTextName, m_textTexture);
        if (Ogre::TextureUnitState* unit = UnitOf(kTextName))
        {
            // The panel is as high as the viewport and shows a slice of the texture: a text 3000
            // high in a viewport of 600 has a scale of 5, so a fifth of it is seen. A scroll of 1
            // moves the text by its whole 3000 pixels, which makes 60 a second for a duration of
            // 50.
            unit->setTextureVScale(m_textHeight / m_viewportHeight);
            unit->setTextureVScroll(m_textOffset);
        }
        m_textPanel = panel(kTextName);
        m_textPanel->setDimensions(m_textWidth, m_viewportHeight);
        m_textPanel->setPosition((m_viewportWidth - m_textWidth) * 0.5f, 0.0f);
        m_overlay->add2D(static_cast<Ogre::OverlayContainer*>(m_textPanel));
    }
    m_overlay->show();
}

void cl_Credits::DestroyOverlay()
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && m_overlay)
    {
        // Detaches the panels without destroying them, so the overlay holds no pointer to the
        // elements destroyed next.
        m_overlay->clear();
        for (Ogre::OverlayElement* element : {m_textPanel, m_imagePanel, m_nextPanel})
        {
            if (element)
                overlays->destroyOverlayElement(element);
        }
        overlays->destroy(m_overlay);
    }
    // With the pointers null and the list of materials emptied below, a second call finds nothing
    // to do.
    m_overlay = nullptr;
    m_nextPanel = m_imagePanel = m_textPanel = nullptr;
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    if (materials && !m_madeMaterials.empty())
    {
        // Removed after the panels that used them, and from the group that prepare created them
        // in.
        for (const Ogre::String& material : m_madeMaterials)
            materials->remove(material, DataGroup());
    }
    m_madeMaterials.clear();
}
