#pragma once
/**
 * The HUD's inventory bar: one icon per item of the controlled character,
 * in a row across the bottom of the screen. It opens when the pointer
 * reaches the bottom edge (the HUD decides), enlarges the icon under the
 * pointer, lets a new item pop up even while closed and dims the icon of
 * the item held on the pointer. The HUD owns and lays it out and asks it
 * for the item under the pointer; the GUI system ticks it; it listens to
 * the inventory and to the game components.
 */
#include "gamecomponents/IGameComponentListener.h"
#include "gamecomponents/IInventoryListener.h"

#include <OgrePrerequisites.h>

#include <set>
#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
}  // namespace Ogre
class cl_Inventory;

/** One item's icon; its element bears the item's id. */
struct st_InventoryIcon
{
    Ogre::String itemId;
    Ogre::OverlayContainer* element = nullptr;
    /** 0 hidden, 1 normal, up to 2 enlarged. */
    float size = 0.0f;
    bool held = false;
    /** The icon sits on the front panel. */
    bool hovered = false;
    /** Seconds of the pop still to run. */
    float popTimer = 0.0f;
    /** The manual alpha of its material's first texture unit. */
    float alpha = 1.0f;
};

class cl_InventoryGui : public IInventoryListener, public IGameComponentListener
{
public:
    static constexpr float POP_SECONDS = 1.5f;
    static constexpr int LEAST_SLOTS = 16;

    cl_InventoryGui();
    ~cl_InventoryGui() override;
    cl_InventoryGui(const cl_InventoryGui&) = delete;
    cl_InventoryGui& operator=(const cl_InventoryGui&) = delete;

    /** Tests hand their own; null: the game components' inventory. */
    void SetInventory(cl_Inventory* inventory) { m_inventorySource = inventory; }

    /** Creates the back panel in the background overlay and the front one in the HUD's, joins the listener lists, shows the items. */
    void Init(Ogre::Overlay* overlay, Ogre::Overlay* backgroundOverlay);
    /** Undoes Init; nothing when Init never ran. */
    void Shutdown();
    /** The bar's place and size (relative units) and the viewport's aspect, from the HUD's layout. */
    void SetLayout(float x, float y, float width, float height, float viewportAspect);
    void SetPosition(float x, float y);
    /** Pops, growth and shrinking; every GUI tick. */
    virtual void Update(float dt);
    /** Places and sizes every icon inside the bar. */
    void Layout();
    /** The item whose icon holds the point (the hovered one moves to the front), "" for none or while closed. */
    Ogre::String GetItemAt(float x, float y);
    /** The icons of the controlled character's items, from the game state. */
    void Rebuild();

    bool IsOpen() const { return m_open; }
    /** Opening lays the icons out; closing lets the hovered icon go back. */
    void SetOpen(bool open);
    bool HasIcons() const { return !m_icons.empty(); }
    const std::vector<st_InventoryIcon>& GetIcons() const { return m_icons; }
    /** The icon of the item, null when there is none. */
    const st_InventoryIcon* FindIcon(const Ogre::String& itemId) const;
    float GetX() const { return m_barX; }
    float GetY() const { return m_barY; }
    float GetWidth() const { return m_barWidth; }
    float GetHeight() const { return m_barHeight; }
    Ogre::OverlayContainer* GetBackPanel() const { return m_back; }
    Ogre::OverlayContainer* GetFrontPanel() const { return m_front; }

    /** 2t below 1: half its square; else -0.5 ((2t - 1)(2t - 3) - 1). */
    static float EaseInOutQuad(float t);

    // IInventoryListener
    void OnItemAdded(const Ogre::String& itemId, bool current) override;
    void OnItemRemoved(const Ogre::String& itemId, bool current) override;
    void OnItemIconTagChanged(const Ogre::String& itemId) override;
    void OnInventoryChanged() override;
    // IGameComponentListener
    void OnHoveredItemChanged(cl_ItemAsset*) override {}
    void OnHeldItemChanged(cl_ItemAsset* item) override;
    void OnCurrentCharacterChanged(const Ogre::String&) override {}

protected:
    /** The item manager's icon material with the prefix "inv"; "" when there is none. */
    virtual Ogre::String IconMaterial(const Ogre::String& itemId);

private:
    cl_Inventory* Inventory() const;
    st_InventoryIcon* Find(const Ogre::String& itemId);
    /** Appends an icon, hidden (size 0); false when its name is in use. */
    bool AddIcon(const Ogre::String& itemId);
    void RemoveIcon(const Ogre::String& itemId);
    void ClearIcons();
    /** The icon's material, or none when its picture is missing (logged once per file). */
    void ApplyMaterial(st_InventoryIcon& icon);
    void SetAlpha(st_InventoryIcon& icon, float alpha);
    /** Moves the icon between the back and the front panel. */
    void SetHovered(st_InventoryIcon& icon, bool hovered);
    /** Steps of the tick for one icon; true when it changed. */
    bool StepPop(st_InventoryIcon& icon, float dt);
    bool StepSize(st_InventoryIcon& icon, float r);
    void DestroyPanel(Ogre::OverlayContainer*& panel, Ogre::Overlay* overlay);

    cl_Inventory* m_inventorySource = nullptr;
    cl_Inventory* m_joinedInventory = nullptr;
    bool m_joinedGame = false;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::Overlay* m_backgroundOverlay = nullptr;
    Ogre::OverlayContainer* m_back = nullptr;
    Ogre::OverlayContainer* m_front = nullptr;
    std::vector<st_InventoryIcon> m_icons;
    bool m_open = false;
    float m_barScale = 1.0f;
    float m_barX = 0.0f;
    float m_barY = 0.0f;
    float m_barWidth = 1.0f;
    float m_barHeight = 1.0f;
    float m_viewportAspect = 4.0f / 3.0f;
    /** The pictures found missing, each told once. */
    std::set<Ogre::String> m_missingPictures;
};
