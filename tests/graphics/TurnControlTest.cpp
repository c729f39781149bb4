// The turn control on the demo figure, turning by the root motion of its
// turn animations: the stand turns' bracket blend and its nearest-turn
// fallback, walk turns and their final feet position, a target already met,
// the scenes' environments, the morph over the last quarter second, the snap
// on finish and on interrupt, and the table read from "turnctrl".
#include "WalkingFigureFixture.h"

#include <OgreMath.h>

using Ogre::Vector3;

namespace
{
// The tables in the tests name their animations with these same strings, and Clip() and Node()
// look them up by them.
const char* const kShift = "skeletal/turn/stand_shift";
const char* const kRight = "skeletal/turn/turn_right";
const char* const kBack = "skeletal/turn/turn_back";
const char* const kStartStraight = "skeletal/turn/start_straight";
const char* const kStartLeft = "skeletal/turn/start_left";
const char* const kStartRight = "skeletal/turn/start_right";
} // namespace

class TurnControlTest : public WalkingFigureTest
{
protected:
    /** A point 100 ahead of the origin at the turn angle (degrees from +z through the figure's right, -x). */
    static Vector3 At(float degrees)
    {
        // At(0) is (0, 0, 100), straight ahead of a figure in its start pose. At(90) is (-100, 0,
        // 0) on its right, and At(270) is (100, 0, 0) on its left.
        const Ogre::Radian angle = Ogre::Degree(degrees);
        return Vector3(-Ogre::Math::Sin(angle), 0, Ogre::Math::Cos(angle)) * 100.0f;
    }
    /** The turn table of the given "turn" elements. */
    void Table(const std::string& turns, const char* attributes = "")
    {
        // The document lives only for this call, while the tests use the table afterwards.
        pugi::xml_document document;
        ASSERT_TRUE(ParseXml(document, "<turnctrl name=\"turn\" " + std::string(attributes) + ">" + turns +
                                           "</turnctrl>"));
        // Reading a table replaces the previous one. A failed assertion here leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(m_turn->FromXml(document.document_element()));
    }
    /** Back to the start: no control active, the figure at the origin facing +z. */
    void Restart()
    {
        m_figure->ResetControls();
        Body()->setPosition(Vector3::ZERO);
        Body()->setOrientation(Ogre::Quaternion::IDENTITY);
        // Cleared last, so that calls made by the reset itself do not count for the next turn.
        // Calls() does not empty the list, so between restarts the calls add up.
        m_listener.calls.clear();
    }
    /** Frames until the turn control leaves, at most the given number. */
    int FramesUntilDone(int limit, float dt)
    {
        int frame = 0;
        // A new target is pending until an update takes it up, so the loop has to look at
        // HasTarget() as well as IsActive(). If the turn does not end in time the result equals
        // the limit, which is why callers expect less than the limit.
        for (; frame < limit && (m_turn->IsActive() || m_turn->HasTarget()); ++frame)
            m_figure->Update(dt);
        return frame;
    }
    /** Degrees between the figure's heading and the direction to the point. */
    float AngleTo(const Vector3& point) const
    {
        Vector3 direction = point - Position();
        // Height is left out, so only the heading counts. The angle has no sign: a turn too far
        // and one not far enough give the same value.
        direction.y = 0.0f;
        return Forward().angleBetween(direction).valueDegrees();
    }
};

TEST_F(TurnControlTest, AStandTargetBetweenTwoEntriesBlendsTheirPair)
{
    // The weights are linear between the two entries. For 157.5 between 90 and 180 the first gets
    // (180 - 157.5) / 90 = 0.25 and the second 0.75. A target exactly on the middle entry takes
    // the pair above it, with weights 1 and 0.
    const struct
    {
        const char* table;
        float target;
        const char* first;
        const char* second;
        float firstWeight, secondWeight;
    } cases[] = {
        {"<turn type='stand' angle='0' anim='skeletal/turn/stand_shift'/>"
         "<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/>",
         45.0f, kShift, kRight, 0.5f, 0.5f},
        {"<turn type='stand' angle='0' anim='skeletal/turn/stand_shift'/>"
         "<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/>"
         "<turn type='stand' angle='180' anim='skeletal/turn/turn_back'/>",
         90.0f, kRight, kBack, 1.0f, 0.0f},
        {"<turn type='stand' angle='0' anim='skeletal/turn/stand_shift'/>"
         "<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/>"
         "<turn type='stand' angle='180' anim='skeletal/turn/turn_back'/>",
         157.5f, kRight, kBack, 0.25f, 0.75f},
    };
    for (const auto& c : cases)
    {
        Restart();
        Table(c.table);
        m_turn->SetStartTolerances(Ogre::Degree(3).valueRadians(), 5.0f);
        m_turn->SetListenerWaiting(true);
        m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, At(c.target), Ogre::Degree(1).valueRadians());
        // An update of zero length activates the turn without any time passing.
        m_figure->Update(0.0f);
        ASSERT_TRUE(m_turn->IsActive()) << c.target;
        EXPECT_EQ(m_turn->GetFirstAnimation(), Clip(c.first)) << c.target;
        EXPECT_EQ(m_turn->GetSecondAnimation(), Clip(c.second)) << c.target;
        // The fade targets are compared, not the current values, because the fades have had no
        // time to move the weights.
        EXPECT_NEAR(Node(c.first)->GetFadeTarget(), c.firstWeight, 1e-4f) << c.target;
        EXPECT_NEAR(Node(c.second)->GetFadeTarget(), c.secondWeight, 1e-4f) << c.target;
        EXPECT_EQ(Calls(), "turn 3, turn 0") << c.target;
    }
}

TEST_F(TurnControlTest, BeyondTheStandEntriesTheNearestStandTurnPlaysAlone)
{
    // The walk entries follow the stand entries in the table: a target past the
    // last stand entry must not blend them (g = -160 and h = -70 gave 1.78 and -0.78).
    Table("<turn type='walk' angle='200' anim='skeletal/turn/start_back'/>"
          "<turn type='stand' angle='0' anim='skeletal/turn/stand_shift'/>"
          "<turn type='walk' angle='290' anim='skeletal/turn/start_left'/>"
          "<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/>");
    // The indices refer to the table with its stand entries first: stand_shift is 0 and turn_right
    // is 1. 160 is past the last stand entry and takes it alone. 350 is 10 degrees from 0 across
    // the full circle, so it takes entry 0. 30 lies between the two and gives (90 - 30) / 90 = 2/3
    // and 1/3. A second index of -1 means no partner.
    const struct
    {
        float target;
        int first, second;
        float firstWeight, secondWeight;
    } choices[] = {{160.0f, 1, -1, 1.0f, 0.0f}, {350.0f, 0, -1, 1.0f, 0.0f}, {30.0f, 0, 1, 2.0f / 3.0f, 1.0f / 3.0f}};
    for (const auto& c : choices)
    {
        const cl_TurnControl::st_StandChoice choice = m_turn->ChooseStandTurn(c.target);
        EXPECT_EQ(choice.first, c.first) << c.target;
        EXPECT_EQ(choice.second, c.second) << c.target;
        EXPECT_NEAR(choice.firstWeight, c.firstWeight, 1e-5f) << c.target;
        if (c.second >= 0)
        {
            EXPECT_NEAR(choice.secondWeight, c.secondWeight, 1e-5f) << c.target;
        }
    }
    m_turn->SetStartTolerances(Ogre::Degree(3).valueRadians(), 5.0f);
    // The same choice, now through the control itself: one animation with full weight and no
    // second one.
    m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, At(160.0f), Ogre::Degree(1).valueRadians());
    m_figure->Update(0.0f);
    EXPECT_EQ(m_turn->GetFirstAnimation(), Clip(kRight));
    EXPECT_EQ(m_turn->GetSecondAnimation(), nullptr);
    EXPECT_EQ(Node(kRight)->GetFadeTarget(), 1.0f);
    // The walk entry at 200 is closer to 160 than the stand entry at 90, 40 degrees against 70,
    // but must stay silent in a stand turn.
    EXPECT_EQ(Node("skeletal/turn/start_back")->GetValue(), 0.0f);

    // One stand entry, equal angles, or none at all.
    Table("<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/>");
    // With a single entry there is nothing to blend with, so it is taken at any distance, here 45
    // degrees.
    EXPECT_EQ(m_turn->ChooseStandTurn(45.0f).first, 0);
    EXPECT_EQ(m_turn->ChooseStandTurn(45.0f).second, -1);
    // Two entries at the same angle span no range from which weights could be derived, so only one
    // is used. The animation names need not exist, since only the choice from the table is tested.
    Table("<turn type='stand' angle='90' anim='a'/><turn type='stand' angle='90' anim='b'/>");
    EXPECT_EQ(m_turn->ChooseStandTurn(90.0f).second, -1);
    Table("<turn type='walk' angle='90' anim='skeletal/turn/start_right'/>");
    EXPECT_EQ(m_turn->ChooseStandTurn(90.0f).first, -1);
}

TEST_F(TurnControlTest, AWalkTurnTakesTheNearestWalkEntryWithoutWrappingAndKeepsItsFeetPosition)
{
    // For 350 the plain differences are 350 to the entry at 0 and 80 to the one at 270, so
    // start_left wins. Measured across the full circle, the entry at 0 would be only 10 away.
    Table("<turn type='walk' angle='0' anim='skeletal/turn/start_straight' finalFeetPos='0.5'/>"
          "<turn type='walk' angle='270' anim='skeletal/turn/start_left' finalFeetPos='0.25'/>");
    m_turn->SetListenerWaiting(true);
    m_turn->SetTurnTarget(cl_TurnControl::MODE_WALK, At(350.0f), Ogre::Degree(10).valueRadians());
    // The angle is reported as 350, not as -10, which is what makes the plain comparison above
    // come out this way.
    EXPECT_NEAR(m_turn->GetTurnAngle(At(350.0f)), 350.0f, 1e-3f);
    m_figure->Update(0.0f);
    EXPECT_EQ(m_turn->GetFirstAnimation(), Clip(kStartLeft));
    EXPECT_EQ(m_turn->GetSecondAnimation(), nullptr);
    // The value comes from the chosen entry; the other one has 0.5.
    EXPECT_EQ(m_turn->GetFinalFeetPosition(), 0.25f);
    EXPECT_EQ(m_turn->GetBlendTime(), -1.0f) << "the weights go back with the nodes' own fades";
    EXPECT_EQ(Calls(), "turn 3, turn 0");
}

TEST_F(TurnControlTest, AStandTargetAlreadyMetFinishesWithoutActivation)
{
    // The shortcut tests the turn tolerances: 4 degrees is within 5, though not within the start's 3.
    for (const float target : {0.0f, 4.0f, 357.0f})
    {
        Restart();
        // Cleared for each target, so that the count of activations below belongs to this round
        // alone.
        m_log.Clear();
        m_turn->SetStartTolerances(Ogre::Degree(3).valueRadians(), 5.0f);
        m_turn->SetListenerWaiting(true);
        m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, At(target), Ogre::Degree(5).valueRadians());
        m_figure->Update(0.05f);
        // The "turn 3, turn 0" that other tests see on activation is missing here.
        EXPECT_EQ(Calls(), "turn 1") << target;
        EXPECT_FALSE(m_turn->HasTarget());
        EXPECT_EQ(m_log.Count("ON: 'turn'"), 0) << target;
    }
    // A pose target met in place and direction as well.
    Restart();
    m_turn->SetListenerWaiting(true);
    // The point is 1 away from the figure, within the tolerance of 2, and the direction is the one
    // it already faces.
    m_turn->SetPoseTarget(Vector3(1, 0, 0), Vector3::UNIT_Z, Ogre::Degree(5).valueRadians(), 2.0f);
    m_figure->Update(0.05f);
    EXPECT_EQ(Calls(), "turn 1");
}

TEST_F(TurnControlTest, ANarrowSceneEndsAWalkTurnFacingExactlyAndATightOneStopsItsRootRotation)
{
    // The turn table is the one the fixture supplies, since Table() is not called here.
    for (const int environment : {1, 0})
    {
        Restart();
        m_turn->SetEnvironmentType(environment);
        m_turn->SetListenerWaiting(true);
        m_turn->SetTurnTarget(cl_TurnControl::MODE_WALK, At(85.0f), Ogre::Degree(10).valueRadians());
        // Six frames make 0.3 seconds, enough for root motion to show while the turn is still
        // running.
        Frames(6, 0.05f);
        ASSERT_EQ(m_turn->GetFirstAnimation(), Clip(kStartRight)) << environment;
        // Environment 0 takes the rotation out of the root motion but leaves the translation, so
        // the figure walks on while its heading stays the same.
        EXPECT_EQ(m_turn->GetFirstAnimation()->GetApplyRotation(), environment != 0);
        EXPECT_TRUE(m_turn->GetFirstAnimation()->GetApplyTranslation());
        if (environment == 0)
            EXPECT_TRUE(Forward().positionEquals(Vector3::UNIT_Z, 1e-4f)) << "no root rotation before the morph";
        else
            EXPECT_LT(Forward().z, 0.99f) << "the root motion turns the figure";
        EXPECT_GT(Position().z, 1.0f) << "the walk start moves it on";
        EXPECT_LT(FramesUntilDone(200, 0.05f), 200);
        EXPECT_EQ(Calls(), "turn 3, turn 0, turn 1, turn 5");
        // The turn was given a tolerance of 10 degrees, yet the heading ends within 0.01. The
        // angle is taken from where the figure stands now, as the walk has moved it off the
        // origin.
        EXPECT_NEAR(AngleTo(At(85.0f)), 0.0f, 0.01f) << environment;
    }
}

TEST_F(TurnControlTest, TheMorphActsOnlyOverTheLastQuarterSecondAndNotRightAfterAWeightChange)
{
    Table("<turn type='stand' angle='0' anim='skeletal/turn/stand_shift'/>"
          "<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/>");
    // The same turn, with and without a morph: the headings differ only where the morph acts.
    auto headings = [&](const char* morph) {
        Restart();
        pugi::xml_document document;
        ParseXml(document, std::string("<turnctrl morphduration='") + morph +
                               "'><turn type='stand' angle='0' anim='skeletal/turn/stand_shift'/>"
                               "<turn type='stand' angle='90' anim='skeletal/turn/turn_right'/></turnctrl>");
        m_turn->FromXml(document.document_element());
        m_turn->SetStartTolerances(Ogre::Degree(3).valueRadians(), 5.0f);
        // 100 is beyond the last stand entry, so turn_right plays alone instead of a blended pair.
        m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, At(100.0f), Ogre::Degree(0.5).valueRadians());
        std::vector<std::pair<float, Vector3>> frames;
        // The sum of the two flags is nonzero as long as the turn is either pending or active. The
        // run stops after 40 frames, 2 seconds, at the latest.
        for (int frame = 0; frame < 40 && m_turn->IsActive() + m_turn->HasTarget(); ++frame)
        {
            // Read before the update, because the update may end the turn. While the turn is only
            // pending, 99 stands in for a time far from the end.
            const float remaining = m_turn->IsActive() ? m_turn->GetRemainingTime() : 99.0f;
            m_figure->Update(0.05f);
            frames.emplace_back(remaining, Forward());
        }
        return frames;
    };
    // A duration of 0 gives the reference run without a morph, and 10 seconds is longer than a
    // whole run, so there the morph is due from the start.
    const auto plain = headings("0");
    const auto morphed = headings("0.25");
    const auto always = headings("10");
    ASSERT_GE(plain.size(), 20u);
    EXPECT_TRUE(plain[0].second.positionEquals(always[0].second, 1e-5f)) << "remaining -1: no morph";
    EXPECT_FALSE(plain[1].second.positionEquals(always[1].second, 1e-3f)) << "a morph of 10 s acts at once";
    // The first frame in which the morph made a difference began with less than 0.25 s left.
    size_t differs = 0;
    // Finds the first frame whose heading differs between the two runs. If there is none, the
    // index reaches the end, and the assertion below stops the test before it is used.
    while (differs < plain.size() && plain[differs].second.positionEquals(morphed[differs].second, 1e-5f))
        ++differs;
    ASSERT_LT(differs, plain.size()) << "the morph acts";
    EXPECT_GE(morphed[differs].first, 0.0f);
    EXPECT_LT(morphed[differs].first, 0.25f);
    // With steps of 0.05, the first frame to start below 0.25 starts at about 0.20 or later, so
    // 0.15 leaves a whole frame of slack.
    EXPECT_GT(morphed[differs].first, 0.15f) << "from the first frame with less than 0.25 s left";
    // Each run ends facing the target within its tolerance of half a degree.
    EXPECT_LT(AngleTo(At(100.0f)), 0.5f);
}

TEST_F(TurnControlTest, AnInterruptedTurnSnapsOntoItsTarget)
{
    m_turn->SetStartTolerances(Ogre::Degree(3).valueRadians(), 5.0f);
    m_turn->SetListenerWaiting(true);
    // The figure starts at the origin facing +z, so both place and heading are well outside the
    // tolerances and a real turn has to start.
    m_turn->SetPoseTarget(Vector3(30, 0, 10), Vector3::NEGATIVE_UNIT_X, Ogre::Degree(1).valueRadians(), 1.0f);
    // With the clock standing the turn waits for its animation to run.
    Frames(2, 0.0f);
    ASSERT_TRUE(m_turn->IsActive());
    EXPECT_EQ(Calls(), "turn 3, turn 0");
    m_turn->SetEnabled(false);
    // No time passes here either, so root motion cannot have carried the figure. The whole way to
    // (30, 0, 10) and the change of heading come from the snap.
    m_figure->Update(0.0f);
    EXPECT_EQ(Calls(), "turn 3, turn 0, turn 4, turn 5");
    EXPECT_FALSE(m_turn->IsActive());
    EXPECT_TRUE(Position().positionEquals(Vector3(30, 0, 10), 1e-4f)) << Position();
    EXPECT_TRUE(Forward().positionEquals(Vector3::NEGATIVE_UNIT_X, 1e-4f)) << Forward();
}

TEST_F(TurnControlTest, AStandTurnOfTheDemoTableEndsOnItsPose)
{
    // Targets on both sides and behind, each played to its end with the table the fixture
    // supplies.
    for (const float target : {45.0f, 130.0f, 200.0f, 300.0f})
    {
        Restart();
        m_turn->SetStartTolerances(Ogre::Degree(3).valueRadians(), 5.0f);
        m_turn->SetListenerWaiting(true);
        // Scaled by 3, the point lies 300 away, so small shifts of the figure during the turn
        // hardly change the angle to it.
        m_turn->SetTurnTarget(cl_TurnControl::MODE_STAND, At(target) * 3.0f, Ogre::Degree(2).valueRadians());
        EXPECT_LT(FramesUntilDone(200, 1.0f / 30.0f), 200) << target;
        EXPECT_LT(AngleTo(At(target) * 3.0f), 2.0f) << target;
        const std::string calls = Calls();
        // rfind with position 0 tests only the beginning of the string. Together with the check of
        // the ending, this allows other calls in between.
        EXPECT_EQ(calls.rfind("turn 3, turn 0, ", 0), 0u) << target << ": " << calls;
        // The ending is 14 characters long. The size is tested first, because the subtraction
        // would wrap around for a shorter string.
        EXPECT_TRUE(calls.size() > 14 && calls.compare(calls.size() - 14, 14, "turn 1, turn 5") == 0)
            << target << ": " << calls;
    }
    // The log is not cleared between the targets, so this covers all four turns.
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(TurnControlTest, TheTableIsReadStandTurnsFirstAndSkipsBrokenEntriesWithAWarning)
{
    // Three of the seven entries are dropped: one without a type, one without an animation and one
    // of unknown type. A missing angle is no reason to skip an entry.
    Table("<turn type='walk' angle='90' anim='w1' finalFeetPos='0.5'/>"
          "<turn type='stand' angle='45' anim='s1'/>"
          "<turn type='stand' anim='s2'/>"
          "<turn angle='10' anim='nothing'/>"
          "<turn type='stand' angle='10'/>"
          "<turn type='jump' angle='10' anim='j'/>"
          "<turn type='walk' angle='270' anim='w2'/>",
          "morphduration='0.4'");
    const auto& table = m_turn->GetTurnTable();
    // Must hold before the loop, which uses the table's size to index the four expected rows.
    ASSERT_EQ(table.size(), 4u);
    // Stand entries (type 0) come before walk entries (type 1), each group in document order. "s2"
    // gives no angle and ends up with 45, like the entry before it. "w2" gives no feet position
    // and gets 0, not the 0.5 of "w1".
    const struct
    {
        int type;
        float degrees;
        const char* animation;
        float feet;
    } expected[] = {{0, 45, "s1", 0}, {0, 45, "s2", 0}, {1, 90, "w1", 0.5f}, {1, 270, "w2", 0}};
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].type, expected[i].type) << i;
        // The table stores radians, while the XML gives degrees.
        EXPECT_NEAR(Ogre::Radian(table[i].angle).valueDegrees(), expected[i].degrees, 1e-4f) << i;
        EXPECT_EQ(table[i].animation, expected[i].animation) << i;
        EXPECT_EQ(table[i].finalFeetPosition, expected[i].feet) << i;
    }
    EXPECT_FLOAT_EQ(m_turn->GetMorphDuration(), 0.4f);
    EXPECT_EQ(m_log.Count("Skipping turn missing mandatory argument!"), 2);
    EXPECT_EQ(m_log.Count("Skipping turn of unknown type 'jump'!"), 1);
    m_log.Clear();
    // A duration that is no number is logged and leaves the earlier 0.4 in place, while the table
    // is still replaced, here by an empty one.
    Table("", "morphduration='soon'");
    EXPECT_FLOAT_EQ(m_turn->GetMorphDuration(), 0.4f);
    EXPECT_EQ(m_log.Count("\"morphduration\" is no number"), 1);
    EXPECT_TRUE(m_turn->GetTurnTable().empty());
    EXPECT_FALSE(m_turn->FromXml(pugi::xml_node()));
}
