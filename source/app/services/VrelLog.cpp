/*
 * A line passes one mask test and then goes, in this order, into the history, to the listeners and
 * to the Ogre log. Entries of the history are stamped with the game clock and stay until they are
 * cleared; writing them out as XML applies a second mask and removes nothing.
 */
#include "app/services/VrelLog.h"

#include "common/GameTime.h"
#include "common/Localizer.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"

#include <OgreLogManager.h>

cl_VrelLog::cl_VrelLog()
{
    m_mask = -1;
}

bool cl_VrelLog::Log(const Ogre::String& line, int levelBits)
{
    // The mask must hold every bit of the line: with mask 5, bits 4 pass but bits 6 do not, as 6 &
    // 5 is 4.
    if ((levelBits & m_mask) != levelBits)
        return false;

    if (m_keepHistory)
    {
        cl_GameTime* clock = cl_GameTime::GetSingletonPtr();
        m_history.push_back({clock ? clock->GetTimerMilliseconds() : 0u, levelBits, line});
    }

    // Copy: a listener may remove itself while it is told.
    const std::set<ILogListener*> listeners = m_listeners;
    for (ILogListener* listener : listeners)
        listener->OnLog(line, levelBits);

    Ogre::LogManager* ogreLog = Ogre::LogManager::getSingletonPtr();
    if (ogreLog && m_forwardToOgre)
    {
        // The first match decides, so a line with both the info and the error bit is logged as
        // info.
        if (levelBits & LOG_INFO)
            ogreLog->logMessage(">>> " + line, Ogre::LML_NORMAL);
        else if (levelBits & LOG_WARNING)
            ogreLog->logMessage(">>> WARNING:" + line, Ogre::LML_NORMAL);
        else if (levelBits & LOG_ERROR)
            ogreLog->logMessage(">>> ERROR:" + line, Ogre::LML_CRITICAL);
        else
            ogreLog->logMessage(">>> " + line, Ogre::LML_NORMAL);
    }
    return true;
}

void cl_VrelLog::ClearHistory()
{
    m_history.clear();
}

void cl_VrelLog::WriteHistoryToXml(pugi::xml_node node, int mask)
{
    if (!node)
        return;
    for (const st_HistoryEntry& entry : m_history)
    {
        if ((entry.levelBits & mask) != entry.levelBits)
            continue;
        pugi::xml_node element = XmlAppendElement(node, "entry");
        // Whole seconds only: 1999 ms become 1.
        const uint32_t seconds = entry.time / 1000;
        const cl_Localizer* localizer = cl_Localizer::GetSingletonPtr();
        const Ogre::String time = localizer ? localizer->FormatDuration(static_cast<int>(seconds))
                                            : FormatString("%u", seconds);
        element.append_attribute("time").set_value(time.c_str());
        XmlAppendText(element, entry.line);
    }
}
