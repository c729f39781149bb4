#pragma once
/**
 * The user interface's way to the running minigame, which lives in the
 * library above it. The minigame manager implements it and hands itself to
 * the GUI system while it exists: the GUI system passes pointer moves and
 * presses through it, the HUD lets the minigame change its hot-spot markers.
 * Every call does nothing while no minigame runs.
 */
#include <vector>

struct st_HotSpot;

class IMinigameInput
{
public:
    virtual bool IsMinigameRunning() const = 0;
    /** x and y as fractions of the window (0 left and top, 1 right and bottom). */
    virtual void MinigameMouseMoved(float x, float y) = 0;
    /** button is the OIS mouse button id. */
    virtual void MinigameMousePressed(float x, float y, int button) = 0;
    /** The running minigame may add, move or drop markers of the list the HUD built. */
    virtual void AdjustMinigameHotspots(std::vector<st_HotSpot>& hotSpots) = 0;

protected:
    ~IMinigameInput() = default;
};
