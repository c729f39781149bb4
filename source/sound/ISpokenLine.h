#pragma once
/**
 * A line of speech as the mixer plays it: the line's own id, who speaks it
 * and the speech key (leaf id) under which its recording is found; the leaf
 * id may be empty, then the line's id names the sound. The spoken-text
 * assets of the gameplay model implement it.
 */
#include <OgrePrerequisites.h>

class ISpokenLine
{
public:
    virtual const Ogre::String& GetSpokenLineId() const = 0;
    virtual const Ogre::String& GetSpeaker() const = 0;
    virtual const Ogre::String& GetLeafId() const = 0;

protected:
    ~ISpokenLine() = default;
};
