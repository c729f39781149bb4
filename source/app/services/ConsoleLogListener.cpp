/*
 * Filters log lines by their level bits, testing error before warning, so a line with both is
 * written once.
 */
#include "app/services/ConsoleLogListener.h"

#include "common/Logger.h"
#include "platform/Console.h"

bool cl_ConsoleLogListener::OnLog(const Ogre::String& line, int levelBits)
{
    if (levelBits & LOG_ERROR)
        Platform::WriteConsoleLine("ERROR:" + line);
    else if (levelBits & LOG_WARNING)
        Platform::WriteConsoleLine("WARNING:" + line);
    else
        return false;
    return true;
}
