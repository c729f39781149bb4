// The HUD's side of its panels: the pointer's moves that open and close the
// inventory bar and light the dialog options, the hover pick over the party
// portraits and the icons, and the panels' places inside the bands.
#include "gui/IngameMenu.h"

#include "gui/DialogGui.h"
#include "gui/InventoryGui.h"
#include "gui/PartyGui.h"

#include <Overlay/OgreOverlayContainer.h>

namespace
{
/** The bottom 5 pixels of a 768-pixel screen open the bar. */
const float BAR_EDGE = 0.99348956f;
}  // namespace

void cl_IngameMenu::LayoutPanels()
{
    m_inventory->SetLayout(m_layout.inventoryX, m_layout.inventoryY, m_layout.inventoryWidth,
                           m_layout.inventoryHeight, m_viewportAspect);
    m_party->SetLayout(m_layout.partyX, m_layout.partyY, m_layout.partyWidth, m_layout.partyHeight,
                       m_viewportAspect);
    m_dialog->SetLayout(m_layout.dialogWidth, m_layout.dialogX, m_layout.dialogBottom);
}

void cl_IngameMenu::OnPointerMoved(float x, float y)
{
    if (m_dialog->IsShown())
    {
        m_inventory->SetOpen(false);
        m_dialog->OnPointerMoved(x, y);
    }
    else if (y >= BAR_EDGE)
    {
        const bool wanted = m_inventoryMayOpen;
        if (wanted != m_inventory->IsOpen() && (!wanted || m_inventory->HasIcons()))
            m_inventory->SetOpen(wanted);
    }
    else if (y < 1.0f - m_charHeight - m_layout.inventoryHeight)
        m_inventory->SetOpen(false);
    if (m_pointer)
        m_pointer->setPosition(x, y);
    if (m_mouseTag)
        m_mouseTag->setPosition(x + 0.01f, y + 0.01f);
}

Ogre::String cl_IngameMenu::GetHudObjectAt(float x, float y)
{
    const Ogre::String member = m_party->GetMemberAt(x, y);
    return member.empty() ? m_inventory->GetItemAt(x, y) : member;
}

int cl_IngameMenu::GetDialogHighlightedLine() const
{
    return m_dialog->GetHoveredOption();
}

bool cl_IngameMenu::IsPointerOverDialogPanel() const
{
    return m_dialog->IsPointerOver();
}
