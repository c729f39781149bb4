#pragma once
/**
 * What the puzzles on nodes of the current location with a button share
 * (the symbol panel, the stone wheels): their names of backdrop, shot,
 * sounds and button, the view they borrow while they run, and the mouse:
 * a release near the screen's edge sends "exit", one on the button presses
 * it, and the pointer shows where a click leaves or does something. Each
 * puzzle owns one and keeps its own rules.
 */
#include "minigames/BorrowedView.h"

#include <OgreString.h>

#include <cstdint>
#include <functional>
#include <vector>

class IMinigameLocation;
class cl_Minigame;
struct st_HotSpot;

/** The names the chapter data gives a button puzzle; each puzzle reads them under its own attributes. */
struct st_ButtonPuzzleNames
{
    Ogre::String backdrop;
    Ogre::String shot;
    Ogre::String buttonClickObject;
    Ogre::String turnSound;
    Ogre::String buttonSound;
};

class cl_ButtonPuzzle
{
public:
    static constexpr uint32_t PICK_MASK = 4;
    /** The hot-spot marker of the button. */
    static constexpr const char* MARKER = "mg_stonewheels_startbutton";

    explicit cl_ButtonPuzzle(IMinigameLocation& location) : m_location(location) {}

    /** who names the puzzle in the view's warnings ("The stone wheels"); an empty name keeps the one read. */
    void Begin(const Ogre::String& name, const Ogre::String& who);
    /** Not running; the view goes back only through GiveViewBack. */
    void End() { m_running = false; }
    void GiveViewBack() { m_view.GiveBack(m_location); }
    /** The selected and the leave pointers off. */
    void ClearPointers() const;

    /**
     * Near the screen's edge the game hears "exit", on the button press runs;
     * both give "". Otherwise the entity picked there ("" for none).
     */
    Ogre::String Release(cl_Minigame& game, float x, float y, const std::function<void()>& press) const;
    /** The leave pointer near the screen's edge; the selected one over the button or an entity selectable accepts. */
    void Hover(float x, float y, const std::function<bool(const Ogre::String&)>& selectable) const;
    void MarkButton(std::vector<st_HotSpot>& hotSpots) const;
    void PlayTurnSound() const;
    void PlayButtonSound() const;

    void SetName(const Ogre::String& name) { m_name = name; }
    const Ogre::String& GetName() const { return m_name; }
    st_ButtonPuzzleNames& Names() { return m_names; }
    const st_ButtonPuzzleNames& Names() const { return m_names; }
    bool IsRunning() const { return m_running; }
    const cl_BorrowedView& GetView() const { return m_view; }

private:
    IMinigameLocation& m_location;
    Ogre::String m_name;
    st_ButtonPuzzleNames m_names;
    cl_BorrowedView m_view;
    bool m_running = false;
};
