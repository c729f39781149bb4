#pragma once
/**
 * The program's logger: lines that pass the mask go to the listeners, may be
 * kept in a history (written into error reports as XML), and while
 * forwarding is on into the Ogre log with ">>> " prefixes.
 */
#include "common/Logger.h"

#include <list>

class cl_VrelLog : public cl_Logger
{
public:
    /** Every bit on and forwarding on, as the application starts; it clears bit 16 itself. */
    cl_VrelLog();
    ~cl_VrelLog() override = default;

    bool Log(const Ogre::String& line, int levelBits) override;
    void ClearHistory() override;
    void WriteHistoryToXml(pugi::xml_node node, int mask) override;

    void SetForwardToOgre(bool forward) { m_forwardToOgre = forward; }
    bool GetForwardToOgre() const { return m_forwardToOgre; }
    void SetKeepHistory(bool keep) { m_keepHistory = keep; }
    bool GetKeepHistory() const { return m_keepHistory; }

private:
    struct st_HistoryEntry
    {
        uint32_t time; // milliseconds of the game clock's timer
        int32_t levelBits;
        Ogre::String line;
    };

    bool m_forwardToOgre = true;
    bool m_keepHistory = false;
    std::list<st_HistoryEntry> m_history;
};
