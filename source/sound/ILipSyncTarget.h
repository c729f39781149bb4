#pragma once
/**
 * Where a speaker's mouth opening goes while the speaker's line plays. The
 * characters implement it (the opening is clamped to [0, 1] there); while
 * no target is set, the voice playback only computes the value.
 */
#include <OgrePrerequisites.h>

class ILipSyncTarget
{
public:
    virtual void SetMouthOpening(const Ogre::String& speakerId, float opening) = 0;

protected:
    ~ILipSyncTarget() = default;
};
