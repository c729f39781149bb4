#pragma once
/**
 * Waits for one patch item's animation on behalf of a part of a minigame
 * (a lamp of the symbol panel): busy from Play until the item reports its
 * end, its replacement or that it could not play. An item that is missing
 * leaves it ready. Going away, or Stop, ends an animation that still
 * reports to it, so no item keeps a pointer to it.
 */
#include "assets/IActionInitiator.h"

#include <OgreString.h>

class IMinigameLocation;

class cl_PatchWait : public IActionInitiator
{
public:
    explicit cl_PatchWait(IMinigameLocation& location) : m_location(location) {}
    ~cl_PatchWait() override;
    cl_PatchWait(const cl_PatchWait&) = delete;
    cl_PatchWait& operator=(const cl_PatchWait&) = delete;

    /** False when there is no patch item of that id: nothing waits then. */
    bool Play(const Ogre::String& itemId, const Ogre::String& animation);
    /** The item's animation ends when it still reports here. */
    void Stop();
    bool IsBusy() const { return m_busy; }

    void OnDone(int code) override;
    void OnActionStarted() override {}
    void OnLetGo() override;

private:
    IMinigameLocation& m_location;
    Ogre::String m_itemId;
    bool m_busy = false;
};
