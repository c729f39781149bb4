/*
 * Keeps a row of Ogre overlay elements in step with the items of the current character. Inventory
 * events add, remove or re-skin icons and a held item marks its own; Update then advances each
 * icon's pop and size, and Layout turns those numbers into positions and dimensions. GetItemAt
 * reads the element rectangles back, so its answer follows the last Layout, and it also sets the
 * hover state by which Update enlarges icons. No icon can exist before Init, and Shutdown must run
 * while the joined inventory is still alive.
 */
#include "gui/InventoryGui.h"

#include "assets/ItemAsset.h"
#include "common/Logger.h"
#include "common/XmlHelpers.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/Inventory.h"
#include "graphics/ItemManager.h"
#include "gui/IngameMenu.h"

#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreMath.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <cmath>

namespace
{
// Overlay element names are global in Ogre, so these two share one name space with the icons,
// which are named by item id.
const char* const BACK_PANEL = "_inventory_bg";
const char* const FRONT_PANEL = "_inventory_fg";

Ogre::OverlayContainer* CreateBarPanel(const Ogre::String& name)
{
    auto* panel =
        static_cast<Ogre::OverlayContainer*>(Ogre::OverlayManager::getSingleton().createOverlayElement("Panel", name));
    // Relative metrics make positions and sizes fractions of the screen, the unit that Layout and
    // GetItemAt calculate in.
    panel->setMetricsMode(Ogre::GMM_RELATIVE);
    panel->setDimensions(1.0f, 1.0f);
    return panel;
}

/** The first texture unit of the material's first pass, null without one. */
Ogre::TextureUnitState* FirstTextureUnit(const Ogre::String& material)
{
    if (material.empty())
        return nullptr;
    Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_AUTODETECT);
    // The order of the tests matters: each one makes the next index valid.
    if (!found || found->getNumTechniques() == 0 || found->getTechnique(0)->getNumPasses() == 0)
        return nullptr;
    Ogre::Pass* pass = found->getTechnique(0)->getPass(0);
    return pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : nullptr;
}
}  // namespace

cl_InventoryGui::cl_InventoryGui() = default;

// Releases no panel and leaves no listener list; Shutdown has to do both beforehand.
cl_InventoryGui::~cl_InventoryGui() = default;

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, slow at both ends: 0.25 gives 0.125 and 0.75 gives 0.875.
// Both branches meet at t = 0.5, so there is no jump.
float cl_InventoryGui::EaseInOutQuad(float t)
{
    const float u = 2.0f * t;
    if (u < 1.0f)
        return 0.5f * u * u;
    return -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
}

// An inventory given through SetInventory wins over the game's. Null when neither exists, so
// callers have to test the result.
cl_Inventory* cl_InventoryGui::Inventory() const
{
    if (m_inventorySource)
        return m_inventorySource;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetInventory() : nullptr;
}

// -------------------------------------------------------------------------------------------------
// Set-up and tear-down

void cl_InventoryGui::Init(Ogre::Overlay* overlay, Ogre::Overlay* backgroundOverlay)
{
    // A non-null m_back marks the bar as initialised, so a second Init does nothing and the
    // listener lists hold this object once.
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (m_back || !overlay || !backgroundOverlay || !overlays)
        return;
    // Tested before any member changes: a refused Init leaves the object as it was, and Shutdown
    // then returns at once.
    if (overlays->hasOverlayElement(BACK_PANEL) || overlays->hasOverlayElement(FRONT_PANEL))
    {
        LOG_E("The inventory bar cannot be made: its panel names are in use.");
        return;
    }
    m_overlay = overlay;
    m_backgroundOverlay = backgroundOverlay;
    // The panels come first: the icons of a game loaded already go into them.
    m_back = CreateBarPanel(BACK_PANEL);
    m_front = CreateBarPanel(FRONT_PANEL);
    SetPosition(m_barX, m_barY);
    m_back->show();
    m_backgroundOverlay->add2D(m_back);
    m_overlay->add2D(m_front);
    if (cl_Inventory* inventory = Inventory())
    {
        inventory->GetListeners().push_back(this);
        // Remembered because Inventory() may answer differently later; Shutdown must leave the
        // very list joined here.
        m_joinedInventory = inventory;
    }
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
    {
        game->GetListeners().push_back(this);
        m_joinedGame = true;
    }
    Rebuild();
}

// Takes the pointer by reference to null it, since a null panel is what the other methods test
// for. The panel leaves its overlay before it is destroyed, so the overlay keeps no dangling
// pointer.
void cl_InventoryGui::DestroyPanel(Ogre::OverlayContainer*& panel, Ogre::Overlay* overlay)
{
    if (!panel)
        return;
    if (overlay)
        overlay->remove2D(panel);
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(panel);
    panel = nullptr;
}

void cl_InventoryGui::Shutdown()
{
    if (!m_back)
        return;
    // Icons go while the panels still exist, because each element is first detached from its
    // parent panel.
    ClearIcons();
    if (m_joinedInventory)
        m_joinedInventory->GetListeners().remove(this);
    m_joinedInventory = nullptr;
    if (m_joinedGame)
    {
        // The singleton is looked up afresh since it may be gone by now, and its listener list
        // with it.
        if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
            game->GetListeners().remove(this);
    }
    m_joinedGame = false;
    DestroyPanel(m_back, m_backgroundOverlay);
    DestroyPanel(m_front, m_overlay);
    m_overlay = m_backgroundOverlay = nullptr;
    m_open = false;
}

// May be called before Init: the values are stored and the missing panels skipped.
void cl_InventoryGui::SetLayout(float x, float y, float width, float height, float viewportAspect)
{
    m_barWidth = width;
    m_barHeight = height;
    m_viewportAspect = viewportAspect;
    for (Ogre::OverlayContainer* panel : {m_back, m_front})
    {
        if (panel)
            panel->setDimensions(width, height);
    }
    // Follows the resizing, because SetPosition reads the panel's height.
    SetPosition(x, y);
    Layout();
}

void cl_InventoryGui::SetPosition(float x, float y)
{
    m_barX = x;
    m_barY = y;
    for (Ogre::OverlayContainer* panel : {m_back, m_front})
    {
        // At scale 1 the offset is zero. A smaller scale moves the panel down by the missing part
        // of its height: scale 0.75 and height 0.2 give 0.05.
        if (panel)
            panel->setPosition(x, y + static_cast<float>(panel->getHeight()) * (1.0f - m_barScale));
    }
}

void cl_InventoryGui::SetOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    if (!open)
    {
        // GetItemAt returns early while the bar is closed, so nothing else would reset the hover
        // then.
        for (st_InventoryIcon& icon : m_icons)
            SetHovered(icon, false);
    }
    Layout();
}

// -------------------------------------------------------------------------------------------------
// Icons

st_InventoryIcon* cl_InventoryGui::Find(const Ogre::String& itemId)
{
    for (st_InventoryIcon& icon : m_icons)
    {
        if (icon.itemId == itemId)
            return &icon;
    }
    return nullptr;
}

const st_InventoryIcon* cl_InventoryGui::FindIcon(const Ogre::String& itemId) const
{
    // Casting const away only shares the search; Find modifies nothing.
    return const_cast<cl_InventoryGui*>(this)->Find(itemId);
}

Ogre::String cl_InventoryGui::IconMaterial(const Ogre::String& itemId)
{
    cl_ItemManager* items = cl_ItemManager::GetSingletonPtr();
    // The icon materials belong to the chapter's group, which exists only while a chapter is loaded.
    if (!items || !Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("CHAPTERDATA"))
        return "";
    // A failed material becomes an empty name, so one bad item costs its picture and not the whole
    // rebuild.
    try
    {
        return items->GetItemIconTexture(itemId, "inv");
    }
    catch (const Ogre::Exception& e)
    {
        LOG_W("The inventory icon of item '%s' cannot be made: %s", itemId.c_str(), e.getDescription().c_str());
        return "";
    }
}

void cl_InventoryGui::ApplyMaterial(st_InventoryIcon& icon)
{
    const Ogre::String material = IconMaterial(icon.itemId);
    const Ogre::TextureUnitState* unit = FirstTextureUnit(material);
    // A material without a texture unit yields an empty name, passes the check below and is
    // applied as it is.
    const Ogre::String picture = unit ? unit->getTextureName() : Ogre::String();
    if (!picture.empty() && !Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(picture))
    {
        // The slot stays, empty: Ogre would draw its blank texture there and log each frame's try.
        if (m_missingPictures.insert(picture).second)
            LOG_W("The inventory icon '%s' of item '%s' is missing.", picture.c_str(), icon.itemId.c_str());
        return;
    }
    if (!material.empty())
        cl_IngameMenu::SetElementMaterial(icon.element, material);
}

// On success the new icon is the last in m_icons, which callers rely on when they use back().
// Appending may move the vector's storage, so icon pointers obtained earlier must not be used
// afterwards.
bool cl_InventoryGui::AddIcon(const Ogre::String& itemId)
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    if (!m_back || itemId.empty())
        return false;
    // Ogre throws on a name in use (a character of the same id, one of the HUD's own panels).
    if (overlays.hasOverlayElement(itemId))
    {
        LOG_E("The inventory icon of item '%s' is left out: an overlay element of that name exists.",
              itemId.c_str());
        return false;
    }
    st_InventoryIcon icon;
    icon.itemId = itemId;
    icon.element = static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", itemId));
    icon.element->setMetricsMode(Ogre::GMM_RELATIVE);
    icon.element->setPosition(0.0f, 0.0f);
    // Zero size keeps the icon invisible until Layout gives it a real one.
    icon.element->setDimensions(0.0f, 0.0f);
    ApplyMaterial(icon);
    icon.element->show();
    m_back->addChild(icon.element);
    m_icons.push_back(icon);
    return true;
}

void cl_InventoryGui::RemoveIcon(const Ogre::String& itemId)
{
    for (auto it = m_icons.begin(); it != m_icons.end(); ++it)
    {
        if (it->itemId != itemId)
            continue;
        // The parent may be either panel, depending on the hover state, so the element is asked
        // for it.
        if (Ogre::OverlayContainer* parent = it->element->getParent())
            parent->removeChild(it->element->getName());
        Ogre::OverlayManager::getSingleton().destroyOverlayElement(it->element);
        // The itemId argument may refer into this very icon, as it does from ClearIcons, so it
        // must not be read after the erase.
        m_icons.erase(it);
        return;
    }
}

void cl_InventoryGui::ClearIcons()
{
    while (!m_icons.empty())
        RemoveIcon(m_icons.front().itemId);
}

// The alpha is written into the material, not the element, so whatever else uses that material
// shows it too. Modulating with the texture keeps the picture's own transparent parts: texture
// alpha 0.5 at alpha 0.5 gives 0.25.
void cl_InventoryGui::SetAlpha(st_InventoryIcon& icon, float alpha)
{
    icon.alpha = alpha;
    if (Ogre::TextureUnitState* unit = FirstTextureUnit(icon.element->getMaterialName()))
        unit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1.0f, alpha);
}

void cl_InventoryGui::SetHovered(st_InventoryIcon& icon, bool hovered)
{
    // The flag has to match the panel holding the element, since it decides which panel the
    // element is removed from.
    if (icon.hovered == hovered || !m_back || !m_front)
        return;
    icon.hovered = hovered;
    Ogre::OverlayContainer* from = hovered ? m_back : m_front;
    Ogre::OverlayContainer* to = hovered ? m_front : m_back;
    from->removeChild(icon.element->getName());
    to->addChild(icon.element);
}

void cl_InventoryGui::Rebuild()
{
    // Clearing comes first, so without an inventory or a current character the bar ends up empty.
    // It also frees the element names that the same items need again.
    ClearIcons();
    cl_Inventory* inventory = Inventory();
    if (!inventory || inventory->GetCurrentCharacter().empty())
        return;
    const pugi::xml_node character = inventory->GetCharacterNode(inventory->GetCurrentCharacter());
    for (pugi::xml_node item = XmlFirstElement(character, "item"); item; item = XmlNextElement(item, "item"))
    {
        const Ogre::String id = XmlAttribute(item, "itemid");
        if (!id.empty() && AddIcon(id))
            SetAlpha(m_icons.back(), 1.0f);
    }
}

// -------------------------------------------------------------------------------------------------
// Listeners

void cl_InventoryGui::OnItemAdded(const Ogre::String& itemId, bool current)
{
    if (!current)
        return;
    st_InventoryIcon* icon = Find(itemId);
    // An item that already has an icon gets no second one; its pop just starts again.
    if (!icon)
    {
        if (!AddIcon(itemId))
            return;
        icon = &m_icons.back();
    }
    icon->popTimer = POP_SECONDS;
    // Full size at once, transparent at first: the pop works by fading in, and StepSize holds this
    // size while the timer runs, even in a closed bar.
    icon->size = 1.0f;
    SetAlpha(*icon, 0.0f);
    Layout();
}

void cl_InventoryGui::OnItemRemoved(const Ogre::String& itemId, bool current)
{
    if (!current)
        return;
    RemoveIcon(itemId);
    Layout();
}

void cl_InventoryGui::OnItemIconTagChanged(const Ogre::String& itemId)
{
    st_InventoryIcon* icon = Find(itemId);
    if (!icon)
        return;
    // The icon keeps its place in the row; only its material follows the new tag.
    ApplyMaterial(*icon);
    // The alpha is reset after the material change, so that it lands on the new material.
    icon->popTimer = POP_SECONDS;
    icon->size = 1.0f;
    SetAlpha(*icon, 0.0f);
    Layout();
}

void cl_InventoryGui::OnInventoryChanged()
{
    Rebuild();
    Layout();
}

// A held icon leaves the front panel and is passed over by GetItemAt. Null ends the holding; it
// names no item, so every icon marked as held is restored.
void cl_InventoryGui::OnHeldItemChanged(cl_ItemAsset* item)
{
    if (item)
    {
        if (st_InventoryIcon* icon = Find(item->GetId()))
        {
            SetHovered(*icon, false);
            icon->held = true;
            SetAlpha(*icon, 0.5f);
        }
        return;
    }
    for (st_InventoryIcon& icon : m_icons)
    {
        if (!icon.held)
            continue;
        icon.held = false;
        SetAlpha(icon, 1.0f);
    }
}

// -------------------------------------------------------------------------------------------------
// Tick, layout and hover

bool cl_InventoryGui::StepPop(st_InventoryIcon& icon, float dt)
{
    if (icon.popTimer <= 0.0f)
        return false;
    icon.popTimer -= dt;
    // t falls from 1 to 0 during the pop, so the easing runs backwards.
    const float t = icon.popTimer / POP_SECONDS;
    const float e = EaseInOutQuad(t);
    // The alpha is twice w: it rises from 0 to 1 while e falls from 1 to 0.9, stays at 1 down to
    // 0.5, then fades out. For example, e = 0.95 gives w = 0.25 and alpha 0.5.
    const float w = e <= 0.5f ? e : (e <= 0.9f ? 0.5f : 5.0f * (1.0f - e));
    // In an open bar the icon is to stay, so the second half of the pop skips the fade-out.
    SetAlpha(icon, m_open && t < 0.5f ? 1.0f : 2.0f * w);
    if (icon.popTimer <= 0.0f)
    {
        icon.popTimer = 0.0f;
        SetAlpha(icon, 1.0f);
        // Dropped straight to 0, otherwise the icon would flash at full alpha while StepSize
        // shrank it.
        if (!m_open)
            icon.size = 0.0f;
    }
    return true;
}

bool cl_InventoryGui::StepSize(st_InventoryIcon& icon, float r)
{
    const float before = icon.size;
    if (m_open)
    {
        // Growth from 1 to 2 takes 0.1 s, and from 0 to 1 without hover 0.05 s. The min and max
        // calls stop each change exactly at its target, so the size settles and Update stops
        // laying out.
        if (icon.hovered)
            icon.size = std::min(2.0f, icon.size + r);
        else if (icon.size > 1.0f)
            icon.size = std::max(1.0f, icon.size - r);
        else if (icon.size < 1.0f)
            icon.size = std::min(1.0f, icon.size + 2.0f * r);
    }
    else if (icon.popTimer > 0.0f)
        icon.size = 1.0f;
    else
        icon.size = std::max(0.0f, icon.size - 2.0f * r);
    return icon.size != before;
}

void cl_InventoryGui::Update(float dt)
{
    const float r = 10.0f * dt;
    bool changed = false;
    for (st_InventoryIcon& icon : m_icons)
    {
        // The step is called before the "or", since short-circuiting would otherwise skip the
        // remaining icons after the first change. The pop goes first because StepSize reads its
        // timer.
        changed = StepPop(icon, dt) || changed;
        changed = StepSize(icon, r) || changed;
    }
    if (changed)
        Layout();
}

void cl_InventoryGui::Layout()
{
    const size_t count = m_icons.size();
    // Up to 16 icons keep one width and more shrink to fit: a bar 0.8 wide gives 0.05 each for 4
    // icons, but 0.04 each for 20.
    const float slots = static_cast<float>(std::max<size_t>(count, LEAST_SLOTS));
    const float width = m_barWidth / slots;
    // Relative heights count against the screen height, so the aspect makes the icon square: 0.05
    // wide at 4:3 is about 0.067 high.
    const float height = width * m_viewportAspect;
    // Centres the row: 4 icons of 0.05 in a bar 0.8 wide start at 0.3 and end at 0.5.
    float x = m_barWidth * 0.5f - static_cast<float>(count) * width * 0.5f;
    for (st_InventoryIcon& icon : m_icons)
    {
        const float e = EaseInOutQuad(icon.popTimer / POP_SECONDS);
        // A pop starts 0.1 above and 0.05 left of the slot (e = 1) and glides into it; at e = 0
        // both offsets vanish.
        const float lift = -0.1f * std::cos((1.0f - e) * Ogre::Math::HALF_PI);
        const float s = icon.size;
        // Scaling keeps the slot's centre and the bottom edge: at size 2 and width 0.05 the icon
        // starts 0.025 further left and grows upwards.
        icon.element->setPosition(x - 0.05f * e - (s * 0.5f - 0.5f) * width, m_barHeight + lift - height * s);
        icon.element->setDimensions(width * s, height * s);
        // Advances by the unscaled width, so neighbours stay put and an enlarged icon overlaps
        // them.
        x += width;
    }
}

Ogre::String cl_InventoryGui::GetItemAt(float x, float y)
{
    if (!m_open)
        return "";
    const float bottom = m_barY + m_barHeight;
    // A pointer below the bar still counts as on its lower edge: with the bottom at 0.99, y = 1.0
    // is taken as 0.97.
    if (y > bottom)
        y = bottom - 0.02f;
    Ogre::String found;
    bool changed = false;
    for (st_InventoryIcon& icon : m_icons)
    {
        const float left = m_barX + static_cast<float>(icon.element->getLeft());
        const float top = m_barY + static_cast<float>(icon.element->getTop());
        const bool holds = x >= left && x < left + static_cast<float>(icon.element->getWidth()) && y >= top &&
                           y < top + static_cast<float>(icon.element->getHeight());
        // Where icons overlap, the earliest in the row wins. A held icon is passed over, so a
        // later one under the same point can be found.
        const bool hovered = found.empty() && holds && !icon.held;
        if (hovered)
            found = icon.itemId;
        if (hovered != icon.hovered)
        {
            SetHovered(icon, hovered);
            changed = true;
        }
    }
    if (changed)
        Layout();
    return found;
}
