/*
 * Tests the manager that owns named float sources: loading and removing them by XML, adding and
 * removing them by code, updating them, and steering them by command. The fixture's manager is
 * stepped directly through Update, while the last test creates a clock first and lets that drive a
 * manager of its own. Commands go through Send, which returns the results the manager left in the
 * command. Since the manager deletes its sources, listeners are used to observe when a source
 * ends, and a listener on the stack has to be unregistered or its source deleted before the test
 * returns.
 */
#include "common/Command.h"
#include "common/FloatSource.h"
#include "common/FloatTime.h"
#include "common/IFloatSourceListener.h"
#include "common/OgreGameTime.h"
#include "common/StaticFloat.h"
#include "common/ValueSourceManager.h"
#include "common/XmlHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Counts how often a watched source is destroyed, which shows deletion without touching the
// deleted object.
class cl_DestroyWatch : public IFloatSourceListener
{
public:
    void OnValueChanged(cl_FloatSource*, float, float) override {}
    void OnSourceDestroyed(cl_FloatSource*) override { ++destroyed; }
    int destroyed = 0;
};

class ValueSourceManagerTest : public ::testing::Test
{
protected:
    // The returned node points into m_document, so it is valid only until the next Parse or Load
    // resets that document.
    pugi::xml_node Parse(const char* xml)
    {
        m_document.reset();
        ParseXml(m_document, xml);
        return XmlFirstElement(m_document);
    }
    bool Load(const char* xml) { return m_manager.LoadFromXml(Parse(xml)); }
    // Splits the time into equal frames: Advance(2.0f, 8) makes eight updates of 0.25. The number
    // of steps must not be zero.
    void Advance(float seconds, int steps)
    {
        for (int i = 0; i < steps; ++i)
            m_manager.Update(seconds / steps);
    }
    // Works on a copy of the arguments, so a list can be sent again. The handler's return value is
    // separate from the results and is stored only when the caller asks for it.
    cl_ArgList Send(const char* name, const cl_ArgList& arguments, bool* returned = nullptr)
    {
        cl_Command command(name);
        command.GetArguments() = arguments;
        const bool result = m_manager.ExecuteCmd(command);
        if (returned)
            *returned = result;
        return command.GetResults();
    }
    // Get(-1) appends a new argument and returns it. Callers use the same call on the returned
    // list to add the second argument after the name.
    static cl_ArgList Args(const char* name)
    {
        cl_ArgList list;
        list.Get(-1)->SetString(name);
        return list;
    }

    // Declared first, so it captures log lines from the manager's construction through to its
    // destruction.
    cl_LogCapture m_log;
    pugi::xml_document m_document;
    cl_ValueSourceManager m_manager;
};
} // namespace

TEST_F(ValueSourceManagerTest, SceneDescriptionGivesItsValuesOverTime)
{
    pugi::xml_document file;
    ASSERT_TRUE(ReadXmlFile(file, VREL_TEST_DATA "/valuesources.xml"));
    ASSERT_TRUE(m_manager.LoadFromXml(XmlFirstElement(file)));

    // Before the first frame only sources computed at creation have a value.
    EXPECT_FLOAT_EQ(m_manager.GetValue("level"), 3.5f);
    EXPECT_EQ(m_manager.GetValue("pulse"), 0.0f);
    EXPECT_EQ(m_manager.GetValue("follow"), 0.0f);
    EXPECT_FLOAT_EQ(m_manager.GetValue("countdown"), 10.0f);

    // Eight steps of 0.25 are exact in binary, so the clock reaches 2 without rounding error.
    Advance(2.0f, 8);
    struct st_Expected
    {
        const char* name;
        float value;
    };
    const st_Expected expected[] = {
        {"level", 3.5f},
        {"clock", 2.0f},
        {"pulse", 1.9092974f},  // sin(2) + 1
        {"swing", -0.1053979f}, // cos(2.25 * 2) * 0.5
        {"poly", 21.0f},        // 0.5*8 + 3*4 + 2*2 + 1
        {"follow", 2.0f},       // clock * 1
        {"plusone", 3.0f},      // clock + 1
        {"noop", 0.0f},         // no "op": never computed
        {"shout", 7.0f},        // "MUL" is lower-cased first
        {"squared", 4.0f},
        {"countdown", 8.0f},
        {"negated", -2.0f},     // an unknown name counts as operand 0
        {"paused", 2.0f},
        {"stopped", 0.0f},      // inactive: advanced by 0
    };
    for (const st_Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        // GetValue gives 0 for an unknown name as well, so without this check the entries that
        // expect 0 would pass even if their source were missing.
        ASSERT_TRUE(m_manager.GetFloatSource(e.name));
        EXPECT_NEAR(m_manager.GetValue(e.name), e.value, 1e-5f);
    }

    const float steady = m_manager.GetValue("steady");
    EXPECT_GE(steady, 4.0f);
    EXPECT_LE(steady, 8.0f);
    // Fifty more seconds must not move this source at all, hence the exact comparison.
    Advance(50.0f, 5);
    EXPECT_EQ(m_manager.GetValue("steady"), steady);

    // These entries of the file must not produce a source.
    for (const char* skipped : {"orphan", "constants", "lonely", "nofirst", "capitals"})
        EXPECT_FALSE(m_manager.GetFloatSource(skipped)) << skipped;
}

TEST_F(ValueSourceManagerTest, DefaultSineMovesBetweenZeroAndTwo)
{
    ASSERT_TRUE(Load("<valuesources><float type='sine' name='s'><params/></float></valuesources>"));
    float lowest = 10.0f, highest = -10.0f;
    // 700 steps of 0.01 make 7 seconds, a little more than the full period of 2 * pi (about 6.28),
    // so both extremes are passed. The nearest step is at most 0.005 from an extreme, an error of
    // about 0.00001.
    for (int i = 0; i < 700; ++i)
    {
        m_manager.Update(0.01f);
        lowest = std::min(lowest, m_manager.GetValue("s"));
        highest = std::max(highest, m_manager.GetValue("s"));
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-3f);
    EXPECT_NEAR(highest, 2.0f, 1e-3f);
}

TEST_F(ValueSourceManagerTest, WrongOrMissingElementIsRefused)
{
    EXPECT_FALSE(m_manager.LoadFromXml(pugi::xml_node()));
    EXPECT_FALSE(m_manager.RemoveByXml(pugi::xml_node()));
    EXPECT_FALSE(Load("<sources/>"));
    // Two loads have been refused by now, but only one of them logs this message. The text stops
    // at the bracket, so whatever follows it is not compared.
    EXPECT_EQ(m_log.Count("Couldn't load valuesources from xml - valuesources node expected. -> "
                          "source/common/ValueSourceManager.cpp("),
              1);
    EXPECT_EQ(m_log.Count("<cl_ValueSourceManager::LoadFromXml>"), 1);
    EXPECT_FALSE(m_manager.RemoveByXml(Parse("<sources/>")));
    EXPECT_EQ(m_log.Count("Couldn't remove valuesources from xml - valuesources node expected."),
              1);
}

TEST_F(ValueSourceManagerTest, IncompleteFloatElementsAreSkippedWithAWarning)
{
    // The first lacks a type, the second a name and the third its params. A time source needs no
    // params, so the last one is created.
    ASSERT_TRUE(Load("<valuesources>"
                     "<float name='a'><params value='1'/></float>"
                     "<float type='static'><params value='1'/></float>"
                     "<float type='static' name='b'/>"
                     "<float type='time' name='c'/>"
                     "</valuesources>"));
    EXPECT_EQ(m_manager.GetCount(), 1u);
    EXPECT_TRUE(m_manager.GetFloatSource("c"));
    EXPECT_EQ(m_log.Count("skipped"), 3);
}

TEST_F(ValueSourceManagerTest, ASecondSourceOfTheSameNameReplacesAndDeletesTheFirst)
{
    ASSERT_TRUE(Load("<valuesources><float type='static' name='x'><params value='1'/></float>"
                     "</valuesources>"));
    cl_DestroyWatch watch;
    m_manager.GetFloatSource("x")->AddListener(&watch);
    // The first new x replaces the watched source and the second replaces the first new one. The
    // watch hears of one destruction because it was registered with the original only.
    ASSERT_TRUE(Load("<valuesources><float type='static' name='x'><params value='2'/></float>"
                     "<float type='static' name='x'><params value='3'/></float></valuesources>"));
    EXPECT_EQ(watch.destroyed, 1);
    EXPECT_EQ(m_manager.GetValue("x"), 3.0f);
    EXPECT_EQ(m_manager.GetCount(), 1u);
}

TEST_F(ValueSourceManagerTest, ActiveFalseDeactivatesAnExistingSourceEvenWhenNothingIsCreated)
{
    ASSERT_TRUE(Load("<valuesources><float type='time' name='t'/></valuesources>"));
    m_manager.Update(1.0f);
    // The unknown type creates nothing, so the old source stays under its name and only its active
    // flag changes. Its time therefore stops at 1.
    ASSERT_TRUE(Load("<valuesources><float type='bogus' name='t' active='false'/></valuesources>"));
    m_manager.Update(1.0f);
    EXPECT_EQ(m_manager.GetValue("t"), 1.0f);
    // The source is already inactive here, so this shows that another load with 'False' does not
    // switch it on again.
    ASSERT_TRUE(Load("<valuesources><float type='bogus' name='t' active='False'/></valuesources>"));
    EXPECT_FALSE(m_manager.GetFloatSource("t")->IsActive());
}

TEST_F(ValueSourceManagerTest, RemoveByXmlDeletesTheNamedSourcesOnly)
{
    ASSERT_TRUE(Load("<valuesources><float type='time' name='a'/><float type='time' name='b'/>"
                     "<float type='time' name='c'/></valuesources>"));
    cl_DestroyWatch watch;
    m_manager.GetFloatSource("a")->AddListener(&watch);
    // Unknown and empty names are passed over and the call still succeeds. The element called
    // other is not a float, so c stays.
    EXPECT_TRUE(m_manager.RemoveByXml(Parse(
        "<valuesources><float name='a'/><float name='unknown'/><float name=''/>"
        "<other name='c'/></valuesources>")));
    EXPECT_EQ(watch.destroyed, 1);
    EXPECT_FALSE(m_manager.GetFloatSource("a"));
    EXPECT_TRUE(m_manager.GetFloatSource("b"));
    EXPECT_TRUE(m_manager.GetFloatSource("c"));
}

TEST_F(ValueSourceManagerTest, AddRemoveAndLookUpByCode)
{
    m_manager.AddFloatSource("null", nullptr);
    EXPECT_EQ(m_log.Count("Can't add a NULL ptr, stupid!"), 1);
    EXPECT_EQ(m_manager.GetCount(), 0u);

    cl_FloatSource* source = new cl_StaticFloat(4.0f);
    m_manager.AddFloatSource("four", source);
    // Replacing a source deletes the old one. Here old and new are the same object, and deleting
    // it would leave a dangling pointer in the manager.
    m_manager.AddFloatSource("four", source); // the same again must not delete it
    EXPECT_EQ(m_manager.GetFloatSource("four"), source);
    EXPECT_EQ(m_manager.GetValue("four"), 4.0f);
    EXPECT_EQ(m_manager.GetValue("nothing"), 0.0f);

    // This source lives on the stack and was never added. The manager may delete only what it
    // holds, so removing it has to do nothing.
    cl_StaticFloat stranger(1.0f);
    m_manager.RemoveFloatSource(&stranger);
    EXPECT_EQ(m_manager.GetCount(), 1u);
    cl_DestroyWatch watch;
    source->AddListener(&watch);
    // Removing deletes the source, so the pointer must not be used after this.
    m_manager.RemoveFloatSource(source);
    EXPECT_EQ(watch.destroyed, 1);
    EXPECT_EQ(m_manager.GetCount(), 0u);
}

// Removing an entry must not upset the loop that is running over the sources.
TEST_F(ValueSourceManagerTest, AListenerMayRemoveSourcesDuringTheUpdate)
{
    // "a" changes first (name order) and its listener removes "b", the next one.
    class cl_Remover : public IFloatSourceListener
    {
    public:
        explicit cl_Remover(cl_ValueSourceManager& manager) : m_manager(manager) {}
        void OnValueChanged(cl_FloatSource*, float, float) override
        {
            m_manager.RemoveFloatSource(m_manager.GetFloatSource("b"));
        }
        void OnSourceDestroyed(cl_FloatSource*) override {}

    private:
        cl_ValueSourceManager& m_manager;
    } remover(m_manager);
    m_manager.AddFloatSource("a", new cl_FloatTime());
    m_manager.AddFloatSource("b", new cl_FloatTime());
    m_manager.AddFloatSource("c", new cl_FloatTime());
    m_manager.GetFloatSource("a")->AddListener(&remover);
    m_manager.Update(1.0f);
    EXPECT_FALSE(m_manager.GetFloatSource("b"));
    // The update carries on past the removed entry and reaches c exactly once.
    EXPECT_EQ(m_manager.GetValue("c"), 1.0f);
    // The source a lives until the fixture is torn down, after remover is gone. Left registered,
    // remover would be told of the destruction when it no longer exists.
    m_manager.GetFloatSource("a")->RemoveListener(&remover);
}

TEST_F(ValueSourceManagerTest, CommandsReadAndSetSources)
{
    ASSERT_TRUE(Load("<valuesources>"
                     "<float type='time' name='t'/>"
                     "<float type='sine' name='s'><params/></float>"
                     "<float type='noise' name='n'><params min='1' max='1' freq='1'/></float>"
                     "<float type='modifier' name='m'><params src='t' linear='1'/></float>"
                     "<float type='operator' name='o'><params op='add' src1='t'/></float>"
                     "</valuesources>"));
    // Starts as true so that the check below proves Send has overwritten it.
    bool returned = true;
    cl_ArgList results = Send("GetValue", Args("nothing"), &returned);
    EXPECT_FALSE(returned); // the receiver reports false for every command
    // An unknown name still yields one result, a double of 0, so a caller can read the first
    // result without checking the name.
    ASSERT_EQ(results.GetCount(), 1);
    EXPECT_EQ(results.Get(0)->GetType(), cl_Argument::TYPE_DOUBLE);
    EXPECT_EQ(results.Get(0)->GetDouble(), 0.0);

    cl_ArgList set = Args("t");
    set.Get(-1)->SetDouble(5.0);
    Send("SetValue", set);
    EXPECT_EQ(m_manager.GetValue("t"), 5.0f);
    EXPECT_EQ(Send("GetValue", Args("t")).Get(0)->GetDouble(), 5.0);

    // A sine's SetValue moves its time.
    cl_ArgList sine = Args("s");
    // An integer is accepted where a double is expected. At time 0 the default sine gives sin(0) +
    // 1 = 1, where it was 0 before its first update.
    sine.Get(-1)->SetInt(0);
    Send("SetValue", sine);
    EXPECT_FLOAT_EQ(m_manager.GetValue("s"), 1.0f);

    // Noise, modifier and operator cannot be set.
    m_manager.Update(0.5f);
    for (const char* name : {"n", "m", "o"})
    {
        const float before = m_manager.GetValue(name);
        cl_ArgList args = Args(name);
        args.Get(-1)->SetDouble(123.0);
        Send("SetValue", args);
        EXPECT_EQ(m_manager.GetValue(name), before) << name;
    }
}

TEST_F(ValueSourceManagerTest, SetActiveStopsAndResumesATimeSource)
{
    m_manager.AddFloatSource("t", new cl_FloatTime());
    m_manager.Update(1.0f);
    cl_ArgList off = Args("t");
    off.Get(-1)->SetBool(false);
    Send("SetActive", off);
    m_manager.Update(1.0f);
    EXPECT_EQ(m_manager.GetValue("t"), 1.0f);
    cl_ArgList on = Args("t");
    on.Get(-1)->SetBool(true);
    Send("SetActive", on);
    m_manager.Update(0.5f);
    // Only the new half second is added: the second spent inactive is not made up for.
    EXPECT_EQ(m_manager.GetValue("t"), 1.5f);

    // Not a bool counts as false, with the argument's type warning.
    cl_ArgList notBool = Args("t");
    notBool.Get(-1)->SetInt(1);
    // The integer 1 is not converted to true, so this switches the running source off.
    Send("SetActive", notBool);
    EXPECT_FALSE(m_manager.GetFloatSource("t")->IsActive());
    EXPECT_EQ(m_log.Count("Stored data-type is not a 'bool'."), 1);
}

TEST_F(ValueSourceManagerTest, CommandsWithTooFewOrWrongArgumentsChangeNothing)
{
    m_manager.AddFloatSource("t", new cl_FloatTime());
    // GetValue needs a name, the other two a name and a value. Each of the three short calls logs
    // one warning.
    EXPECT_EQ(Send("GetValue", cl_ArgList()).GetCount(), 0);
    Send("SetValue", Args("t"));
    Send("SetActive", Args("t"));
    EXPECT_EQ(m_log.Count("needs"), 3);

    cl_ArgList text = Args("t");
    // Text is not parsed as a number, so the source stays at 0 instead of going to 5.
    text.Get(-1)->SetString("5");
    Send("SetValue", text);
    EXPECT_EQ(m_manager.GetValue("t"), 0.0f);
    EXPECT_EQ(m_log.Count("Stored data-type is not a 'double'"), 1);
    // The SetActive without its second argument has left the flag alone.
    EXPECT_TRUE(m_manager.GetFloatSource("t")->IsActive());

    bool returned = true;
    EXPECT_EQ(Send("getvalue", Args("t"), &returned).GetCount(), 0); // names compare exactly
    EXPECT_FALSE(returned);
}

// Does not use the fixture, whose manager is built without a clock. Here the clock must exist
// before the manager.
TEST(ValueSourceManagerClock, SourcesAdvanceWithTheDefaultChannelUntilTheManagerGoes)
{
    cl_OgreGameTime clock;
    clock.GetTimeGroup("default").timeflow = 0.5f;
    clock.GetTimeGroup("default").maxcap = 0.2f;
    {
        cl_ValueSourceManager manager;
        manager.AddFloatSource("t", new cl_FloatTime());
        clock.Update(0.2f);
        EXPECT_FLOAT_EQ(manager.GetValue("t"), 0.1f); // scaled by the flow
        // The cap applies after the flow: 1.0 * 0.5 = 0.5 is cut to 0.2, giving 0.1 + 0.2 = 0.3.
        // Capping first would add only 0.2 * 0.5 = 0.1.
        clock.Update(1.0f);
        EXPECT_FLOAT_EQ(manager.GetValue("t"), 0.3f); // capped at the maximum step
    }
    clock.Update(0.2f); // the manager left the clock with its destruction
}
