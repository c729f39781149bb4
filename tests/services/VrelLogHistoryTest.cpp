/*
 * Checks that the time text of a history entry is made when the history is written, not when the
 * line is logged: the same entry reads as plain seconds, as a localized duration while a localizer
 * lives, then as seconds again.
 */
#include "app/services/VrelLog.h"
#include "common/GameTime.h"
#include "common/Localizer.h"
#include "common/XmlHelpers.h"
#include "support/StoppedClock.h"

#include <gtest/gtest.h>

namespace
{
Ogre::String EntryTime(cl_VrelLog& log)
{
    pugi::xml_document historyDocument;
    pugi::xml_node history = historyDocument.append_child("history");
    log.WriteHistoryToXml(history, -1);
    pugi::xml_node entry = XmlFirstElement(history, "entry");
    return entry && XmlAttribute(entry, "time", nullptr) ? XmlAttribute(entry, "time", nullptr) : "<none>";
}
} // namespace

TEST(VrelLogHistory, TimeIsALocalizedDurationWhenALocalizerExists)
{
    cl_StoppedClock clock;
    clock.milliseconds = 3723500; // 1 hour, 2 minutes, 3.5 seconds
    cl_VrelLog log;
    log.SetMask(-1);
    log.SetKeepHistory(true);
    log.Log("a line", LOG_INFO);

    EXPECT_EQ(EntryTime(log), "3723");
    {
        // The localized form stops at minutes: of 3723 s, the last 3 are left out.
        cl_Localizer localizer;
        EXPECT_EQ(EntryTime(log), "1 _hour, 2 _minutes");
    }
    EXPECT_EQ(EntryTime(log), "3723");
}
