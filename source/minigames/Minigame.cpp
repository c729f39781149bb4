/*
 * Counts cheat key releases within a time window and passes events on to the owner, if there is
 * one.
 */
#include "minigames/Minigame.h"

#include "assets/AssetLogic.h"

#include <pugixml.hpp>

void cl_Minigame::OnKeyReleased(int key)
{
    if (key == KEY_CHEAT)
        CheatInput(true, 0.0f);
}

void cl_Minigame::CheatInput(bool pressed, float seconds)
{
    if (pressed)
    {
        if (++m_cheatCount < CHEAT_RELEASES)
            return;
        // Reset before sending, so that nothing here touches the minigame after the owner has
        // handled the event.
        ResetCheatCounter();
        SendEvent("_cheat");
        return;
    }
    m_cheatTimer += seconds;
    if (m_cheatTimer > CHEAT_WINDOW)
        ResetCheatCounter();
}

void cl_Minigame::SendEvent(const Ogre::String& event)
{
    if (m_owner)
        m_owner->SendEvent(event, nullptr);
}

void cl_Minigame::ResetCheatCounter()
{
    m_cheatTimer = 0.0f;
    m_cheatCount = 0;
}

void cl_Minigame::FromXml(pugi::xml_node element) {}
