#include "app/services/VrelLog.h"
#include "common/GameTime.h"
#include "common/Localizer.h"
#include "support/StoppedClock.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
Ogre::String EntryTime(cl_VrelLog& log)
{
    TiXmlElement history("history");
    log.WriteHistoryToXml(&history, -1);
    const TiXmlElement* entry = history.FirstChildElement("entry");
    return entry && entry->Attribute("time") ? entry->Attribute("time") : "<none>";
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
        cl_Localizer localizer;
        EXPECT_EQ(EntryTime(log), "1 _hour, 2 _minutes");
    }
    EXPECT_EQ(EntryTime(log), "3723");
}
