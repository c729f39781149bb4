#pragma once
#include <OgrePrerequisites.h>

/** Receives every log line that passes the logger's mask. */
class ILogListener
{
public:
    virtual ~ILogListener() = default;
    virtual bool OnLog(const Ogre::String& line, int levelBits) = 0;
};
