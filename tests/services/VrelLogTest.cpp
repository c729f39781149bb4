/*
 * Drives a cl_VrelLog through direct Log calls and through the logging macros, which reach it by
 * way of the cl_Logger singleton, and checks three outputs: registered listeners, Ogre's default
 * log and the kept history written as XML. The mask decides first, and a line it drops reaches
 * none of the three. LogTest supplies a logger with one listener attached, and OgreForwardTest
 * adds a live Ogre log to it. The evaluation counter is shared by the whole file, so a test that
 * reads it resets it first.
 */
#include "app/services/Preferences.h"
#include "app/services/VrelLog.h"
#include "common/GameTime.h"
#include "common/ILogListener.h"
#include "common/TempFolder.h"
#include "common/XmlHelpers.h"
#include "support/StoppedClock.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
struct st_Line
{
    Ogre::String line;
    int bits;
    bool operator==(const st_Line& other) const
    {
        return line == other.line && bits == other.bits;
    }
};

std::ostream& operator<<(std::ostream& out, const st_Line& line)
{
    return out << "(" << line.line << ", " << line.bits << ")";
}

class cl_Listener : public ILogListener
{
public:
    bool OnLog(const Ogre::String& line, int levelBits) override
    {
        lines.push_back({line, levelBits});
        return true;
    }
    std::vector<st_Line> lines;
};

/** The logger as the application sets it up: everything on but bit 16. */
class LogTest : public ::testing::Test
{
protected:
    LogTest()
    {
        m_log.SetMask(m_log.GetMask() & ~LOG_UNUSED);
        m_log.AddListener(&m_listener);
    }

    cl_VrelLog m_log;
    cl_Listener m_listener;
};

class cl_Speaker
{
public:
    int Speak() const
    {
        // This must stay directly above the LOG_E call: the + 1 stands for the very next line, and
        // the caller compares it with the number in the logged text.
        const int line = __LINE__ + 1;
        LOG_E("value %d of %s", 7, "seven");
        return line;
    }
};

// Counts how often a macro really evaluated its arguments, as each call of Counted() raises it by
// one.
int g_evaluations = 0;
int Counted()
{
    return ++g_evaluations;
}
} // namespace

TEST(VrelLogStartUp, StartsWithEveryBitAndForwardingOnAndHistoryOff)
{
    const cl_VrelLog log;
    EXPECT_EQ(log.GetMask(), -1);
    EXPECT_TRUE(log.GetForwardToOgre());
    EXPECT_FALSE(log.GetKeepHistory());
}

TEST_F(LogTest, LineNamesMessageSourceFileLineAndClassMethod)
{
    const int line = cl_Speaker().Speak();
    ASSERT_EQ(m_listener.lines.size(), 1u);
    EXPECT_EQ(m_listener.lines[0].line,
              "value 7 of seven -> tests/services/VrelLogTest.cpp(" + std::to_string(line) +
                  ") <cl_Speaker::Speak>");
    EXPECT_EQ(m_listener.lines[0].bits, LOG_ERROR);
}

TEST_F(LogTest, ProgramLinesNameTheirFileFromTheSourceFolderOn)
{
    cl_TempFolder temp;
    // With a plain file at "blocked", the folder "blocked/savegames" cannot be made, which
    // provokes a log line from inside the program's own source.
    temp.Write("user/blocked", "a file where a folder should be");
    cl_Preferences preferences(temp.Path("user") + "/", "", "");
    preferences.GetUserPath("blocked/savegames");
    ASSERT_FALSE(m_listener.lines.empty());
    const Ogre::String& text = m_listener.lines.back().line;
    EXPECT_NE(text.find(" -> source/app/services/Preferences.cpp("), Ogre::String::npos) << text;
    EXPECT_NE(text.find(") <cl_Preferences::GetUserPath>"), Ogre::String::npos) << text;
}

TEST_F(LogTest, EachMacroGivesItsBitsAndForm)
{
    LOG_W("w");
    LOG_I("i");
    // The macros combine bits by OR, so the expected sums below follow: 64 + 4 = 68 here and 128 +
    // 2 = 130 for the next call.
    VREL_LOG(LOG_CHARACTER | LOG_INFO, "c");
    VREL_LOG_AT(LOG_PUPPETCONTROL | LOG_WARNING, "cl_Puppet::Update", "p %i", 3);
    LOG_TRACE("ChooseTopic :: %s (%s)", "t1", "Hello");
    // LOG_TRACE is both a macro and a bit. Without a parenthesis after it the macro does not
    // expand, so here it names the bit: 32 + 4 = 36.
    VREL_LOG_BARE(LOG_TRACE | LOG_INFO, "bare");

    ASSERT_EQ(m_listener.lines.size(), 6u);
    const std::vector<int> bits = {2, 4, 68, 130, 32, 36};
    for (size_t i = 0; i < bits.size(); ++i)
        EXPECT_EQ(m_listener.lines[i].bits, bits[i]) << i;
    EXPECT_EQ(m_listener.lines[0].line.substr(0, 5), "w -> ");
    EXPECT_NE(m_listener.lines[3].line.find("p 3 -> tests/"), Ogre::String::npos);
    // 19 is the length of "<cl_Puppet::Update>". VREL_LOG_AT prints the name it is given in place
    // of the enclosing method.
    EXPECT_EQ(m_listener.lines[3].line.substr(m_listener.lines[3].line.size() - 19),
              "<cl_Puppet::Update>");
    EXPECT_EQ(m_listener.lines[4].line, "ChooseTopic :: t1 (Hello)");
    EXPECT_EQ(m_listener.lines[5].line, "bare");
}

TEST_F(LogTest, ALinePassesOnlyWhenAllItsBitsAreOn)
{
    struct st_Case
    {
        int32_t mask;
        int bits;
        bool passes;
    };
    const int32_t startUp = ~LOG_UNUSED;
    const st_Case cases[] = {
        {startUp, LOG_UNUSED, false},
        {startUp, LOG_INFO, true},
        {startUp, LOG_CHARACTER | LOG_INFO, true},
        {startUp, LOG_ERROR | LOG_UNUSED, false},
        {startUp, LOG_TRACE, true},
        {startUp & ~LOG_CHARACTER, LOG_CHARACTER | LOG_INFO, false},
        {startUp & ~LOG_CHARACTER, LOG_INFO, true},
        {LOG_ERROR, LOG_ERROR | LOG_WARNING, false},
        {0, LOG_ERROR, false},
    };
    for (const st_Case& c : cases)
    {
        m_log.SetMask(c.mask);
        m_listener.lines.clear();
        // Log returns whether the line was accepted. The macro must reach the same verdict, so a
        // passing case leaves two lines, the direct one and the macro's, and a dropped case leaves
        // none.
        EXPECT_EQ(m_log.Log("direct", c.bits), c.passes) << c.mask << " " << c.bits;
        VREL_LOG(c.bits, "macro");
        EXPECT_EQ(m_listener.lines.size(), c.passes ? 2u : 0u) << c.mask << " " << c.bits;
    }
}

TEST_F(LogTest, ArgumentsOfADroppedLineAreNotEvaluated)
{
    g_evaluations = 0;
    m_log.SetMask(LOG_ERROR);
    LOG_I("%d", Counted());
    // LOG_ERROR is on but LOG_TRACE is not, so this line is dropped as well. Arguments with side
    // effects therefore run only when the line passes.
    VREL_LOG(LOG_ERROR | LOG_TRACE, "%d", Counted());
    VREL_LOG_AT(LOG_WARNING, "cl_X::Y", "%d", Counted());
    LOG_TRACE("%d", Counted());
    EXPECT_EQ(g_evaluations, 0);

    LOG_E("%d", Counted());
    EXPECT_EQ(g_evaluations, 1) << "a passing line evaluates its arguments once";
}

TEST(VrelLogWithoutLogger, LinesWithoutALoggerAreDroppedUnevaluated)
{
    // Uses plain TEST because the LogTest fixture would create a logger. The check also fails if
    // another test has left one alive.
    ASSERT_EQ(cl_Logger::GetSingletonPtr(), nullptr);
    g_evaluations = 0;
    LOG_E("%d", Counted());
    LOG_TRACE("%d", Counted());
    EXPECT_EQ(g_evaluations, 0);
}

TEST_F(LogTest, ListenersAreAUniqueSetAndRemovedOnesHearNothing)
{
    cl_Listener other;
    m_log.AddListener(&other);
    // Adding the same listener again changes nothing: "one" is heard once, and a single removal is
    // enough to silence it.
    m_log.AddListener(&other);
    m_log.Log("one", LOG_INFO);
    m_log.RemoveListener(&other);
    m_log.Log("two", LOG_INFO);
    EXPECT_EQ(other.lines, (std::vector<st_Line>{{"one", LOG_INFO}}));
    EXPECT_EQ(m_listener.lines.size(), 2u);
}

namespace
{
struct st_OgreMessage
{
    Ogre::String message;
    Ogre::LogMessageLevel level;
    bool maskDebug;
};

class cl_OgreCapture : public Ogre::LogListener
{
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel lml, bool maskDebug,
                       const Ogre::String&, bool& skipThisMessage) override
    {
        messages.push_back({message, lml, maskDebug});
        // Tells Ogre to leave the message out of its own outputs, so it ends up only in this
        // capture.
        skipThisMessage = true;
    }
    std::vector<st_OgreMessage> messages;
};

class OgreForwardTest : public LogTest
{
protected:
    OgreForwardTest()
    {
        // Becomes the default log, with no debugger output and no file. The base fixture has built
        // m_log before m_ogre exists, so forwarding has to look up Ogre's log when a line is
        // logged, not at construction.
        m_ogreLog = m_ogre.createLog("forward.log", true, false, true);
        // The most detailed setting, so that Ogre's own threshold filters out no level before the
        // capture hears it.
        m_ogreLog->setLogDetail(Ogre::LL_BOREME);
        m_ogreLog->addListener(&m_capture);
    }
    // Runs before the members are destroyed, while the capture and the log, which m_ogre owns,
    // both still exist.
    ~OgreForwardTest() override { m_ogreLog->removeListener(&m_capture); }

    Ogre::LogManager m_ogre;
    Ogre::Log* m_ogreLog = nullptr;
    cl_OgreCapture m_capture;
};
} // namespace

TEST_F(OgreForwardTest, LinesReachTheOgreLogWithTheirPrefix)
{
    struct st_Case
    {
        int bits;
        const char* message;
        Ogre::LogMessageLevel level;
    };
    // The prefix goes by precedence: LOG_INFO gives none, else LOG_WARNING wins, else LOG_ERROR.
    // Only a line that gets the ERROR prefix is critical, so LOG_WARNING | LOG_ERROR comes out as
    // a normal-level warning.
    const st_Case cases[] = {
        {LOG_INFO, ">>> text", Ogre::LML_NORMAL},
        {LOG_WARNING, ">>> WARNING:text", Ogre::LML_NORMAL},
        {LOG_ERROR, ">>> ERROR:text", Ogre::LML_CRITICAL},
        {LOG_TRACE, ">>> text", Ogre::LML_NORMAL},
        {LOG_INFO | LOG_WARNING | LOG_ERROR, ">>> text", Ogre::LML_NORMAL},
        {LOG_WARNING | LOG_ERROR, ">>> WARNING:text", Ogre::LML_NORMAL},
        {LOG_CHARACTER | LOG_ERROR, ">>> ERROR:text", Ogre::LML_CRITICAL},
        {LOG_PUPPETCONTROL | LOG_WARNING, ">>> WARNING:text", Ogre::LML_NORMAL},
    };
    for (const st_Case& c : cases)
    {
        m_capture.messages.clear();
        m_log.Log("text", c.bits);
        ASSERT_EQ(m_capture.messages.size(), 1u) << c.bits;
        EXPECT_EQ(m_capture.messages[0].message, c.message) << c.bits;
        EXPECT_EQ(m_capture.messages[0].level, c.level) << c.bits;
        EXPECT_FALSE(m_capture.messages[0].maskDebug) << c.bits;
    }
}

TEST_F(OgreForwardTest, NothingReachesTheOgreLogWhenForwardingIsOffOrTheLineIsDropped)
{
    // Forwarding is still on here, so it is the mask alone that keeps this line from Ogre. The
    // next line passes the mask and is held back only by the switch.
    m_log.Log("dropped", LOG_UNUSED);
    m_log.SetForwardToOgre(false);
    m_log.Log("after set-up", LOG_ERROR);
    EXPECT_TRUE(m_capture.messages.empty());
    EXPECT_EQ(m_listener.lines.size(), 1u) << "listeners still hear accepted lines";
}

namespace
{
// Returns text and time pairs in document order. They are copied into strings because the XML
// document ends with this function.
std::vector<std::pair<Ogre::String, Ogre::String>> HistoryAsXml(cl_Logger& log, int mask)
{
    pugi::xml_document nodeDocument;
    pugi::xml_node node = nodeDocument.append_child("history");
    log.WriteHistoryToXml(node, mask);
    std::vector<std::pair<Ogre::String, Ogre::String>> entries;
    for (pugi::xml_node entry = XmlFirstElement(node); entry;
         entry = XmlNextElement(entry))
    {
        EXPECT_STREQ(entry.name(), "entry");
        EXPECT_TRUE(XmlAttribute(entry, "time", nullptr));
        entries.emplace_back(XmlText(entry, nullptr) ? XmlText(entry, nullptr) : "", XmlAttribute(entry, "time", nullptr));
    }
    return entries;
}
} // namespace

TEST_F(LogTest, WithHistoryOffNothingIsWritten)
{
    m_log.Log("not kept", LOG_ERROR);
    EXPECT_TRUE(HistoryAsXml(m_log, -1).empty());
}

TEST_F(LogTest, HistoryKeepsAcceptedLinesOldestFirstAndWritesThoseInTheMask)
{
    m_log.SetKeepHistory(true);
    m_log.Log("error <1>", LOG_ERROR);
    m_log.Log("dropped", LOG_UNUSED);
    m_log.Log("info", LOG_INFO);
    m_log.Log("character error", LOG_CHARACTER | LOG_ERROR);
    m_log.Log("warning & more", LOG_WARNING);

    using Entries = std::vector<std::pair<Ogre::String, Ogre::String>>;
    // A mask of -1 has all bits set and so selects every kept entry. No clock exists in this test,
    // which gives each entry the time 0.
    EXPECT_EQ(HistoryAsXml(m_log, -1), (Entries{{"error <1>", "0"},
                                                {"info", "0"},
                                                {"character error", "0"},
                                                {"warning & more", "0"}}));
    // "character error" is left out although it has LOG_ERROR, because its LOG_CHARACTER bit is
    // not in the mask.
    EXPECT_EQ(HistoryAsXml(m_log, LOG_ERROR | LOG_WARNING),
              (Entries{{"error <1>", "0"}, {"warning & more", "0"}}))
        << "an entry is written only when all its bits are in the mask";

    m_log.ClearHistory();
    EXPECT_TRUE(HistoryAsXml(m_log, -1).empty());
    m_log.WriteHistoryToXml(pugi::xml_node(), -1); // no node: nothing to write into
}

TEST_F(LogTest, HistoryEntriesCarryTheClocksTimeInWholeSeconds)
{
    cl_StoppedClock clock;
    m_log.SetKeepHistory(true);
    clock.milliseconds = 2999;
    m_log.Log("early", LOG_INFO);
    clock.milliseconds = 61000;
    m_log.Log("late", LOG_INFO);
    using Entries = std::vector<std::pair<Ogre::String, Ogre::String>>;
    // The time is taken when the line is logged: "early" keeps its 2 although the clock stands at
    // 61000 ms by now. Fractions are cut, not rounded, so 2999 ms gives 2.
    EXPECT_EQ(HistoryAsXml(m_log, -1), (Entries{{"early", "2"}, {"late", "61"}}));
}
