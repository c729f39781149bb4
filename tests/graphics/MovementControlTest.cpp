// The movement control on the demo figure, walking by its real root motion:
// the codes of a walk, merging paths, the steering blend of the walk loops,
// stopping, the gait changes at their phases, the arrival radius over the
// walk cycle, the surface of a slope, and walks across the market's mesh.
#include "WalkingFigureFixture.h"

#include "common/Random15.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

using Ogre::Vector3;

namespace
{
const char* const kLoop = "skeletal/walk/loop";
const char* const kRunGroup = "skeletal/walk/run";
const char* const kStraight = "skeletal/walk/loop/straight_fast";
const char* const kLeft = "skeletal/walk/loop/left";
const char* const kRight = "skeletal/walk/loop/right";
const char* const kRun = "skeletal/walk/run/run";

/** The distance from the point to the nearest point of the waypoints' segments. */
float DistanceToPath(const cl_MovementControl::Path& path, const Vector3& point)
{
    float best = path.empty() ? 0.0f : point.distance(path[0].position);
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const Vector3& a = path[i].position;
        const Vector3 ab = path[i + 1].position - a;
        const float length = ab.squaredLength();
        const float t = length > 0.0f ? std::clamp((point - a).dotProduct(ab) / length, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, point.distance(a + ab * t));
    }
    return best;
}

/** A unit direction in the floor whose component along +x (the figure's side) is the given one. */
Vector3 WithSide(float side)
{
    return Vector3(side, 0.0f, std::sqrt(1.0f - side * side));
}
} // namespace

class MovementControlTest : public WalkingFigureTest
{
protected:
    /** Back to the start: no control active, the figure at the origin facing +z. */
    void Restart(float walkStartPhase = 0.0f)
    {
        m_figure->ResetControls();
        Body()->setPosition(Vector3::ZERO);
        Body()->setOrientation(Ogre::Quaternion::IDENTITY);
        m_move->SetWalkStartPhase(walkStartPhase);
        m_listener.calls.clear();
    }
};

TEST_F(MovementControlTest, AShortPathIsStartedAndFinishedInOneUpdate)
{
    m_move->SetListenerWaiting(true);
    m_move->SetPath(Flat({{0, 0, 0}, {0, 0, 10}}));
    m_figure->Update(0.1f);
    // The arrival radius is at least half the stop distance of 25 at any phase.
    EXPECT_EQ(Calls(), "move 3, move 0, move 1, move 5");
    EXPECT_FALSE(m_move->IsActive());
    EXPECT_TRUE(m_move->GetPath().empty());
    EXPECT_FALSE(m_move->IsListenerWaiting());
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(MovementControlTest, APathMergesOnlyWhenItStartsWithinThirtySevenDegreesOfTheWalk)
{
    const struct
    {
        float dot;
        bool merges;
    } cases[] = {{0.81f, true}, {0.80f, false}, {-1.0f, false}};
    for (const auto& c : cases)
    {
        Restart();
        m_move->SetPath(Flat({{0, 0, 0}, {0, 0, 300}, {0, 0, 600}}));
        Frames(3, 0.05f);
        ASSERT_TRUE(m_move->IsActive());
        m_log.Clear();
        const Vector3 start = Position();
        const cl_MovementControl::Path next =
            Flat({start, start + Vector3(std::sqrt(1.0f - c.dot * c.dot), 0, c.dot) * 300.0f});
        EXPECT_EQ(m_move->MergePath(next), c.merges) << c.dot;
        Frames(2, 0.05f);
        EXPECT_EQ(m_move->GetPath().back().position == next.back().position, c.merges) << c.dot;
        EXPECT_EQ(m_log.Count("ON: "), 0) << c.dot;
        EXPECT_EQ(m_log.Count("OFF: "), 0) << c.dot;
        EXPECT_TRUE(m_move->IsActive()) << c.dot;
    }
    // A path of one waypoint never merges.
    EXPECT_FALSE(m_move->MergePath(Flat({Position()})));
}

TEST_F(MovementControlTest, TheSteeringValueBlendsTheStraightLeftAndRightLoops)
{
    // Steering mode 2 has the gain 2: the side component of the heading is b / 2.
    const struct
    {
        float b, straight, left, right;
    } cases[] = {{0.5f, 0.5f, 0.5f, 0.0f}, {-0.3f, 0.7f, 0.0f, 0.3f}, {0.0f, 1.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Restart();
        m_move->SetPath(Flat({Vector3::ZERO, WithSide(c.b / 2.0f) * 200.0f}));
        m_figure->Update(0.02f);
        ASSERT_TRUE(m_move->IsActive());
        EXPECT_FALSE(m_move->IsRunning()) << "the remaining 400 is no run";
        EXPECT_NEAR(Node(kStraight)->GetValue(), c.straight, 1e-4f) << c.b;
        EXPECT_NEAR(Node(kLeft)->GetValue(), c.left, 1e-4f) << c.b;
        EXPECT_NEAR(Node(kRight)->GetValue(), c.right, 1e-4f) << c.b;
    }
}

TEST_F(MovementControlTest, AStopIsHeardOnceAndTheWalkFadesOutOverHalfASecond)
{
    m_move->SetListenerWaiting(true);
    m_move->SetPath(Flat({{0, 0, 0}, {0, 0, 200}}));
    Frames(2, 0.05f);
    EXPECT_EQ(Calls(), "move 3, move 0");
    EXPECT_NEAR(Node(kLoop)->GetValue(), 1.0f, 1e-5f);
    m_listener.calls.clear();
    m_move->Stop();
    EXPECT_EQ(Calls(), "move 4");
    m_figure->Update(0.25f);
    EXPECT_EQ(Calls(), "move 4, move 5") << "no arrival after a stop";
    EXPECT_FALSE(m_move->IsActive());
    EXPECT_TRUE(m_move->GetPath().empty());
    EXPECT_FALSE(m_move->IsStopRequested());
    EXPECT_NEAR(Node(kLoop)->GetValue(), 0.5f, 0.01f);
    m_figure->Update(0.25f);
    EXPECT_NEAR(Node(kLoop)->GetValue(), 0.0f, 1e-5f);
    EXPECT_EQ(Calls(), "move 4, move 5");
}

TEST_F(MovementControlTest, RunningStartsOnLongStraightStretchesAtTheWalksPhase)
{
    // The remaining length counts the first segment in full besides the stretch to its end: 2 x length here.
    const struct
    {
        float length, b;
        bool runs;
    } cases[] = {{260.0f, 0.0f, true}, {300.0f, 0.28f, true}, {300.0f, 0.32f, false}, {240.0f, 0.0f, false},
                 {300.0f, -0.32f, false}};
    for (const auto& c : cases)
    {
        Restart(0.3f);
        m_move->SetPath(Flat({Vector3::ZERO, WithSide(c.b / 2.0f) * c.length}));
        m_figure->Update(0.0f);
        ASSERT_TRUE(m_move->IsActive());
        EXPECT_EQ(m_move->IsRunning(), c.runs) << c.length << " " << c.b;
        if (!c.runs)
            continue;
        // The walk stood at 0.3 of its cycle: the run takes up 0.3 of its 0.7 s.
        EXPECT_NEAR(Clip(kRun)->GetTimePosition(), 0.21f, 1e-4f);
        EXPECT_TRUE(Node(kRunGroup)->IsFading());
        EXPECT_EQ(Node(kRunGroup)->GetFadeTarget(), 1.0f);
        EXPECT_EQ(Node(kLoop)->GetFadeTarget(), 0.0f);
    }
    Restart();
    m_move->SetRunningAllowed(false);
    m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 600}}));
    m_figure->Update(0.0f);
    EXPECT_FALSE(m_move->IsRunning()) << "running not allowed";
}

TEST_F(MovementControlTest, RunningStopsBelowTheRunStopDistanceAtTheRunsPhase)
{
    m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 600}}));
    m_figure->Update(0.0f);
    ASSERT_TRUE(m_move->IsRunning());
    Clip(kRun)->SetTimePosition(0.35f);
    // 200 left (100 to the end and the segment of 100): below 220.
    m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 100}}));
    m_figure->Update(0.0f);
    EXPECT_FALSE(m_move->IsRunning());
    EXPECT_NEAR(Clip(kStraight)->GetTimePosition(), 0.5f, 1e-4f) << "half the run's cycle, half the walk's";
    EXPECT_EQ(Node(kLoop)->GetFadeTarget(), 1.0f);
    EXPECT_EQ(Node(kRunGroup)->GetFadeTarget(), 0.0f);
    // 240 left is still above the stop distance: a runner runs on.
    m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 600}}));
    m_figure->Update(0.0f);
    ASSERT_TRUE(m_move->IsRunning());
    m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 120}}));
    m_figure->Update(0.0f);
    EXPECT_TRUE(m_move->IsRunning());
}

TEST_F(MovementControlTest, ARunnerTurnsAtMostNinetyDegreesASecondOfGameTime)
{
    m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 600}}));
    m_figure->Update(0.0f);
    ASSERT_TRUE(m_move->IsRunning());
    // The path now leads off to the figure's left, 25 degrees from its heading: a bend a runner takes.
    const Vector3 left(Ogre::Math::Sin(Ogre::Degree(25)), 0.0f, Ogre::Math::Cos(Ogre::Degree(25)));
    m_move->SetPath(Flat({Position(), Position() + left * 1000.0f}));
    const Vector3 before = Forward();
    Frames(3, 0.0f);
    EXPECT_TRUE(Forward().positionEquals(before, 1e-5f)) << "the clock stands: no turn in any pass";
    m_figure->Update(0.1f);
    ASSERT_TRUE(m_move->IsRunning());
    EXPECT_NEAR(before.angleBetween(Forward()).valueDegrees(), 9.0f, 0.01f) << "0.1 s of game time";
    EXPECT_GT(Forward().x, 0.0f) << "towards the path";
}

// At 90 degrees a second a runner needs about 2.7 m to turn a right angle: a bend of more than 30
// degrees within the run stop distance ahead is walked (the walk turns at once), and a run neither
// goes on into it nor starts before it.
TEST_F(MovementControlTest, ARunnerWalksThroughASharpBendAheadButRunsThroughAGentleOne)
{
    const struct
    {
        float corner, bend; // distance ahead, degrees to the left (negative: right)
        bool runs;
    } cases[] = {{100.0f, 90.0f, false}, {100.0f, -90.0f, false}, {100.0f, 20.0f, true},
                 {300.0f, 90.0f, true},  {150.0f, 45.0f, true},   {40.0f, 45.0f, false}};
    const auto bent = [&](const auto& c) {
        const Vector3 corner = Position() + Forward() * c.corner;
        const Vector3 leg(Ogre::Math::Sin(Ogre::Degree(c.bend)), 0.0f, Ogre::Math::Cos(Ogre::Degree(c.bend)));
        return Flat({Position(), corner, corner + leg * 1000.0f});
    };
    for (const auto& c : cases)
    {
        Restart();
        m_move->SetPath(Flat({Vector3::ZERO, {0, 0, 600}}));
        m_figure->Update(0.0f);
        ASSERT_TRUE(m_move->IsRunning());
        Clip(kRun)->SetTimePosition(0.35f);
        m_move->SetPath(bent(c));
        m_figure->Update(0.0f);
        EXPECT_EQ(m_move->IsRunning(), c.runs) << "running on, " << c.corner << " " << c.bend;
        if (!c.runs)
        {
            EXPECT_NEAR(Clip(kStraight)->GetTimePosition(), 0.5f, 1e-4f) << "the walk comes back at the run's phase";
            EXPECT_EQ(Node(kLoop)->GetFadeTarget(), 1.0f);
            EXPECT_EQ(Node(kRunGroup)->GetFadeTarget(), 0.0f);
        }

        Restart();
        m_move->SetPath(bent(c));
        m_figure->Update(0.0f);
        ASSERT_TRUE(m_move->IsActive());
        EXPECT_EQ(m_move->IsRunning(), c.runs) << "starting, " << c.corner << " " << c.bend;
    }
}

TEST_F(MovementControlTest, TheArrivalRadiusShrinksFromOneAndAHalfStopDistancesToAHalfInMidStride)
{
    const struct
    {
        float phase, distance;
        bool arrives;
    } cases[] = {{0.0f, 37.0f, true},  {0.0f, 38.0f, false},  {0.5f, 37.0f, true},
                 {0.5f, 38.0f, false}, {0.25f, 12.0f, true},  {0.25f, 13.0f, false},
                 {0.75f, 12.0f, true}, {0.75f, 13.0f, false}};
    for (const auto& c : cases)
    {
        Restart(c.phase);
        m_move->SetListenerWaiting(true);
        m_move->SetPath(Flat({Vector3::ZERO, {0, 0, c.distance}}));
        m_figure->Update(0.0f);
        EXPECT_EQ(Calls().find("move 1") != std::string::npos, c.arrives) << c.phase << " " << c.distance;
    }
}

TEST_F(MovementControlTest, OnASlopeTheFigureStandsUprightOnThePathsSurface)
{
    const Ogre::Radian slope = Ogre::Degree(15);
    const Vector3 along(0, Ogre::Math::Sin(slope), Ogre::Math::Cos(slope));
    const Vector3 normal(0, Ogre::Math::Cos(slope), -Ogre::Math::Sin(slope));
    Body()->setPosition(0, 12, 0);
    Body()->setOrientation(Ogre::Quaternion(Ogre::Degree(10), Vector3::UNIT_X));
    m_move->SetPath({{Vector3::ZERO, normal}, {along * 800.0f, normal}, {along * 1600.0f, normal}});
    for (int frame = 0; frame < 60; ++frame)
    {
        m_figure->Update(1.0f / 30.0f);
        // A step with the clock standing puts the node back onto the plane after the frame's root motion.
        m_figure->Update(0.0f);
        ASSERT_TRUE(m_move->IsActive());
        EXPECT_NEAR((Position() - Vector3::ZERO).dotProduct(normal), 0.0f, 1e-3f) << frame;
        EXPECT_TRUE((Body()->_getDerivedOrientation() * Vector3::UNIT_Y).positionEquals(Vector3::UNIT_Y, 1e-4f))
            << frame;
    }
    EXPECT_GT(Position().y, 40.0f) << "it climbed";
}

TEST_F(MovementControlTest, SeededWalksAcrossTheMarketEndNearTheirGoalsAndNeverLeaveTheMesh)
{
    cl_Navmesh navmesh;
    ASSERT_TRUE(navmesh.LoadFromMesh("ch01_market_nm.mesh"));
    Ogre::AxisAlignedBox bounds;
    for (const Vector3& vertex : navmesh.GetVertices())
        bounds.merge(vertex);
    cl_Random15 random(32);
    auto onMesh = [&](const Vector3& point) {
        const st_NavLocation location = navmesh.FindTriangle(point + Vector3(0, 50, 0), Vector3::NEGATIVE_UNIT_Y);
        return location.triangle >= 0 && location.offset.isZeroLength();
    };
    auto draw = [&]() {
        for (;;)
        {
            const Vector3 point(bounds.getMinimum().x + random.NextUnit() * bounds.getSize().x, bounds.getMaximum().y,
                                bounds.getMinimum().z + random.NextUnit() * bounds.getSize().z);
            const st_NavLocation location = navmesh.FindTriangle(point, Vector3::NEGATIVE_UNIT_Y);
            if (location.triangle >= 0 && location.offset.isZeroLength())
                return location.point;
        }
    };
    int walks = 0;
    int runFrames = 0;
    while (walks < 20)
    {
        cl_MovementControl::Path path;
        navmesh.FindPath(draw(), draw(), path);
        if (path.size() < 2)
            continue;
        ++walks;
        float length = 0.0f;
        for (size_t i = 0; i + 1 < path.size(); ++i)
            length += path[i].position.distance(path[i + 1].position);
        m_figure->ResetControls();
        Body()->setPosition(path[0].position);
        Vector3 heading = path[1].position - path[0].position;
        heading.y = 0.0f;
        Body()->setOrientation(Vector3::UNIT_Z.getRotationTo(heading.normalisedCopy(), Vector3::UNIT_Y));
        m_listener.calls.clear();
        m_move->SetListenerWaiting(true);
        // Running allowed, as in the market: the long stretches are run, the sharp bends walked.
        m_move->SetPath(path);
        // At 1.4 m a second of walk, with room for the corners.
        const int frames = static_cast<int>(length / 140.0f * 30.0f * 2.0f) + 150;
        int frame = 0;
        for (; frame < frames && Calls().find("move 1") == std::string::npos; ++frame)
        {
            m_figure->Update(1.0f / 30.0f);
            ASSERT_TRUE(onMesh(Position())) << "walk " << walks << " frame " << frame << " at " << Position();
            EXPECT_LT(DistanceToPath(path, Position()), 30.0f) << "walk " << walks << " frame " << frame;
            runFrames += m_move->IsRunning() ? 1 : 0;
        }
        EXPECT_LT(frame, frames) << "walk " << walks << " of " << length << " arrives";
        EXPECT_LE(Position().distance(path.back().position), 1.5f * m_move->GetStopDistance())
            << "walk " << walks << " ends at " << Position() << " for " << path.back().position;
    }
    EXPECT_GT(runFrames, 500) << "the long walks were run";
    EXPECT_EQ(m_log.Complaints(), "");
}

TEST_F(MovementControlTest, TheDescriptionSetsTheDistancesAndKeepsThemForWhatIsNoNumber)
{
    pugi::xml_document document;
    ASSERT_TRUE(ParseXml(document, "<controls><movectrl name='move' minstartrun='600' stopwalk='far' maxstoprun='x'/>"
                                   "<turnctrl stopwalk='3'/><movectrl stopwalk='30'/></controls>"));
    pugi::xml_node element = document.document_element().first_child();
    EXPECT_TRUE(m_move->FromXml(element));
    EXPECT_EQ(m_move->GetRunStartDistance(), 600.0f);
    EXPECT_EQ(m_move->GetRunStopDistance(), 220.0f);
    EXPECT_EQ(m_move->GetStopDistance(), 25.0f);
    EXPECT_EQ(m_log.Count("The movement control keeps its values for attributes that are no numbers: maxstoprun, "
                          "stopwalk! (item 'figure', \"movectrl\" 'move')"),
              1);
    const std::string complaints = m_log.Complaints();
    EXPECT_EQ(std::count(complaints.begin(), complaints.end(), '\n'), 1) << "one line";
    element = element.next_sibling();
    EXPECT_TRUE(m_move->FromXml(element)) << "another element changes nothing";
    EXPECT_EQ(m_move->GetStopDistance(), 25.0f);
    EXPECT_TRUE(m_move->FromXml(element.next_sibling()));
    EXPECT_EQ(m_move->GetStopDistance(), 30.0f);
    EXPECT_EQ(m_move->GetRunStartDistance(), 600.0f) << "absent: kept";
}
