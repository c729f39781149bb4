#pragma once
/**
 * Writes every error and warning line of the program's log to the console
 * (standard error), as "ERROR:" or "WARNING:" followed by the line, so that
 * a broken chapter, pool, chart or script is seen also where the Ogre log
 * no longer gets the lines. The application registers it as the log is made.
 */
#include "common/ILogListener.h"

class cl_ConsoleLogListener : public ILogListener
{
public:
    bool OnLog(const Ogre::String& line, int levelBits) override;
};
