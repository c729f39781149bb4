#pragma once
/**
 * Starts a patch item's animation for code that has no initiator of its
 * own, and stops it again when it goes away before the animation ended.
 */
#include "assets/ISyncedActionInitiator.h"

#include <OgrePrerequisites.h>

class cl_PatchAnimationInitiator : public ISyncedActionInitiator
{
public:
    cl_PatchAnimationInitiator() = default;
    ~cl_PatchAnimationInitiator() override;

    void OnDone(int code) override;
    void OnActionStarted() override {}
    void TimeOut(float seconds) override {}

    /** Plays the animation when the item is loaded and is a patch item. */
    void Start(const Ogre::String& itemId, const Ogre::String& animation);
    bool IsDone() const { return m_done; }

private:
    bool m_done = false;
    Ogre::String m_itemId;
};
