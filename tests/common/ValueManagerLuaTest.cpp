/*
 * Drives value sources and script controllers the way a running application does, with frames
 * coming from the clock and commands from Lua. Load fills both managers from XML, m_clock.Update
 * plays a frame, and Run and Number execute Lua that reaches the sources through sendcmd. Nothing
 * connects the objects by hand: constructing them in the fixture's order is enough for the clock
 * to update the managers and for Lua to find them.
 */
#include "common/ArgList.h"
#include "common/ControllerManager.h"
#include "common/LuaScriptSystem.h"
#include "common/OgreGameTime.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// The start-up order of the application: clock and scripts before the managers.
class ValueManagerLuaTest : public ::testing::Test
{
protected:
    // The document is local, so the managers cannot rely on its nodes once this returns. A failed
    // ASSERT leaves only this function; the test body goes on.
    void Load(const char* sources, const char* controllers)
    {
        pugi::xml_document document;
        ParseXml(document, sources);
        ASSERT_TRUE(m_sources.LoadFromXml(XmlFirstElement(document)));
        document.reset();
        ParseXml(document, controllers);
        m_controllers.LoadControllers(nullptr, XmlFirstElement(document));
    }
    // Fails on any captured log line, including those left from earlier steps, and then clears the
    // log. A test that expects log output must not go through here.
    void Run(const std::string& code)
    {
        EXPECT_TRUE(m_lua.ExecuteString(code)) << code;
        for (const std::string& line : m_log.Lines())
            ADD_FAILURE() << line;
        m_log.Clear();
    }
    // Without exactly one result it gives -999, which matches no expected value, so the caller's
    // comparison fails too.
    double Number(const std::string& expression)
    {
        cl_ArgList results;
        EXPECT_TRUE(m_lua.ExecuteString("return " + expression, &results)) << expression;
        return results.GetCount() == 1 ? results.Get(0)->GetDouble() : -999.0;
    }

    // Members are destroyed in reverse order: the managers go before the scripts and the clock,
    // and the log capture goes last.
    cl_LogCapture m_log;
    cl_OgreGameTime m_clock;
    cl_LuaScriptSystem m_lua;
    cl_ValueSourceManager m_sources;
    cl_ControllerManager m_controllers;
};
} // namespace

TEST_F(ValueManagerLuaTest, LuaReadsSetsAndPausesSources)
{
    Load("<valuesources><float type='time' name='clock'/>"
         "<float type='noise' name='noise'><params min='0' max='1' freq='2'/></float>"
         "</valuesources>",
         "<controller/>");
    m_clock.Update(0.5f);
    m_clock.Update(1.0f);
    EXPECT_DOUBLE_EQ(Number("sendcmd('valuemanager', 'GetValue', 'clock')"), 1.5);
    EXPECT_DOUBLE_EQ(Number("sendcmd('valuemanager', 'GetValue', 'nothing')"), 0.0);

    Run("sendcmd('valuemanager', 'SetValue', 'clock', 10)");
    EXPECT_FLOAT_EQ(m_sources.GetValue("clock"), 10.0f);
    Run("sendcmd('valuemanager', 'SetActive', 'clock', false)");
    m_clock.Update(1.0f);
    EXPECT_FLOAT_EQ(m_sources.GetValue("clock"), 10.0f);
    Run("sendcmd('valuemanager', 'SetActive', 'clock', true)");
    m_clock.Update(1.0f);
    EXPECT_DOUBLE_EQ(Number("sendcmd('valuemanager', 'GetValue', 'clock')"), 11.0);

    // Noise ignores SetValue, so the value must stay exactly the same.
    const float noise = m_sources.GetValue("noise");
    Run("sendcmd('valuemanager', 'SetValue', 'noise', 5)");
    EXPECT_EQ(m_sources.GetValue("noise"), noise);
}

TEST_F(ValueManagerLuaTest, ScriptControllerRunsOnceAFrameAfterTheSources)
{
    Load("<valuesources><float type='time' name='clock'/></valuesources>",
         "<controller><script name='watch'>frames = (frames or 0) + 1\n"
         "seen = sendcmd('valuemanager', 'GetValue', 'clock')</script></controller>");
    for (int frame = 0; frame < 3; ++frame)
        m_clock.Update(0.25f);
    EXPECT_DOUBLE_EQ(Number("frames"), 3.0);
    EXPECT_DOUBLE_EQ(Number("seen"), 0.75); // this frame's value: the sources ran first

    // With the flow at zero no time passes, yet the script still runs: it is called per frame, not
    // per elapsed time.
    m_clock.GetTimeGroup("default").timeflow = 0.0f;
    m_clock.Update(0.25f);
    EXPECT_DOUBLE_EQ(Number("frames"), 4.0);
}

TEST_F(ValueManagerLuaTest, AFailingControllerScriptIsLoggedAndRunsAgainNextFrame)
{
    Load("<valuesources/>",
         "<controller><script name='broken'>tries = (tries or 0) + 1; error('boom')</script>"
         "</controller>");
    m_clock.Update(0.1f);
    m_clock.Update(0.1f);
    // The global set before the error survives it, so it counts both attempts.
    EXPECT_DOUBLE_EQ(Number("tries"), 2.0);
    EXPECT_EQ(m_log.Count("boom"), 2);
}
