#pragma once
/**
 * The in-game HUD drawn over a location: the pointer (an overlay panel, or
 * the window's cursor with the hardware cursor), the tag of the held item,
 * the pillar boxes that keep the picture inside an aspect range, the
 * pulsing hot-spot markers that Space shows, the mouse-over text, the
 * subtitles and on-screen texts, the scripts' custom overlays, and the
 * dialog, inventory and party panels, which it lays out inside the bands
 * and hands the pointer's moves. The GUI
 * system owns it, initialises it and feeds it input and ticks; the
 * application, the gameplay model, the scenes and the minigames call it and
 * set its pointer flags (a writer of a flag calls UpdatePointer after it).
 */
#include "gamecomponents/IGameComponentListener.h"
#include "graphics/ISceneHud.h"
#include "gui/HotSpotMarker.h"

#include <OgrePrerequisites.h>

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class OverlayElement;
}  // namespace Ogre
class IGuiHost;
class ITextFormatListener;
class cl_DialogGui;
class cl_InventoryGui;
class cl_PartyGui;
class cl_VrelTextAreaOverlayElement;
struct st_HotSpot;

class cl_IngameMenu : public IGameComponentListener, public ISceneHud
{
public:
    /** What the pointer's look depends on; UpdatePointer reads it from the flags and the game. */
    struct st_PointerState
    {
        bool leave = false;
        bool wait = false;
        bool use = false;
        bool take = false;
        bool selected = false;
        /** A dialogue runs and its panel has an option under the pointer. */
        bool dialogOptionHovered = false;
        bool interactionAllowed = true;
        bool itemHovered = false;
        Ogre::String hoveredMode;
        bool itemHeld = false;
        /** The hovered item's logic takes the held item. */
        bool heldItemAccepted = false;
    };
    /** Where the panels go inside the pillar boxes (relative units). */
    struct st_PanelLayout
    {
        float inventoryX = 0.0f, inventoryY = 0.0f, inventoryWidth = 0.0f, inventoryHeight = 0.0f;
        float partyX = 0.0f, partyY = 0.0f, partyWidth = 0.0f, partyHeight = 0.0f;
        /** The dialog panel's width and its bottom-left corner. */
        float dialogWidth = 0.0f, dialogX = 0.0f, dialogBottom = 0.0f;
    };

    /** The HUD's own aspect range; minigames set theirs and give this one back. */
    static constexpr float MIN_ASPECT = 1.3333334f;
    static constexpr float MAX_ASPECT = 1.6f;
    static constexpr int KEY_SPACE = 57;

    cl_IngameMenu();
    ~cl_IngameMenu() override;

    /** Builds the overlays, the pointer, the pillar boxes and the texts; the GUI system's Init calls it. */
    virtual void Init();
    /** Tears down what Init built; nothing when Init never ran. */
    virtual void Shutdown();
    /** The way to the application's cursors; the GUI system hands on its host. */
    void SetGuiHost(IGuiHost* host) { m_host = host; }
    /** Tests give the viewport's size; 0 reads it from the overlay manager. */
    void SetViewportSize(int width, int height);

    // Input from the GUI system.
    virtual void OnPointerMoved(float x, float y);
    virtual void OnPointerPressed();
    virtual void OnKeyReleased(int key);
    /** The pointer panel back at its base size after a press shrank it. */
    virtual void RestorePointerSize();

    // The hot-spot display of Space.
    /** False with preference "hotspots" "off", or at difficulty 1 with "" or "default". */
    virtual bool AreHotSpotsAllowed();
    virtual void ShowHotSpotMarkers();
    virtual void UpdateHotSpotMarkers();
    void DestroyHotSpotMarkers();
    virtual void ShowHotSpotHint();
    void HideHotSpotHint();
    virtual void ShowCurrentHint();
    bool AreHotSpotsShown() const { return m_hotSpotsShown; }
    void SetHotSpotsShown(bool shown) { m_hotSpotsShown = shown; }
    const std::map<Ogre::String, st_HotSpotMarker>& GetHotSpotMarkers() const { return m_hotSpotMarkers; }
    /** Seconds, advanced by every tick of the GUI system; 0 when the markers appear and go. */
    float GetClock() const { return m_clock; }
    void SetClock(float seconds) { m_clock = seconds; }

    /** A panel of the material at (x, y) of that size; an existing one moves and keeps its material. */
    virtual void AddCustomOverlay(const Ogre::String& name, const Ogre::String& material, float x, float y,
                                  float width, float height);
    /** Destroys the entry of that name (a custom overlay, or an "st_" text). */
    virtual void RemoveCustomOverlay(const Ogre::String& name);

    /** The panels; the GUI system ticks the inventory bar and the dialog panel. */
    virtual cl_InventoryGui* GetInventoryGui() { return m_inventory.get(); }
    virtual cl_DialogGui* GetDialogGui() { return m_dialog.get(); }
    cl_PartyGui* GetPartyGui() { return m_party.get(); }

    /** Closes the panels, clears the texts, the hint and the markers and shows the pointer. */
    void ResetHud() override;
    virtual void ShowHud();
    virtual void HideHud();
    virtual void HidePointer();
    virtual void ShowPointer();
    /** The black bands that keep the viewport's picture between the two aspects; lays out the panels. */
    void SetPillarBoxAspectRange(float minimum, float maximum);
    float GetSideBar() const { return m_sideBar; }
    float GetTopBar() const { return m_topBar; }
    const st_PanelLayout& GetPanelLayout() const { return m_layout; }
    /** The party member or else the inventory item under the point (0 to 1), "" for none; both light up. */
    virtual Ogre::String GetHudObjectAt(float x, float y);

    // IGameComponentListener
    void OnHoveredItemChanged(cl_ItemAsset* item) override;
    void OnHeldItemChanged(cl_ItemAsset* item) override;
    void OnCurrentCharacterChanged(const Ogre::String& characterId) override {}
    /** A material shows the tag beside the pointer; "" hides it. */
    virtual void SetMouseTagMaterial(const Ogre::String& material);

    // ISceneHud: blocked input is the wait pointer, an edge exit the leave pointer.
    void SetInputBlocked(bool blocked) override { m_pointerWait = blocked; }
    bool IsInputBlocked() const override { return m_pointerWait; }
    void SetEdgeExit(bool atExit) override { m_pointerLeave = atExit; }
    /** The pointer look from the flags and the hovered and held items. */
    void UpdatePointer() override;
    /** The first material of the pointer rules that applies. */
    static Ogre::String ChoosePointerMaterial(const st_PointerState& state);
    /** The cursor of a pointer material: what follows its first "/", all of it without one or at the start. */
    static Ogre::String CursorName(const Ogre::String& material);
    void SetPointerMaterial(const Ogre::String& material);
    /** The material onto the element; a material Ogre does not know leaves it as it is, with one warning. */
    static void SetElementMaterial(Ogre::OverlayElement* element, const Ogre::String& material);
    void SetWaitPointer(bool on) { m_pointerWait = on; }
    bool GetWaitPointer() const { return m_pointerWait; }
    void SetUsePointer(bool on) { m_pointerUse = on; }
    void SetTakePointer(bool on) { m_pointerTake = on; }
    void SetSelectedPointer(bool on) { m_pointerSelected = on; }
    /** The material SetPointerMaterial set last and its cursor name. */
    const Ogre::String& GetPointerMaterial() const { return m_pointerMaterial; }
    Ogre::String GetPointerName() const { return CursorName(m_pointerMaterial); }

    // Texts.
    /** The height of every HUD text; the text boxes grow with it and the listeners are told. */
    virtual void SetFontSize(float charHeight);
    float GetFontSize() const { return m_charHeight; }
    float GetTextBoxWidth() const { return m_textBoxWidth; }
    void AddTextFormatListener(ITextFormatListener* listener) { m_textFormatListeners.push_back(listener); }
    void RemoveTextFormatListener(ITextFormatListener* listener) { m_textFormatListeners.remove(listener); }
    /** Centred at the bottom, above the bottom band. */
    void SetMouseOverText(const Ogre::String& text) override;
    const Ogre::String& GetMouseOverText() const { return m_mouseOverText; }
    float GetLastCentredX() const { return m_lastCentredX; }
    /** With subtitles on: the text above the speaker in the speaker's colour ("st_" + speaker). */
    virtual void ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker);
    /** Hides the element "st_" + name when it exists. */
    virtual void HideSubtitle(const Ogre::String& name);
    /** The text in the element "st_" + name, white at the middle of the screen. */
    virtual void ShowOnScreenText(const Ogre::String& text, const Ogre::String& name);
    /** Hides every "st_" text. */
    void HideAllSubtitles() override;
    /** A "VrelTextArea" of the HUD's text format; not added to an overlay. */
    cl_VrelTextAreaOverlayElement* CreateTextElement(const Ogre::String& name, float x, float y, float width,
                                                     float height);
    void ApplyTextFormat(Ogre::OverlayElement* element) const;
    /** The element's geometry brought up to date, so that its height fits the wrapped text; needs a renderer. */
    static void UpdateTextGeometry(cl_VrelTextAreaOverlayElement* element);
    /** The text centred two character heights above the anchor, inside the margins and the bands. */
    void PlaceText(cl_VrelTextAreaOverlayElement* element, float anchorX, float anchorY);

    bool IsHudShown() const { return m_hudVisible; }
    bool IsPointerShown() const { return !m_pointerHidden; }
    bool GetHardwareCursor() const { return m_hardwareCursor; }
    void SetHardwareCursor(bool on) { m_hardwareCursor = on; }
    bool GetSubtitles() const { return m_subtitlesOn; }
    void SetSubtitles(bool on) { m_subtitlesOn = on; }
    bool GetInventoryMayOpen() const { return m_inventoryMayOpen; }
    void SetInventoryMayOpen(bool may) { m_inventoryMayOpen = may; }
    /** The dialog panel's option under the pointer, -1 for none. */
    int GetDialogHighlightedLine() const;
    /** The dialog panel shows and the pointer lies inside it. */
    bool IsPointerOverDialogPanel() const;
    float GetViewportAspect() const { return m_viewportAspect; }

protected:
    /** The difficulty of the scripts' globals (0 normal, 1 hard). */
    virtual int ReadDifficulty() const;
    /** The preference "hotspots". */
    virtual Ogre::String ReadHotSpotsPreference() const;
    /** The scene's hot spots, changed by the running minigame. */
    virtual void CollectHotSpots(std::vector<st_HotSpot>& hotSpots) const;

private:
    float ViewportWidth() const;
    float ViewportHeight() const;
    /** "_ingamemenu": made by Init, or one that exists already. */
    Ogre::Overlay* HudOverlay() const;
    /** The clear panel of "_ingamemenu" that holds the texts, made on first use. */
    Ogre::OverlayContainer* TextLayer();
    /** The panels where the layout puts them. */
    void LayoutPanels();
    void UpdateHotSpotMarker(const st_HotSpot& hotSpot);
    void DestroyMarker(st_HotSpotMarker& marker);
    /** The "st_" text of that key, made on first use; null when the key holds no text. */
    cl_VrelTextAreaOverlayElement* TextElement(const Ogre::String& key, bool& created);
    void ShowCentred(cl_VrelTextAreaOverlayElement* element, const Ogre::String& text, float y);

    bool m_hardwareCursor = false;
    IGuiHost* m_host = nullptr;
    bool m_initialised = false;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::Overlay* m_pillarBoxOverlay = nullptr;
    Ogre::Overlay* m_backgroundOverlay = nullptr;
    Ogre::Overlay* m_mouseOverlay = nullptr;
    Ogre::Overlay* m_mouseTagOverlay = nullptr;
    Ogre::Overlay* m_hotSpotOverlay = nullptr;
    Ogre::OverlayContainer* m_textLayer = nullptr;
    cl_VrelTextAreaOverlayElement* m_mouseOverElement = nullptr;
    cl_VrelTextAreaOverlayElement* m_currentHintElement = nullptr;
    Ogre::OverlayContainer* m_pointer = nullptr;
    Ogre::OverlayContainer* m_mouseTag = nullptr;
    std::list<ITextFormatListener*> m_textFormatListeners;
    std::map<Ogre::String, Ogre::OverlayElement*> m_textElements;
    std::map<Ogre::String, st_HotSpotMarker> m_hotSpotMarkers;
    std::unique_ptr<cl_InventoryGui> m_inventory;
    std::unique_ptr<cl_PartyGui> m_party;
    std::unique_ptr<cl_DialogGui> m_dialog;
    float m_charHeight = 0.0375f;
    float m_spacingOffset = -0.002f;
    float m_textBoxWidth = 0.0375f * 0.3f * 60.0f;
    float m_lastCentredX = 0.0f;
    bool m_pointerWait = false;
    bool m_pointerLeave = false;
    bool m_pointerUse = false;
    bool m_pointerTake = false;
    bool m_pointerSelected = false;
    float m_margin = 0.02f;
    // Both false until the application and Init set them.
    bool m_subtitlesOn = false;
    bool m_hudVisible = false;
    bool m_inventoryMayOpen = true;
    bool m_hotSpotsShown = false;
    bool m_pointerHidden = false;
    float m_sideBar = 0.0f;
    Ogre::OverlayContainer* m_leftPillarBox = nullptr;
    Ogre::OverlayContainer* m_rightPillarBox = nullptr;
    float m_topBar = 0.0f;
    Ogre::OverlayContainer* m_topPillarBox = nullptr;
    Ogre::OverlayContainer* m_bottomPillarBox = nullptr;
    float m_pointerBaseWidth = 0.04f;
    float m_pointerBaseHeight = 0.04f;
    float m_clock = 0.0f;
    float m_viewportAspect = 1.0f;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    st_PanelLayout m_layout;
    Ogre::String m_pointerMaterial = "gui/mp_none";
    Ogre::String m_mouseOverText;
};
