// Scene triggers on synthetic time: proximity with hysteresis, value-source
// ranges, animation-event pulses, the section's flags and errors, the
// receiver's "SetEnabled", and a walk that survives its scene being unloaded.
#include "SceneWorld.h"

#include "common/StaticFloat.h"
#include "common/ValueSourceManager.h"
#include "graphics/AnimationEventTrigger.h"
#include "graphics/Trigger.h"
#include "graphics/TriggerManager.h"

#include <gtest/gtest.h>

namespace
{
using world::Asset;

/** A test character standing on a node of its own, as a body would. */
class cl_StandingCharacter : public cl_TestCharacter
{
public:
    // The name is fixed to "anna" so that it matches the pool entry and the key that SetUp passes
    // to AddCharacter. The node is only borrowed.
    cl_StandingCharacter(std::vector<std::string>& calls, Ogre::SceneNode* node)
        : cl_TestCharacter("anna", calls), m_node(node) {}
    // The proximity triggers measure from this node, so a test moves the character by moving the
    // node.
    Ogre::SceneNode* GetSceneNode() const override { return m_node; }

private:
    Ogre::SceneNode* m_node;
};

// Both scripts report to the probe, so Marks() shows which ran and in what order: Script("v")
// leaves "v on" on activation and "v off" on deactivation. The name is pasted unescaped into a Lua
// string inside XML, so it must hold no quotes or markup.
std::string Script(const std::string& name)
{
    return "<script event=\"activate\">sendcmd('probe', 'Mark', '" + name + " on')</script>"
           "<script event=\"deactivate\">sendcmd('probe', 'Mark', '" + name + " off')</script>";
}

class TriggerTest : public ::testing::Test, public cl_SceneWorld
{
protected:
    void SetUp() override
    {
        m_world->WritePool("characters", Asset("anna"));
        m_world->Start("<gamestate><items/><scenes/><topics/></gamestate>");
        // The parent's offset makes local and world positions differ. With a local position of (0,
        // 0, 0) the avatar is 1000 away from the world origin.
        m_parent = m_ogre->getRootSceneNode()->createChildSceneNode("holder", Ogre::Vector3(0, 0, 1000));
        m_avatarNode = m_parent->createChildSceneNode("anna_node");
        m_anna = std::make_unique<cl_StandingCharacter>(m_characterCalls, m_avatarNode);
        // The manager gets a plain pointer while m_anna keeps the ownership. The character is
        // registered before SetCurrentCharacter refers to it by name.
        m_characters->AddCharacter("anna", m_anna.get());
        m_game->SetCurrentCharacter("anna");
    }

    bool Load(const std::string& triggers)
    {
        // The document is a member so that a test can later hand the same section to RemoveByXml.
        // Loading again replaces its content.
        m_document.load_string(triggers.c_str());
        return m_triggers->LoadFromXml(m_document.first_child());
    }
    // Joins the marks in the order they were made and empties the list, so a call reports only
    // what ran since the previous one.
    std::string Marks()
    {
        std::string text;
        for (const std::string& mark : m_probe->marks)
            text += (text.empty() ? "" : ", ") + mark;
        m_probe->marks.clear();
        return text;
    }
    /** Puts the avatar at that distance along x from the world point (0, 0, 1000). */
    void StandAt(float distance)
    {
        m_avatarNode->setPosition(distance, 0, 0);
        m_world->Tick(0.1f);
    }

    cl_ValueSourceManager m_values;
    // Borrowed from the managers of the base class, which is constructed before this initialiser
    // runs.
    cl_TriggerManager* m_triggers = m_managers->m_triggers.get();
    pugi::xml_document m_document;
    Ogre::SceneNode* m_parent = nullptr;
    Ogre::SceneNode* m_avatarNode = nullptr;
    std::unique_ptr<cl_StandingCharacter> m_anna;
};

TEST_F(TriggerTest, ProximityComparesWorldPositionsWithHysteresis)
{
    // The point is in world space; the avatar's node hangs below a parent 1000 away on z.
    ASSERT_TRUE(Load("<triggers><trigger type=\"proximity\" name=\"well\">"
                     "<range activate=\"100\" deactivate=\"150\"/><position x=\"0\" y=\"0\" z=\"1000\"/>" +
                     Script("well") + "</trigger></triggers>"));
    // The steps share one trigger, so their order matters. At 120 nothing happens either time: the
    // first time the trigger is active and still below 150, the second time it is inactive and
    // still above 100. The steps at exactly 150 and 100 show that both limits are inclusive.
    struct
    {
        float distance;
        const char* marks;
    } const steps[] = {{200, ""}, {99, "well on"}, {120, ""}, {99, ""}, {150, "well off"}, {120, ""}, {100, "well on"}};
    for (const auto& step : steps)
    {
        StandAt(step.distance);
        EXPECT_EQ(Marks(), step.marks) << "at " << step.distance;
    }
}

TEST_F(TriggerTest, ProximityFollowsANamedNodeAndZeroRangesPulseAtTheSpot)
{
    // Without a range element both distances are 0. An avatar exactly on the spot meets both
    // limits, so the trigger switches on in one tick and off in the next.
    ASSERT_TRUE(Load("<triggers><trigger type=\"proximity\" name=\"spot\"><position>missing</position>" +
                     Script("spot") + "</trigger></triggers>"));
    // No current scene: the position read (the origin) stays; the avatar stands at (0, 0, 1000).
    m_avatarNode->setPosition(0, 0, -1000);
    m_world->Tick(0.1f);
    EXPECT_EQ(Marks(), "spot on");
    m_world->Tick(0.1f);
    EXPECT_EQ(Marks(), "spot off");
    // The trigger is inactive again and the avatar still on the spot, so another tick would give
    // "spot on" if the character were still set.
    m_game->SetCurrentCharacter("");
    m_world->Tick(0.1f);
    EXPECT_EQ(Marks(), "") << "no player character: nothing";
}

TEST_F(TriggerTest, ValueSourceRangeIsInclusiveAndAMissingSourceIsOutOfRange)
{
    // The pointer is kept so that the test can change the value after registering the source, and
    // later name the source to be removed.
    auto* level = new cl_StaticFloat(0.0f);
    m_values.AddFloatSource("level", level);
    // The range of "w" contains 0, so it would switch on if a missing source were read as 0. No
    // step expects a mark from it.
    ASSERT_TRUE(Load("<triggers><trigger type=\"valuesrc\" name=\"v\"><valuesrc>level</valuesrc>"
                     "<activerange min=\"1\" max=\"2\"/>" + Script("v") + "</trigger>"
                     "<trigger type=\"valuesrc\" name=\"w\"><valuesrc>gone</valuesrc>"
                     "<activerange min=\"-10\" max=\"10\"/>" + Script("w") + "</trigger></triggers>"));
    // 1.0 and 2.0 lie exactly on the limits and count as inside. The last step leaves "v" active,
    // which the removal below relies on.
    struct
    {
        float value;
        const char* marks;
    } const steps[] = {{0.5f, ""}, {1.0f, "v on"}, {2.0f, ""}, {2.5f, "v off"}, {1.5f, "v on"}};
    for (const auto& step : steps)
    {
        level->SetValue(step.value);
        m_world->Tick(0.1f);
        EXPECT_EQ(Marks(), step.marks) << "at " << step.value;
    }
    // The last value, 1.5, was in range, so the "v off" that follows can only come from the source
    // being gone.
    m_values.RemoveFloatSource(level);
    m_world->Tick(0.1f);
    EXPECT_EQ(Marks(), "v off");
}

TEST_F(TriggerTest, AnimationEventsPulseUnlessTheActivateScriptDisables)
{
    ASSERT_TRUE(Load("<triggers><trigger type=\"animationevent\" name=\"a\"><sceneobject>anna</sceneobject>"
                     "<event>step</event><event>#wave</event>" + Script("a") + "</trigger>"
                     "<trigger type=\"animationevent\" name=\"b\"><patchitem>flag</patchitem>"
                     "<script event=\"activate\">sendcmd('triggermanager', 'SetEnabled', 'b', false)</script>"
                     "<script event=\"deactivate\">sendcmd('probe', 'Mark', 'b off')</script></trigger></triggers>"));
    auto* a = dynamic_cast<cl_AnimationEventTrigger*>(m_triggers->GetTrigger("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetSceneObjectName(), "anna");
    EXPECT_EQ(a->GetEvents(), (std::vector<Ogre::String>{"step", "#wave"}));
    // The event is delivered directly, without a tick. Activation and deactivation both happen
    // inside this one call, so the trigger is inactive again when it returns.
    a->OnAnimationEvent("step");
    EXPECT_EQ(Marks(), "a on, a off");
    EXPECT_FALSE(a->IsActive());

    auto* b = dynamic_cast<cl_AnimationEventTrigger*>(m_triggers->GetTrigger("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPatchItemName(), "flag");
    // The activate script switches "b" off while the pulse is still running. That leaves out the
    // deactivating half: no "b off" appears, and the trigger stays active but disabled.
    b->OnAnimationEvent("any");
    EXPECT_EQ(Marks(), "");
    EXPECT_TRUE(b->IsActive());
    EXPECT_FALSE(b->IsEnabled());
    b->OnAnimationEvent("any");
    EXPECT_EQ(Marks(), "") << "a disabled trigger ignores events";
}

TEST_F(TriggerTest, TriggeredRunsWhileLoadingAndDisabledStaysUntilEnabled)
{
    m_avatarNode->setPosition(0, 0, 0); // 1000 from the origin
    ASSERT_TRUE(Load("<triggers><trigger type=\"proximity\" name=\"t\" triggered=\"true\" enabled=\"false\">"
                     "<range activate=\"10\" deactivate=\"20\"/>" + Script("t") + "</trigger></triggers>"));
    // No tick has run yet, so the activate script ran during the load, although the trigger is
    // disabled and the avatar far out of range.
    EXPECT_EQ(Marks(), "t on");
    cl_Trigger* trigger = m_triggers->GetTrigger("t");
    ASSERT_NE(trigger, nullptr);
    // At a distance of 1000 an enabled trigger would pass its deactivate limit of 20 and switch
    // off. The disabled one is not evaluated and keeps its state.
    m_world->Tick(0.1f);
    EXPECT_TRUE(trigger->IsActive());
    EXPECT_EQ(Marks(), "");

    // An unknown trigger name, a missing flag and an unknown command each leave the trigger
    // disabled. The valid command must come last, since the others expect the flag still to be
    // false.
    struct
    {
        const char* lua;
        bool enabled;
    } const commands[] = {
        {"sendcmd('triggermanager', 'SetEnabled', 'nope', true)", false},
        {"sendcmd('triggermanager', 'SetEnabled', 't')", false},
        {"sendcmd('triggermanager', 'Other', 't', true)", false},
        {"sendcmd('triggermanager', 'SetEnabled', 't', true)", true},
    };
    for (const auto& command : commands)
    {
        m_world->Lua(command.lua);
        EXPECT_EQ(trigger->IsEnabled(), command.enabled) << command.lua;
        EXPECT_TRUE(trigger->IsActive()) << "the active flag is not touched";
    }
    // Enabling alone ran no script; the next tick measures the distance again and deactivates the
    // trigger.
    m_world->Tick(0.1f);
    EXPECT_EQ(Marks(), "t off");
}

TEST_F(TriggerTest, SectionErrorsAreReportedAndTheFirstOfANameStays)
{
    cl_LogCapture& log = m_world->m_log;
    EXPECT_FALSE(m_triggers->LoadFromXml(pugi::xml_node()));
    m_document.load_string("<trigger/>");
    EXPECT_FALSE(m_triggers->LoadFromXml(m_document.first_child()));
    // Two loads have failed by now, but only one of them logs this message.
    EXPECT_EQ(log.Count("Couldn't load triggers from xml - triggers node expected."), 1);
    EXPECT_FALSE(m_triggers->RemoveByXml(m_document.first_child()));
    EXPECT_EQ(log.Count("Couldn't remove triggers from xml - triggers node expected."), 1);

    // Broken entries do not fail the load as a whole. The two incomplete ones are the trigger
    // without a type and the one without a name.
    ASSERT_TRUE(Load("<triggers><trigger type=\"valuesrc\" name=\"t\"/>"
                     "<trigger type=\"proximity\" name=\"t\" triggered=\"true\">" + Script("dup") + "</trigger>"
                     "<trigger type=\"foo\" name=\"f\"/><trigger name=\"n\"/><trigger type=\"valuesrc\"/></triggers>"));
    EXPECT_EQ(log.Count("Trigger with the name 't' does allready exist!"), 1);
    EXPECT_EQ(log.Count("Unknown trigger type 'foo'... creating a matching Trigger failed!"), 1);
    EXPECT_EQ(log.Count("Can't add a NULL ptr, stupid!"), 1);
    EXPECT_EQ(log.Count("Incomplete trigger definition in xml."), 2);
    // The duplicate is marked as triggered, so it would have left "dup on" during the load if it
    // had been accepted.
    EXPECT_EQ(Marks(), "") << "a dropped duplicate runs no script";
    EXPECT_EQ(m_triggers->GetCount(), 1u);
    // The type tells which "t" was kept: the first was declared as valuesrc, the dropped one as
    // proximity.
    EXPECT_NE(dynamic_cast<cl_ScriptTrigger*>(m_triggers->GetTrigger("t")), nullptr);
}

TEST_F(TriggerTest, RemovalRunsNoScriptAndSurvivesAScriptThatUnloadsDuringTheWalk)
{
    // "a" (first in name order) unloads the whole section from its activate script, as a
    // scene switch behind a closed curtain does; "b" must not run, and reloading must work.
    const std::string section = "<triggers><trigger type=\"valuesrc\" name=\"a\"><valuesrc>one</valuesrc>"
                                "<activerange min=\"0\" max=\"2\"/><script event=\"activate\">unload()</script></trigger>"
                                "<trigger type=\"valuesrc\" name=\"b\"><valuesrc>one</valuesrc>"
                                "<activerange min=\"0\" max=\"2\"/>" + Script("b") + "</trigger></triggers>";
    // The value 1 lies within both ranges, so both triggers are due to activate in the same tick.
    m_values.AddFloatSource("one", new cl_StaticFloat(1.0f));
    ASSERT_TRUE(Load(section));
    m_world->Lua("function unload() sendcmd('probe', 'Mark', 'unload') end");
    // The mark sent by unload() ends up here, so the section is removed while the script of "a" is
    // still running inside the tick. The lookup shows that "a" is gone from the manager at once,
    // not only after the walk.
    m_probe->onMark = [&] {
        m_triggers->RemoveByXml(m_document.first_child());
        EXPECT_EQ(m_triggers->GetTrigger("a"), nullptr);
        return "";
    };
    m_world->Tick(0.1f);
    // Cleared so that the "b on" mark after the reload does not remove the section again.
    m_probe->onMark = nullptr;
    EXPECT_EQ(Marks(), "unload");
    EXPECT_EQ(m_triggers->GetCount(), 0u);

    ASSERT_TRUE(Load(section));
    // With an empty unload() the script of "a" does nothing, and the walk goes on to "b".
    m_world->Lua("function unload() end");
    m_world->Tick(0.1f);
    EXPECT_EQ(Marks(), "b on");
    // "b" is active at this point, so a deactivate script run by the removal would show up as "b
    // off".
    ASSERT_TRUE(m_triggers->RemoveByXml(m_document.first_child()));
    EXPECT_EQ(Marks(), "") << "removal runs no deactivate script";
    EXPECT_EQ(m_triggers->GetCount(), 0u);
}
} // namespace
