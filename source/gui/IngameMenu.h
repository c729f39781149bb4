#pragma once
/**
 * The in-game HUD: the pointer, the mouse-over text, subtitles and the
 * panels. The application shows and hides it with the application states,
 * reads its hardware-cursor flag and sets its subtitle flag. This form
 * keeps the flags and the texts and shows or hides the HUD overlays when
 * the data has them; the panels come with the user interface.
 */
#include "graphics/ISceneHud.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>

#include <memory>
#include <set>

namespace Ogre
{
class TextAreaOverlayElement;
}
class cl_DialogGui;
class cl_InventoryGui;

class cl_IngameMenu : public ISceneHud
{
public:
    cl_IngameMenu();
    virtual ~cl_IngameMenu();

    /** Builds the HUD; the GUI system's Init calls it. This form builds nothing. */
    virtual void Init() {}
    /** Tears down what Init built; the GUI system calls it before deleting the HUD. */
    virtual void Shutdown() {}

    // Input from the GUI system; this form does nothing with it.
    virtual void OnPointerMoved(float x, float y) {}
    virtual void OnPointerPressed() {}
    virtual void OnKeyReleased(int key) {}
    /** The pointer panel back at its base size after a press shrank it. */
    virtual void RestorePointerSize() {}

    // The hot-spot markers that Space shows; this form has none.
    virtual bool AreHotSpotsAllowed() { return false; }
    virtual void ShowHotSpotMarkers() {}
    virtual void UpdateHotSpotMarkers() {}
    virtual void ShowHotSpotHint() {}
    virtual void ShowCurrentHint() {}
    bool AreHotSpotsShown() const { return m_hotSpotsShown; }
    void SetHotSpotsShown(bool shown) { m_hotSpotsShown = shown; }
    /** Seconds, advanced by every tick of the GUI system; 0 when the markers appear and go. */
    float GetClock() const { return m_clock; }
    void SetClock(float seconds) { m_clock = seconds; }

    /** A panel of the material over the screen (fractions of the window); this form makes none. */
    virtual void AddCustomOverlay(const Ogre::String& name, const Ogre::String& material, float x, float y,
                                  float width, float height)
    {
    }
    virtual void RemoveCustomOverlay(const Ogre::String& name) {}

    /** The panels, ticked by the GUI system. */
    virtual cl_InventoryGui* GetInventoryGui() { return m_inventory.get(); }
    virtual cl_DialogGui* GetDialogGui() { return m_dialog.get(); }

    /** Closes the panels, clears the texts, shows the pointer and resets the pointer flags. */
    void ResetHud() override;
    /** Shows the overlays "_ingamemenu" and "_ingamemenu_bg" (those that exist). */
    virtual void ShowHud();
    virtual void HideHud();
    /** Hides the pointer overlays "_ol_mouse" and "_ol_mousetag" (those that exist). */
    virtual void HidePointer();
    virtual void ShowPointer();
    virtual void SetFontSize(float charHeight) { m_fontSize = charHeight; }
    /** The party member or inventory item under the point (0 to 1), "" for none. */
    virtual Ogre::String GetHudObjectAt(float x, float y) { return ""; }
    void SetMouseOverText(const Ogre::String& text) override { m_mouseOverText = text; }
    void SetInputBlocked(bool blocked) override { m_inputBlocked = blocked; }
    bool IsInputBlocked() const override { return m_inputBlocked; }
    void SetEdgeExit(bool atExit) override { m_edgeExit = atExit; }
    /** "mp_wait" while input is blocked, "mp_leave" at an edge exit, else "mp_none". */
    void UpdatePointer() override;
    /**
     * With subtitles on: the text in the overlay element "st_" + speaker of
     * "_ingamemenu" (made on first use), in the speech colour of the
     * speaker's character asset, at the character's subtitle place.
     */
    virtual void ShowSubtitle(const Ogre::String& text, const Ogre::String& speaker);
    /** Hides the element "st_" + name when it exists. */
    virtual void HideSubtitle(const Ogre::String& name);
    /** The text in the element "st_" + slot, white at the middle of the screen. */
    virtual void ShowOnScreenText(const Ogre::String& text, const Ogre::String& slot);
    void HideAllSubtitles() override;
    /** The wait pointer asked for by a speaking line; UpdatePointer shows it. */
    void SetWaitPointer(bool on) { m_waitPointer = on; }
    bool GetWaitPointer() const { return m_waitPointer; }
    /** The pointer UpdatePointer chose last. */
    const Ogre::String& GetPointerName() const { return m_pointerName; }

    bool IsHudShown() const { return m_hudShown; }
    bool IsPointerShown() const { return m_pointerShown; }
    bool GetHardwareCursor() const { return m_hardwareCursor; }
    void SetHardwareCursor(bool on) { m_hardwareCursor = on; }
    bool GetSubtitles() const { return m_subtitles; }
    void SetSubtitles(bool on) { m_subtitles = on; }
    float GetFontSize() const { return m_fontSize; }
    const Ogre::String& GetMouseOverText() const { return m_mouseOverText; }
    /** The dialog panel's line under the pointer, -1 for none; this form has no panel. */
    int GetDialogHighlightedLine() const { return m_dialogHighlightedLine; }
    bool IsPointerOverDialogPanel() const { return m_pointerOverDialog; }

private:
    static void ShowOverlay(const Ogre::String& name, bool show);
    /** The element "st_" + name in the subtitle layer, made on first use; null without the overlay. */
    Ogre::TextAreaOverlayElement* SubtitleElement(const Ogre::String& name);
    void ShowText(const Ogre::String& name, const Ogre::String& text, const Ogre::ColourValue& colour, float x,
                  float y);

    Ogre::String m_mouseOverText;
    int m_dialogHighlightedLine = -1;
    bool m_pointerOverDialog = false;
    Ogre::String m_pointerName = "mp_none";
    float m_fontSize = 0.0f;
    bool m_hardwareCursor = false;
    bool m_subtitles = false;
    bool m_hudShown = false;
    bool m_pointerShown = true;
    bool m_waitPointer = false;
    bool m_leavePointer = false;
    bool m_inputBlocked = false;
    bool m_edgeExit = false;
    std::set<Ogre::String> m_subtitleNames;
    bool m_hotSpotsShown = false;
    float m_clock = 0.0f;
    std::unique_ptr<cl_InventoryGui> m_inventory;
    std::unique_ptr<cl_DialogGui> m_dialog;
};
