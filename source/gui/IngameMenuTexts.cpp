// The HUD's texts (mouse-over text, subtitles, on-screen texts, the text
// format and its size) and the scripts' custom overlays.
#include "gui/IngameMenu.h"

#include "assets/CharacterAsset.h"
#include "assets/PoolManager.h"
#include "common/Logger.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "gui/ITextFormatListener.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include <OgreException.h>
#include <OgreRoot.h>
#include <OgreStringConverter.h>

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <cmath>

namespace
{
// Texts share m_textElements with the custom overlays, and this prefix tells them apart: the
// subtitle of "anna" is filed under "st_anna". HideAllSubtitles counts its three characters by
// hand, so a prefix of another length needs a change there too.
const char* const TEXT_PREFIX = "st_";
const char* const HUD_FONT = "FormalOutline";

// Ogre's setParameter takes strings; six significant digits turn 0.0375 into "0.0375".
Ogre::String Number(float value)
{
    return Ogre::StringConverter::toString(value, 6);
}

const char* const TEXT_LAYER = "_ingamemenu_texts";

/** Takes the element out of its container or overlay. */
void Detach(Ogre::Overlay* overlay, Ogre::OverlayElement* element)
{
    // A text sits in the text layer and leaves it by name. A custom panel is a root of the overlay
    // and has no parent, so the overlay itself must drop it; otherwise it would keep a pointer to
    // a destroyed element.
    if (Ogre::OverlayContainer* parent = element->getParent())
        parent->removeChild(element->getName());
    else if (overlay && element->isContainer())
        overlay->remove2D(static_cast<Ogre::OverlayContainer*>(element));
}
}  // namespace

void cl_IngameMenu::UpdateTextGeometry(cl_VrelTextAreaOverlayElement* element)
{
    // Without a renderer no font can load.
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    if (!root || !root->getRenderSystem())
        return;
    element->initialise();
    element->_update();
}

cl_VrelTextAreaOverlayElement* cl_IngameMenu::CreateTextElement(const Ogre::String& name, float x, float y,
                                                                float width, float height)
{
    // Idempotent: the HUD's texts need the type also where no GUI system registered it.
    cl_VrelTextAreaOverlayElementFactory::Register();
    auto* text = static_cast<cl_VrelTextAreaOverlayElement*>(
        Ogre::OverlayManager::getSingleton().createOverlayElement(cl_VrelTextAreaOverlayElement::TypeName(), name));
    text->setMetricsMode(Ogre::GMM_RELATIVE);
    text->setDimensions(width, height);
    text->setPosition(x, y);
    ApplyTextFormat(text);
    return text;
}

// The layer is cached only once it is found or made. With no overlay or manager yet the result is
// null, and the next call tries again.
Ogre::OverlayContainer* cl_IngameMenu::TextLayer()
{
    if (m_textLayer)
        return m_textLayer;
    Ogre::Overlay* overlay = HudOverlay();
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlay || !overlays)
        return nullptr;
    // Texts are no containers: they live in one clear panel over the whole screen.
    if (overlays->hasOverlayElement(TEXT_LAYER))
        m_textLayer = static_cast<Ogre::OverlayContainer*>(overlays->getOverlayElement(TEXT_LAYER));
    else
    {
        m_textLayer = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", TEXT_LAYER));
        m_textLayer->setMetricsMode(Ogre::GMM_RELATIVE);
        m_textLayer->setDimensions(1.0f, 1.0f);
        overlay->add2D(m_textLayer);
    }
    return m_textLayer;
}

void cl_IngameMenu::ApplyTextFormat(Ogre::OverlayElement* element) const
{
    // A font that Ogre cannot find raises an exception. Catching it here lets the height and
    // spacing below still be set, and the caller keeps a usable element.
    try
    {
        element->setParameter("font_name", HUD_FONT);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_E("The text '%s' has no font: %s", element->getName().c_str(), e.getDescription().c_str());
    }
    element->setParameter("char_height", Number(m_charHeight));
    element->setParameter("spacing_offset", Number(m_spacingOffset));
    element->setParameter("line_spacing", "0.8");
}

void cl_IngameMenu::SetFontSize(float charHeight)
{
    m_charHeight = charHeight;
    const Ogre::String height = Number(charHeight);
    if (m_mouseOverElement)
    {
        m_mouseOverElement->setParameter("char_height", height);
        m_mouseOverElement->setParameter("space_width", "0");
    }
    for (auto& entry : m_textElements)
    {
        // Custom overlay panels have no such parameters and ignore them.
        entry.second->setParameter("char_height", height);
        entry.second->setParameter("space_width", "0");
    }
    // The box is 18 character heights wide: 0.675 of the screen at 0.0375, 0.9 at 0.05. Existing
    // texts take the new width when they are next shown.
    m_textBoxWidth = charHeight * 0.3f * 60.0f;
    // The listeners come last, so they read the new height and box width. A callback must not
    // remove its own listener, as that would invalidate the iterator of this loop.
    for (ITextFormatListener* listener : m_textFormatListeners)
        listener->OnTextFormatChanged();
}

void cl_IngameMenu::ShowCentred(cl_VrelTextAreaOverlayElement* element, const Ogre::String& text, float y)
{
    if (!element)
        return;
    // The caption goes in before the width is measured, because GetTextWidth depends on it. An
    // empty text just clears the caption and leaves the position and m_lastCentredX as they were.
    // A width of 0.3 gives x = 0.35.
    element->setCaption(text);
    if (text.empty())
        return;
    const float width = element->GetTextWidth();
    element->setDimensions(width, m_charHeight);
    m_lastCentredX = (1.0f - width) * 0.5f;
    element->setPosition(m_lastCentredX, y);
}

void cl_IngameMenu::SetMouseOverText(const Ogre::String& text)
{
    m_mouseOverText = text;
    // With a height of 0.0375 and a top band of 0.1 the line starts at 0.8625; the bottom band is
    // as high as the top one.
    ShowCentred(m_mouseOverElement, text, 1.0f - m_charHeight - m_topBar);
}

void cl_IngameMenu::PlaceText(cl_VrelTextAreaOverlayElement* element, float anchorX, float anchorY)
{
    // The geometry comes first, since the height read below must be that of the wrapped text. The
    // element keeps its box width; the narrower text width serves only to centre it.
    UpdateTextGeometry(element);
    float width = std::min(element->GetTextWidth(), element->getWidth());
    // Before overlays were first drawn the text has no measure; its box stands in.
    if (!std::isfinite(width))
        width = element->getWidth();
    const float height = element->getHeight();
    // With no bands, a text 0.2 wide and 0.0375 high at anchor (0.5, 0.5) lands at (0.4, 0.3875).
    // The outer minimum wins when a text is too big for the space, so it then runs over the left
    // or top margin, not the right or bottom one.
    const float x = std::min(1.0f - width - m_margin - m_sideBar, std::max(m_margin + m_sideBar, anchorX - width * 0.5f));
    const float y = std::min(1.0f - height - m_margin - m_topBar,
                             std::max(m_margin + m_topBar, anchorY - 2.0f * m_charHeight - height));
    element->setPosition(x, y);
}

cl_VrelTextAreaOverlayElement* cl_IngameMenu::TextElement(const Ogre::String& key, bool& created)
{
    created = false;
    const auto found = m_textElements.find(key);
    if (found != m_textElements.end())
    {
        // The map also holds plain panels, so the cast decides whether this entry can show text;
        // callers must expect null.
        auto* text = dynamic_cast<cl_VrelTextAreaOverlayElement*>(found->second);
        if (!text)
            LOG_W("'%s' is a custom overlay, not a text; the text is not shown.", key.c_str());
        return text;
    }
    Ogre::OverlayContainer* layer = TextLayer();
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!layer || !overlays)
        return nullptr;
    if (overlays->hasOverlayElement(key))
    {
        LOG_W("The text '%s' cannot be made: the name is in use.", key.c_str());
        return nullptr;
    }
    // Position and height are provisional: the show methods set the box again and PlaceText moves
    // it. A subtitle whose speaker has no character in the scene stays at this spot.
    cl_VrelTextAreaOverlayElement* text = CreateTextElement(key, 0.05f, 0.2f, m_textBoxWidth, 0.5f);
    layer->addChild(text);
    // The map holds plain pointers; Ogre's overlay manager owns the elements. An entry must
    // therefore go whenever its element is destroyed.
    m_textElements.emplace(key, text);
    created = true;
    return text;
}

void cl_IngameMenu::ShowOnScreenText(const Ogre::String& text, const Ogre::String& name)
{
    bool created = false;
    cl_VrelTextAreaOverlayElement* element = TextElement(TEXT_PREFIX + name, created);
    if (!element)
        return;
    // Set on every call, because the same key may have served a subtitle in a speaker's colour.
    element->setColour(Ogre::ColourValue::White);
    // The last geometry update fitted the height to the old text, so the box is reset before the
    // new caption is measured.
    element->setDimensions(m_textBoxWidth, 0.5f);
    element->setCaption(text);
    PlaceText(element, 0.5f, 0.5f);
    element->show();
}

void cl_IngameMenu::ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker)
{
    if (!m_subtitlesOn)
        return;
    bool created = false;
    cl_VrelTextAreaOverlayElement* element = TextElement(TEXT_PREFIX + speaker, created);
    if (!element)
        return;
    // The asset is looked up only for a new element; later subtitles of this speaker keep the
    // colour it already has.
    if (created)
    {
        cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
        auto* asset = pools ? dynamic_cast<cl_CharacterAsset*>(pools->FindAsset(speaker)) : nullptr;
        // The bare name is tried first, then the group: "anna", then "characters.anna". The second
        // try also runs when the bare name belongs to an asset of another kind.
        if (!asset && pools)
            asset = dynamic_cast<cl_CharacterAsset*>(pools->FindAsset("characters." + speaker));
        if (asset)
            element->setColour(asset->GetSpeechColour());
    }
    element->setDimensions(m_textBoxWidth, 0.5f);
    element->setCaption(text);
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    cl_Character* character = characters ? characters->GetCharacter(speaker) : nullptr;
    // Without a character there is no anchor, so the text stays where it last stood and only its
    // geometry is refreshed.
    if (character)
    {
        const Ogre::Vector2 anchor = character->GetSpeachPosition();
        PlaceText(element, anchor.x, anchor.y);
    }
    else
        UpdateTextGeometry(element);
    element->show();
}

// Takes the bare name and adds the prefix itself. The element is only hidden, so the next subtitle
// reuses it with its colour.
void cl_IngameMenu::HideSubtitle(const Ogre::String& name)
{
    const auto found = m_textElements.find(TEXT_PREFIX + name);
    if (found != m_textElements.end())
        found->second->hide();
}

void cl_IngameMenu::HideAllSubtitles()
{
    for (auto& entry : m_textElements)
    {
        // Custom overlays under other names stay visible, but one whose own name starts with "st_"
        // is hidden as well.
        if (entry.first.compare(0, 3, TEXT_PREFIX) == 0)
            entry.second->hide();
    }
}

void cl_IngameMenu::AddCustomOverlay(const Ogre::String& name, const Ogre::String& material, float x, float y,
                                     float width, float height)
{
    const auto found = m_textElements.find(name);
    if (found != m_textElements.end())
    {
        found->second->setPosition(x, y);
        found->second->setDimensions(width, height);
        // The entry may have been hidden since it was made, so adding it again also brings it
        // back.
        found->second->show();
        return;
    }
    Ogre::Overlay* overlay = HudOverlay();
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!overlay || !overlays)
        return;
    // Ogre throws on a name in use ("_mousepointer", an element of a script); the script goes on without it.
    if (overlays->hasOverlayElement(name))
    {
        LOG_W("The custom overlay '%s' cannot be made: the name is in use.", name.c_str());
        return;
    }
    auto* panel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", name));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setDimensions(width, height);
    panel->setPosition(x, y);
    SetElementMaterial(panel, material);
    // The panel becomes a root of the overlay, not a child of the text layer, which is why Detach
    // has a branch for elements without a parent.
    overlay->add2D(panel);
    panel->show();
    m_textElements.emplace(name, panel);
}

void cl_IngameMenu::RemoveCustomOverlay(const Ogre::String& name)
{
    const auto found = m_textElements.find(name);
    if (found == m_textElements.end())
        return;
    // The pointer is saved before the erase invalidates the iterator. Then the element leaves its
    // parent or overlay, and only after that is it destroyed, so nothing still refers to it.
    Ogre::OverlayElement* element = found->second;
    m_textElements.erase(found);
    Detach(HudOverlay(), element);
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(element);
}
