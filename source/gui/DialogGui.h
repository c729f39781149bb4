#pragma once
/**
 * The HUD's dialog panel "_dialog": the options of a running conversation
 * or choice query as a stack of text lines at the bottom of the screen. It
 * slides open upward to fit them, slides shut while a topic plays and comes
 * back with the next options, and lights the option under the pointer in the
 * controlled character's speech colour. The game components read the
 * hovered option when the player clicks. The HUD owns and lays it out, the
 * GUI system ticks it; it listens to the dialog system and to the HUD's
 * font size.
 */
#include "gamecomponents/IDialogSystemListener.h"
#include "gui/ITextFormatListener.h"

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>

#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
}  // namespace Ogre
class cl_CharacterAsset;
class cl_DialogSystem;
class cl_IngameMenu;
class cl_SequencePlayer;
class cl_VrelTextAreaOverlayElement;

class cl_DialogGui : public IDialogSystemListener, public ITextFormatListener
{
public:
    /** The HUD gives the text format, the mouse-over text and its list of format listeners; null: none. */
    explicit cl_DialogGui(cl_IngameMenu* hud = nullptr);
    virtual ~cl_DialogGui();
    cl_DialogGui(const cl_DialogGui&) = delete;
    cl_DialogGui& operator=(const cl_DialogGui&) = delete;

    /** Tests hand their own; without them (null) the game components' dialog system and sequence player count. */
    void SetSources(cl_DialogSystem* dialog, cl_SequencePlayer* player);

    /** Creates "_dialog" in the overlay and joins the dialog system's and the HUD's listener lists. */
    void Init(Ogre::Overlay* overlay);
    /** Undoes Init; nothing when Init never ran. */
    void Shutdown();
    /** The slide, and the lines built once the panel has closed and the foreground has ended. */
    virtual void Update(float dt);
    /** The HUD's layout: the panel's width and its bottom-left corner (relative units). */
    void SetLayout(float width, float left, float bottom);

    /** The first line holding the point is hovered; none: no option. Only while shown. */
    void OnPointerMoved(float x, float y);
    /** The line of that index lights up (the last one turns white); out of range: none, -1. */
    void SetHoveredOption(int index);
    int GetHoveredOption() const { return m_hoveredOption; }
    /** The panel shows and the last pointer move lay inside it. */
    bool IsPointerOver() const { return m_pointerOver; }
    /** The HUD's reset: a shown panel hides at once and nothing is hovered. */
    void Hide();

    void BuildOptionLines();
    void ClearOptionLines();

    bool IsShown() const { return m_shown; }
    bool IsRebuildPending() const { return m_rebuildPending; }
    bool IsDialogRunning() const { return m_dialogRunning; }
    float GetTargetHeight() const { return m_targetHeight; }
    float GetSlideSpeed() const { return m_slideSpeed; }
    const Ogre::ColourValue& GetHighlightColour() const { return m_highlightColour; }
    Ogre::OverlayContainer* GetPanel() const { return m_panel; }
    const std::vector<cl_VrelTextAreaOverlayElement*>& GetLines() const { return m_lines; }

    // IDialogSystemListener
    void OnChoiceQueryStarted() override;
    void OnChoiceQueryEnded() override;
    void OnDialogStarted() override;
    void OnDialogEnded() override;
    void OnTopicsChanged() override;
    // ITextFormatListener
    void OnTextFormatChanged() override;

    static constexpr float LINE_GAP = 0.01f;
    static constexpr float SIDE_MARGIN = 0.02f;
    static constexpr float EDGE_SPACE = 0.02f;

protected:
    /** The asset of the game state's controlled character, null without one. */
    virtual cl_CharacterAsset* FindCurrentCharacterAsset() const;

private:
    cl_DialogSystem* DialogSystem() const;
    cl_SequencePlayer* SequencePlayer() const;
    /** The controlled character's speech colour, green without its asset. */
    void ReadHighlightColour();
    void ShowPanel();
    /** A line of the HUD's text format inside the panel, its height 0 until its geometry is up to date. */
    cl_VrelTextAreaOverlayElement* CreateLine(const Ogre::String& name, float y, float width);
    void ClearMouseOverText();

    cl_IngameMenu* m_hud;
    cl_DialogSystem* m_dialogSource = nullptr;
    cl_SequencePlayer* m_playerSource = nullptr;
    /** The dialog system whose list holds this panel, left again at Shutdown. */
    cl_DialogSystem* m_joined = nullptr;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_panel = nullptr;
    std::vector<cl_VrelTextAreaOverlayElement*> m_lines;
    bool m_shown = false;
    bool m_rebuildPending = false;
    bool m_dialogRunning = false;
    float m_targetHeight = 0.0f;
    int m_hoveredOption = -1;
    float m_slideSpeed = 0.0f;
    Ogre::ColourValue m_highlightColour = Ogre::ColourValue::Green;
    bool m_pointerOver = false;
    float m_width = 0.9f;
    float m_left = 0.05f;
    float m_bottom = 1.0f;
};
