#include "app/services/VrelLog.h"
#include "common/Localizer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
Ogre::String FirstEntryTime(cl_VrelLog& log)
{
    TiXmlElement history("history");
    log.WriteHistoryToXml(&history, -1);
    const TiXmlElement* entry = history.FirstChildElement("entry");
    return entry && entry->Attribute("time") ? entry->Attribute("time") : "<none>";
}
} // namespace

// Without a game clock every entry is at 0 ms: plain seconds give "0", a
// localized duration under a minute is empty.
TEST(VrelLogHistory, TimeIsALocalizedDurationWhenALocalizerExists)
{
    cl_VrelLog log;
    log.SetMask(-1);
    log.SetKeepHistory(true);
    log.Log("a line", LOG_INFO);

    EXPECT_EQ(FirstEntryTime(log), "0");
    {
        cl_Localizer localizer;
        EXPECT_EQ(FirstEntryTime(log), "");
    }
    EXPECT_EQ(FirstEntryTime(log), "0");
}
