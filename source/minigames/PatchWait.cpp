/*
 * Tracks one running patch animation by a busy flag and the item's id, which are set and cleared
 * together.
 */
#include "minigames/PatchWait.h"

#include "minigames/IMinigameLocation.h"

cl_PatchWait::~cl_PatchWait()
{
    Stop();
}

bool cl_PatchWait::Play(const Ogre::String& itemId, const Ogre::String& animation)
{
    Stop();
    m_itemId = itemId;
    // Set before the call, so a report that arrives while PlayPatchAnimation is still running can
    // clear it and is not overwritten.
    m_busy = true;
    if (m_location.PlayPatchAnimation(itemId, animation, this))
        return true;
    m_busy = false;
    m_itemId.clear();
    return false;
}

void cl_PatchWait::Stop()
{
    if (m_busy)
        m_location.StopPatchAnimation(m_itemId, this);
    m_busy = false;
    m_itemId.clear();
}

void cl_PatchWait::OnDone(int code)
{
    m_busy = false;
    m_itemId.clear();
}

void cl_PatchWait::OnLetGo()
{
    m_busy = false;
    m_itemId.clear();
}
