#include "gui/IngameMenu.h"

#include "gui/DialogGui.h"
#include "gui/InventoryGui.h"

#include "assets/CharacterAsset.h"
#include "assets/PoolManager.h"
#include "graphics/Character.h"
#include "graphics/CharacterManager.h"
#include "common/Logger.h"

#include <OgreException.h>

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

namespace
{
const char* const SUBTITLE_LAYER = "_ingamemenu_subtitles";
}  // namespace

cl_IngameMenu::cl_IngameMenu()
    : m_inventory(std::make_unique<cl_InventoryGui>()), m_dialog(std::make_unique<cl_DialogGui>())
{
}

cl_IngameMenu::~cl_IngameMenu() = default;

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

Ogre::TextAreaOverlayElement* cl_IngameMenu::SubtitleElement(const Ogre::String& name)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    Ogre::Overlay* overlay = overlays ? overlays->getByName("_ingamemenu") : nullptr;
    if (!overlay)
        return nullptr;
    const Ogre::String elementName = "st_" + name;
    if (overlays->hasOverlayElement(elementName))
        return dynamic_cast<Ogre::TextAreaOverlayElement*>(overlays->getOverlayElement(elementName));
    Ogre::OverlayContainer* layer = overlay->getChild(SUBTITLE_LAYER);
    if (!layer)
    {
        layer = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", SUBTITLE_LAYER));
        layer->setMetricsMode(Ogre::GMM_RELATIVE);
        layer->setDimensions(1.0f, 1.0f);
        overlay->add2D(layer);
    }
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(overlays->createOverlayElement("TextArea", elementName));
    text->setMetricsMode(Ogre::GMM_RELATIVE);
    text->setDimensions(0.8f, 0.1f);
    text->setAlignment(Ogre::TextAreaOverlayElement::Center);
    try
    {
        text->setFontName("Vrel/DejaVuSans");
    }
    catch (const Ogre::Exception& e)
    {
        VREL_LOG(LOG_ERROR, "The subtitle '%s' has no font: %s", elementName.c_str(), e.getDescription().c_str());
    }
    const float charHeight = m_fontSize > 0.0f ? m_fontSize : 0.03375f;
    text->setCharHeight(charHeight);
    text->setSpaceWidth(charHeight * 0.3f);
    layer->addChild(text);
    m_subtitleNames.insert(name);
    return text;
}

void cl_IngameMenu::ShowText(const Ogre::String& name, const Ogre::String& text, const Ogre::ColourValue& colour,
                             float x, float y)
{
    Ogre::TextAreaOverlayElement* element = SubtitleElement(name);
    if (!element)
        return;
    element->setCaption(text);
    element->setColour(colour);
    element->setPosition(x, y);
    element->show();
}

void cl_IngameMenu::ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker)
{
    if (!m_subtitles)
        return;
    cl_CharacterManager* characters = cl_CharacterManager::GetSingletonPtr();
    cl_Character* character = characters ? characters->GetCharacter(speaker) : nullptr;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    const Ogre::String id = character ? character->GetCharacterId() : speaker;
    auto* asset = dynamic_cast<cl_CharacterAsset*>(pools ? pools->FindAsset(id) : nullptr);
    if (!asset && pools)
        asset = dynamic_cast<cl_CharacterAsset*>(pools->FindAsset("characters." + id));
    if (asset)
        colour = asset->GetSpeechColour();
    const Ogre::Vector2 place = character ? character->GetSpeachPosition() : Ogre::Vector2(0.5f, 0.15f);
    ShowText(speaker, text, colour, place.x, place.y);
}

void cl_IngameMenu::HideSubtitle(const Ogre::String& name)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays && overlays->hasOverlayElement("st_" + name))
        overlays->getOverlayElement("st_" + name)->hide();
}

void cl_IngameMenu::ShowOnScreenText(const Ogre::String& text, const Ogre::String& slot)
{
    ShowText(slot, text, Ogre::ColourValue::White, 0.5f, 0.5f);
}

void cl_IngameMenu::HideAllSubtitles()
{
    for (const Ogre::String& name : m_subtitleNames)
        HideSubtitle(name);
}
