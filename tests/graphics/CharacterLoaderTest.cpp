// Character descriptions applied to the demo figure by the character loader:
// controls made, found and shared, walking distances, step sounds, blob
// shadows, event scripts and the focus point, with the loader's refusals.
#include "DemoDataOgreTest.h"

#include "common/XmlHelpers.h"
#include "graphics/BlobShadow.h"
#include "graphics/Character.h"
#include "graphics/CharacterLoader.h"
#include "graphics/CharacterManager.h"
#include "graphics/ShadowPane.h"
#include "graphics/StepSound.h"
#include "graphics/puppet/AutoActionControl.h"
#include "graphics/puppet/AutoAnimationControl.h"
#include "graphics/puppet/ControlledPuppet.h"
#include "graphics/puppet/IdleAnimationControl.h"
#include "graphics/puppet/SpecialAnimationControl.h"
#include "graphics/puppet/FaceControl.h"
#include "graphics/puppet/FocusTargetControl.h"
#include "graphics/puppet/MovementControl.h"
#include "graphics/puppet/PuppetEventTrigger.h"
#include "graphics/puppet/TurnControl.h"
#include "support/LogCapture.h"
#include "support/RecordingControlListener.h"
#include "support/RecordingInitiator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

// Tests work on a character made by Figure, whose puppet is already described, and pass
// cl_CharacterLoader a small description written in the test. Bones and controls therefore belong
// to a real figure while the elements under test stay in view.
class CharacterLoaderTest : public DemoDataOgreTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it provides the scene in which Figure makes characters. If
        // one of the two files cannot be read, the ASSERT keeps the test body from running.
        DemoDataOgreTest::SetUp();
        ASSERT_TRUE(LoadXmlFile(m_figure, VREL_TEST_DATA "/figure_puppet.xml"));
        ASSERT_TRUE(LoadXmlFile(m_tester, VREL_TEST_DATA "/figure_character.xml"));
    }
    void TearDown() override
    {
        // Characters are made in m_scene, which belongs to the base fixture, so they go before the
        // base is torn down. Left to the member's destructor they would outlive TearDown.
        m_characters.clear();
        DemoDataOgreTest::TearDown();
    }

    /** A character of the figure in the test's scene, not yet described. */
    cl_Character& Figure(const char* id)
    {
        // Holding the characters by pointer keeps the returned references valid when a test makes
        // further figures.
        m_characters.push_back(std::make_unique<cl_Character>(m_scene, id));
        // EXPECT is used since ASSERT returns without a value and cannot stand in a function that
        // returns one. The same goes for Description.
        EXPECT_TRUE(m_characters.back()->GetPuppet()->FromXml(m_figure.document_element()));
        return *m_characters.back();
    }
    /** The description in the text, kept for the test's length. */
    pugi::xml_node Description(const std::string& text)
    {
        // A pugi node is a mere handle into its document. The document is kept in the fixture,
        // because the returned node would point at freed memory if it were a local.
        m_documents.push_back(std::make_unique<pugi::xml_document>());
        EXPECT_TRUE(ParseXml(*m_documents.back(), text)) << text;
        return m_documents.back()->document_element();
    }
    /** The tester's controls with more children appended, as a "character" element. */
    pugi::xml_node TesterWith(const std::string& moreControls, const std::string& more = "")
    {
        // The controls are handled as text: rfind finds the last closing tag and the new elements
        // go in right before it, after the tester's own. This needs a controls element with
        // content; written as a single empty tag it would have no closing tag and insert would
        // throw.
        std::string controls = XmlToString(m_tester.document_element().child("controls"));
        controls.insert(controls.rfind("</controls>"), moreControls);
        // The assetref is "c" whichever character is loaded with it. The tests load it into
        // "owner" and "borrower" as well, and the loader accepts that.
        return Description("<character assetref=\"c\">" + controls + more + "</character>");
    }

    pugi::xml_document m_figure;
    pugi::xml_document m_tester;
    std::list<std::unique_ptr<pugi::xml_document>> m_documents;
    std::list<std::unique_ptr<cl_Character>> m_characters;
    // Capturing begins when the fixture is constructed, before SetUp, so counts in a test cover
    // everything logged since then unless it clears the log.
    cl_LogCapture m_log;
};

TEST_F(CharacterLoaderTest, ControlsAreMadeByKindAnUnknownOneIsSkippedAndANameTakenTwiceConfiguresOne)
{
    cl_Character& c = Figure("c");
    // Two elements are added: one of a kind the loader does not know, and a second "movectrl"
    // under the name "move", which the tester already uses.
    ASSERT_TRUE(cl_CharacterLoader::Load(
        TesterWith("<fooctrl name=\"foo\"/><movectrl name=\"move\" stopwalk=\"40\"/>"), &c));
    EXPECT_EQ(m_log.Count("A control type was unknown and couldn't be added!"), 1);
    EXPECT_EQ(m_log.Count("(character 'c', element 'fooctrl')"), 1) << "the line names the character and the element";
    std::list<Ogre::String> names;
    c.GetControlledPuppet()->GetControlNames(names);
    // Eight names, without "foo" and with "move" once. One bad element does not make Load fail or
    // stop the elements after it.
    EXPECT_EQ(names, (std::list<Ogre::String>{"action", "face", "focus", "graph", "idle", "move", "special", "turn"}));
    ASSERT_NE(c.GetMovementControl(), nullptr);
    EXPECT_EQ(c.GetMovementControl(), c.GetControlledPuppet()->GetControl("move"));
    EXPECT_FLOAT_EQ(c.GetMovementControl()->GetStopDistance(), 40.0f) << "the second element configures the first's";
    // The getters return different pointer types, and an initializer list needs one common type,
    // hence the casts to the base class. Together with the movement control above these are eight
    // controls.
    for (cl_PuppetControl* control :
         {static_cast<cl_PuppetControl*>(c.GetIdleControl()), static_cast<cl_PuppetControl*>(c.GetTurnControl()),
          static_cast<cl_PuppetControl*>(c.GetFocusControl()), static_cast<cl_PuppetControl*>(c.GetFaceControl()),
          static_cast<cl_PuppetControl*>(c.GetSpecialControl()), static_cast<cl_PuppetControl*>(c.GetAutoActionControl()),
          static_cast<cl_PuppetControl*>(c.GetAutoAnimationControl())})
    {
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetListener(), &c) << control->GetName();
        EXPECT_EQ(control->GetOwner(), &c) << control->GetName();
    }
    // Loading describes the character but does not activate it.
    EXPECT_EQ(c.GetState(), cl_Character::STATE_INACTIVE);

    // A reload configures the controls of the same names and adds none.
    cl_CharacterLoader::Reload(TesterWith("<movectrl name=\"move\" stopwalk=\"30\"/>"), &c);
    std::list<Ogre::String> again;
    c.GetControlledPuppet()->GetControlNames(again);
    EXPECT_EQ(again, names);
    EXPECT_FLOAT_EQ(c.GetMovementControl()->GetStopDistance(), 30.0f);
}

TEST_F(CharacterLoaderTest, WithoutControlsEveryMoveFailsAndTheRefusalsAreLogged)
{
    cl_Character& c = Figure("c");
    // A description without controls is valid. The lack shows when the character is told to walk:
    // the initiator hears its start and then code 2.
    ASSERT_TRUE(cl_CharacterLoader::Load(Description("<character assetref=\"c\"/>"), &c));
    cl_RecordingInitiator walk;
    c.WalkToPoint(Ogre::Vector3(100, 0, 0), &walk);
    EXPECT_EQ(walk.calls, (std::vector<std::string>{"started", "done 2"}));

    EXPECT_FALSE(cl_CharacterLoader::Load(pugi::xml_node(), &c));
    EXPECT_FALSE(cl_CharacterLoader::Load(Description("<character assetref=\"c\"/>"), nullptr));
    // Reload and Extend return nothing, so the log is the sole sign of a refusal. Both a missing
    // node and a missing character are refused, which makes two lines for Reload. Note that Extend
    // takes the character first and the node second.
    cl_CharacterLoader::Reload(pugi::xml_node(), &c);
    cl_CharacterLoader::Reload(Description("<character/>"), nullptr);
    EXPECT_EQ(m_log.Count("Reloading Character failed!"), 2);
    cl_CharacterLoader::Extend(&c, pugi::xml_node());
    EXPECT_EQ(m_log.Count("Extending Character failed!"), 1);
}

TEST_F(CharacterLoaderTest, ACharacterOnASharedPuppetTakesItsControlsAndTheirListenerHearsSix)
{
    cl_Character& owner = Figure("owner");
    ASSERT_TRUE(cl_CharacterLoader::Load(TesterWith(""), &owner));
    cl_RecordingControlListener before;
    // The recorder takes the place of the owner after loading, so that what the control's previous
    // listener hears during the second Load can be seen.
    owner.GetMovementControl()->SetListener(&before);
    // This constructor takes an existing puppet and not an id alone, so both characters stand on
    // one body and one set of controls.
    m_characters.push_back(std::make_unique<cl_Character>(m_scene, owner.GetPuppet(), "borrower"));
    cl_Character& borrower = *m_characters.back();
    ASSERT_TRUE(cl_CharacterLoader::Load(TesterWith(""), &borrower));
    // The recorder listens to the movement control and no other, so one call is expected: the
    // control's name followed by the code 6. Afterwards that control reports to the borrower, and
    // the recorder may go out of scope.
    EXPECT_EQ(before.calls, std::vector<std::string>{"move 6"});
    EXPECT_EQ(borrower.GetMovementControl(), owner.GetMovementControl()) << "the found control is remembered";
    EXPECT_EQ(borrower.GetMovementControl()->GetListener(), &borrower);
    EXPECT_EQ(borrower.GetTurnControl(), owner.GetTurnControl());
    EXPECT_EQ(borrower.GetTurnControl()->GetListener(), &borrower);
    // Loading again tells nobody: the listener is already the character.
    before.calls.clear();
    ASSERT_TRUE(cl_CharacterLoader::Load(TesterWith(""), &borrower));
    EXPECT_TRUE(before.calls.empty());
}

TEST_F(CharacterLoaderTest, DistancesStepsShadowsAndScriptsComeFromTheirElements)
{
    cl_Character& c = Figure("c");
    // The raw string ends at a closing parenthesis followed by a double quote, so a script placed
    // in it must not contain that pair.
    ASSERT_TRUE(cl_CharacterLoader::Load(Description(R"(<character assetref="c">
        <height>180.5</height><minwalkdist position="30"/>
        <stepsound><surfacesound>step_stone</surfacesound><surfacesound type="1">step_mud</surfacesound>
          <surfacesound type="1">step_wood</surfacesound><event>step</event><event>skeletal/walk/run/run#step</event></stepsound>
        <blobshadow>
          <element bone="foot_l" width="20" height="5" defaultdist="4" rotation="30"><offset x="2" z="-3"/></element>
          <element bone="foot_r" width="x" doubledist="abc" texture="blob02.tga"/>
        </blobshadow>
        <trigger><script event="wave">wave()</script><puppetevent>wave</puppetevent></trigger>
      </character>)"), &c));
    EXPECT_FLOAT_EQ(c.GetHeight(), 180.5f);
    // The element gives "position" alone, so the distance to a point becomes 30 and the distance
    // to a node keeps its default of 50.
    EXPECT_FLOAT_EQ(c.GetMinWalkDistanceToNode(), 50.0f) << "only what is given changes";
    EXPECT_FLOAT_EQ(c.GetMinWalkDistanceToPoint(), 30.0f);

    ASSERT_NE(c.GetStepSound(), nullptr);
    // Sounds are keyed by "type", and a missing type counts as 0. Two entries for type 1 leave the
    // later one: step_wood replaces step_mud.
    EXPECT_EQ(c.GetStepSound()->GetSounds(), (std::map<int, Ogre::String>{{0, "step_stone"}, {1, "step_wood"}}));
    // Events are kept in document order and as written, whether a bare name or a full path.
    EXPECT_EQ(c.GetStepSound()->GetEvents(), (std::vector<Ogre::String>{"step", "skeletal/walk/run/run#step"}));

    ASSERT_NE(c.GetBlobShadow(), nullptr);
    const auto& elements = c.GetBlobShadow()->GetElements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_NE(elements[0].bone, nullptr);
    EXPECT_FLOAT_EQ(elements[0].pane->GetWidth(), 20.0f);
    // Worked out from this element's size: sqrt(20 x 5) = 10.
    EXPECT_FLOAT_EQ(elements[0].doubleDistance, 10.0f) << "sqrt(width x height) when absent";
    EXPECT_FLOAT_EQ(elements[0].defaultDistance, 4.0f);
    EXPECT_FLOAT_EQ(elements[0].rotation, 30.0f);
    EXPECT_EQ(elements[0].offset, Ogre::Vector3(2, 0, -3)) << "a missing coordinate is 0";
    EXPECT_FLOAT_EQ(elements[1].pane->GetWidth(), 10.0f) << "a width that is no number keeps 10";
    EXPECT_FLOAT_EQ(elements[1].doubleDistance, 10.0f) << "a double distance that is no number is 10";
    EXPECT_EQ(c.GetEventTrigger()->GetScripts().at("wave"), "wave()");

    // A new description rebuilds the shadow; one without "stepsound" leaves the steps as they are.
    const cl_BlobShadow* old = c.GetBlobShadow();
    ASSERT_TRUE(cl_CharacterLoader::Load(
        Description("<character assetref=\"c\"><blobshadow><element bone=\"pelvis\"/></blobshadow></character>"), &c));
    // One element and not three: the new list replaces the old one and is not appended to it.
    EXPECT_EQ(c.GetBlobShadow()->GetElements().size(), 1u);
    EXPECT_NE(c.GetBlobShadow(), old);
    EXPECT_EQ(c.GetStepSound()->GetSounds().size(), 2u);
    // Nothing in this test counts as a complaint, not even the width "x" and the double distance
    // "abc". Bad numbers fall back silently, so a typing error in a description goes unnoticed.
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(CharacterLoaderTest, TheFocusPointComesFromFocusTargetThenThePuppetThenTheExternalCharacter)
{
    cl_CharacterManager manager;
    // The owner needs no scene or puppet, because its focus point is all that is borrowed. The
    // loader is not handed the manager, so it finds "owner" through shared state.
    cl_Character owner("owner");
    owner.SetFocusPoint("chest", "hat");
    manager.AddCharacter("owner", &owner);
    // A source counts when it names a bone, and it then supplies the slave as well. In the second
    // case the first element has a slave but no bone, so "hat" is dropped and the puppet's "neck"
    // comes with an empty slave. In the third neither element names a bone, which leaves the
    // owner's "chest" and "hat".
    const struct
    {
        const char* elements;
        const char* bone;
        const char* slave;
    } cases[] = {
        {"<focustarget bone=\"head\" slave=\"hat\"/><puppet><focustarget><bone>neck</bone></focustarget></puppet>", "head",
         "hat"},
        {"<focustarget slave=\"hat\"/><puppet external=\"owner\"><focustarget><bone>neck</bone></focustarget></puppet>",
         "neck", ""},
        {"<focustarget/><puppet external=\"owner\"/>", "chest", "hat"},
        {"<puppet external=\"nobody\"/>", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
    {
        cl_Character& figure = Figure("f");
        // Load succeeds in all five cases. An external character that cannot be found leaves the
        // focus point empty but is no reason to refuse the description.
        ASSERT_TRUE(cl_CharacterLoader::Load(Description(std::string("<character assetref=\"f\">") + c.elements +
                                                         "</character>"),
                                             &figure));
        EXPECT_EQ(figure.GetFocusBone(), c.bone) << c.elements;
        EXPECT_EQ(figure.GetFocusSlave(), c.slave) << c.elements;
    }
    // Locals are destroyed in reverse order, so the owner goes before the manager. Emptying its
    // entry keeps the manager from holding a dead character.
    manager.AddCharacter("owner", nullptr);
}
