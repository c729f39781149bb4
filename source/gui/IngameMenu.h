#pragma once
/**
 * The in-game HUD: the pointer, the mouse-over text, subtitles and the
 * panels. The application shows and hides it with the application states,
 * reads its hardware-cursor flag and sets its subtitle flag. This form
 * keeps the flags and the texts and shows or hides the HUD overlays when
 * the data has them; the panels come with the user interface.
 */
#include "graphics/ISceneHud.h"

#include <OgrePrerequisites.h>

class cl_IngameMenu : public ISceneHud
{
public:
    cl_IngameMenu() = default;
    virtual ~cl_IngameMenu() = default;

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
    /** No subtitle is shown by this form; nothing to hide. */
    void HideAllSubtitles() override {}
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
};
