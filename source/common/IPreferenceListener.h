#pragma once
#include <OgrePrerequisites.h>

/** Told when a preference it registered for changes; immediate when it comes from a set. */
class IPreferenceListener
{
public:
    virtual void OnPreferenceChanged(const Ogre::String& key, const Ogre::String& value,
                                     bool immediate) = 0;

protected:
    ~IPreferenceListener() = default;
};
