/*
 * Builds the option lines of a dialog, slides their panel open and shut and tracks the line under
 * the pointer. The listener callbacks mostly just set state: m_targetHeight, m_rebuildPending and
 * m_dialogRunning. Update reads that state on each tick, moves the panel towards the target height
 * and, once it is fully closed, either builds the next lines or hides the panel. Init must run
 * before there is a panel to fill, and Shutdown has to undo it, because the destructor itself
 * leaves no listener list and destroys no element.
 */
#include "gui/DialogGui.h"

#include "assets/CharacterAsset.h"
#include "assets/GameState.h"
#include "assets/CharacterPool.h"
#include "assets/PoolManager.h"
#include "common/Logger.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/SequencePlayer.h"
#include "gui/IngameMenu.h"
#include "gui/VrelTextAreaOverlayElement.h"
#include "gui/VrelTextAreaOverlayElementFactory.h"

#include <OgreStringConverter.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const PANEL_NAME = "_dialog";
const char* const PANEL_MATERIAL = "gui/dialog_back";
/** Opening and closing take a quarter second. */
const float SLIDES_PER_SECOND = 4.0f;

// The left and top edges belong to the rectangle, the right and bottom edges do not. Two touching
// rectangles therefore never both hold a point, and a panel of height 0 holds none.
bool Holds(float left, float top, float width, float height, float x, float y)
{
    return x >= left && x < left + width && y >= top && y < top + height;
}
}  // namespace

cl_DialogGui::cl_DialogGui(cl_IngameMenu* hud) : m_hud(hud) {}

cl_DialogGui::~cl_DialogGui() = default;

// Call this before Init: Init joins the listener list of the system that is set then, and a later
// change does not move the panel to another list.
void cl_DialogGui::SetSources(cl_DialogSystem* dialog, cl_SequencePlayer* player)
{
    m_dialogSource = dialog;
    m_playerSource = player;
}

cl_DialogSystem* cl_DialogGui::DialogSystem() const
{
    if (m_dialogSource)
        return m_dialogSource;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetDialogSystem() : nullptr;
}

cl_SequencePlayer* cl_DialogGui::SequencePlayer() const
{
    if (m_playerSource)
        return m_playerSource;
    cl_GameComponents* game = cl_GameComponents::GetSingletonPtr();
    return game ? game->GetSequencePlayer() : nullptr;
}

// -------------------------------------------------------------------------------------------------
// Set-up and tear-down

void cl_DialogGui::Init(Ogre::Overlay* overlay)
{
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    // A second Init is ignored while the panel exists, so the panel joins each list once.
    if (m_panel || !overlay || !overlays)
        return;
    if (overlays->hasOverlayElement(PANEL_NAME))
    {
        LOG_E("The dialog panel cannot be made: the name '%s' is in use.", PANEL_NAME);
        return;
    }
    m_overlay = overlay;
    m_panel = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", PANEL_NAME));
    m_panel->setMetricsMode(Ogre::GMM_RELATIVE);
    m_panel->setDimensions(m_width, 0.0f);
    // At height 0 the top edge lies on the bottom edge, so m_bottom serves as the top here.
    m_panel->setPosition(m_left, m_bottom);
    cl_IngameMenu::SetElementMaterial(m_panel, PANEL_MATERIAL);
    // Shown but closed: at height 0 it draws nothing until options come.
    m_panel->show();
    m_overlay->add2D(m_panel);
    // The list is joined only here; a dialog system that appears after Init does not reach this
    // panel.
    if (cl_DialogSystem* dialog = DialogSystem())
    {
        dialog->GetListeners().push_back(this);
        m_joined = dialog;
    }
    if (m_hud)
        m_hud->AddTextFormatListener(this);
}

void cl_DialogGui::Shutdown()
{
    if (!m_overlay || !m_panel)
        return;
    m_overlay->remove2D(m_panel);
    // The lines must go while m_panel is still set, because they are its children and are detached
    // through it.
    ClearOptionLines();
    Ogre::OverlayManager::getSingleton().destroyOverlayElement(m_panel);
    m_panel = nullptr;
    m_overlay = nullptr;
    if (m_hud)
        m_hud->RemoveTextFormatListener(this);
    // Leaves the list that was really joined; DialogSystem() could return another system by now.
    if (m_joined)
        m_joined->RemoveListener(this);
    m_joined = nullptr;
    m_shown = false;
    m_pointerOver = false;
    m_hoveredOption = -1;
}

void cl_DialogGui::SetLayout(float width, float left, float bottom)
{
    m_width = width;
    m_left = left;
    m_bottom = bottom;
    if (!m_panel)
        return;
    // The lines keep their width until the next build, as they keep their format.
    m_panel->setWidth(width);
    // Keeps the bottom edge in place for a panel that is open or half open: with bottom 1.0 and
    // height 0.11 the top goes to 0.89.
    m_panel->setPosition(left, bottom - static_cast<float>(m_panel->getHeight()));
}

// -------------------------------------------------------------------------------------------------
// Lines

void cl_DialogGui::BuildOptionLines()
{
    // The old lines have to be destroyed first, since the new ones reuse the names "choice0",
    // "choice1" and so on.
    ClearOptionLines();
    std::vector<Ogre::String> texts;
    if (cl_DialogSystem* dialog = DialogSystem())
        dialog->GetTopicTexts(texts);
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (texts.empty() || !m_panel || !overlays)
    {
        // Without options nothing is left to wait for, so Update hides the closed panel. When
        // there are options the flag stays as it is, and a conversation can rebuild after each
        // topic.
        m_rebuildPending = false;
        m_targetHeight = 0.0f;
    }
    else
    {
        const float width = static_cast<float>(m_panel->getWidth()) - 2.0f * SIDE_MARGIN;
        float y = EDGE_SPACE;
        for (size_t i = 0; i < texts.size(); ++i)
        {
            const Ogre::String name = "choice" + Ogre::StringConverter::toString(i);
            // Ogre throws on a name in use; the options from here on cannot be told apart from it.
            if (overlays->hasOverlayElement(name))
            {
                LOG_E("The dialog option '%s' cannot be shown: the name '%s' is in use.", texts[i].c_str(),
                      name.c_str());
                // Stopping instead of skipping keeps the index in m_lines equal to the index of
                // the topic text, which the hovered option relies on.
                break;
            }
            cl_VrelTextAreaOverlayElement* line = CreateLine(name, y, width);
            line->setCaption(texts[i]);
            line->setColour(Ogre::ColourValue::White);
            m_panel->addChild(line);
            line->show();
            m_lines.push_back(line);
            // The height is known only after this, and the next line's y is computed from it.
            cl_IngameMenu::UpdateTextGeometry(line);
            y += static_cast<float>(line->getHeight());
            if (i + 1 < texts.size())
                y += LINE_GAP;
        }
        // Two lines of height 0.03 give y = 0.02 + 0.03 + 0.01 + 0.03 = 0.09 and, with the lower
        // edge space, a target of 0.11.
        m_targetHeight = EDGE_SPACE + y;
    }
    // A panel still open from a query before closes at the same pace instead of standing still.
    const float height = m_panel ? static_cast<float>(m_panel->getHeight()) : 0.0f;
    // A target of 0.11 from a closed panel gives 0.44 per second, so opening takes 0.25 s whatever
    // the number of lines.
    m_slideSpeed = std::max(m_targetHeight, height) * SLIDES_PER_SECOND;
}

cl_VrelTextAreaOverlayElement* cl_DialogGui::CreateLine(const Ogre::String& name, float y, float width)
{
    if (m_hud)
        return m_hud->CreateTextElement(name, SIDE_MARGIN, y, width, 0.0f);
    // Ogre can create an element only of a type whose factory is registered.
    cl_VrelTextAreaOverlayElementFactory::Register();
    auto* line = static_cast<cl_VrelTextAreaOverlayElement*>(Ogre::OverlayManager::getSingleton().createOverlayElement(
        cl_VrelTextAreaOverlayElement::TypeName(), name));
    line->setMetricsMode(Ogre::GMM_RELATIVE);
    line->setDimensions(width, 0.0f);
    line->setPosition(SIDE_MARGIN, y);
    return line;
}

void cl_DialogGui::ClearOptionLines()
{
    // This recolours the hovered line, so it has to come before the lines are destroyed.
    SetHoveredOption(-1);
    for (cl_VrelTextAreaOverlayElement* line : m_lines)
    {
        if (m_panel)
            m_panel->removeChild(line->getName());
        Ogre::OverlayManager::getSingleton().destroyOverlayElement(line);
    }
    m_lines.clear();
    m_targetHeight = 0.0f;
    // The emptied panel closes from its present height within a quarter second.
    m_slideSpeed = m_panel ? static_cast<float>(m_panel->getHeight()) * SLIDES_PER_SECOND : 0.0f;
}

// -------------------------------------------------------------------------------------------------
// Slide

void cl_DialogGui::ShowPanel()
{
    m_shown = true;
    if (m_panel)
        m_panel->show();
    SetHoveredOption(-1);
}

// The lines, the target height and m_dialogRunning are kept, so during a choice query a later
// Update can show the panel again and slide it open from 0.
void cl_DialogGui::Hide()
{
    if (m_panel)
    {
        m_panel->hide();
        // Closed: the next show slides open from the bottom.
        m_panel->setPosition(m_left, m_bottom);
        m_panel->setHeight(0.0f);
    }
    m_shown = false;
    m_pointerOver = false;
    SetHoveredOption(-1);
}

void cl_DialogGui::Update(float dt)
{
    if (!m_panel)
        return;
    if (!m_shown)
    {
        cl_SequencePlayer* player = SequencePlayer();
        // Only a choice query is shown from here, and it waits until the foreground sequence can
        // be interrupted. A conversation is shown by OnDialogStarted.
        if (m_dialogRunning && (!player || player->IsForegroundInterruptible()))
            ShowPanel();
        return;
    }
    const float height = static_cast<float>(m_panel->getHeight());
    if (height != m_targetHeight)
    {
        const float limit = m_slideSpeed * std::max(dt, 0.0f);
        const float wanted = m_targetHeight - height;
        // The last step lands exactly on the target, which the exact float comparisons in this
        // method depend on. With speed 0.44 and dt 0.1 the height goes 0, 0.044, 0.088, 0.11. A
        // negative dt moves nothing.
        const float next = std::abs(wanted) <= limit ? m_targetHeight : height + std::copysign(limit, wanted);
        // The bottom edge stays; the top moves.
        m_panel->setTop(static_cast<float>(m_panel->getTop()) + height - next);
        m_panel->setHeight(next);
    }
    if (m_panel->getHeight() != 0.0f || m_targetHeight != 0.0f)
        return;
    if (m_rebuildPending)
    {
        cl_SequencePlayer* player = SequencePlayer();
        // The panel stays shown at height 0 and asks again on the next tick until the foreground
        // has ended.
        if (player && player->IsForegroundBusy())
            return;
        ClearOptionLines();
        BuildOptionLines();
        return;
    }
    ClearOptionLines();
    m_panel->hide();
    m_shown = false;
    m_pointerOver = false;
    SetHoveredOption(-1);
}

// -------------------------------------------------------------------------------------------------
// Hover

void cl_DialogGui::SetHoveredOption(int index)
{
    // The old index is checked against the present lines before it is used. Whitening comes before
    // highlighting, so setting the same index again leaves the line lit.
    const int count = static_cast<int>(m_lines.size());
    if (m_hoveredOption >= 0 && m_hoveredOption < count)
        m_lines[static_cast<size_t>(m_hoveredOption)]->setColour(Ogre::ColourValue::White);
    m_hoveredOption = index >= 0 && index < count ? index : -1;
    if (m_hoveredOption >= 0)
        m_lines[static_cast<size_t>(m_hoveredOption)]->setColour(m_highlightColour);
}

void cl_DialogGui::OnPointerMoved(float x, float y)
{
    if (!m_shown || !m_panel)
    {
        m_pointerOver = false;
        return;
    }
    const float left = static_cast<float>(m_panel->getLeft());
    const float top = static_cast<float>(m_panel->getTop());
    m_pointerOver = Holds(left, top, static_cast<float>(m_panel->getWidth()),
                          static_cast<float>(m_panel->getHeight()), x, y);
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        const cl_VrelTextAreaOverlayElement* line = m_lines[i];
        // A line's position is relative to the panel, so the panel's corner is added. In the gap
        // between two lines no option is hovered.
        if (Holds(left + static_cast<float>(line->getLeft()), top + static_cast<float>(line->getTop()),
                  static_cast<float>(line->getWidth()), static_cast<float>(line->getHeight()), x, y))
        {
            if (static_cast<int>(i) != m_hoveredOption)
                SetHoveredOption(static_cast<int>(i));
            return;
        }
    }
    SetHoveredOption(-1);
}

// -------------------------------------------------------------------------------------------------
// Listeners

cl_CharacterAsset* cl_DialogGui::FindCurrentCharacterAsset() const
{
    cl_GameState* state = cl_GameState::GetSingletonPtr();
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    if (!state || !pools)
        return nullptr;
    const Ogre::String id = state->GetCurrentCharacter();
    // The cast gives null both for an id that is not found and for an asset of another kind.
    return id.empty() ? nullptr : dynamic_cast<cl_CharacterAsset*>(pools->GetCharacterPool().Find(id));
}

void cl_DialogGui::ReadHighlightColour()
{
    const cl_CharacterAsset* character = FindCurrentCharacterAsset();
    m_highlightColour = character ? character->GetSpeechColour() : Ogre::ColourValue::Green;
}

void cl_DialogGui::ClearMouseOverText()
{
    if (m_hud)
        m_hud->SetMouseOverText("");
}

void cl_DialogGui::OnChoiceQueryStarted()
{
    // The colour is read once per query or conversation; a change of character in between shows
    // only at the next start.
    ReadHighlightColour();
    ClearMouseOverText();
    m_dialogRunning = true;
    BuildOptionLines();
}

void cl_DialogGui::OnChoiceQueryEnded()
{
    m_dialogRunning = false;
    // The lines vanish at once and the empty panel slides shut, whereas OnDialogEnded keeps them
    // visible until the panel has closed.
    ClearOptionLines();
}

void cl_DialogGui::OnDialogStarted()
{
    ReadHighlightColour();
    if (!m_shown)
        ShowPanel();
    // Nothing is built here: Update does it once the panel is closed and the foreground is no
    // longer busy.
    m_rebuildPending = true;
    ClearMouseOverText();
}

void cl_DialogGui::OnDialogEnded()
{
    // With the flag cleared, Update hides the panel after closing instead of building new lines.
    m_rebuildPending = false;
    m_targetHeight = 0.0f;
}

void cl_DialogGui::OnTopicsChanged()
{
    // Starts the closing slide only. While m_rebuildPending is set, Update fetches the new topics
    // when the height reaches 0.
    m_targetHeight = 0.0f;
}

void cl_DialogGui::OnTextFormatChanged()
{
    if (!m_hud)
        return;
    for (cl_VrelTextAreaOverlayElement* line : m_lines)
        m_hud->ApplyTextFormat(line);
}
