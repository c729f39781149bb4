/*
 * Carries the mouse, sound and view handling of a puzzle with a button, while the puzzle passes in
 * its own rules as callbacks. Begin takes the view and End leaves it in place, so the owner calls
 * GiveViewBack as well.
 */
#include "minigames/ButtonPuzzle.h"

#include "graphics/Scene.h"
#include "minigames/IMinigameLocation.h"
#include "minigames/Minigame.h"
#include "minigames/PuzzlePositions.h"

void cl_ButtonPuzzle::Begin(const Ogre::String& name, const Ogre::String& who)
{
    if (!name.empty())
        m_name = name;
    m_running = true;
    m_view.Take(m_location, m_names.backdrop, m_names.shot, who + " '" + m_name + "'");
}

void cl_ButtonPuzzle::ClearPointers() const
{
    m_location.SetPointer(IMinigameLocation::POINTER_SELECTED, false);
    m_location.SetPointer(IMinigameLocation::POINTER_LEAVE, false);
}

Ogre::String cl_ButtonPuzzle::Release(cl_Minigame& game, float x, float y, const std::function<void()>& press) const
{
    // The edge goes before the pick: a button that lies near it leaves the game and is not
    // pressed.
    if (IsNearScreenEdge(x, y))
    {
        game.SendEvent("exit");
        return "";
    }
    const Ogre::String picked = m_location.Pick(x, y, PICK_MASK);
    // The empty test stands apart because a puzzle without a button name would otherwise count a
    // click on nothing as a press.
    if (picked.empty() || picked != m_names.buttonClickObject)
        return picked;
    press();
    return "";
}

void cl_ButtonPuzzle::Hover(float x, float y, const std::function<bool(const Ogre::String&)>& selectable) const
{
    m_location.SetPointer(IMinigameLocation::POINTER_LEAVE, IsNearScreenEdge(x, y));
    const Ogre::String picked = m_location.Pick(x, y, PICK_MASK);
    // The callback is asked just for a named entity that is not the button.
    const bool selected = !picked.empty() && (picked == m_names.buttonClickObject || selectable(picked));
    m_location.SetPointer(IMinigameLocation::POINTER_SELECTED, selected);
}

void cl_ButtonPuzzle::MarkButton(std::vector<st_HotSpot>& hotSpots) const
{
    MarkStartButton(m_location, m_names.buttonClickObject, MARKER, hotSpots);
}

void cl_ButtonPuzzle::PlayTurnSound() const
{
    m_location.PlaySound(m_names.turnSound, nullptr);
}

void cl_ButtonPuzzle::PlayButtonSound() const
{
    m_location.PlaySound(m_names.buttonSound, nullptr);
}
