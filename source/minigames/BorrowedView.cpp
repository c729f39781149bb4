/*
 * Swaps a location's view for a puzzle's and back; m_taken joins the two halves, so GiveBack
 * restores nothing that a Take has not stored.
 */
#include "minigames/BorrowedView.h"

#include "common/Logger.h"
#include "minigames/IMinigameLocation.h"

void cl_BorrowedView::Take(IMinigameLocation& location, const Ogre::String& backdrop, const Ogre::String& shot,
                           const Ogre::String& who)
{
    // Both parts are read before the first activation, which already changes what the location
    // shows.
    m_previousBackdrop = location.GetActiveBackdrop();
    m_savedShot = location.GetShot("current");
    m_taken = true;
    if (!location.ActivateBackdrop(backdrop))
        LOG_W("%s in scene '%s' finds no backdrop '%s'; it plays in the one shown.", who.c_str(),
              location.GetSceneName().c_str(), backdrop.c_str());
    if (!location.ActivateShot(shot))
        LOG_W("%s in scene '%s' finds no camera shot '%s'; it plays in the one shown.", who.c_str(),
              location.GetSceneName().c_str(), shot.c_str());
}

void cl_BorrowedView::GiveBack(IMinigameLocation& location)
{
    if (!m_taken)
        return;
    // Cleared first, so IsTaken is false while the location switches back.
    m_taken = false;
    location.ActivateBackdrop(m_previousBackdrop);
    location.ApplyShot(m_savedShot);
}
