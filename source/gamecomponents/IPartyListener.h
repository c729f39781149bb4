#pragma once
#include <OgrePrerequisites.h>

/** Told by the party when a member joins or leaves and when tags or the whole party changed; the party panel listens. */
class IPartyListener
{
public:
    virtual void OnMemberAdded(const Ogre::String& characterId) = 0;
    virtual void OnMemberRemoved(const Ogre::String& characterId) = 0;
    virtual void OnPartyChanged() = 0;

protected:
    ~IPartyListener() = default;
};
