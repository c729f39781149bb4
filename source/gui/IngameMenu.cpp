// The HUD's overlays, visibility, pointer, pillar boxes and hot-spot markers;
// its texts and custom overlays are in IngameMenuTexts.cpp.
#include "gui/IngameMenu.h"

#include "app/services/Preferences.h"
#include "assets/AssetLogic.h"
#include "assets/GameState.h"
#include "assets/ItemAsset.h"
#include "common/Localizer.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "graphics/ItemManager.h"
#include "graphics/Scene.h"
#include "graphics/SceneManager.h"
#include "gui/DialogGui.h"
#include "gui/GUISystem.h"
#include "gui/IGuiHost.h"
#include "gui/IMinigameInput.h"
#include "gui/InventoryGui.h"
#include "gui/PartyGui.h"
#include "gui/VrelTextAreaOverlayElement.h"

#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <OgreResourceGroupManager.h>

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgrePanelOverlayElement.h>

#include <cmath>
#include <set>

namespace
{
// Takes over an overlay that already has the name, because Ogre's create throws on a taken one.
// The z-order is set and the overlay shown in either case.
Ogre::Overlay* CreateOverlay(const Ogre::String& name, unsigned short zOrder)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.getByName(name);
    if (!overlay)
        overlay = overlays.create(name);
    overlay->setZOrder(zOrder);
    overlay->show();
    return overlay;
}

// Relative metrics make every later position and size a fraction of the window. Ogre throws when
// an element of that name exists, so a panel has to be destroyed before its name is used again.
Ogre::OverlayContainer* CreatePanel(const Ogre::String& name, const Ogre::String& material)
{
    auto* panel =
        static_cast<Ogre::OverlayContainer*>(Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", name));
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    cl_IngameMenu::SetElementMaterial(panel, material);
    panel->show();
    return panel;
}

void ShowOverlay(Ogre::Overlay* overlay, bool show)
{
    if (!overlay)
        return;
    if (show)
        overlay->show();
    else
        overlay->hide();
}

// Ogre's destroy throws on an unknown name, hence the look-up first.
void DestroyOverlayByName(const Ogre::String& name)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    if (overlays.getByName(name))
        overlays.destroy(name);
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Only a parent
// container is told of the removal; a panel that sits directly in an overlay has no parent and
// must be taken out of that overlay by the caller beforehand.
void DestroyElement(Ogre::OverlayElement*& element)
{
    if (!element)
        return;
    if (Ogre::OverlayContainer* parent = element->getParent())
        parent->removeChild(element->getName());
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(element);
    element = nullptr;
}

/** Whether the picture of the icon material's first texture unit is there to load. */
bool HasIconTexture(const Ogre::String& material)
{
    Ogre::MaterialPtr icon = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT);
    if (!icon || icon->getNumTechniques() == 0 || icon->getTechnique(0)->getNumPasses() == 0)
        return false;
    Ogre::Pass* pass = icon->getTechnique(0)->getPass(0);
    // A pass without texture units has no picture that could be missing, so it counts as present.
    if (pass->getNumTextureUnitStates() == 0)
        return true;
    const Ogre::String& picture = pass->getTextureUnitState(0)->getTextureName();
    return Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(picture);
}

// A reference to a derived pointer cannot bind to DestroyElement's parameter, so a copy goes in
// and the caller's own pointer is nulled here.
template <typename T> void DestroyTyped(T*& element)
{
    Ogre::OverlayElement* plain = element;
    DestroyElement(plain);
    element = nullptr;
}
}  // namespace

void cl_IngameMenu::SetElementMaterial(Ogre::OverlayElement* element, const Ogre::String& material)
{
    // The markers come through here on every update, so an unchanged material returns before the
    // look-up.
    if (element->getMaterialName() == material)
        return;
    // Ogre throws on a material it does not know; the element keeps the one it has, and one line says so.
    if (!Ogre::MaterialManager::getSingleton().resourceExists(material, Ogre::RGN_AUTODETECT))
    {
        // Static, so each missing name is logged once per run and not again on every update.
        static std::set<Ogre::String> missing;
        if (missing.insert(material).second)
            LOG_W("The material '%s' of the HUD element '%s' does not exist.", material.c_str(),
                  element->getName().c_str());
        return;
    }
    element->setMaterialName(material);
}

cl_IngameMenu::cl_IngameMenu()
    : m_inventory(std::make_unique<cl_InventoryGui>()),
      m_party(std::make_unique<cl_PartyGui>()),
      m_dialog(std::make_unique<cl_DialogGui>(this))
{
}

// Defaulted in this file, where the panel classes are complete types, as deleting through a
// unique_ptr requires.
cl_IngameMenu::~cl_IngameMenu() = default;

// Sizes above zero take precedence over the overlay manager's. They are only stored here; the
// bands and the layout follow at the next SetPillarBoxAspectRange.
void cl_IngameMenu::SetViewportSize(int width, int height)
{
    m_viewportWidth = width;
    m_viewportHeight = height;
}

// Yields 0 when neither a set size nor an overlay manager is there, so callers test for zero
// before they divide.
float cl_IngameMenu::ViewportWidth() const
{
    if (m_viewportWidth > 0)
        return static_cast<float>(m_viewportWidth);
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays ? static_cast<float>(overlays->getViewportWidth()) : 0.0f;
}

float cl_IngameMenu::ViewportHeight() const
{
    if (m_viewportHeight > 0)
        return static_cast<float>(m_viewportHeight);
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays ? static_cast<float>(overlays->getViewportHeight()) : 0.0f;
}

// Falls back to the name, so that showing and hiding also work on an overlay that exists while
// m_overlay is unset. The result can be null, which ShowOverlay accepts.
Ogre::Overlay* cl_IngameMenu::HudOverlay() const
{
    if (m_overlay)
        return m_overlay;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    return overlays ? overlays->getByName("_ingamemenu") : nullptr;
}

// -------------------------------------------------------------------------------------------------
// Set-up and tear-down

void cl_IngameMenu::Init()
{
    // Without an overlay manager nothing is marked as initialised, so a later call can still do
    // the work.
    if (m_initialised || !Ogre::OverlayManager::getSingletonPtr())
        return;
    m_hudVisible = true;
    m_inventoryMayOpen = true;
    // Higher z-orders are drawn later: the background at 600 lies under the HUD at 601, the bands
    // at 630 cover both, and the markers (648), the held item's tag (649) and the pointer (650)
    // stay above the bands.
    m_overlay = CreateOverlay("_ingamemenu", 601);
    m_backgroundOverlay = CreateOverlay("_ingamemenu_bg", 600);
    m_pillarBoxOverlay = CreateOverlay("_ol_pillarbox", 630);

    const float height = ViewportHeight();
    const float aspect = height > 0.0f ? ViewportWidth() / height : 1.0f;
    m_leftPillarBox = CreatePanel("_leftpillarbox", "gui/pillarbox");
    m_rightPillarBox = CreatePanel("_rightpillarbox", "gui/pillarbox");
    m_topPillarBox = CreatePanel("_toppillarbox", "gui/pillarbox");
    m_bottomPillarBox = CreatePanel("_bottompillarbox", "gui/pillarbox");
    for (Ogre::OverlayContainer* box : {m_leftPillarBox, m_rightPillarBox, m_topPillarBox, m_bottomPillarBox})
    {
        box->setColour(Ogre::ColourValue::Black);
        m_pillarBoxOverlay->add2D(box);
    }

    m_mouseOverlay = CreateOverlay("_ol_mouse", 650);
    m_mouseTagOverlay = CreateOverlay("_ol_mousetag", 649);
    m_hotSpotOverlay = CreateOverlay("_ol_hotspots", 648);

    // The panels build into the overlays they are handed, so those have to exist by now.
    m_inventory->Init(m_overlay, m_backgroundOverlay);
    m_party->Init(m_backgroundOverlay);
    m_dialog->Init(m_overlay);

    m_mouseOverElement = CreateTextElement("_mouseovertext", 0.0f, 0.0f, 1.0f, m_charHeight);
    m_currentHintElement = CreateTextElement("_currenthint", 0.0f, 0.0f, 1.0f, m_charHeight);
    for (cl_VrelTextAreaOverlayElement* text : {m_mouseOverElement, m_currentHintElement})
    {
        text->setCaption("");
        text->show();
        TextLayer()->addChild(text);
    }

    m_pointerBaseWidth = 0.04f;
    // Multiplying by the aspect makes the pointer square in pixels: at 1920 x 1080 the width is
    // 0.04 x 1920 = 76.8 and the height 0.0711 x 1080 = 76.8.
    m_pointerBaseHeight = 0.04f * aspect;
    m_pointer = CreatePanel("_mousepointer", "gui/mp_none");
    m_pointer->setPosition(0.0f, 0.0f);
    m_pointer->setDimensions(m_pointerBaseWidth, m_pointerBaseHeight);
    m_mouseOverlay->add2D(m_pointer);
    m_mouseTag = CreatePanel("_mousetag", "BaseWhiteNoLighting");
    m_mouseTag->setPosition(0.0f, 0.0f);
    m_mouseTag->setDimensions(0.04f, 0.04f * aspect);
    m_mouseTagOverlay->add2D(m_mouseTag);
    // The tag shows only while an item is held.
    m_mouseTag->hide();
    if (m_hardwareCursor)
        m_mouseOverlay->hide();

    m_initialised = true;
    // Places the bands and ends in LayoutPanels, so it comes after the boxes and the panels have
    // been set up.
    SetPillarBoxAspectRange(MIN_ASPECT, MAX_ASPECT);
    m_textBoxWidth = m_charHeight * 0.3f * 60.0f;
    // The game components call back through this list when the hovered or held item changes. It
    // holds a plain pointer, which Shutdown has to take out again.
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->GetListeners().push_back(this);
}

void cl_IngameMenu::Shutdown()
{
    if (!m_initialised)
        return;
    // Cleared first, so a repeated call returns at once and a later Init may build everything
    // anew.
    m_initialised = false;
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        game->GetListeners().remove(this);
    m_dialog->Shutdown();
    m_party->Shutdown();
    m_inventory->Shutdown();
    DestroyHotSpotMarkers();
    // The overlays let go of their panels first: an overlay keeps no note of a destroyed one.
    for (Ogre::Overlay* overlay : {m_overlay, m_backgroundOverlay, m_pillarBoxOverlay, m_mouseOverlay,
                                   m_mouseTagOverlay, m_hotSpotOverlay})
    {
        if (overlay)
            overlay->clear();
    }
    for (auto& entry : m_textElements)
        DestroyElement(entry.second);
    m_textElements.clear();
    // The texts go before m_textLayer, because DestroyElement takes each one out of its parent,
    // which must still be alive then.
    DestroyTyped(m_mouseOverElement);
    DestroyTyped(m_currentHintElement);
    DestroyTyped(m_textLayer);
    DestroyTyped(m_pointer);
    DestroyTyped(m_mouseTag);
    DestroyTyped(m_leftPillarBox);
    DestroyTyped(m_rightPillarBox);
    DestroyTyped(m_topPillarBox);
    DestroyTyped(m_bottomPillarBox);
    m_overlay = m_backgroundOverlay = m_pillarBoxOverlay = nullptr;
    m_mouseOverlay = m_mouseTagOverlay = m_hotSpotOverlay = nullptr;
    for (const char* name : {"_ingamemenu", "_ingamemenu_bg", "_ol_pillarbox", "_ol_mouse", "_ol_mousetag",
                             "_ol_hotspots"})
        DestroyOverlayByName(name);
}

// -------------------------------------------------------------------------------------------------
// Visibility

void cl_IngameMenu::ResetHud()
{
    // Brings the HUD to its starting look without destroying the overlays: panels closed, texts
    // emptied, markers gone. It leaves m_hudVisible alone, so a HUD hidden by HideHud stays
    // hidden.
    m_inventoryMayOpen = true;
    m_inventory->SetOpen(false);
    m_party->HideContainer();
    m_dialog->Hide();
    HideAllSubtitles();
    if (m_mouseTag)
        m_mouseTag->hide();
    SetMouseOverText("");
    if (m_pointer)
        m_pointer->show();
    m_hotSpotsShown = false;
    // Markers of a Space held through the reset would stay on screen until the next press.
    DestroyHotSpotMarkers();
    // Only the flag changes here; the next SetPointerMaterial sees it and brings the pointer back.
    m_pointerHidden = false;
    HideHotSpotHint();
    if (m_currentHintElement)
        m_currentHintElement->setCaption("");
}

// Hides only the HUD and its background. The bands, the hot-spot markers and the pointer have
// overlays of their own and are not touched.
void cl_IngameMenu::HideHud()
{
    m_hudVisible = false;
    ShowOverlay(HudOverlay(), false);
    ShowOverlay(m_backgroundOverlay, false);
}

void cl_IngameMenu::ShowHud()
{
    // The party container is decided by its members before the overlays appear. Before Init the
    // party panel has not been set up, so the step is left out.
    if (m_initialised)
        m_party->ShowContainerByMembers();
    m_hudVisible = true;
    ShowOverlay(HudOverlay(), true);
    ShowOverlay(m_backgroundOverlay, true);
}

void cl_IngameMenu::HidePointer()
{
    // SetPointerMaterial reads this flag; without it the next pointer update would show the
    // overlay again.
    m_pointerHidden = true;
    ShowOverlay(m_mouseOverlay, false);
    ShowOverlay(m_mouseTagOverlay, false);
    if (m_hardwareCursor && m_host)
        m_host->ParkCursor();
}

void cl_IngameMenu::ShowPointer()
{
    m_pointerHidden = false;
    // With the hardware cursor the window's cursor is the pointer; the panel stays hidden.
    ShowOverlay(m_mouseOverlay, !m_hardwareCursor);
    ShowOverlay(m_mouseTagOverlay, true);
    if (m_hardwareCursor && m_host)
        m_host->RestoreCursor();
}

// -------------------------------------------------------------------------------------------------
// Pointer

Ogre::String cl_IngameMenu::ChoosePointerMaterial(const st_PointerState& state)
{
    // The order of the tests is the priority: leave beats wait, then use, take and selected, and
    // all of these beat whatever item lies under the pointer. With both wait and use set the
    // result is "gui/mp_wait".
    if (state.leave)
        return "gui/mp_leave";
    if (state.wait)
        return "gui/mp_wait";
    if (state.use)
        return "gui/mp_use";
    if (state.take)
        return "gui/mp_take";
    if (state.selected || state.dialogOptionHovered)
        return "gui/mp_selected";
    // Tested after the flags, so a pointer asked for by a flag shows even while interaction is not
    // allowed.
    if (!state.interactionAllowed)
        return "gui/mp_skip";
    if (!state.itemHovered)
        return "gui/mp_none";
    // With empty hands the hovered item's mode completes the name: a mode "look" gives
    // "gui/mp_look". Once an item is held the mode no longer counts, only whether the hovered item
    // accepts the held one.
    if (!state.itemHeld)
        return "gui/mp_" + state.hoveredMode;
    return state.heldItemAccepted ? "gui/mp_used_by" : "gui/mp_none";
}

// Cuts the part up to the first slash, so "gui/mp_use" becomes "mp_use", the name the host loads
// its cursor by. A name without a slash, or with one in front, is returned whole.
Ogre::String cl_IngameMenu::CursorName(const Ogre::String& material)
{
    const size_t slash = material.find('/');
    if (slash == Ogre::String::npos || slash == 0)
        return material;
    return material.substr(slash + 1);
}

void cl_IngameMenu::UpdatePointer()
{
    // Over the main menu the pointer is the plain arrow: a chapter held behind the title keeps its flags.
    // The main menu's screen covers the whole window: no bands over it either.
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    const bool overMainMenu = gui && gui->GetIngameMenu() == this && gui->IsMainMenuShown();
    // The two being equal means the bands are in the wrong state, either visible over the menu or
    // hidden without it. Only then is the overlay switched.
    if (m_pillarBoxOverlay && m_pillarBoxOverlay->isVisible() == overMainMenu)
        ShowOverlay(m_pillarBoxOverlay, !overMainMenu);
    if (overMainMenu)
    {
        SetPointerMaterial("gui/mp_none");
        return;
    }
    // Built afresh on each call from the pointer flags and the game components. Without game
    // components the fields about items and dialog keep their defaults.
    st_PointerState state;
    state.leave = m_pointerLeave;
    state.wait = m_pointerWait;
    state.use = m_pointerUse;
    state.take = m_pointerTake;
    state.selected = m_pointerSelected;
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
    {
        cl_DialogSystem* dialog = game->GetDialogSystem();
        // A hovered option counts only while a dialog is active, so an index left from an earlier
        // dialog cannot change the pointer.
        state.dialogOptionHovered = dialog && dialog->IsActive() && m_dialog->GetHoveredOption() >= 0;
        state.interactionAllowed = game->IsInteractionAllowed();
        cl_ItemAsset* hovered = game->GetHoveredItem();
        cl_ItemAsset* held = game->GetHeldItem();
        state.itemHovered = hovered != nullptr;
        state.itemHeld = held != nullptr;
        if (hovered)
        {
            state.hoveredMode = hovered->GetInteractionMode();
            // Both the held item and the hovered item's logic may be null; either one makes this
            // false, and the pointer then falls to "gui/mp_none".
            state.heldItemAccepted = held && hovered->GetLogic() && hovered->GetLogic()->AcceptsInteractionItem(held);
        }
    }
    SetPointerMaterial(ChoosePointerMaterial(state));
}

void cl_IngameMenu::SetPointerMaterial(const Ogre::String& material)
{
    // Compared before the member is overwritten. It spares only the panel's material change; the
    // visibility is set on every call, whether or not the name changed.
    const bool changed = material != m_pointerMaterial;
    m_pointerMaterial = material;
    if (!m_hardwareCursor)
    {
        if (m_pointer && changed)
            SetElementMaterial(m_pointer, material);
        if (!m_pointerHidden)
            ShowPointer();
        return;
    }
    // A hidden pointer keeps its cursor parked; ShowPointer and the next tick bring it back.
    if (m_host && !m_pointerHidden)
        m_host->GetCursor(CursorName(material));
    ShowOverlay(m_mouseOverlay, false);
}

// Marks the press by a smaller pointer: the panel shrinks to nine tenths, from 0.04 to 0.036 in
// width, while a hardware cursor is switched to its small picture by the host. It works from the
// base size, so repeated presses do not shrink it further.
void cl_IngameMenu::OnPointerPressed()
{
    if (m_hardwareCursor)
    {
        if (m_host)
            m_host->SetSmallCursor(true);
    }
    else if (m_pointer)
        m_pointer->setDimensions(m_pointerBaseWidth * 0.9f, m_pointerBaseHeight * 0.9f);
}

void cl_IngameMenu::RestorePointerSize()
{
    if (m_pointer)
        m_pointer->setDimensions(m_pointerBaseWidth, m_pointerBaseHeight);
}

void cl_IngameMenu::OnHoveredItemChanged(cl_ItemAsset*)
{
    // The argument is not needed, since UpdatePointer asks the game components for the hovered
    // item itself. They must therefore hold the new item before they tell their listeners.
    UpdatePointer();
}

void cl_IngameMenu::OnHeldItemChanged(cl_ItemAsset* item)
{
    // Every way out without a usable icon passes an empty material, which hides the tag. Otherwise
    // the icon of the item held before would stay at the pointer.
    if (!item)
    {
        SetMouseTagMaterial("");
        return;
    }
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    // The icon materials belong to the chapter's group, which exists only while a chapter is loaded.
    if (!items || !groups.resourceGroupExists("CHAPTERDATA"))
    {
        LOG_W("The held item '%s' has no icon without a chapter.", item->GetId().c_str());
        SetMouseTagMaterial("");
        return;
    }
    try
    {
        const Ogre::String material = items->GetItemIconTexture(item->GetId(), "mpt");
        // A material can exist while its picture does not, so the picture is looked up before the
        // tag is shown.
        if (!HasIconTexture(material))
        {
            static std::set<Ogre::String> told;
            if (told.insert(material).second)
                LOG_W("The held item '%s' has no icon picture.", item->GetId().c_str());
            SetMouseTagMaterial("");
            return;
        }
        SetMouseTagMaterial(material);
    }
    catch (const Ogre::Exception& e)
    {
        LOG_W("The held item '%s' has no icon: %s", item->GetId().c_str(), e.getDescription().c_str());
        SetMouseTagMaterial("");
    }
}

void cl_IngameMenu::SetMouseTagMaterial(const Ogre::String& material)
{
    if (!m_mouseTag)
        return;
    if (material.empty())
    {
        m_mouseTag->hide();
        return;
    }
    SetElementMaterial(m_mouseTag, material);
    // The cast holds because CreatePanel makes elements of type "Panel". The coordinates put the
    // whole picture on the tag once.
    static_cast<Ogre::PanelOverlayElement*>(m_mouseTag)->setUV(0.0f, 0.0f, 1.0f, 1.0f);
    m_mouseTag->show();
}

// -------------------------------------------------------------------------------------------------
// Pillar boxes

void cl_IngameMenu::SetPillarBoxAspectRange(float minimum, float maximum)
{
    const float width = ViewportWidth();
    const float height = ViewportHeight();
    // A window without height counts as square, which avoids a division by zero.
    m_viewportAspect = height > 0.0f ? width / height : 1.0f;
    if (m_viewportAspect > maximum)
    {
        // Leaves exactly the maximum aspect between the bands. With a window of 2.0 and a maximum
        // of 1.6 each side bar is (1 - 0.8) x 0.5 = 0.1, and the remaining 0.8 of the width has
        // the aspect 1.6.
        m_sideBar = (1.0f - maximum / m_viewportAspect) * 0.5f;
        m_topBar = 0.0f;
    }
    else
    {
        // The same reckoning for a window that is too narrow: aspect 1.0 against a minimum of 1.25
        // gives 0.1 at the top and at the bottom. Within the range both bars are 0, and side and
        // top bars never appear together.
        m_topBar = m_viewportAspect < minimum ? (1.0f - m_viewportAspect / minimum) * 0.5f : 0.0f;
        m_sideBar = 0.0f;
    }
    // One pixel past every edge, so that no line of the picture shows beside a band.
    const float px = height > 0.0f ? 1.0f / height : 0.0f;
    const float py = width > 0.0f ? 1.0f / width : 0.0f;
    if (m_leftPillarBox && m_rightPillarBox)
    {
        if (m_sideBar > 0.0f)
        {
            for (Ogre::OverlayContainer* box : {m_leftPillarBox, m_rightPillarBox})
            {
                box->setDimensions(m_sideBar + 2.0f * px, 1.0f + 2.0f * py);
                box->show();
            }
            m_leftPillarBox->setPosition(-px, -py);
            // The box is wider than the bar by twice px, so it starts px inside the bar's edge and
            // ends px beyond the window.
            m_rightPillarBox->setPosition(1.0f - m_sideBar - px, -py);
        }
        else
        {
            m_leftPillarBox->hide();
            m_rightPillarBox->hide();
        }
    }
    if (m_topPillarBox && m_bottomPillarBox)
    {
        if (m_topBar > 0.0f)
        {
            for (Ogre::OverlayContainer* box : {m_topPillarBox, m_bottomPillarBox})
            {
                box->setDimensions(1.0f + 2.0f * px, m_topBar + 2.0f * py);
                box->show();
            }
            m_topPillarBox->setPosition(-px, -py);
            m_bottomPillarBox->setPosition(-px, 1.0f - m_topBar - py);
        }
        else
        {
            m_topPillarBox->hide();
            m_bottomPillarBox->hide();
        }
    }
    const float s = m_sideBar;
    const float t = m_topBar;
    // The panels keep clear of the bands by these values, so they are worked out anew whenever the
    // bars change.
    m_layout.inventoryWidth = 1.0f - 2.0f * s;
    m_layout.inventoryHeight = 0.125f;
    m_layout.inventoryX = s;
    // Leaves one text line free between the inventory and the lower band: with a character height
    // of 0.03 and a bar of 0.1 the panel runs from 0.745 to 0.87, and the band starts at 0.9.
    m_layout.inventoryY = 0.875f - m_charHeight - t;
    m_layout.partyWidth = 1.0f - 2.0f * s;
    m_layout.partyHeight = 0.125f;
    m_layout.partyX = s + 0.02f;
    m_layout.partyY = t + 0.02f;
    // Keeps a margin of 0.05 on both sides: the panel starts at s + 0.05 and ends at 0.95 - s.
    m_layout.dialogWidth = 0.9f - 2.0f * s;
    m_layout.dialogX = s + 0.05f;
    m_layout.dialogBottom = 1.0f - t;
    LayoutPanels();
}

// -------------------------------------------------------------------------------------------------
// Hot spots

int cl_IngameMenu::ReadDifficulty() const
{
    cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr();
    // Without a script system the difficulty reads as 0, which allows the markers under the
    // default preference.
    return scripts ? scripts->GetDifficulty() : 0;
}

Ogre::String cl_IngameMenu::ReadHotSpotsPreference() const
{
    cl_Preferences* preferences = cl_Preferences::GetSingletonPtr();
    return preferences ? preferences->GetValue("hotspots") : Ogre::String();
}

// The preference "off" forbids the markers at every difficulty. "default", which also stands for
// an empty value, forbids them only at difficulty 1, and any other value allows them throughout.
bool cl_IngameMenu::AreHotSpotsAllowed()
{
    Ogre::String preference = ReadHotSpotsPreference();
    if (preference.empty())
        preference = "default";
    if (preference == "off")
        return false;
    return !(ReadDifficulty() == 1 && preference == "default");
}

void cl_IngameMenu::CollectHotSpots(std::vector<st_HotSpot>& hotSpots) const
{
    cl_SceneManager* scenes = cl_SceneManager::GetSingletonPtr();
    if (scenes && scenes->GetCurrentScene())
        scenes->GetCurrentScene()->GetHotSpots(hotSpots);
    // The minigame comes second because it edits the list the scene has filled. Without a current
    // scene it is given the list as the caller passed it in.
    cl_GUISystem* gui = cl_GUISystem::GetSingletonPtr();
    if (gui && gui->GetMinigameInput() && gui->GetMinigameInput()->IsMinigameRunning())
        gui->GetMinigameInput()->AdjustMinigameHotspots(hotSpots);
}

// Starts from an empty map, so no marker from an earlier showing is carried over.
void cl_IngameMenu::ShowHotSpotMarkers()
{
    DestroyHotSpotMarkers();
    UpdateHotSpotMarkers();
}

void cl_IngameMenu::UpdateHotSpotMarkers()
{
    // The list is collected anew on each update and matched to the markers by id: existing markers
    // are moved, new ones are created, and those whose hot spot is gone are destroyed.
    std::vector<st_HotSpot> hotSpots;
    CollectHotSpots(hotSpots);
    // One pulse a second, starting at its base size.
    const float pulse = 1.0f + 0.2f * std::sin(m_clock * 2.0f * Ogre::Math::PI);
    for (auto& entry : m_hotSpotMarkers)
        entry.second.seen = false;
    for (const st_HotSpot& hotSpot : hotSpots)
        UpdateHotSpotMarker(hotSpot);
    for (auto it = m_hotSpotMarkers.begin(); it != m_hotSpotMarkers.end();)
    {
        if (it->second.seen)
        {
            ++it;
            continue;
        }
        // The map entry holds only a plain pointer, so the panel has to be destroyed before the
        // entry is erased.
        DestroyMarker(it->second);
        it = m_hotSpotMarkers.erase(it);
    }
    for (auto& entry : m_hotSpotMarkers)
    {
        st_HotSpotMarker& marker = entry.second;
        const float width = pulse * marker.baseWidth;
        const float height = pulse * marker.baseHeight;
        marker.panel->setDimensions(width, height);
        // Positions are top left corners, so half the current size is taken off to keep the centre
        // still. A width of 0.048 around 0.5 starts at 0.476.
        marker.panel->setPosition(marker.centreX - width * 0.5f, marker.centreY - height * 0.5f);
    }
}

void cl_IngameMenu::UpdateHotSpotMarker(const st_HotSpot& hotSpot)
{
    // Hot spots with the same id share one marker, and the last one in the list sets its place and
    // material.
    auto found = m_hotSpotMarkers.find(hotSpot.assetId);
    if (found == m_hotSpotMarkers.end())
    {
        if (!m_hotSpotOverlay)
            return;
        st_HotSpotMarker marker;
        marker.id = hotSpot.assetId;
        marker.baseWidth = 0.04f;
        marker.baseHeight = 0.04f * m_viewportAspect;
        // The panel's name carries the id and must be free. DestroyMarker frees it again, so the
        // hot spot can return later.
        Ogre::OverlayContainer* panel = CreatePanel("_olc_hotspot_" + hotSpot.assetId, "BaseWhiteNoLighting");
        panel->setDimensions(marker.baseWidth, marker.baseHeight);
        m_hotSpotOverlay->add2D(panel);
        marker.panel = panel;
        found = m_hotSpotMarkers.emplace(hotSpot.assetId, marker).first;
    }
    st_HotSpotMarker& marker = found->second;
    marker.seen = true;
    marker.centreX = hotSpot.x;
    marker.centreY = hotSpot.y;
    // Set on every update, since the interaction mode can change while the marker is up. If no
    // such material exists, a new marker keeps the plain white one.
    SetElementMaterial(marker.panel, "gui/hs_" + hotSpot.interactionMode);
}

void cl_IngameMenu::DestroyMarker(st_HotSpotMarker& marker)
{
    if (!marker.panel)
        return;
    // Taken out of the overlay first, which would otherwise go on pointing at the destroyed panel.
    if (m_hotSpotOverlay)
        m_hotSpotOverlay->remove2D(static_cast<Ogre::OverlayContainer*>(marker.panel));
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(marker.panel);
    marker.panel = nullptr;
}

void cl_IngameMenu::DestroyHotSpotMarkers()
{
    for (auto& entry : m_hotSpotMarkers)
        DestroyMarker(entry.second);
    m_hotSpotMarkers.clear();
}

void cl_IngameMenu::ShowHotSpotHint()
{
    const Ogre::String key = ReadDifficulty() != 0 ? "hotspot_hint_hard" : "hotspot_hint_normal";
    cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
    const Ogre::String text = localizer ? localizer->GetText(key) : key;
    // A key without a translation is shown as it is, so the player never gets an empty hint over a
    // dimmed screen.
    ShowOnScreenText(text.empty() ? key : text, "hotspots_hint");
    AddCustomOverlay("hotspot_hint_fade", "dimout", 0.0f, 0.0f, 1.0f, 1.0f);
    // An overlay's containers are drawn in the order they joined it: the texts' layer joins again
    // after the dim, so that the hint stands over the dimmed screen rather than dimmed with it.
    Ogre::Overlay* overlay = HudOverlay();
    if (overlay && m_textLayer)
    {
        overlay->remove2D(m_textLayer);
        overlay->add2D(m_textLayer);
    }
}

// Takes away both parts of ShowHotSpotHint by the names used there, so the names must stay the
// same in both methods. ResetHud calls it without asking whether a hint is up.
void cl_IngameMenu::HideHotSpotHint()
{
    HideSubtitle("hotspots_hint");
    RemoveCustomOverlay("hotspot_hint_fade");
}

void cl_IngameMenu::ShowCurrentHint()
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    ShowCentred(m_currentHintElement, state ? state->GetCurrentHint() : Ogre::String(), m_topBar);
}

void cl_IngameMenu::OnKeyReleased(int key)
{
    if (key != KEY_SPACE)
        return;
    // Space brought up either the markers or the hint; m_hotSpotsShown tells which of them has to
    // go.
    if (!m_hotSpotsShown)
        HideHotSpotHint();
    else
    {
        // Back to zero, so that the next pulse starts at the base size.
        m_clock = 0.0f;
        m_hotSpotsShown = false;
        DestroyHotSpotMarkers();
    }
    // The current hint goes with the released key in both cases.
    if (m_currentHintElement)
        m_currentHintElement->setCaption("");
}
