#pragma once
/**
 * One sound definition of "sounds.xml", copied out by the sound pool's
 * lookups: its source files, the multi-part parameters ("choose", "start",
 * "end"), its name (the last part of its id), its loop count (0 once, -1
 * endless, n parts) and whether it streams.
 */
#include <OgrePrerequisites.h>

#include <map>
#include <vector>

struct st_SoundDefinition
{
    std::vector<Ogre::String> sources;
    std::map<Ogre::String, Ogre::String> params;
    Ogre::String name;
    int loopCount = 0;
    bool streamed = false;

    /** The parameter's text; empty when it is not set. */
    Ogre::String GetParam(const Ogre::String& key) const
    {
        auto found = params.find(key);
        return found == params.end() ? Ogre::String() : found->second;
    }
};
