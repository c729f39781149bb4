// The wheel of fortune over a location of fakes: the ticks it counts down to the answer's field, the
// update that sends "gameDone", its node's turn from the captured start, Escape and the owner that
// stops or restarts it inside an event, and the answer or node that is missing.
#include "FakeLocation.h"
#include "MinigameWorld.h"

#include "minigames/MGFortune.h"

#include <OgreMath.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const char* const kAnswer = "gluecksrad.answers[_globals.gluecksrad.round]";
// The fake location logs a played sound as "sound " plus its name, so this exact text is what
// RunToDone() searches for and counts.
const std::string kTick = std::string("sound ") + cl_MGFortune::TICK_SOUND;

// The speeds go in as raw attributes of wheelnode, so a test can vary them without touching the
// layout: 4 colours times 3 repeats give 12 fields of 30 degrees, the spin starts on field 5 and
// turns 2 rounds.
std::string Wheel(const std::string& speeds)
{
    return R"(<minigame name="wheel" type="wheeloffortune"><wheelnode nodename="rad" rounds="2" startfield="5" )" +
           speeds + R"(/><colors>4</colors><repeatcolors>3</repeatcolors></minigame>)";
}

class MGFortuneTest : public ::testing::Test, public cl_MinigameWorld
{
protected:
    // The base class is built before the members, so m_ogre and m_calls exist when m_fake takes
    // them. Sounds and owner events land in the same list, which is why a test can check their
    // order.
    MGFortuneTest() : cl_MinigameWorld({"gameDone"}), m_fake(m_ogre, m_calls) {}

    void SetUp() override
    {
        m_node = m_fake.AddNode("rad");
        // The wheel's pose in the scene: every spin starts from it.
        m_node->yaw(Ogre::Degree(10.0f));
        // Taken before the wheel exists, so RestField() and Read() have a reference that no spin
        // has touched.
        m_start = m_node->getOrientation();
        m_wheel = new cl_MGFortune(&m_fake);
        m_minigames->RegisterMinigame("wheel", m_wheel);
        Read(R"(speed="2" maxfieldspeed="0.5")");
    }
    // m_fake is a member and is destroyed before the base class with the manager, so a wheel still
    // running has to stop here, while the location it was given is alive.
    void TearDown() override { m_minigames->StopMinigame(); }

    /** A reading again lets the next start take the node's pose: it is put back first. */
    void Read(const std::string& speeds)
    {
        m_node->setOrientation(m_start);
        ParseMinigames(Wheel(speeds));
        // Drops what the reading logged, so a later check of the log counts complaints from the
        // start onwards.
        m_world->m_log.Clear();
    }
    void Start(int answer)
    {
        // The answer has to be in place before the start: the number of fields is already fixed
        // when StartMinigame() returns.
        m_fake.SetInt(kAnswer, answer);
        m_minigames->StartMinigame("wheel", Owner());
    }
    /** The field under the mark: the start field and the whole fields the node turned from its start. */
    int RestField()
    {
        // Undoing the start pose leaves the turn alone. A yaw by t takes the X axis to (cos t, 0,
        // -sin t), so atan2(-z, x) gives t back, without its whole rounds: 23 fields are 690
        // degrees, read as -30, which is -1 field, and 5 - 1 is field 4.
        const Ogre::Vector3 x = (m_start.Inverse() * m_node->getOrientation()) * Ogre::Vector3::UNIT_X;
        const float turned = std::atan2(-x.z, x.x);
        const int fields = int(std::lround(turned / m_wheel->GetFieldAngle()));
        // The % operator keeps the sign of a negative number, so 12 is added before the second
        // one: half a round read as -6 fields gives 5 - 6 = -1, then 11.
        return ((5 + fields) % 12 + 12) % 12;
    }
    struct st_Spin
    {
        int ticks = 0;
        int updates = 0;
        // Tells fields from sounds: at high speed an update may pass several fields but should
        // still tick once.
        int mostTicksInAnUpdate = 0;
        std::string lastUpdate; // the calls of the update that sent "gameDone"
    };
    /** Ticks the manager until "gameDone" (at most 2000 updates of 0.05 s). */
    st_Spin RunToDone()
    {
        st_Spin spin;
        m_calls.clear();
        // The bound, 100 seconds of game time, keeps a wheel that never ends from hanging the
        // test. In that case updates is 2000 and lastUpdate stays empty.
        for (; spin.updates < 2000; ++spin.updates)
        {
            Tick(0.05f);
            const std::string calls = Take();
            int ticks = 0;
            // The ticks are counted before the event is looked for, so those of the final update
            // are included.
            for (size_t at = calls.find(kTick); at != std::string::npos; at = calls.find(kTick, at + 1))
                ++ticks;
            spin.ticks += ticks;
            spin.mostTicksInAnUpdate = std::max(spin.mostTicksInAnUpdate, ticks);
            if (calls.find("owner gameDone") != std::string::npos)
            {
                spin.lastUpdate = calls;
                // The break skips the loop's own increment, so the final update is added by hand;
                // a spin that ends in its first update reports 1.
                ++spin.updates;
                break;
            }
        }
        return spin;
    }

    cl_FakeLocation m_fake;
    cl_MGFortune* m_wheel = nullptr;
    Ogre::SceneNode* m_node = nullptr;
    Ogre::Quaternion m_start;
};
} // namespace

TEST_F(MGFortuneTest, TheAnswerGivesItsFieldsAndTheLastTickSendsGameDone)
{
    EXPECT_EQ(m_wheel->GetFieldCount(), 12);
    EXPECT_NEAR(m_wheel->GetFieldAngle(), Ogre::Math::TWO_PI / 12.0f, 1e-6f);
    struct
    {
        int answer;
        int fields;
        // Follows from the fields: (5 + fields) % 12. For answer 3 the count is 24 - 1 + 2 = 25,
        // and 30 % 12 is 6.
        int restField;
    } const cases[] = {
        {1, 23, 4}, // 3 * 2 * 4 - 1 (the start field's colour) + 0
        {3, 25, 6},
        {4, 26, 7},
        {2, 24, 5},
    };
    for (const auto& c : cases)
    {
        Start(c.answer);
        EXPECT_EQ(m_wheel->GetFieldsRemaining(), c.fields) << c.answer;
        // From the second case on, the node was last seen on the previous answer's field, so this
        // shows that the start puts it back.
        EXPECT_TRUE(m_node->getOrientation().equals(m_start, Ogre::Degree(0.01f))) << "each spin starts at rest";
        const st_Spin spin = RunToDone();
        EXPECT_EQ(spin.ticks, c.fields) << c.answer;
        EXPECT_EQ(spin.mostTicksInAnUpdate, 1) << c.answer;
        EXPECT_EQ(spin.lastUpdate, kTick + " | owner gameDone") << "the last tick and the event in one update";
        EXPECT_EQ(RestField(), c.restField) << c.answer;
        // The colours repeat after four fields, so the remainder is the colour's index from 0:
        // field 6 gives 2, which is answer 3.
        EXPECT_EQ(RestField() % 4, c.answer - 1) << "the answer's colour";
        EXPECT_FALSE(m_wheel->IsSpinning());
        // The logical angle is back at the middle of field 5, while the node itself rests on the
        // answer's field.
        EXPECT_NEAR(m_wheel->GetLogicalAngle(), 5.5f * m_wheel->GetFieldAngle(), 1e-5f) << "at rest: the start field";
        Tick(0.05f);
        EXPECT_EQ(Take(), "") << "it rests until the owner stops it";
        m_minigames->StopMinigame();
    }
    EXPECT_EQ(m_world->m_log.Complaints(), "");
}

TEST_F(MGFortuneTest, ALargeFieldSpeedPassesSeveralFieldsWithOneTickAndStillStops)
{
    // The whole fields of one update reach the count: the wheel stops there, on the answer's field.
    for (const char* speeds : {R"(speed="100" maxfieldspeed="100")", R"(speed="100" maxfieldspeed="2.5")",
                               R"(speed="20" maxfieldspeed="4")"})
    {
        Read(speeds);
        Start(1);
        const st_Spin spin = RunToDone();
        EXPECT_EQ(spin.mostTicksInAnUpdate, 1) << speeds;
        // Fields passed in the same update share a tick, so fewer than the 23 fields of answer 1
        // are heard, yet the wheel must still rest on field 4.
        EXPECT_LT(spin.ticks, 23) << speeds;
        EXPECT_NE(spin.lastUpdate.find("owner gameDone"), std::string::npos) << speeds << " never stopped";
        EXPECT_EQ(RestField(), 4) << speeds;
        m_minigames->StopMinigame();
    }
    Read(R"(speed="100" maxfieldspeed="100")");
    Start(3);
    EXPECT_EQ(RunToDone().updates, 1) << "all 25 fields in one update";
    EXPECT_EQ(RestField(), 6);
}

TEST_F(MGFortuneTest, EscapeTellsTheOwnerExitAndStopsUnlessTheOwnerRestartedIt)
{
    Start(2);
    Tick(0.05f);
    // Empties the call list, so the next comparison sees what Escape caused and no earlier tick.
    Take();
    m_wheel->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    EXPECT_EQ(Take(), "owner exit");
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);
    Tick(0.05f);
    EXPECT_EQ(Take(), "") << "no gameDone after Escape";

    // The owner starts the wheel again inside "exit": the new spin stays.
    Start(2);
    // This runs inside OnKeyPressed(). When it returns, the wheel that sent "exit" is already in a
    // new run, which the rest of the key's handling must leave alone.
    m_heard->onEvent = [this](const std::string& event) {
        if (event == "exit")
        {
            m_minigames->StopMinigame();
            Start(1);
        }
    };
    m_wheel->OnKeyPressed(cl_Minigame::KEY_ESCAPE);
    m_heard->onEvent = nullptr;
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), m_wheel);
    EXPECT_TRUE(m_wheel->IsSpinning());
    // The count proves a fresh spin: answer 1 takes 23 fields, whereas the spin Escape left was
    // for answer 2 and 24 fields.
    EXPECT_EQ(RunToDone().ticks, 23);
    EXPECT_EQ(RestField(), 4);
}

TEST_F(MGFortuneTest, AnOwnerThatStopsOrRestartsInsideGameDoneKeepsItsChoice)
{
    m_heard->onEvent = [this](const std::string& event) {
        if (event == "gameDone")
            m_minigames->StopMinigame();
    };
    Start(1);
    RunToDone();
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), nullptr);

    m_heard->onEvent = [this](const std::string& event) {
        if (event != "gameDone")
            return;
        m_heard->onEvent = nullptr;
        m_minigames->StopMinigame();
        Start(3);
    };
    Start(1);
    // The restart happens within the update that sends the first "gameDone", and RunToDone()
    // returns after that update. The checks below therefore see the new spin before its first
    // tick, with all 24 - 1 + 2 = 25 fields to go.
    RunToDone();
    EXPECT_EQ(m_minigames->GetCurrentMinigame(), m_wheel);
    EXPECT_TRUE(m_wheel->IsSpinning()) << "the restart's spin runs";
    EXPECT_EQ(m_wheel->GetFieldsRemaining(), 25);
    EXPECT_EQ(RunToDone().ticks, 25);
    EXPECT_EQ(RestField(), 6);
}

TEST_F(MGFortuneTest, ADigitSpinsAgainFromTheStartOntoItsColour)
{
    Start(1);
    RunToDone();
    m_wheel->OnKeyPressed(4); // 3: the third colour
    // The key press alone puts the node back; no update has run since.
    EXPECT_TRUE(m_node->getOrientation().equals(m_start, Ogre::Degree(0.01f)));
    EXPECT_EQ(RunToDone().ticks, 25);
    EXPECT_EQ(RestField(), 6);

    // A reading again (Reset) takes the node's pose of the next start as the wheel's rest.
    m_minigames->StopMinigame();
    m_wheel->Reset();
    // Read after Reset() and before the start, so it is the pose the next start finds and has to
    // adopt, whatever m_start says.
    const Ogre::Quaternion moved = m_node->getOrientation();
    Start(1);
    EXPECT_TRUE(m_wheel->GetStartOrientation().equals(moved, Ogre::Degree(0.01f)));
}

TEST_F(MGFortuneTest, AMissingAnswerNodeOrFieldsWarnsAndTheSpinStillEnds)
{
    // No _globals.gluecksrad: the first colour.
    m_minigames->StartMinigame("wheel", Owner());
    EXPECT_EQ(m_world->m_log.Count("finds no answer in _globals.gluecksrad"), 1) << m_world->m_log.Complaints();
    EXPECT_EQ(m_world->m_log.Count("'wheel' in scene 'workshop'"), 1);
    // The same count as for answer 1, so a missing answer plays as the first colour.
    EXPECT_EQ(RunToDone().ticks, 23);
    EXPECT_EQ(RestField(), 4);
    m_minigames->StopMinigame();

    // The element names a node and nothing else. Answer 2 still takes 24 - 1 + 1 = 24 fields
    // below, as with the full element.
    ParseMinigames(R"(<minigame name="wheel" type="wheeloffortune"><wheelnode nodename="gone"/></minigame>)");
    m_world->m_log.Clear();
    Start(2);
    EXPECT_EQ(m_world->m_log.Count("The wheel of fortune 'wheel' in scene 'workshop' has no node 'gone'"), 1)
        << m_world->m_log.Complaints();
    EXPECT_EQ(RunToDone().ticks, 24) << "it counts without a node";
    m_minigames->StopMinigame();

    struct
    {
        const char* element;
        const char* warning;
    } const cases[] = {
        {R"(<minigame name="w0" type="wheeloffortune"><wheelnode nodename="rad" rounds="2" speed="2" maxfieldspeed="1"/><colors>4</colors><repeatcolors>x</repeatcolors></minigame>)",
         "has no fields or no speed (colors 4, repeatcolors 0"},
        {R"(<minigame name="w1" type="wheeloffortune"><wheelnode nodename="rad" rounds="2" speed="2"/><colors>4</colors><repeatcolors>3</repeatcolors></minigame>)",
         "maxfieldspeed 0); each spin ends at once"},
        {R"(<minigame name="w2" type="wheeloffortune"><colors>4</colors></minigame>)", "has no 'wheelnode'"},
    };
    for (const auto& c : cases)
    {
        m_world->m_log.Clear();
        ParseMinigames(c.element);
        EXPECT_EQ(m_world->m_log.Count(c.warning), 1) << c.element << "\n" << m_world->m_log.Complaints();
        // At least one, because an element can draw more than one complaint that names its place.
        EXPECT_GE(m_world->m_log.Count("'test.vrd' (row 1), element 'minigame'"), 1) << c.element;
    }
    m_fake.SetInt(kAnswer, 1);
    // This wheel was never registered by the fixture; reading its element was enough to start it
    // by name.
    m_minigames->StartMinigame("w0", Owner());
    Tick(0.05f);
    // The exact text also shows that no tick was played, as there is no field to pass.
    EXPECT_EQ(Take(), "owner gameDone") << "a wheel that cannot turn ends at once";
}
